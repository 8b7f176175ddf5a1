// A poly-line's extents against a literal reference of the walk they were
// taken with: the cursor stepped from the first vertex to the last, the
// current point put into a rectangle with SetPoints and then Expand. Random
// lines, plain, derived and observed, with the rectangles turned or not,
// give the same box, the same validity and the cursor in the same place.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "CountedGeometry.h"
#include "PointSettingsTest.h"
#include "RecordingNavObserver.h"
#include "TCadRect.h"
#include "TMultiLine.h"
#include "TPoint2D.h"

namespace {

using wuxtest::CountedVertexLine;
using wuxtest::RecordingNavObserver;

struct Taken {
  bool valid = false;
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  long cursor = 0;
};

// The literal walk, on the line's public steps.
Taken Literal(TMultiLine& line) {
  Taken t;
  TCadRect r;
  if (line.PtNav()->GotoFirst()) {
    const TPointXY first = line.CurrPt();
    r.SetPoints(first, first);
    while (line.PtNav()->GotoNext()) r.Expand(line.CurrPt());
    const double tol = TPoint2D::get_distTolerance(false);
    t.valid = !(r.Width() < tol && r.Height() < tol);
    t.minX = r.MinX(), t.minY = r.MinY(), t.maxX = r.MaxX(), t.maxY = r.MaxY();
  }
  t.cursor = static_cast<long>(line.PtNav()->get_RecNum());
  return t;
}

Taken Library(TMultiLine& line) {
  Taken t;
  t.valid = line.ExtentsValid();
  if (line.PtNav()->get_Count() > 0) {
    const TCadRect0* r = line.GetExtents();
    t.minX = r->MinX(), t.minY = r->MinY(), t.maxX = r->MaxX(), t.maxY = r->MaxY();
  }
  t.cursor = static_cast<long>(line.PtNav()->get_RecNum());
  return t;
}

// Bitwise the same, NaN included.
bool Same(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || a == b;
}

void Fill(TMultiLine& line, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> coordinate(-100, 100);
  const int count = static_cast<int>(random() % 9);
  for (int i = 0; i < count; ++i) {
    double x = coordinate(random), y = coordinate(random);
    // Repeated points, a line of no size and coordinates that are no
    // numbers.
    if (random() % 6 == 0) x = 5, y = 5;
    if (random() % 23 == 0) x = std::numeric_limits<double>::quiet_NaN();
    line.AddPt(x, y);
  }
  // The cursor somewhere along the line.
  if (count > 0) line.PtNav()->GotoPosition(static_cast<unsigned>(random() % count));
}

// A derived line that counts how often its current point is asked for.
class AskedLine : public TMultiLine {
 public:
  TPointXY CurrPt() override {
    ++asked;
    return TMultiLine::CurrPt();
  }
  int asked = 0;
};

class ExtentsOracle : public wuxtest::PointSettingsTest {};

TEST_F(ExtentsOracle, ADerivedLineIsAskedForEachPointOnceAsByTheLiteralWalk) {
  for (unsigned seed = 1; seed <= 50; ++seed) {
    AskedLine a, b;
    Fill(a, seed);
    Fill(b, seed);
    a.asked = b.asked = 0;
    Literal(a);
    b.ExtentsValid();
    EXPECT_EQ(b.asked, a.asked) << "seed " << seed;
  }
}

TEST_F(ExtentsOracle, RandomLinesTakeTheExtentsOfTheLiteralWalk) {
  for (unsigned seed = 1; seed <= 400; ++seed) {
    for (int kind = 0; kind < 3; ++kind) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << " kind " << kind);
      const bool turned = seed % 3 == 0;
      TCadRect::set_rotate(turned, turned ? 0.1 * seed : 0.0);
      std::unique_ptr<TMultiLine> a, b;
      if (kind == 1) {
        a = std::make_unique<CountedVertexLine>();
        b = std::make_unique<CountedVertexLine>();
      } else {
        a = std::make_unique<TMultiLine>();
        b = std::make_unique<TMultiLine>();
      }
      Fill(*a, seed);
      Fill(*b, seed);
      RecordingNavObserver* heard = nullptr;
      if (kind == 2) {
        heard = new RecordingNavObserver();
        b->PtNav()->AddNotify(heard);
      }
      const Taken want = Literal(*a);
      const Taken got = Library(*b);
      TCadRect::set_rotate(false, 0.0);
      EXPECT_EQ(got.valid, want.valid);
      EXPECT_TRUE(Same(got.minX, want.minX) && Same(got.minY, want.minY));
      EXPECT_TRUE(Same(got.maxX, want.maxX) && Same(got.maxY, want.maxY));
      EXPECT_EQ(got.cursor, want.cursor);
      if (heard != nullptr) b->PtNav()->RemoveNotify(heard);
    }
  }
}

}  // namespace
