#pragma once

#include <cstddef>
#include <string>

namespace wuxtest {

// What an OpenStreetMap file written by WriteOsmMix holds.
struct OsmMix {
  std::size_t nodes = 0;
  // Nodes with tags of their own: points of interest and traffic signals.
  std::size_t taggedNodes = 0;
  // Streets, buildings, land use areas, rivers and railway lines.
  std::size_t ways = 0;
  // The streets, each with a "highway" tag.
  std::size_t highwayWays = 0;
  // Multipolygons and bus routes.
  std::size_t relations = 0;
};

// Writes an OpenStreetMap XML file of about nodes nodes laid out as a town
// seen from above, as an export of the real map would hold it: nodes with
// ids of ten digits, versions, time stamps, change sets and users, then
// ways, then relations, each sorted by id.
//
// - Streets along the rows and columns of a lattice of crossings, cut into
//   ways of a few blocks, each of a highway type drawn from motorway down
//   to footway and track, with shape nodes between the crossings and now
//   and then a name, "oneway", "maxspeed", "surface" or "lanes" tag; a few
//   blocks have no street.
// - In the blocks: buildings (closed ways of their own nodes, some with an
//   address), land use areas, rivers and railway lines (ways of their own
//   nodes) and points of interest (tagged nodes of no way); some crossings
//   carry traffic signals.
// - Relations: multipolygons of an outer and an inner way, and bus routes
//   listing street ways.
//
// The same seed and size always give the same file; the file is written as
// it is made, so a file of tens of millions of nodes needs little memory.
OsmMix WriteOsmMix(const std::string& path, std::size_t nodes, unsigned seed = 51);

}  // namespace wuxtest
