// Rebuilding the cell grid by taking over the children of the last build,
// against the literal rebuild that deletes them and makes new ones. A grid
// of a derived class rebuilds literally, so the same frames drawn by the
// drawing's own grid and by a derived one, with the view, the cells and
// some children changed in between, leave the same record on the surface
// and the same children.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "PointSettingsTest.h"
#include "RecordingSurface.h"
#include "TDrawCells.h"
#include "TMessenger.h"
#include "TPoint2D.h"
#include "TSharedPt.h"
#include "WuxDrawLine.h"
#include "WuxDrawing.h"

namespace {

using wuxtest::RecordingSurface;

// The literal rebuild: every child deleted, every line and label new.
class LiteralGrid : public TDrawCells {};

struct Frame {
  RecordingSurface surface;
  WuxDrawing drawing{&surface, &NoMessenger};
};

std::vector<WuxDrawEnt*> Children(TDrawCells& grid) {
  std::vector<WuxDrawEnt*> all;
  for (WuxDrawEnt* e = grid.get_firstEnt(); e != nullptr; e = e->NextEnt()) all.push_back(e);
  return all;
}

void ExpectSameRecord(const RecordingSurface& got, const RecordingSurface& want,
                      const std::string& where) {
  ASSERT_EQ(got.calls().size(), want.calls().size()) << where;
  for (std::size_t i = 0; i < got.calls().size(); ++i) {
    const RecordingSurface::Call& a = got.calls()[i];
    const RecordingSurface::Call& b = want.calls()[i];
    ASSERT_EQ(a.name, b.name) << where << " call " << i;
    ASSERT_EQ(a.args, b.args) << where << " call " << i << " " << a.name;
    ASSERT_EQ(a.text, b.text) << where << " call " << i;
  }
}

// The positions of the children in the grid's displayed chain, last drawn
// first.
std::vector<std::size_t> DisplayedOrder(TDrawCells& grid) {
  const std::vector<WuxDrawEnt*> all = Children(grid);
  std::vector<std::size_t> order;
  for (WuxDrawEnt* e = grid.lastDisplayed(); e != nullptr; e = grid.prevDisplayed(e)) {
    order.push_back(static_cast<std::size_t>(std::find(all.begin(), all.end(), e) - all.begin()));
    if (order.size() > all.size()) break;
  }
  return order;
}

void ExpectSamePoint(const TPointXY0& a, const TPointXY0& b, const std::string& where) {
  ASSERT_EQ(a.getX(), b.getX()) << where;
  ASSERT_EQ(a.getY(), b.getY()) << where;
}

void ExpectSameChildren(TDrawCells& got, TDrawCells& want, const std::string& where) {
  const std::vector<WuxDrawEnt*> a = Children(got), b = Children(want);
  ASSERT_EQ(a.size(), b.size()) << where;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::string child = where + " child " + std::to_string(i);
    ASSERT_EQ(a[i]->typeString(), b[i]->typeString()) << child;
    ASSERT_EQ(a[i]->get_color(), b[i]->get_color()) << child;
    ASSERT_EQ(a[i]->get_width(), b[i]->get_width()) << child;
    ASSERT_EQ(a[i]->get_hide(), b[i]->get_hide()) << child;
    ASSERT_EQ(a[i]->NewEntFlag(), b[i]->NewEntFlag()) << child;
    // What a taken child is put back to.
    ASSERT_EQ(a[i]->Selectable(), b[i]->Selectable()) << child;
    ASSERT_EQ(a[i]->ColorFlag(), b[i]->ColorFlag()) << child;
    ASSERT_EQ(a[i]->get_fill(), b[i]->get_fill()) << child;
    ASSERT_EQ(a[i]->get_capStyle(), b[i]->get_capStyle()) << child;
    ASSERT_EQ(a[i]->get_joinStyle(), b[i]->get_joinStyle()) << child;
    ASSERT_EQ(a[i]->EntText(), b[i]->EntText()) << child;
    ASSERT_EQ(a[i]->EntCode, b[i]->EntCode) << child;
    ASSERT_EQ(a[i]->get_FontCode(), b[i]->get_FontCode()) << child;
    for (unsigned int k = 0; k < a[i]->getPtCount(); ++k) {
      ExpectSamePoint(a[i]->getPoint(k), b[i]->getPoint(k), child);
    }
    auto* ta = dynamic_cast<WuxDrawText*>(a[i]);
    auto* tb = dynamic_cast<WuxDrawText*>(b[i]);
    ASSERT_EQ(ta == nullptr, tb == nullptr) << child;
    if (ta != nullptr) {
      ASSERT_EQ(ta->get_textStr(), tb->get_textStr()) << child;
      // What the draw measured and placed.
      ExpectSamePoint(ta->TextDim(), tb->TextDim(), child);
      ExpectSamePoint(ta->startPt(0), tb->startPt(0), child);
      ASSERT_EQ(ta->FontInfo()->BottomLine(), tb->FontInfo()->BottomLine()) << child;
      ASSERT_EQ(ta->get_horzFlag(), tb->get_horzFlag()) << child;
      ASSERT_EQ(ta->get_vertFlag(), tb->get_vertFlag()) << child;
      ASSERT_EQ(ta->AlwaysDraw(), tb->AlwaysDraw()) << child;
      ExpectSamePoint(ta->maxdimPt(), tb->maxdimPt(), child);
      ExpectSamePoint(ta->anglePt(), tb->anglePt(), child);
    }
  }
  ASSERT_EQ(DisplayedOrder(got), DisplayedOrder(want)) << where;
  // The extents last, for asking them may measure a child not drawn.
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::string child = where + " child " + std::to_string(i);
    TCadRect ra, rb;
    ASSERT_EQ(a[i]->GetExtents(&ra), b[i]->GetExtents(&rb)) << child;
    ExpectSamePoint(ra.MinPtVal(), rb.MinPtVal(), child);
    ExpectSamePoint(ra.MaxPtVal(), rb.MaxPtVal(), child);
  }
}

