// The drawing and hit-test steps against a literal reference of the walk
// they replace. The reference entities draw without a drawing pass: every
// surface call asks get_vgintf through the owners again, every vertex is
// read as a point value through the navigator, every path point is a new
// converted point. Random small drawings of lines, poly-lines, polygons and
// groups, drawn and picked both ways, leave the same record on the surface
// and find the same entities.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "DrawingFixture.h"
#include "TCadRect.h"
#include "TMultiLine.h"
#include "TPoint2D.h"
#include "WuxDrawGroup.h"
#include "WuxDrawLine.h"
#include "WuxDrawMultiLine.h"

namespace {

using wuxtest::RecordingSurface;

TPointXY Converted(const TPointXY0& p) {
  return TPoint2D(p).Convert();
}

// The literal steps of an entity of class Base: no pass, the surface asked
// of the owners at every call.
template <class Base>
class Literal : public Base {
 public:
  using Base::Base;
  bool Draw() override { return this->okToDraw() && this->Draw2(); }
  void line_to(const TPointXY0& p) override { this->get_vgintf()->line_to(Converted(p)); }
};

// The same for an entity that is hit-tested by drawing it.
template <class Base>
class LiteralLeaf : public Literal<Base> {
 public:
  using Literal<Base>::Literal;
  bool ContainsPt(const TPointXY0& p, bool fill) override {
    if (this->get_drawing() == nullptr || !this->okToDraw() || !this->ContainsPt_extents(p)) {
      return false;
    }
    Tvgintf* surface = this->get_vgintf();
    surface->new_path();
    const bool onPath = surface->OnPath();
    surface->set_OnPath(false);
    surface->set_Transparent();
    this->Draw4();
    surface->set_OnPath(onPath);
    const TPointXY q = Converted(p);
    bool hit = surface->in_stroke(q);
    if (fill) hit = hit || surface->in_fill(q);
    surface->draw_stroke();
    const bool excluded = this->ContainsPt_exclude(p, fill);
    return excluded || hit;
  }
};

// The literal poly-line walk: each vertex a point value, each step through
// the navigator.
template <class Base>
class LiteralPolyLine : public LiteralLeaf<Base> {
 public:
  using LiteralLeaf<Base>::LiteralLeaf;

 protected:
  void DrawEnt() override {
    auto* nav = this->PtNav();
    TVertex0* v = nav->GetFirst();
    if (v == nullptr) return;
    this->startPath(v->getPtVal());
    for (; v != nullptr; v = nav->GetNext(v)) this->DrawSeg(v->getPtVal());
    if (this->get_close()) this->get_vgintf()->close_path();
  }
};

// A poly-line that notes the points its segments are drawn to.
class NotingSegments : public WuxDrawMultiLine {
 public:
  std::vector<TPointXY> seen;

 protected:
  void DrawSeg(const TPointXY0& p) override {
    seen.emplace_back(p);
    WuxDrawMultiLine::DrawSeg(p);
  }
};

// A point that reports itself moved along x: a vertex holding one is read
// through its point's own getter.
class ShiftedPt : public TPointXY {
 public:
  using TPointXY::TPointXY;
  double getX() const override { return x + 0.5; }
};

// How to make each kind of entity, by the library's classes or the literal
// references.
struct Maker {
  virtual ~Maker() = default;
  virtual WuxDrawLine* Line() = 0;
  virtual WuxDrawMultiLine* PolyLine() = 0;
  virtual WuxDrawMultiLine* Polygon() = 0;
  virtual WuxDrawGroup* Group() = 0;
};

struct LibraryMaker : Maker {
  WuxDrawLine* Line() override { return new WuxDrawLine(); }
  WuxDrawMultiLine* PolyLine() override { return new WuxDrawMultiLine(); }
  WuxDrawMultiLine* Polygon() override { return new WuxDrawPolygon(); }
  WuxDrawGroup* Group() override { return new WuxDrawGroup(); }
};

struct LiteralMaker : Maker {
  WuxDrawLine* Line() override { return new LiteralLeaf<WuxDrawLine>(); }
  WuxDrawMultiLine* PolyLine() override { return new LiteralPolyLine<WuxDrawMultiLine>(); }
  WuxDrawMultiLine* Polygon() override { return new LiteralPolyLine<WuxDrawPolygon>(); }
  WuxDrawGroup* Group() override { return new Literal<WuxDrawGroup>(); }
};

// An entity of class Base that counts the extents it computes.
template <class Base>
class Counting : public Base {
 public:
  explicit Counting(int* counter) : counter(counter) {}

