#pragma once

#include "TMultiLine.h"
#include "TPointXY.h"
#include "TVertex.h"

namespace wuxtest {

// Points and vertices that count their live instances, so a test can see
// that each is freed exactly once (the sanitizers catch the second time).
// Reset the counter at the start of a test that reads it.
class CountedPt : public TPointXY {
 public:
  CountedPt(double x0 = 0.0, double y0 = 0.0) : TPointXY(x0, y0) { ++alive; }
  ~CountedPt() override { --alive; }
  static inline int alive = 0;
};

class CountedSharePt : public TPointXY_share {
 public:
  CountedSharePt(double x0 = 0.0, double y0 = 0.0) {
    SetXY(x0, y0);
    ++alive;
  }
  ~CountedSharePt() override { --alive; }
  static inline int alive = 0;
};

class CountedVertex : public TVertex {
 public:
  CountedVertex(TPointXY0* p, bool owns) : TVertex(p, owns) { ++alive; }
  ~CountedVertex() override { --alive; }
  static inline int alive = 0;
};

// A poly-line whose new vertices are counted vertices, to show that every
// operation makes its vertices through the overridable factory.
class CountedVertexLine : public TMultiLine {
 public:
  using TMultiLine::Create_Vertex;
  using TMultiLine::TMultiLine;
  TVertex0* Create_Vertex(TPointXY0* p, bool owns) override { return new CountedVertex(p, owns); }
};

// A point factory that counts its live instances and makes counted points.
class CountedPtCreator : public TPtCreator {
 public:
  CountedPtCreator() { ++alive; }
  ~CountedPtCreator() override { --alive; }
  TPointXY0* Create_Pt() override { return new CountedPt(); }
  static inline int alive = 0;
};

}  // namespace wuxtest
