// The area builder on random areas: rectangles on a small grid taken by
// parity (a cell covered by an odd number of them is in the area), so that
// rings share edges, cross at nodes, touch at corners and nest, each given
// as ways cut at random places, reversed and shuffled. GEOS judges what the
// builder makes: every polygon valid, the polygons together valid, and the
// area the cells'.
#ifdef WUX_HAVE_GEOS

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "GeosCheck.h"
#include "OsmAreaRings.h"
#include "TOsmRead.h"

namespace {

using wuxtest::Geos;
using wuxtest::GeosPtr;
using wuxtest::Pts;

struct Rect {
  int x0, y0, x1, y1;
};

// The nodes of the grid's points and the ways of one area.
class RandomArea {
 public:
  RandomArea(int grid, unsigned seed) : grid(grid), random(seed) {
    for (int y = 0; y <= grid; ++y) {
      for (int x = 0; x <= grid; ++x) {
        nodes.push_back(std::make_unique<TOsmNode>());
        nodes.back()->SetX(x);
        nodes.back()->SetY(y);
      }
    }
    const int count = 1 + Pick(grid < 10 ? 5 : 12);
    for (int i = 0; i < count; ++i) {
      const int x0 = Pick(grid);
      const int y0 = Pick(grid);
      rects.push_back({x0, y0, x0 + 1 + Pick(grid - x0), y0 + 1 + Pick(grid - y0)});
    }
    for (const Rect& r : rects) AddRing(r);
    std::shuffle(ways.begin(), ways.end(), random);
  }

  // Cells covered by an odd number of rectangles.
  int Cells() const {
    int cells = 0;
    for (int y = 0; y < grid; ++y) {
      for (int x = 0; x < grid; ++x) {
        int cover = 0;
        for (const Rect& r : rects) cover += x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
        cells += cover % 2;
      }
    }
    return cells;
  }

  std::string Text() const {
    std::string text;
    for (const Rect& r : rects) {
      text += "[" + std::to_string(r.x0) + "," + std::to_string(r.y0) + " " + std::to_string(r.x1) +
              "," + std::to_string(r.y1) + "]";
    }
    return text;
  }

  std::vector<std::unique_ptr<TOsmWay>> ways;

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
  TOsmNode* At(int x, int y) { return nodes[static_cast<std::size_t>(y * (grid + 1) + x)].get(); }

  // The rectangle's ring through every grid point on it, from a random
  // corner, cut into one to three ways, some reversed.
  void AddRing(const Rect& r) {
    std::vector<TOsmNode*> ring;
    for (int x = r.x0; x < r.x1; ++x) ring.push_back(At(x, r.y0));
    for (int y = r.y0; y < r.y1; ++y) ring.push_back(At(r.x1, y));
    for (int x = r.x1; x > r.x0; --x) ring.push_back(At(x, r.y1));
    for (int y = r.y1; y > r.y0; --y) ring.push_back(At(r.x0, y));
    std::rotate(ring.begin(), ring.begin() + Pick(static_cast<int>(ring.size())), ring.end());
    ring.push_back(ring.front());
    std::vector<std::size_t> cuts = {0, ring.size() - 1};
    for (int n = Pick(3); n > 0; --n) cuts.push_back(1 + Pick(static_cast<int>(ring.size()) - 2));
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
      std::vector<TOsmNode*> part(ring.begin() + cuts[i], ring.begin() + cuts[i + 1] + 1);
      if (Pick(2) == 0) std::reverse(part.begin(), part.end());
      ways.push_back(std::make_unique<TOsmWay>());
      for (TOsmNode* node : part) ways.back()->addNodePtr(node);
    }
  }

  int grid;
  std::mt19937 random;
  std::vector<std::unique_ptr<TOsmNode>> nodes;
  std::vector<Rect> rects;
};

Pts Points(const OsmAreaRings::Ring& ring) {
  Pts points;
  for (TOsmNode* node : ring.nodes) points.emplace_back(node->pt.getX(), node->pt.getY());
  return points;
}

struct GridCase {
  const char* name;
  int grid;
  unsigned areas;
};

void PrintTo(const GridCase& c, std::ostream* out) {
  *out << c.name;
}

class OsmAreaRingsTest : public ::testing::TestWithParam<GridCase> {};

// On the large grid rings of over a hundred edges are asked about often
// enough to be looked up by strips.
TEST_P(OsmAreaRingsTest, RandomAreasOfRectanglesAreValidPolygonsOfTheirCells) {
  Geos geos;
  OsmAreaRings builder;
  for (unsigned seed = 1; seed <= GetParam().areas; ++seed) {
    RandomArea area(GetParam().grid, seed);
    builder.Clear();
    for (const auto& way : area.ways) builder.AddWay(way.get());
    std::vector<OsmAreaRings::Polygon> polygons;
    const int cells = area.Cells();
    ASSERT_EQ(builder.Build(polygons), cells != 0) << area.Text();
    std::vector<GeosPtr> made;
    std::vector<const GEOSGeometry*> parts;
    for (const OsmAreaRings::Polygon& polygon : polygons) {
      std::vector<Pts> holes;
      for (const OsmAreaRings::Ring& hole : polygon.holes) holes.push_back(Points(hole));
      made.push_back(geos.Own(geos.Polygon(Points(polygon.outline), holes)));
      ASSERT_TRUE(geos.Valid(made.back().get()))
          << area.Text() << ": " << geos.Reason(made.back().get()) << " in "
          << geos.Wkt(made.back().get());
      parts.push_back(made.back().get());
    }
    GeosPtr all = geos.Own(geos.MultiPolygon(parts));
    ASSERT_TRUE(parts.empty() || geos.Valid(all.get()))
        << area.Text() << ": " << geos.Reason(all.get()) << " in " << geos.Wkt(all.get());
    EXPECT_DOUBLE_EQ(geos.Area(all.get()), cells) << area.Text();
  }
}

INSTANTIATE_TEST_SUITE_P(Grids, OsmAreaRingsTest,
                         ::testing::Values(GridCase{"Small", 7, 2000}, GridCase{"Large", 40, 300}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

#endif