 protected:
  bool SetExtents2() override {
    ++*counter;
    return Base::SetExtents2();
  }

 private:
  int* counter;
};

// The library's classes and the literal references, each counting the
// extents its entities compute.
struct CountingMaker : Maker {
  int computed = 0;
  WuxDrawLine* Line() override { return new Counting<WuxDrawLine>(&computed); }
  WuxDrawMultiLine* PolyLine() override { return new Counting<WuxDrawMultiLine>(&computed); }
  WuxDrawMultiLine* Polygon() override { return new Counting<WuxDrawPolygon>(&computed); }
  WuxDrawGroup* Group() override { return new Counting<WuxDrawGroup>(&computed); }
};

struct LiteralCountingMaker : Maker {
  int computed = 0;
  WuxDrawLine* Line() override { return new LiteralLeaf<Counting<WuxDrawLine>>(&computed); }
  WuxDrawMultiLine* PolyLine() override {
    return new LiteralPolyLine<Counting<WuxDrawMultiLine>>(&computed);
  }
  WuxDrawMultiLine* Polygon() override {
    return new LiteralPolyLine<Counting<WuxDrawPolygon>>(&computed);
  }
  WuxDrawGroup* Group() override { return new Literal<Counting<WuxDrawGroup>>(&computed); }
};

// A drawing on a recording surface with its entities in the order made.
struct Scene {
  RecordingSurface surface;
  WuxDrawing drawing{&surface, &NoMessenger};
  std::vector<WuxDrawEnt*> entities;

  int IndexOf(WuxDrawEnt* e) const {
    for (std::size_t i = 0; i < entities.size(); ++i) {
      if (entities[i] == e) return static_cast<int>(i);
    }
    return e == nullptr ? -1 : -2;
  }
};

// Builds the same random drawing from the seed with either maker.
void Build(unsigned seed, Maker& make, Scene& scene) {
  std::mt19937 random(seed);
  const auto uniform = [&](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(random);
  };
  const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  const auto point = [&] { return TPointXY(uniform(0, 500), uniform(-250, 500)); };
  const int layers = 1 + below(3);
  for (int l = 0; l < layers; ++l) {
    WuxLayer* layer = scene.drawing.get_Layer("L" + std::to_string(l), true);
    if (below(4) == 0) layer->set_ztype(WuxLayer::zBelow);
    WuxDrawGroup* group = nullptr;
    const int count = below(7);
    for (int i = 0; i < count; ++i) {
      WuxDrawEnt* e = nullptr;
      const int kind = below(4);
      if (kind == 0) {
        WuxDrawLine* line = make.Line();
        line->setpoints(point(), point());
        e = line;
      } else {
        WuxDrawMultiLine* poly = kind == 1 ? make.PolyLine() : make.Polygon();
        const int vertices = below(9);
        TPointXY at = point();
        for (int v = 0; v < vertices; ++v) {
          // Now and then a shared point or a point of a class of its own.
          const int holder = below(6);
          if (holder == 0) {
            poly->AddVertex(new TPointXY_share(at), true);
          } else if (holder == 1) {
            poly->AddVertex(new ShiftedPt(at.getX(), at.getY()), true);
          } else {
            poly->AddVertex(at);
          }
          at = TPointXY(at.getX() + uniform(-60, 60), at.getY() + uniform(-60, 60));
        }
        if (kind == 3 && below(2) == 0) poly->set_close(true);
        e = poly;
      }
      e->set_color(0xFF000000u | static_cast<unsigned>(below(0xFFFFFF)), false);
      e->set_width(static_cast<float>(below(4)));
      if (below(8) == 0) e->set_hide(true);
      if (below(8) == 0) {
        const double a = uniform(-1, 1);
        e->VgMatrix()->set_Values(std::cos(a), std::sin(a), -std::sin(a), std::cos(a), 0, 0);
      }
      scene.entities.push_back(e);
      if (below(4) == 0) {
        if (group == nullptr) {
          group = make.Group();
          scene.entities.push_back(group);
          layer->AddEntity(group);
        }
        group->AddEntity(e);
      } else {
        layer->AddEntity(e);
      }
    }
  }
}

void ExpectSameRecord(const RecordingSurface& got, const RecordingSurface& want, unsigned seed) {
  ASSERT_EQ(got.calls().size(), want.calls().size()) << "seed " << seed;
  for (std::size_t i = 0; i < got.calls().size(); ++i) {
    const RecordingSurface::Call& a = got.calls()[i];
    const RecordingSurface::Call& b = want.calls()[i];
    ASSERT_EQ(a.name, b.name) << "seed " << seed << " call " << i;
    ASSERT_EQ(a.args, b.args) << "seed " << seed << " call " << i << " " << a.name;
    ASSERT_EQ(a.text, b.text) << "seed " << seed << " call " << i;
  }
}

// The drawing of the seed (flip-y on for even seeds) built by both makers
// and drawn in its whole window, which is returned: both leave the same
// record on their surfaces.
TCadRect BuildAndDraw(unsigned seed, Maker& library, Maker& literal, Scene& got, Scene& want) {
  TPoint2D::set_FlipY(seed % 2 == 0);
  Build(seed, library, got);
  Build(seed, literal, want);
  const TCadRect window = got.drawing.CurrentWindow();
  got.surface.clear();
  want.surface.clear();
  EXPECT_EQ(got.drawing.Draw_drawing(window), want.drawing.Draw_drawing(window));
  ExpectSameRecord(got.surface, want.surface, seed);
  return window;
}

class DrawWalkOracle : public wuxtest::PointSettingsTest {
 protected:
  wuxtest::DrawingStaticsGuard statics;
};

TEST_F(DrawWalkOracle, RandomDrawingsDrawAndPickAsTheLiteralWalk) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    LibraryMaker library;
    LiteralMaker literal;
    Scene got, want;
    BuildAndDraw(seed, library, literal, got, want);
    std::mt19937 random(seed * 7919u);
    std::uniform_real_distribution<double> coordinate(-20, 520);
    for (int k = 0; k < 20; ++k) {
      const TPointXY p(coordinate(random), coordinate(random) - 250);
      got.surface.clear();
      want.surface.clear();
      const int a = got.IndexOf(got.drawing.GetEntity_extents(p, nullptr));
      const int b = want.IndexOf(want.drawing.GetEntity_extents(p, nullptr));
      ASSERT_EQ(a, b) << "seed " << seed << " pick " << k;
      ExpectSameRecord(got.surface, want.surface, seed);
    }
  }
}

