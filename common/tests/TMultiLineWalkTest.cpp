#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "RecordingNavObserver.h"
#include "TMultiLine.h"

using wuxtest::RecordingNavObserver;

namespace {

// A derived line that changes nothing: its measurements must agree with
// those of a plain line.
class SameLine : public TMultiLine {
 public:
  using TMultiLine::TMultiLine;
};

// A derived line whose own steps change the answers: the measurements must
// use them.
class DoubledLine : public TMultiLine {
 public:
  int nextCalls = 0;
  int cleanCalls = 0;

  TVertex0* NextPt(TVertex0* v) override {
    ++nextCalls;
    return TMultiLine::NextPt(v);
  }
  double SegDistance() override { return 2.0 * TMultiLine::SegDistance(); }

 protected:
  bool OkToClean(double) override {
    ++cleanCalls;
    return false;
  }
};

void Fill(TMultiLine& line, bool closed) {
  const double xy[][2] = {{0, 0}, {3, 0}, {3, 0}, {3, 4}, {0, 4}, {0, 4.0000001}, {-1, 2}};
  for (const auto& p : xy) line.AddPt(p[0], p[1]);
  line.set_Closed(closed);
}

// Every measurement that walks the line, answering with numbers; the cursor
// position after each is recorded too.
using Measure = std::function<std::vector<double>(TMultiLine&)>;

std::vector<double> Pt(const TPointXY& p) {
  return {p.getX(), p.getY()};
}

const std::vector<Measure>& Measures() {
  static const std::vector<Measure> measures = {
      [](TMultiLine& l) { return std::vector<double>{l.CalcLength()}; },
      [](TMultiLine& l) {
        return std::vector<double>{l.CalcLength_toVertex(l.PtNav()->GetItem(3))};
      },
      [](TMultiLine& l) { return Pt(l.FindDistancePt(4.5, nullptr, nullptr)); },
      [](TMultiLine& l) {
        bool on = false;
        std::vector<double> out = Pt(l.FindDistancePt(1.0, l.PtNav()->GetItem(2), &on));
        out.push_back(on);
        return out;
      },
      [](TMultiLine& l) { return Pt(l.FindDistancePt(1e9, nullptr, nullptr)); },
      [](TMultiLine& l) { return Pt(l.CalcMidPt()); },
      [](TMultiLine& l) { return Pt(l.NearestPt(TPointXY(2, 5))); },
      [](TMultiLine& l) { return Pt(l.NearestPt(TPointXY(-3, 1))); },
      [](TMultiLine& l) { return Pt(l.NearestVertex(TPointXY(2.9, 3.5))->getPtVal()); },
      [](TMultiLine& l) { return std::vector<double>{static_cast<double>(l.CleanVertices(1e-3))}; },
      [](TMultiLine& l) { return std::vector<double>{l.CalcLength()}; },
  };
  return measures;
}

struct Outcome {
  std::vector<std::vector<double>> answers;
  std::vector<RecordingNavObserver::Notice> notices;
};

Outcome Measure_all(TMultiLine& line, bool observe) {
  auto observer = std::make_unique<RecordingNavObserver>();
  if (observe) line.PtNav()->AddNotify(observer.get());
  Outcome out;
  for (const Measure& m : Measures()) {
    out.answers.push_back(m(line));
    out.answers.push_back({static_cast<double>(line.GetIndex())});
  }
  out.notices = observer->notices;
  // The line goes before the observer; an observer still registered is only
  // released then, so take it back now.
  if (observe) {
    line.PtNav()->RemoveNotify(observer.release());
  }
  return out;
}

// A plain and a derived line give the same answers, leave the cursor in the
// same place and tell observers the same, observed or not, open or closed.
TEST(TMultiLineWalkTest, PlainAndDerivedLinesMeasureAlike) {
  for (bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "closed" : "open");
    TMultiLine reference;
    Fill(reference, closed);
    const Outcome expected = Measure_all(reference, true);
    EXPECT_FALSE(expected.notices.empty());
    for (bool derived : {false, true}) {
      for (bool observe : {false, true}) {
        SCOPED_TRACE(testing::Message() << "derived " << derived << ", observed " << observe);
        std::unique_ptr<TMultiLine> line =
            derived ? std::make_unique<SameLine>() : std::make_unique<TMultiLine>();
        Fill(*line, closed);
        const Outcome got = Measure_all(*line, observe);
        EXPECT_EQ(got.answers, expected.answers);
        if (observe) {
          EXPECT_EQ(got.notices, expected.notices);
        }
      }
    }
  }
}

// The steps a derived line overrides are the ones its measurements take.
TEST(TMultiLineWalkTest, DerivedStepsAreUsed) {
  TMultiLine plain;
  DoubledLine doubled;
  Fill(plain, false);
  Fill(doubled, false);
  EXPECT_DOUBLE_EQ(doubled.CalcLength(), 2.0 * plain.CalcLength());
  EXPECT_GT(doubled.nextCalls, 0);
  EXPECT_EQ(doubled.CleanVertices(1e-3), 0);
  EXPECT_EQ(doubled.cleanCalls, 7);
  EXPECT_EQ(plain.CleanVertices(1e-3), 2);
}

}  // namespace
