#pragma once

#include <vector>

#include "TPointXY.h"

class TGisNetwork;

// The network's value of a link of speed along points (its whole line, node
// to node): the line's length as a poly-line measures it, segment by segment
// in order (a segment measured below zero makes the length -1), or the
// travel time over it when the network's values are travel times. Internal
// to the OpenStreetMap converters.
double OsmLinkValue(TGisNetwork* network, const std::vector<TPointXY>& points, float speed);