// One of the changes a drawing may see between a draw and a pick, several
// of them unseen by the layer: extents marked stale, a vertex moved through
// the poly-line itself, a matrix or an exclusion added, a rotated frame.
void Change(std::mt19937& random, Scene& scene) {
  const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  const double a = std::uniform_real_distribution<double>(-1, 1)(random);
  const TPointXY at(std::uniform_real_distribution<double>(0, 500)(random),
                    std::uniform_real_distribution<double>(-250, 500)(random));
  if (scene.entities.empty()) return;
  WuxDrawEnt* e = scene.entities[below(static_cast<int>(scene.entities.size()))];
  switch (below(10)) {
    case 0:
      e->set_ExtentsValid(false);
      break;
    case 1:
      e->set_hide(!e->get_hide());
      break;
    case 2:
      if (auto* poly = dynamic_cast<WuxDrawMultiLine*>(e)) {
        TMultiLine0* line = poly->get_multiline();
        if (line->PtNav()->GotoFirst()) line->MovePt(at);
      }
      break;
    case 3:
      e->VgMatrix()->set_Values(std::cos(a), std::sin(a), -std::sin(a), std::cos(a), 0, 0);
      break;
    case 4: {
      auto* hole = new WuxDrawLine();
      hole->setpoints(at, TPointXY(at.getX() + 30, at.getY() + 30));
      if (!e->addExclude(hole)) delete hole;
      break;
    }
    case 5:
      TCadRect::set_rotate(below(2) == 0, a);
      break;
    case 6:
      if (WuxDrawEnt* owner = e->get_ownerEnt(); owner->IsComposite2() && below(2) == 0) {
        owner->DeleteEntity(e, true);
        scene.drawing.get_Layer("L0", true)->AddEntity(e);
      } else {
        e->set_Selectable(!e->Selectable());
      }
      break;
    case 7:
      if (auto* poly = dynamic_cast<WuxDrawMultiLine*>(e)) {
        auto* line = new TMultiLine();
        line->AddPt(at);
        line->AddPt(TPointXY(at.getX() + 40, at.getY() - 20));
        // The poly-line owns its line and so the one it takes.
        poly->set_multiline(line);
      }
      break;
    case 8:
      scene.drawing.ZoomByFactor(1.0 + a / 2);
      break;
    default:
      e->ResetExtents();
      break;
  }
}

