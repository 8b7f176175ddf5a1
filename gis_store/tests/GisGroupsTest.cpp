// The GIS point and polygon groups: defaults, copying their settings, and the
// assembly of multi-part features, including who frees refused parts.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "GisGroups.h"
#include "SpatialTestUtils.h"

namespace {

using wuxtest::CountedGisPolygon;
using wuxtest::Pts;

// Both kinds start with the same colour and a code of -1, the code a group keeps until a write
// stores it.
TEST(GisGroups, FreshGroupsHoldTheirDefaults) {
  TPtGroup_gis points;
  EXPECT_EQ(points.Color(), 0xFF000000u);
  EXPECT_EQ(points.GroupCode(), -1);
  TPolyGroup_gis polys(gdtPolygons, nullptr, true);
  EXPECT_EQ(polys.Color(), 0xFF000000u);
  EXPECT_FALSE(polys.Fill());
  EXPECT_EQ(polys.LabelSize(), 25.0);
  EXPECT_EQ(polys.GroupCode(), -1);
}

// Description, coordinate system and colour pass to the target, but its code stays 3, not the
// source's 7.
TEST(GisGroups, CopyOptionsGisCopiesTheColourAndKeepsTheTargetsCode) {
  TPtGroup_gis from;
  from.set_Description("wells");
  from.set_CRSstr("EPSG:4326");
  from.set_Color(0xFF123456u);
  from.set_GroupCode(7);
  TPtGroup_gis to;
  to.set_GroupCode(3);
  from.CopyOptions_gis(&to);
  EXPECT_EQ(to.Description(), "wells");
  EXPECT_EQ(to.get_CRSdescription(), from.get_CRSdescription());
  EXPECT_EQ(to.Color(), 0xFF123456u);
  EXPECT_EQ(to.GroupCode(), 3);
}

// A part: a w by h rectangle, or the triangle of the same extents when
// triangle is set; arriving under id.
struct Part {
  std::string id;
  double w, h;
  // A triangle has the same extents as the rectangle but half its area, which the extents-area
  // case relies on.
  bool triangle = false;
};

// Counted so each test can check that every part the group accepted, refused or left pending was
// freed.
TGisPolygon0* MakePart(const Part& p) {
  auto* polygon = new CountedGisPolygon();
  if (p.triangle)
    wuxtest::AddAll(*polygon, Pts{{0, 0}, {p.w, 0}, {0, p.h}});
  else
    wuxtest::AddAll(*polygon, Pts{{0, 0}, {p.w, 0}, {p.w, p.h}, {0, p.h}});
  return polygon;
}

// Each id of the group with the extents width and height of its polygon.
std::map<std::string, std::pair<double, double>> Contents(TPolyGroup_gis& group) {
  std::map<std::string, std::pair<double, double>> out;
  auto* nav = group.PolyNav();
  for (TGisPolygon0* p = nav->GetFirst(); p != nullptr; p = nav->GetNext(p)) {
    TCadRect0* e = p->GetExtents();
    out[p->PolyID()] = {e->Width(), e->Height()};
  }
  return out;
}

TEST(GisGroups, MultiPartFeatures) {
  struct Case {
    const char* name;
    bool partsMode;
    std::vector<Part> parts;
    std::map<std::string, std::pair<double, double>> expected;
  };
  // Example: parts A of 2x1, 5x1 and 1x1 have extents areas 2, 5 and 1; the 5x1 keeps "A", and the
  // rest take A_Part1 and A_Part2 in arrival order. The triangle 4x4 wins with extents area 16
  // over 9, though its own area is 8.
  const Case cases[] = {
      {"outside parts mode, plain ids", false, {{"A", 3, 1}}, {{"A", {3, 1}}}},
      {"largest part under the id, others numbered from 1",
       true,
       {{"A", 2, 1}, {"A", 5, 1}, {"A", 1, 1}},
       {{"A", {5, 1}}, {"A_Part1", {2, 1}}, {"A_Part2", {1, 1}}}},
      {"equal extents areas: the later part wins",
       true,
       {{"A", 1, 1}, {"B", 4, 1}, {"B", 2, 2}},
       {{"A", {1, 1}}, {"B", {2, 2}}, {"B_Part1", {4, 1}}}},
      {"extents area, not the polygon's area",
       true,
       {{"C", 3, 3}, {"C", 4, 4, true}},
       {{"C", {4, 4}}, {"C_Part1", {3, 3}}}},
      {"numbering starts again for each feature",
       true,
       {{"A", 2, 1}, {"A", 1, 1}, {"B", 1, 1}, {"B", 3, 1}},
       {{"A", {2, 1}}, {"A_Part1", {1, 1}}, {"B", {3, 1}}, {"B_Part1", {1, 1}}}},
  };
  for (const Case& c : cases) {
    {
      TPolyGroup_gis group(gdtLines, nullptr, true);
      if (c.partsMode) group.StartAdds_parts();
      for (const Part& p : c.parts) EXPECT_TRUE(group.AddPoly_parts(MakePart(p), p.id)) << c.name;
      if (c.partsMode) group.FinishAdds_parts();
      EXPECT_EQ(Contents(group), c.expected) << c.name;
    }
    EXPECT_EQ(CountedGisPolygon::alive, 0) << c.name;
  }
}

// Finishing with nothing pending adds nothing, and afterwards each part is added at once as its
// own feature.
TEST(GisGroups, FinishWithoutPartsAddsNothingAndLeavesPartsMode) {
  TPolyGroup_gis group(gdtLines, nullptr, true);
  group.StartAdds_parts();
  group.FinishAdds_parts();
  EXPECT_EQ(group.PolyNav()->get_Count(), 0);
  group.AddPoly_parts(MakePart({"A", 1, 1}), "A");
  group.AddPoly_parts(MakePart({"B", 1, 1}), "B");
  EXPECT_EQ(Contents(group).size(), 2u);
}

// Outside parts mode, a taken id and a null part are refused. In parts mode, A waits until B
// starts the next feature and is then refused, and C is still waiting when the group goes; the
// live count of 0 shows the group freed all three.
TEST(GisGroups, RefusedAndPendingPartsAreFreed) {
  {
    TPolyGroup_gis group(gdtLines, nullptr, true);
    ASSERT_TRUE(group.AddPoly(MakePart({"A", 1, 1}), "A"));
    EXPECT_FALSE(group.AddPoly_parts(MakePart({"A", 1, 1}), "A"));
    EXPECT_FALSE(group.AddPoly_parts(nullptr, "B"));
    group.StartAdds_parts();
    // Pending until the next feature, then refused: A is taken.
    EXPECT_TRUE(group.AddPoly_parts(MakePart({"A", 2, 1}), "A"));
    EXPECT_TRUE(group.AddPoly_parts(MakePart({"B", 2, 1}), "B"));
    // Left pending when the group goes.
    EXPECT_TRUE(group.AddPoly_parts(MakePart({"C", 2, 1}), "C"));
    EXPECT_EQ(Contents(group).size(), 2u);
  }
  EXPECT_EQ(CountedGisPolygon::alive, 0);
}

}  // namespace