// A descriptor of one to four fields picked at random, or an empty one.
std::string RandomDescriptor(std::mt19937& random) {
  static const char* const pieces[] = {"x1", "x2", "x0", "y1", "y3",     "\"-\"", "\":\"",
                                       "N",  "S",  "E",  "W",  "\"AB\"", "x10"};
  const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  if (below(8) == 0) return std::string();
  std::string text;
  for (int n = 1 + below(4); n > 0; --n) {
    if (!text.empty()) text += ",";
    text += pieces[below(13)];
  }
  return text;
}

// Changes a child as an application might between frames; the same change
// on every grid.
void Touch(std::initializer_list<WuxDrawEnt*> children, int how) {
  unsigned long code = 9000;
  for (WuxDrawEnt* e : children) {
    ++code;
    auto* text = dynamic_cast<WuxDrawText*>(e);
    switch (how) {
      case 0:
        e->set_color(0xFF123456u, false);
        break;
      case 1:
        e->set_hide(true);
        break;
      case 2:
        e->set_width(3);
        break;
      case 3:
        e->VgMatrix();
        break;
      case 4:
        e->set_FontCode(2, false);
        break;
      case 5:
        e->set_Selectable(false);
        break;
      case 6:
        // A point of the shareable class, which the child alone holds once
        // the codes are cleared: the next build writes it through its own
        // setters.
        e->setPoint(0, e->getPoint(0), code);
        TSharedPt::ClearShareCodes();
        break;
      case 7:
        e->set_EntText("noted");
        e->EntCode = 77;
        e->set_fill(true);
        e->set_capStyle(2);
        e->set_joinStyle(1);
        e->set_colorFlag(cfOwnColor, false);
        break;
      default:
        if (text != nullptr) {
          text->set_horzFlag(0);
          text->set_vertFlag(2);
          text->set_AlwaysDraw(true);
          text->set_anglePt(TPointXY(text->centerPt().getX(), text->centerPt().getY() + 50));
        }
        break;
    }
  }
}

class GridRebuildOracle : public wuxtest::PointSettingsTest {};