// What a hit test may have left behind on the poly-lines: their lines'
// cursors and whether their extents are known.
std::vector<unsigned> LineStates(const Scene& scene) {
  std::vector<unsigned> states;
  for (WuxDrawEnt* e : scene.entities) {
    auto* poly = dynamic_cast<WuxDrawMultiLine*>(e);
    if (poly == nullptr) continue;
    auto* line = dynamic_cast<TMultiLine*>(poly->get_multiline());
    states.push_back(poly->PtNav()->get_RecNum() * 2 + (line->ExtentsKnown() ? 1 : 0));
  }
  return states;
}

// Random changes and three picks after each, by the library's classes
// (Library, with Counts when they count the extents they compute) and by the
// literal references (Literal).
template <class Library, class Literal, bool Counts>
void PickAfterChanges() {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    Library library;
    Literal literal;
    Scene got, want;
    const TCadRect window = BuildAndDraw(seed, library, literal, got, want);
    std::mt19937 random(seed * 104729u), randomToo(seed * 104729u);
    std::uniform_real_distribution<double> coordinate(-20, 520);
    // Three picks after each change: the first walks the chain, the next
    // ones read the layers' indexes.
    for (int k = 0; k < 36; ++k) {
      if (k % 3 == 0) {
        Change(random, got);
        Change(randomToo, want);
      }
      TPointXY p(coordinate(random), coordinate(random) - 250);
      coordinate(randomToo);
      coordinate(randomToo);
      // Every other pick near an entity's first point, so that some hit.
      const std::size_t near = random() % (got.entities.size() + 1);
      randomToo();
      if (k % 2 == 1 && near < got.entities.size()) {
        const TPointXY q = got.entities[near]->getPoint(0);
        want.entities[near]->getPoint(0);
        p = TPointXY(q.getX() + 1, q.getY() - 1);
      }
      const bool fill = k % 3 == 0;
      got.surface.clear();
      want.surface.clear();
      const int a = got.IndexOf(got.drawing.GetEntity(p, fill, nullptr));
      const int b = want.IndexOf(want.drawing.GetEntity(p, fill, nullptr));
      ASSERT_EQ(a, b) << "seed " << seed << " pick " << k;
      ExpectSameRecord(got.surface, want.surface, seed);
      ASSERT_EQ(LineStates(got), LineStates(want)) << "seed " << seed << " pick " << k;
      if constexpr (Counts) {
        ASSERT_EQ(library.computed, literal.computed) << "seed " << seed << " pick " << k;
      }
      if (k % 9 == 8) {
        EXPECT_EQ(got.drawing.Draw_drawing(window), want.drawing.Draw_drawing(window));
      }
    }
    TCadRect::set_rotate(false, 0);
  }
}

// The library's own classes, which a layer's index answers for, and a
// class of the application's (counting its extents), judged at each pick.
TEST_F(DrawWalkOracle, PicksAfterChangesFindWhatTheLiteralWalkFinds) {
  PickAfterChanges<LibraryMaker, LiteralMaker, false>();
  PickAfterChanges<CountingMaker, LiteralCountingMaker, true>();
}

// An application's line that writes the fields a hit test reads itself,
// without the library's setters.
class FieldWritingLine : public WuxDrawLine {
 public:
  void HideByField(bool on) { hide = on; }
  void GrowExtentsByField(const TPointXY& p) { extents.Expand(p); }
};

// Two such lines drawn, then hidden, shown and grown through their fields
// between picks; what each pick finds and asks the surface, in order.
template <class Line>
std::vector<std::string> PicksOfFieldWritingLines() {
  RecordingSurface surface;
  WuxDrawing drawing(&surface, &NoMessenger);
  auto* a = new Line();
  a->setpoints(TPointXY(100, -100), TPointXY(200, -100));
  auto* b = new Line();
  b->setpoints(TPointXY(300, -100), TPointXY(400, -100));
  WuxLayer* layer = drawing.get_Layer("Main", true);
  layer->AddEntity(a);
  layer->AddEntity(b);
  drawing.ZoomReset();
  drawing.Draw_drawing(drawing.CurrentWindow());
  std::vector<std::string> seen;
  const auto pick = [&](const TPointXY& p) {
    surface.clear();
    WuxDrawEnt* e = drawing.GetEntity(p, false, nullptr);
    seen.push_back(e == a ? "a" : e == b ? "b" : e == nullptr ? "none" : "other");
    for (const std::string& call : surface.names()) seen.push_back(call);
  };
  const TPointXY onA(150, -100), farFromBoth(150, -300);
  // Three picks at each state: the second and third read a layer's index.
  const auto picks = [&] {
    for (int k = 0; k < 3; ++k) {
      pick(onA);
      pick(farFromBoth);
    }
  };
  picks();
  a->HideByField(true);
  picks();
  a->HideByField(false);
  picks();
  b->GrowExtentsByField(farFromBoth);
  picks();
  return seen;
}

