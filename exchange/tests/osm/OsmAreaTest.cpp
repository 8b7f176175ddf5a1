// The areas the OpenStreetMap converters build from relations and closed
// ways, checked against GEOS as an independent oracle: every polygon valid,
// the polygons of one relation or way valid together, and the area they
// cover the one the fixture draws. The nodes stand on a small integer grid,
// so that every area is exact.
#ifdef WUX_HAVE_GEOS

#include <geos_c.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "GeosCheck.h"
#include "OsmAreaWriter.h"
#include "OsmTestFiles.h"
#include "TOsmConvert.h"
#include "WuxConstants.h"
#include "WuxNumberText.h"
#include "WuxSpatial_Intf.h"

namespace {

using wuxtest::Geos;
using wuxtest::GeosPtr;
using wuxtest::OsmFile;
using wuxtest::OsmXml;

using Point = std::pair<int, int>;
using Path = std::vector<Point>;

constexpr int kGridSize = 12;
constexpr double kAreaTol = 1e-9;

// A point off the grid: a way through it names a node missing from the file.
constexpr Point kMissingNode{50, 50};

std::string NodeId(const Point& p) {
  return std::to_string(100 * p.first + p.second + 1);
}

// A node at every point of the grid, lon x and lat y.
std::string GridNodes() {
  std::string text;
  for (int x = 0; x <= kGridSize; ++x) {
    for (int y = 0; y <= kGridSize; ++y) {
      text += "<node id=\"" + NodeId({x, y}) + "\" lat=\"" + std::to_string(y) + "\" lon=\"" +
              std::to_string(x) + "\"/>\n";
    }
  }
  return text;
}

// The closed ring of a rectangle, counterclockwise from (x0, y0).
Path Square(int x0, int y0, int x1, int y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

std::string Tag(const std::string& k, const std::string& v) {
  return "  <tag k=\"" + k + "\" v=\"" + v + "\"/>\n";
}

std::string Way(const std::string& id, const Path& path, const std::string& tags = "") {
  std::string text = "<way id=\"" + id + "\">\n";
  for (const Point& p : path) text += "  <nd ref=\"" + NodeId(p) + "\"/>\n";
  return text + tags + "</way>\n";
}

std::string Building(const std::string& id, const Path& path) {
  return Way(id, path, Tag("building", "yes"));
}

// before, a zero byte and after: a byte XML does not allow in an id.
std::string ZeroByte(const std::string& before, const std::string& after) {
  return before + std::string(1, '\0') + after;
}

std::string Member(const std::string& ref, const std::string& role) {
  return "  <member type=\"way\" ref=\"" + ref + "\" role=\"" + role + "\"/>\n";
}

std::string RolelessMember(const std::string& ref) {
  return "  <member type=\"way\" ref=\"" + ref + "\"/>\n";
}

std::string Relation(const std::string& id, const std::string& name, const std::string& members) {
  return "<relation id=\"" + id + "\">\n" + members + Tag("type", "multipolygon") +
         Tag("name", name) + "</relation>\n";
}

enum class Source { Relations, Ways };

// Relations are selected as multipolygons keyed by name, ways as buildings
// keyed by id. malformed, when given, gets the read's count of elements left
// out for malformed ids, which the conversion resets.
std::unique_ptr<TOsmToPolys> Convert(Source source, const std::string& path, bool allNodes,
                                     int* malformed = nullptr) {
  std::unique_ptr<TOsmToPolys> converter;
  TReadOsm_base* reader = nullptr;
  std::vector<std::string> rows;
  if (source == Source::Relations) {
    auto relations = std::make_unique<TOsmToPolys_Relations>();
    reader = relations->ReadOsmRelations();
    converter = std::move(relations);
    rows = {"type,multipolygon,name"};
  } else {
    converter = std::make_unique<TOsmToPolys>();
    reader = converter->ReadOsmWays();
    rows = {"building,*"};
  }
  EXPECT_TRUE(converter->ReadOsmData(path, &rows, nullptr));
  if (malformed != nullptr) *malformed = reader->MalformedIds();
  EXPECT_TRUE(converter->OsmToPolys_Main(gdtPolygons, allNodes));
  return converter;
}

// A polygon's outline and holes as coordinate text, for failure messages
// about polygons GEOS cannot make.
std::string RingsText(TGisPolygon0* polygon) {
  auto ring = [](TGisPolygon0* p) {
    std::string text = "(";
    for (const auto& [x, y] : wuxtest::Coords(*p)) {
      text += stringify(x, wux::kTextZero) + " " + stringify(y, wux::kTextZero) + ",";
    }
    return text + ")";
  };
  std::string text = ring(polygon);
  for (TGisPolygon0* hole : wuxtest::HolesOf(*polygon)) text += ring(hole);
  return text;
}

// Compares a converted group with the area a case expects.
class AreaOracle {
 public:
  // keys: the keys of each relation's (or way's) polygons, all of them
  // together in the order the group lists its polygons (by key); wkt: a
  // MULTIPOLYGON of the polygons in that order.
  void Expect(TPolyGroup_gis* group, const std::vector<std::vector<std::string>>& keys,
              const std::string& wkt) {
    ReadGroup(group);
    std::vector<std::string> wantKeys;
    for (const auto& area : keys) wantKeys.insert(wantKeys.end(), area.begin(), area.end());
    EXPECT_EQ(gotKeys, wantKeys);
    for (const auto& area : keys) ExpectValidTogether(area);

    GeosPtr want = geos.Own(geos.FromWkt(wkt));
    ASSERT_NE(want, nullptr) << "the case's WKT does not read: " << wkt;
    const std::vector<const GEOSGeometry*> wantParts = geos.Parts(want.get());
    ASSERT_EQ(wantParts.size(), wantKeys.size()) << "the case's WKT has a polygon per key";
    if (gotKeys == wantKeys) ExpectEachMatchesItsPart(wantParts);
    ExpectSameCover(wantParts);
  }

 private:
  void ReadGroup(TPolyGroup_gis* group) {
    gotKeys.clear();
    got.clear();
    auto* nav = group->PolyNav();
    for (bool ok = nav->GotoFirst(); ok; ok = nav->GotoNext()) {
      TGisPolygon0* polygon = nav->GetData();
      gotKeys.push_back(polygon->PolyID());
      got.push_back(geos.Own(geos.Polygon(polygon)));
      if (!geos.Valid(got.back().get())) {
        ADD_FAILURE() << polygon->PolyID()
                      << " is not a valid polygon: " << geos.Reason(got.back().get()) << " "
                      << RingsText(polygon);
      }
    }
  }

  // The polygons GEOS could make.
  std::vector<const GEOSGeometry*> Made() const {
    std::vector<const GEOSGeometry*> made;
    for (const GeosPtr& g : got) {
      if (g != nullptr) made.push_back(g.get());
    }
    return made;
  }

  // The polygons of one relation neither overlap nor share a side.
  void ExpectValidTogether(const std::vector<std::string>& area) {
    std::vector<const GEOSGeometry*> parts;
    for (std::size_t i = 0; i < gotKeys.size(); ++i) {
      if (std::find(area.begin(), area.end(), gotKeys[i]) == area.end()) continue;
      if (got[i] == nullptr) return;
      parts.push_back(got[i].get());
    }
    if (parts.size() < 2) return;
    GeosPtr all = geos.Own(geos.MultiPolygon(parts));
    EXPECT_TRUE(geos.Valid(all.get()))
        << area.front() << ": its polygons overlap or share a side: " << geos.Reason(all.get())
        << " " << geos.Wkt(all.get());
  }

  // The area of the symmetric difference; infinite when GEOS cannot
  // compare the two (an invalid input it cannot overlay).
  double Mismatch(const GEOSGeometry* a, const GEOSGeometry* b) const {
    GeosPtr d = geos.Own(geos.SymDifference(a, b));
    if (d == nullptr) return std::numeric_limits<double>::infinity();
    return geos.Area(d.get());
  }

  void ExpectEachMatchesItsPart(const std::vector<const GEOSGeometry*>& wantParts) {
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(Mismatch(got[i].get(), wantParts[i]), 0.0, kAreaTol)
          << gotKeys[i] << " is " << geos.Wkt(got[i].get()) << ", not " << geos.Wkt(wantParts[i]);
    }
  }

  // Together the polygons cover the expected area, and each part of it
  // once.
  void ExpectSameCover(const std::vector<const GEOSGeometry*>& wantParts) {
    double total = 0.0;
    for (const GEOSGeometry* g : Made()) total += geos.Area(g);
    double wantTotal = 0.0;
    for (const GEOSGeometry* g : wantParts) wantTotal += geos.Area(g);
    EXPECT_NEAR(total, wantTotal, kAreaTol);
    GeosPtr gotUnion = geos.Own(geos.UnionOf(Made()));
    GeosPtr wantUnion = geos.Own(geos.UnionOf(wantParts));
    EXPECT_NEAR(Mismatch(gotUnion.get(), wantUnion.get()), 0.0, kAreaTol)
        << "covered " << geos.Wkt(gotUnion.get()) << ", not " << geos.Wkt(wantUnion.get());
  }

  Geos geos;
  std::vector<std::string> gotKeys;
  std::vector<GeosPtr> got;
};

struct AreaCase {
  const char* name;
  Source source;
  // The ways and relations of the file; the grid's nodes come with them.
  std::string body;
  // Each relation's (or way's) polygon keys, as AreaOracle::Expect takes
  // them.
  std::vector<std::vector<std::string>> keys;
  std::string wkt;
};

void PrintTo(const AreaCase& c, std::ostream* out) {
  *out << c.name;
}

class OsmAreaTest : public ::testing::TestWithParam<AreaCase> {};

TEST_P(OsmAreaTest, AreasAreValidAndCoverTheirRings) {
  const AreaCase& c = GetParam();
  OsmFile file(OsmXml(GridNodes() + c.body));
  std::unique_ptr<TOsmToPolys> converter = Convert(c.source, file.path, true);
  EXPECT_EQ(converter->UnclosedAreas(), 0);
  AreaOracle().Expect(converter->PolyGroup(), c.keys, c.wkt);
}

INSTANTIATE_TEST_SUITE_P(
    Relations, OsmAreaTest,
    ::testing::Values(
        // Several outlines, each a polygon with the holes inside it.
        AreaCase{"TwoIslands",
                 Source::Relations,
                 Way("10", Square(0, 0, 4, 4)) + Way("20", Square(6, 0, 10, 4)) +
                     Relation("100", "Park", Member("10", "outer") + Member("20", "outer")),
                 {{"park", "park-2"}},
                 "MULTIPOLYGON(((0 0,4 0,4 4,0 4,0 0)),((6 0,10 0,10 4,6 4,6 0)))"},
        AreaCase{
            "IslandInsideAHole",
            Source::Relations,
            Way("10", Square(0, 0, 10, 10)) + Way("20", Square(2, 2, 8, 8)) +
                Way("30", Square(4, 4, 6, 6)) +
                Relation("100", "Park",
                         Member("10", "outer") + Member("20", "inner") + Member("30", "outer")),
            {{"park", "park-2"}},
            "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0),(2 2,8 2,8 8,2 8,2 2)),"
            "((4 4,6 4,6 6,4 6,4 4)))"},
        // An edge two rings share cancels out.
        AreaCase{
            "HolesSharingAnEdgeMakeOneHole",
            Source::Relations,
            Way("10", Square(0, 0, 10, 10)) + Way("20", Square(2, 2, 5, 8)) +
                Way("30", Square(5, 2, 8, 8)) +
                Relation("100", "Park",
                         Member("10", "outer") + Member("20", "inner") + Member("30", "inner")),
            {{"park"}},
            "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0),(2 2,8 2,8 8,2 8,2 2)))"},
        AreaCase{"HoleSharingAnEdgeWithTheOutlineMakesABay",
                 Source::Relations,
                 Way("10", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 8}, {0, 2}, {0, 0}}) +
                     Way("20", Square(0, 2, 4, 8)) +
                     Relation("100", "Park", Member("10", "outer") + Member("20", "inner")),
                 {{"park"}},
                 "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 8,4 8,4 2,0 2,0 0)))"},
        AreaCase{"OutlinesSharingAnEdgeMakeOneOutline",
                 Source::Relations,
                 Way("10", Square(0, 0, 4, 4)) + Way("20", Square(4, 0, 8, 4)) +
                     Relation("100", "Park", Member("10", "outer") + Member("20", "outer")),
                 {{"park"}},
                 "MULTIPOLYGON(((0 0,8 0,8 4,0 4,0 0)))"},
        AreaCase{"OutlinesSharingTwoEdgesMakeOneOutline",
                 Source::Relations,
                 Way("10", {{0, 0}, {4, 0}, {4, 2}, {4, 4}, {0, 4}, {0, 0}}) +
                     Way("20", {{4, 0}, {8, 0}, {8, 4}, {4, 4}, {4, 2}, {4, 0}}) +
                     Relation("100", "Park", Member("10", "outer") + Member("20", "outer")),
                 {{"park"}},
                 "MULTIPOLYGON(((0 0,8 0,8 4,0 4,0 0)))"},
        // A ring that passes one of its nodes twice is split there.
        AreaCase{"RingBackAtItsNodeEnclosesAHole",
                 Source::Relations,
                 Way("10", {{0, 0}, {5, 0}, {7, 3}, {3, 3}, {5, 0}}) +
                     Way("20", {{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}) +
                     Relation("100", "Park", Member("10", "outer") + Member("20", "outer")),
                 {{"park"}},
                 "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0),(5 0,7 3,3 3,5 0)))"},
        AreaCase{"RingThroughANodeTwiceMakesTwoOutlines",
                 Source::Relations,
                 Way("10", {{0, 0}, {4, 0}, {4, 4}}) + Way("20", {{4, 4}, {0, 4}, {0, 0}}) +
                     Way("30", {{4, 4}, {8, 4}, {8, 8}}) + Way("40", {{8, 8}, {4, 8}, {4, 4}}) +
                     Relation("100", "Park",
                              Member("10", "outer") + Member("30", "outer") +
                                  Member("20", "outer") + Member("40", "outer")),
                 {{"park", "park-2"}},
                 "MULTIPOLYGON(((0 0,4 0,4 4,0 4,0 0)),((4 4,8 4,8 8,4 8,4 4)))"},
        // Rings that touch at a single node stay separate rings.
        AreaCase{"HoleTouchingTheOutlineAtANode",
                 Source::Relations,
                 Way("10", Square(0, 0, 10, 10)) + Way("20", {{5, 0}, {7, 3}, {3, 3}, {5, 0}}) +
                     Relation("100", "Park", Member("10", "outer") + Member("20", "inner")),
                 {{"park"}},
                 "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0),(5 0,7 3,3 3,5 0)))"},
        AreaCase{
            "HolesTouchingAtANode",
            Source::Relations,
            Way("10", Square(0, 0, 10, 10)) + Way("20", Square(2, 2, 5, 5)) +
                Way("30", Square(5, 5, 8, 8)) +
                Relation("100", "Park",
                         Member("10", "outer") + Member("20", "inner") + Member("30", "inner")),
            {{"park"}},
            "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0),(2 2,5 2,5 5,2 5,2 2),"
            "(5 5,8 5,8 8,5 8,5 5)))"},
        // Member ways joined end to end whatever their order and direction.
        AreaCase{
            "RingsOfSeveralWaysReversedAndUnordered",
            Source::Relations,
            Way("11", {{0, 0}, {10, 0}}) + Way("12", {{10, 10}, {10, 0}}) +
                Way("13", {{10, 10}, {0, 10}}) + Way("14", {{0, 0}, {0, 10}}) +
                Way("21", {{2, 2}, {8, 2}, {8, 8}}) + Way("22", {{2, 2}, {2, 8}, {8, 8}}) +
                Relation("100", "Park",
                         Member("13", "outer") + Member("21", "inner") + Member("11", "outer") +
                             Member("14", "outer") + Member("22", "inner") + Member("12", "outer")),
            {{"park"}},
            "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0),(2 2,8 2,8 8,2 8,2 2)))"},
        // Where roles disagree with geometry, geometry decides.
        AreaCase{"AllRolesInner",
                 Source::Relations,
                 Way("10", Square(0, 0, 10, 10)) + Way("20", Square(2, 2, 8, 8)) +
                     Relation("100", "Park", Member("10", "inner") + Member("20", "inner")),
                 {{"park"}},
                 "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0),(2 2,8 2,8 8,2 8,2 2)))"},
        AreaCase{"OuterRingInsideAnotherIsAHole",
                 Source::Relations,
                 Way("10", Square(0, 0, 10, 10)) + Way("20", Square(2, 2, 8, 8)) +
                     Relation("100", "Park", Member("10", "outer") + Member("20", "outer")),
                 {{"park"}},
                 "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0),(2 2,8 2,8 8,2 8,2 2)))"},
        AreaCase{"MissingEmptyAndUnknownRoles",
                 Source::Relations,
                 Way("10", Square(0, 0, 10, 10)) + Way("20", Square(2, 2, 8, 8)) +
                     Way("30", Square(4, 4, 6, 6)) +
                     Relation("100", "Park",
                              RolelessMember("10") + Member("20", "") + Member("30", "part")),
                 {{"park", "park-2"}},
                 "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0),(2 2,8 2,8 8,2 8,2 2)),"
                 "((4 4,6 4,6 6,4 6,4 4)))"},
        // The polygons after the first are keyed in the order of the
        // earliest member way of each.
        AreaCase{"OutlinesKeyedInMemberOrder",
                 Source::Relations,
                 Way("11", {{0, 0}, {2, 0}, {2, 2}}) + Way("12", {{2, 2}, {0, 2}, {0, 0}}) +
                     Way("20", Square(3, 0, 5, 2)) + Way("30", Square(6, 0, 8, 2)) +
                     Relation("100", "Park",
                              Member("11", "outer") + Member("30", "outer") +
                                  Member("20", "outer") + Member("12", "outer")),
                 {{"park", "park-2", "park-3"}},
                 "MULTIPOLYGON(((0 0,2 0,2 2,0 2,0 0)),((6 0,8 0,8 2,6 2,6 0)),"
                 "((3 0,5 0,5 2,3 2,3 0)))"},
        AreaCase{"TakenKeyGetsTheFirstFreeSuffix",
                 Source::Relations,
                 Way("10", Square(0, 0, 2, 2)) + Way("20", Square(3, 0, 5, 2)) +
                     Way("30", Square(6, 0, 8, 2)) + Way("40", Square(9, 0, 11, 2)) +
                     Relation("100", "Park", Member("10", "outer") + Member("20", "outer")) +
                     Relation("200", "Park-2", Member("30", "outer") + Member("40", "outer")),
                 {{"park", "park-2"}, {"park-2-1", "park-2-2"}},
                 "MULTIPOLYGON(((0 0,2 0,2 2,0 2,0 0)),((3 0,5 0,5 2,3 2,3 0)),"
                 "((6 0,8 0,8 2,6 2,6 0)),((9 0,11 0,11 2,9 2,9 0)))"},
        // A member's role is read per relation.
        AreaCase{"SharedWayServesEachRelationInItsRole",
                 Source::Relations,
                 Way("10", Square(0, 0, 10, 10)) + Way("20", Square(2, 2, 8, 8)) +
                     Relation("100", "Park", Member("10", "outer") + Member("20", "inner")) +
                     Relation("200", "Pond", Member("20", "outer")),
                 {{"park"}, {"pond"}},
                 "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0),(2 2,8 2,8 8,2 8,2 2)),"
                 "((2 2,8 2,8 8,2 8,2 2)))"},
        // Keys that begin with a minus sign (as an editor gives new
        // elements) come in reverse order: "-5" after "-5-2-1". Its second
        // outline finds "-5-2" and "-5-2-1" to "-5-2-3" taken.
        AreaCase{"KeyTakenWithItsFirstNumbersGetsTheNextFree",
                 Source::Relations,
                 Way("10", Square(0, 0, 2, 2)) + Way("20", Square(3, 0, 5, 2)) +
                     Way("30", Square(6, 0, 8, 2)) + Way("40", Square(9, 0, 11, 2)) +
                     Way("50", Square(0, 3, 2, 5)) + Way("60", Square(3, 3, 5, 5)) +
                     Relation("100", "-5", Member("10", "outer") + Member("20", "outer")) +
                     Relation("200", "-5-2", Member("30", "outer")) +
                     Relation("300", "-5-2-1", Member("40", "outer")) +
                     Relation("400", "-5-2-2", Member("50", "outer")) +
                     Relation("500", "-5-2-3", Member("60", "outer")),
                 {{"-5-2-4"}, {"-5-2-3"}, {"-5-2-2"}, {"-5-2-1"}, {"-5-2"}, {"-5"}},
                 "MULTIPOLYGON(((3 0,5 0,5 2,3 2,3 0)),((3 3,5 3,5 5,3 5,3 3)),"
                 "((0 3,2 3,2 5,0 5,0 3)),((9 0,11 0,11 2,9 2,9 0)),"
                 "((6 0,8 0,8 2,6 2,6 0)),((0 0,2 0,2 2,0 2,0 0)))"}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    ClosedWays, OsmAreaTest,
    ::testing::Values(
        // Two outlines of one way: the one its first segment lies on comes
        // first.
        AreaCase{"FigureEight",
                 Source::Ways,
                 Building("10",
                          {{0, 0}, {4, 0}, {4, 4}, {8, 4}, {8, 8}, {4, 8}, {4, 4}, {0, 4}, {0, 0}}),
                 {{"10", "10-2"}},
                 "MULTIPOLYGON(((0 0,4 0,4 4,0 4,0 0)),((4 4,8 4,8 8,4 8,4 4)))"},
        AreaCase{
            "InnerLoop",
            Source::Ways,
            Building("10",
                     {{0, 0}, {5, 0}, {7, 3}, {3, 3}, {5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}),
            {{"10"}},
            "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0),(5 0,7 3,3 3,5 0)))"},
        AreaCase{"PlainClosedWays",
                 Source::Ways,
                 Building("10", Square(0, 0, 4, 4)) + Building("20", Square(4, 0, 8, 4)),
                 {{"10"}, {"20"}},
                 "MULTIPOLYGON(((0 0,4 0,4 4,0 4,0 0)),((4 0,8 0,8 4,4 4,4 0)))"},
        AreaCase{"OpenWayClosedImplicitly",
                 Source::Ways,
                 Building("10", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}),
                 {{"10"}},
                 "MULTIPOLYGON(((0 0,4 0,4 4,0 4,0 0)))"}),
    [](const auto& info) { return std::string(info.param.name); });

// Relation "Park" as a case draws it, next to the complete relation "Lake".
struct BrokenCase {
  const char* name;
  std::string body;
  std::vector<std::vector<std::string>> keys;
  std::string wkt;
  // The relations left out for rings that do not close.
  int unclosed;
  // The elements left out for ids holding a byte XML does not allow.
  int malformed = 0;
  Source source = Source::Relations;
};

void PrintTo(const BrokenCase& c, std::ostream* out) {
  *out << c.name;
}

std::string Lake() {
  return Way("90", Square(10, 10, 12, 12)) + Relation("900", "Lake", Member("90", "outer"));
}

class OsmBrokenAreaTest : public ::testing::TestWithParam<BrokenCase> {};

// With the all-nodes flag clear, a relation keeps its polygon while the
// ways and nodes it has still close into rings.
TEST_P(OsmBrokenAreaTest, RelationsWhoseRingsDoNotCloseAreLeftOutAndCounted) {
  const BrokenCase& c = GetParam();
  OsmFile file(OsmXml(GridNodes() + c.body + Lake()));
  int malformed = 0;
  std::unique_ptr<TOsmToPolys> converter = Convert(c.source, file.path, false, &malformed);
  EXPECT_EQ(converter->UnclosedAreas(), c.unclosed);
  EXPECT_EQ(malformed, c.malformed);
  EXPECT_EQ(converter->KeylessPolygons(), 0);
  AreaOracle().Expect(converter->PolyGroup(), c.keys, c.wkt);
}

INSTANTIATE_TEST_SUITE_P(
    Relations, OsmBrokenAreaTest,
    ::testing::Values(
        BrokenCase{"Gap",
                   Way("10", {{0, 0}, {4, 0}, {4, 4}}) + Way("20", {{0, 4}, {0, 0}}) +
                       Relation("100", "Park", Member("10", "outer") + Member("20", "outer")),
                   {{"lake"}},
                   "MULTIPOLYGON(((10 10,12 10,12 12,10 12,10 10)))",
                   1},
        BrokenCase{"MissingMemberWay",
                   Way("10", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}) +
                       Relation("100", "Park", Member("10", "outer") + Member("20", "outer")),
                   {{"lake"}},
                   "MULTIPOLYGON(((10 10,12 10,12 12,10 12,10 10)))",
                   1},
        BrokenCase{
            "NoWayMembers",
            Relation("100", "Park",
                     "  <member type=\"node\" ref=\"" + NodeId({1, 1}) + "\" role=\"label\"/>\n"),
            {{"lake"}},
            "MULTIPOLYGON(((10 10,12 10,12 12,10 12,10 10)))",
            1},
        BrokenCase{"MissingInnerWayLeavesTheOutline",
                   Way("10", Square(0, 0, 8, 8)) +
                       Relation("100", "Park", Member("10", "outer") + Member("20", "inner")),
                   {{"lake"}, {"park"}},
                   "MULTIPOLYGON(((10 10,12 10,12 12,10 12,10 10)),((0 0,8 0,8 8,0 8,0 0)))",
                   0},
        BrokenCase{"MissingNodeLeavesTheRingClosed",
                   Way("10", {{0, 0}, {8, 0}, kMissingNode, {8, 8}, {0, 8}, {0, 0}}) +
                       Relation("100", "Park", Member("10", "outer")),
                   {{"lake"}, {"park"}},
                   "MULTIPOLYGON(((10 10,12 10,12 12,10 12,10 10)),((0 0,8 0,8 8,0 8,0 0)))",
                   0},
        // Ids holding a zero byte: the lists compare keys up to it, so the
        // search for a free key of the second outline once never ended.
        BrokenCase{
            "TwoOutlinesUnderAnIdHoldingAZeroByte",
            Way("10", Square(0, 0, 2, 2)) + Way("20", Square(3, 0, 5, 2)) +
                Relation(ZeroByte("7", ""), "Park", Member("10", "outer") + Member("20", "outer")),
            {{"lake"}},
            "MULTIPOLYGON(((10 10,12 10,12 12,10 12,10 10)))",
            0,
            1},
        BrokenCase{"IdsDifferingOnlyAfterAZeroByte",
                   Way("10", Square(0, 0, 2, 2)) + Way("20", Square(3, 0, 5, 2)) +
                       Relation(ZeroByte("7", "a"), "Park", Member("10", "outer")) +
                       Relation(ZeroByte("7", "b"), "Pond", Member("20", "outer")),
                   {{"lake"}},
                   "MULTIPOLYGON(((10 10,12 10,12 12,10 12,10 10)))",
                   0,
                   2},
        BrokenCase{
            "FigureEightWayUnderAnIdHoldingAZeroByte",
            Building(ZeroByte("10", "x"),
                     {{0, 0}, {2, 0}, {2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}, {0, 2}, {0, 0}}) +
                Building("20", Square(6, 0, 8, 2)),
            {{"20"}},
            "MULTIPOLYGON(((6 0,8 0,8 2,6 2,6 0)))",
            0,
            1,
            Source::Ways}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OsmBrokenArea, TheCountIsOfTheLastConversion) {
  OsmFile broken(OsmXml(GridNodes() + Way("10", {{0, 0}, {4, 0}, {4, 4}}) +
                        Relation("100", "Park", Member("10", "outer"))));
  OsmFile whole(OsmXml(GridNodes() + Lake()));
  TOsmToPolys_Relations converter;
  std::vector<std::string> rows = {"type,multipolygon,name"};
  ASSERT_TRUE(converter.ReadOsmData(broken.path, &rows, nullptr));
  ASSERT_TRUE(converter.OsmToPolys_Main(gdtPolygons, false));
  EXPECT_EQ(converter.UnclosedAreas(), 1);
  ASSERT_TRUE(converter.ReadOsmData(whole.path, &rows, nullptr));
  ASSERT_TRUE(converter.OsmToPolys_Main(gdtPolygons, false));
  EXPECT_EQ(converter.UnclosedAreas(), 0);
  EXPECT_EQ(converter.PolyGroup()->PolyNav()->get_Count(), 1u);
}

// Generated files of many relations (rings of several ways, reversed and
// shuffled, holes, islands, holes sharing an edge, islands in holes): every
// polygon valid, and the polygons and area the writer's.
TEST(OsmGeneratedAreas, EveryRelationIsValidPolygonsOfItsArea) {
  Geos geos;
  wuxtest::TempDir dir;
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    const std::string path = dir.file("areas.osm");
    const wuxtest::OsmAreas areas = wuxtest::WriteOsmAreas(path, 150, seed);
    // Keyed by id: the relations have no name.
    TOsmToPolys_Relations converter;
    std::vector<std::string> rows = {"type,multipolygon"};
    ASSERT_TRUE(converter.ReadOsmData(path, &rows, nullptr));
    ASSERT_TRUE(converter.OsmToPolys_Main(gdtPolygons, true));
    EXPECT_EQ(converter.UnclosedAreas(), 0);
    auto* nav = converter.PolyGroup()->PolyNav();
    EXPECT_EQ(nav->get_Count(), areas.polygons);
    double area = 0.0;
    for (bool ok = nav->GotoFirst(); ok; ok = nav->GotoNext()) {
      GeosPtr polygon = geos.Own(geos.Polygon(nav->GetData()));
      EXPECT_TRUE(geos.Valid(polygon.get()))
          << nav->GetData()->PolyID() << ": " << geos.Reason(polygon.get());
      area += geos.Area(polygon.get());
    }
    EXPECT_NEAR(area, areas.area, 1e-9 * areas.area);
  }
}

}  // namespace

#endif