TEST_F(GridRebuildOracle, FramesOfTheTakingRebuildMatchTheLiteralOne) {
  for (unsigned seed = 1; seed <= 80; ++seed) {
    std::mt19937 random(seed);
    const auto uniform = [&](double lo, double hi) {
      return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    TPoint2D::set_FlipY(seed % 2 == 0);
    Frame got, want, held, heldWant;
    TDrawCells* own = got.drawing.DrawCells();
    // A protected grid keeps its children when it rebuilds (it deletes
    // none) and draws them all after its build, against a derived one.
    TDrawCells* kept = held.drawing.DrawCells();
    kept->set_noDelete(true);
    LiteralGrid literalKept;
    literalKept.set_ownerEnt(&heldWant.drawing);
    literalKept.CellData()->set_InfinExtents(true);
    literalKept.set_noDelete(true);
    LiteralGrid literal;
    literal.set_ownerEnt(&want.drawing);
    literal.CellData()->set_InfinExtents(true);
    // A frame's cells; every other frame keeps the last one's, so that the
    // next build has as many lines and labels to put as the last one made
    // and takes over every child, the ones changed between frames among them.
    double side = 0, angle = 0, dx = 0, dy = 0;
    bool interior = false, describe = false;
    std::string cells, columns, rows;
    int extent = 0, colour = 0;
    TCadRect covered;
    for (int frame = 0; frame < 8; ++frame) {
      const std::string where = "seed " + std::to_string(seed) + " frame " + std::to_string(frame);
      const bool same = frame > 0 && below(2) == 0;
      if (!same) {
        // Now and then cells wider than the window, whose labels are too
        // wide to draw.
        side = below(6) == 0 ? uniform(120, 600) : uniform(20, 120);
        angle = below(3) == 0 ? uniform(-60, 60) : 0.0;
        interior = below(4) != 0;
        describe = below(3) == 0;
        cells = RandomDescriptor(random);
        columns = RandomDescriptor(random);
        rows = RandomDescriptor(random);
        extent = below(8);
        covered = TCadRect(TPointXY(uniform(-400, 0), uniform(-400, 0)),
                           TPointXY(uniform(100, 600), uniform(100, 600)));
        colour = below(6);
      }
      // The same cells seen from the same place, or panned.
      const bool still = same && below(2) == 0;
      dx = still ? 0.0 : uniform(-300, 300);
      dy = still ? 0.0 : uniform(-300, 300);
      for (TDrawCells* grid : {own, static_cast<TDrawCells*>(&literal), kept,
                               static_cast<TDrawCells*>(&literalKept)}) {
        TCellData* data = grid->CellData();
        data->set_Dimensions(TPointXY(side, side));
        data->set_angle(angle, true);
        data->InteriorLabels = interior;
        if (describe) {
          data->set_CellDescript(cells);
          data->ColDescript = columns;
          data->RowDescript = rows;
        }
        // A grid over a fixed rectangle is built once and then drawn as it
        // stands; the drawing's own grid covers the window.
        if (extent == 0) {
          data->set_GridExtents(covered);
        } else if (extent == 1) {
          data->set_InfinExtents(true);
        }
        if (colour == 0) grid->set_color(0xFF20A040u, false);
        if (colour == 1) grid->set_colorFlag(cfOwnerColor, false);
        // A grid drawn through its own matrix.
        if (colour == 2) grid->VgMatrix();
        grid->reBuild();
      }
      const int view = below(10);
      const double zoom = uniform(0.5, 2.0);
      const float width = static_cast<float>(uniform(-2, 3));
      for (Frame* f : {&got, &want, &held, &heldWant}) {
        f->drawing.PanBy(TPointXY(dx, dy));
        if (view == 0) f->drawing.ZoomByFactor(zoom);
        if (view == 1) f->drawing.set_DefaultWidth(width);
        // A surface measuring texts from their top line, and one on a path.
        f->surface.set_TextStartPos(view == 2 ? 2 : 1);
        f->surface.set_OnPath(view == 3);
        f->surface.clear();
      }
      // A protected grid gathers children at every frame: drawn for every
      // fourth seed.
      const bool withProtected = seed % 4 == 0;
      ASSERT_EQ(own->Draw(), literal.Draw()) << where;
      if (withProtected) {
        ASSERT_EQ(kept->Draw(), literalKept.Draw()) << where;
      }
      std::vector<std::tuple<TDrawCells*, Frame*, TDrawCells*, Frame*>> drawn = {
          {own, &got, &literal, &want}};
      if (withProtected) drawn.emplace_back(kept, &held, &literalKept, &heldWant);
      for (auto [grid, frame, like, likeFrame] : drawn) {
        const std::string which = where + (grid == own ? " taking" : " protected");
        ExpectSameRecord(frame->surface, likeFrame->surface, which);
        // Where the last label's path started.
        ExpectSamePoint(frame->surface.PathStart(), likeFrame->surface.PathStart(), which);
        ExpectSameChildren(*grid, *like, which);
        // The build left the drawing's extents to be gathered again.
        ASSERT_EQ(frame->drawing.get_ExtentsValid(), likeFrame->drawing.get_ExtentsValid())
            << which;
      }
      const std::vector<WuxDrawEnt*> a = Children(*own), b = Children(literal);
      const std::vector<WuxDrawEnt*> c = Children(*kept), d = Children(literalKept);
      for (int k = below(4); k > 0 && !a.empty(); --k) {
        const auto i = static_cast<std::size_t>(below(static_cast<int>(a.size())));
        const int how = below(9);
        Touch({a[i], b[i]}, how);
        if (!withProtected || c.empty()) continue;
        const auto j = static_cast<std::size_t>(below(static_cast<int>(c.size())));
        Touch({c[j], d[j]}, how);
      }
    }
  }
}

TEST_F(GridRebuildOracle, ASharedPointOfAChildIsNotWrittenByTheNextBuild) {
  Frame got;
  TDrawCells* grid = got.drawing.DrawCells();
  grid->CellData()->set_Dimensions(TPointXY(100, 100));
  ASSERT_TRUE(grid->Draw());
  WuxDrawEnt* first = grid->get_firstEnt();
  ASSERT_NE(first, nullptr);
  WuxDrawLine other;
  const TPointXY held = first->getPoint(0);
  first->setPoint(0, held, 4242);
  other.setPoint(0, held, 4242);
  TSharedPt::ClearShareCodes();
  ASSERT_TRUE(first->IsPtShared(0));
  ASSERT_EQ(first->getPointPtr(0), other.getPointPtr(0));
  got.drawing.PanBy(TPointXY(-1000, -1000));
  ASSERT_TRUE(grid->Draw());
  EXPECT_EQ(other.getPoint(0).getX(), held.getX());
  EXPECT_EQ(other.getPoint(0).getY(), held.getY());
}

}  // namespace