TEST_F(DrawWalkOracle, AnEntityWritingItsOwnFieldsIsPickedAsTheLiteralWalkPicksIt) {
  const std::vector<std::string> got = PicksOfFieldWritingLines<FieldWritingLine>();
  const std::vector<std::string> want = PicksOfFieldWritingLines<LiteralLeaf<FieldWritingLine>>();
  EXPECT_EQ(got, want);
  // The states differ: the lines were found, then not, then found again.
  EXPECT_NE(std::find(want.begin(), want.end(), "a"), want.end());
  EXPECT_NE(std::count(want.begin(), want.end(), "none"), 0);
}

// A line of the application's whose own hit test widens the tolerance of
// every later box test, as a setting may change while a pick goes on.
template <class Base>
class ToleranceWidening : public Base {
 public:
  bool ContainsPt(const TPointXY0& p, bool fill) override {
    const bool hit = Base::ContainsPt(p, fill);
    WuxDrawEnt::containsPt_tolerance = 60.0;
    return hit;
  }
};

// A plain line, a widening line drawn after it and another plain line
// drawn last; a pick judges them from the last drawn back, so the last
// line's box is tested before the widening line is asked and the first
// line's after. Picked three times (the later picks read a layer's index)
// at a point 30 units off the first line's box and far from the others,
// under two tolerances the picks start with.
template <class Plain>
std::vector<std::string> PicksWhileTheToleranceWidens() {
  const double before = WuxDrawEnt::containsPt_tolerance;
  RecordingSurface surface;
  WuxDrawing drawing(&surface, &NoMessenger);
  auto* plain = new Plain();
  plain->setpoints(TPointXY(100, -100), TPointXY(200, -100));
  auto* widening = new ToleranceWidening<Plain>();
  widening->setpoints(TPointXY(400, -400), TPointXY(500, -400));
  auto* last = new Plain();
  last->setpoints(TPointXY(300, -300), TPointXY(350, -300));
  WuxLayer* layer = drawing.get_Layer("Main", true);
  layer->AddEntity(plain);
  layer->AddEntity(widening);
  layer->AddEntity(last);
  drawing.ZoomReset();
  drawing.Draw_drawing(drawing.CurrentWindow());
  std::vector<std::string> seen;
  for (const double start : {0.0, 5.0}) {
    for (int k = 0; k < 3; ++k) {
      WuxDrawEnt::containsPt_tolerance = start;
      surface.clear();
      WuxDrawEnt* e = drawing.GetEntity(TPointXY(150, -130), false, nullptr);
      seen.push_back(e == plain ? "plain" : e == nullptr ? "none" : "other");
      for (const std::string& call : surface.names()) seen.push_back(call);
    }
  }
  WuxDrawEnt::containsPt_tolerance = before;
  return seen;
}

TEST_F(DrawWalkOracle, BoxTestsFollowAToleranceChangedDuringThePick) {
  const std::vector<std::string> got = PicksWhileTheToleranceWidens<WuxDrawLine>();
  const std::vector<std::string> want = PicksWhileTheToleranceWidens<LiteralLeaf<WuxDrawLine>>();
  EXPECT_EQ(got, want);
  // The widening and the last line, far from the point, are refused by
  // their extents; the first line, 30 units off, is asked at every pick
  // only because its box test took the widened tolerance.
  EXPECT_EQ(std::count(want.begin(), want.end(), "in_stroke"), 6);
}

TEST_F(DrawWalkOracle, ASegmentStepOfASubclassSeesEveryVertexInOrder) {
  RecordingSurface surface;
  WuxDrawing drawing(&surface, &NoMessenger);
  auto* e = new NotingSegments();
  const std::vector<TPointXY> pts = {TPointXY(1, 2), TPointXY(3, 5), TPointXY(8, 13)};
  for (const TPointXY& p : pts) e->AddVertex(p);
  ASSERT_TRUE(drawing.get_Layer("Main", true)->AddEntity(e));
  ASSERT_TRUE(e->Draw());
  ASSERT_EQ(e->seen.size(), pts.size());
  for (std::size_t i = 0; i < pts.size(); ++i) {
    EXPECT_EQ(e->seen[i].getX(), pts[i].getX());
    EXPECT_EQ(e->seen[i].getY(), pts[i].getY());
  }
}

}  // namespace
