#pragma once

struct TOsmXmlElement;

// The longitude and latitude of a node tag; false when either is missing
// or is no finite number: the node then has no place. Internal to the
// OpenStreetMap readers.
bool OsmNodePlace(const TOsmXmlElement& line, double& lon, double& lat);
