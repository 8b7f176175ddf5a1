/*
 * Holds the bodies of the floor vertex and line, out of sight of the walking loop. Each accessor
 * only hands back what the object stores, and the line keeps its vertices in one vector, built
 * once in the constructor.
 */
#include "CallFloor.h"

namespace wuxbench {

FloorVertex::~FloorVertex() = default;

double FloorVertex::getX() const {
  return x;
}

double FloorVertex::getY() const {
  return y;
}

FloorLine::FloorLine(std::int64_t n, double (*x)(std::int64_t), double (*y)(std::int64_t)) {
  vertices.reserve(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) vertices.emplace_back(x(i), y(i));
}

FloorLine::~FloorLine() = default;

bool FloorLine::GotoFirst() {
  current = 0;
  return !vertices.empty();
}

bool FloorLine::GotoNext() {
  // Stays on the last vertex and answers false there. On an empty line current + 1 is 1, not below
  // size 0, so it also answers false.
  if (current + 1 >= vertices.size()) return false;
  ++current;
  return true;
}

// Points into the vector, so it holds only while the line has vertices; GotoFirst answering true
// is what shows that.
FloorVertex* FloorLine::CurrVertex() {
  return &vertices[current];
}

std::unique_ptr<FloorLine> MakeFloorLine(std::int64_t n, double (*x)(std::int64_t),
                                         double (*y)(std::int64_t)) {
  return std::make_unique<FloorLine>(n, x, y);
}

}  // namespace wuxbench
