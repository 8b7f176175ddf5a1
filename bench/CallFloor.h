#pragma once

// The least a walk through the vertex cursor can cost: the loop of
// bench_polyline's walk, four virtual calls a vertex (the current vertex, its
// x and its y, the step on), made to objects that only hand back what they
// hold, their vertices side by side in one array. The bodies live in
// CallFloor.cpp, out of sight of the loop, as a library's bodies are out of
// sight of an application.

#include <cstdint>
#include <memory>
#include <vector>

namespace wuxbench {

class FloorVertex {
 public:
  FloorVertex(double x, double y) : x(x), y(y) {}
  virtual ~FloorVertex();
  virtual double getX() const;
  virtual double getY() const;

 private:
  double x;
  double y;
};

// The cursor over the vertices and the line that answers for its current
// vertex, one object as a poly-line and its navigator are for the walk.
class FloorLine {
 public:
  // n vertices at (x(i), y(i)).
  FloorLine(std::int64_t n, double (*x)(std::int64_t), double (*y)(std::int64_t));
  virtual ~FloorLine();
  virtual bool GotoFirst();
  virtual bool GotoNext();
  virtual FloorVertex* CurrVertex();

 private:
  std::vector<FloorVertex> vertices;
  std::size_t current = 0;
};

// A line made where the walk cannot see its class, as an application gets
// its lines from a library.
std::unique_ptr<FloorLine> MakeFloorLine(std::int64_t n, double (*x)(std::int64_t),
                                         double (*y)(std::int64_t));

}  // namespace wuxbench
