#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "TPointXY.h"
#include "TwuxLink.h"
#include "TwuxNetData.h"
#include "TwuxNode.h"

namespace wuxtest {

// A road-like network for tests and benchmarks: junctions on a square grid
// about 100 units apart, shifted a little at random, each joined to its
// right and lower neighbours by a road of random length (the straight
// distance times 1 to 1.5). A few roads are missing, leaving dead ends
// and detours, and some are one-way, in either direction. The same seed
// gives the same network.
struct RoadGrid {
  struct Road {
    std::uint32_t from;  // junction numbers, row by row
    std::uint32_t to;
    double length;
    std::int32_t restriction;  // 0 both ways, 1 from -> to, -1 to -> from
  };

  std::uint32_t side = 0;  // junctions per row and per column
  std::vector<TPointXY> junctions;
  std::vector<Road> roads;

  static std::string NodeId(std::uint32_t junction) { return "N" + std::to_string(junction); }
  static std::string LinkId(std::size_t road) { return "L" + std::to_string(road); }
};

// About `junctions` junctions (the nearest square); of the roads, 1 in 25
// missing and 1 in 8 one-way.
inline RoadGrid MakeRoadGrid(std::uint32_t junctions, std::uint32_t seed = 18) {
  RoadGrid grid;
  grid.side = static_cast<std::uint32_t>(std::lround(std::sqrt(static_cast<double>(junctions))));
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> shift(-20.0, 20.0);
  std::uniform_real_distribution<double> detour(1.0, 1.5);
  std::uniform_int_distribution<int> pick(0, 199);

  const std::uint32_t side = grid.side;
  grid.junctions.reserve(static_cast<std::size_t>(side) * side);
  for (std::uint32_t row = 0; row < side; ++row) {
    for (std::uint32_t col = 0; col < side; ++col)
      grid.junctions.emplace_back(col * 100.0 + shift(random), row * 100.0 + shift(random));
  }
  auto addRoad = [&](std::uint32_t from, std::uint32_t to) {
    const int draw = pick(random);
    if (draw < 8) return;  // missing
    std::int32_t restriction = 0;
    if (draw < 8 + 13)
      restriction = 1;
    else if (draw < 8 + 25)
      restriction = -1;
    const TPointXY& a = grid.junctions[from];
    const TPointXY& b = grid.junctions[to];
    const double straight = std::hypot(a.getX() - b.getX(), a.getY() - b.getY());
    grid.roads.push_back({from, to, straight * detour(random), restriction});
  };
  for (std::uint32_t row = 0; row < side; ++row) {
    for (std::uint32_t col = 0; col < side; ++col) {
      const std::uint32_t here = row * side + col;
      if (col + 1 < side) addRoad(here, here + 1);
      if (row + 1 < side) addRoad(here, here + side);
    }
  }
  return grid;
}

// A grid of side x side junctions one unit apart, each joined to its right
// and lower neighbours by a two-way road of length 1: every way between two
// junctions that only goes right and down (or left and up) is a least one,
// so least values tie everywhere.
inline RoadGrid MakeUnitGrid(std::uint32_t side) {
  RoadGrid grid;
  grid.side = side;
  for (std::uint32_t row = 0; row < side; ++row) {
    for (std::uint32_t col = 0; col < side; ++col) grid.junctions.emplace_back(col, row);
  }
  for (std::uint32_t row = 0; row < side; ++row) {
    for (std::uint32_t col = 0; col < side; ++col) {
      const std::uint32_t here = row * side + col;
      if (col + 1 < side) grid.roads.push_back({here, here + 1, 1.0, 0});
      if (row + 1 < side) grid.roads.push_back({here, here + side, 1.0, 0});
    }
  }
  return grid;
}

// Builds the grid into net, which must be empty: node N<i> for junction i,
// link L<k> for road k from node `from` to node `to`. Net is a test network
// (TestNetworkOf), whose links take a length and a restriction.
template <class Net>
void BuildRoadGrid(const RoadGrid& grid, Net& net) {
  for (std::uint32_t j = 0; j < grid.junctions.size(); ++j)
    net.Place(RoadGrid::NodeId(j), grid.junctions[j].getX(), grid.junctions[j].getY());
  for (std::size_t k = 0; k < grid.roads.size(); ++k) {
    const RoadGrid::Road& road = grid.roads[k];
    net.Connect(RoadGrid::LinkId(k), RoadGrid::NodeId(road.from), RoadGrid::NodeId(road.to),
                road.length, road.restriction);
  }
}

}  // namespace wuxtest
