/*
 * Checks the duo group, which pairs an entity with a grey copy made by MakeDuo. An unfilled shape
 * gets a filled copy drawn under it, and a filled one gets an unfilled outline of width -3 drawn
 * over it. OtherEnt finds a member's partner, a point moved on either member reaches the other on
 * the next draw, and a member marked new rebuilds the pair from itself. Each case starts with an
 * empty group already on the fixture's Main layer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DrawingFixture.h"
#include "GeometryTestUtils.h"
#include "WuxDrawMultiLine.h"
#include "WuxDuoGroup.h"

namespace {

constexpr unsigned int kRed = 0xFFFF0000u;
// The grey the copies take when MakeDuo is given no colour.
constexpr unsigned int kGrey = 0xFFAAAAAAu;

class Duo : public wuxtest::DrawingFixture {
 protected:
  WuxDuoGroup* duo = new WuxDuoGroup();
  void SetUp() override { ASSERT_TRUE(layer->AddEntity(duo)); }
};

// Vertex 2 is the corner (x1, y1), which the tests read back.
WuxDrawPolygon* Rectangle(double x0, double y0, double x1, double y1) {
  auto* r = new WuxDrawPolygon();
  for (const TPointXY& p :
       {TPointXY(x0, y0), TPointXY(x1, y0), TPointXY(x1, y1), TPointXY(x0, y1)}) {
    r->AddVertex(p);
  }
  return r;
}

TEST_F(Duo, IsAnUnfilledGroupOfItsOwnCode) {
  EXPECT_EQ(duo->TypeCode(), cetDuoGroup);
  EXPECT_EQ(duo->typeString(), "DuoGroup");
  EXPECT_TRUE(duo->IsDuoGroup());
  EXPECT_TRUE(duo->IsGroup());
  EXPECT_FALSE(duo->canFill());
  duo->set_fill(true);
  // A group cannot be filled, so set_fill is ignored, and a null entity makes no pair.
  EXPECT_FALSE(duo->get_fill());
  EXPECT_EQ(duo->MakeDuo(nullptr), nullptr);
  EXPECT_EQ(duo->EntCount(), 0);
}

TEST_F(Duo, AnOutlineGetsAFilledGreyCopyUnderIt) {
  WuxDrawPolygon* rect = Rectangle(0, 0, 10, 5);
  rect->set_color(kRed, false);
  WuxDrawEnt* copy = duo->MakeDuo(rect);
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(duo->EntCount(), 2);
  // The filled copy comes first so that it is drawn under the outline.
  EXPECT_EQ(duo->get_firstEnt(), copy);
  EXPECT_EQ(copy->NextEnt(), rect);
  EXPECT_TRUE(copy->get_fill());
  EXPECT_FALSE(rect->get_fill());
  EXPECT_EQ(copy->get_color(), kGrey);
  EXPECT_EQ(rect->get_color(), kRed);
  EXPECT_TRUE(rect->IsDuoEnt());
  EXPECT_TRUE(copy->IsDuoEnt());
  EXPECT_PT_NEAR(copy->getPoint(2), 10, 5, 0);
}

TEST_F(Duo, AFilledShapeGetsAThreePixelGreyOutlineOverIt) {
  WuxDrawPolygon* rect = Rectangle(0, 0, 10, 5);
  rect->set_fill(true);
  rect->set_width(2.0f);
  WuxDrawEnt* copy = duo->MakeDuo(rect);
  ASSERT_NE(copy, nullptr);
  // Here the original comes first with the outline copy over it; the width -3 belongs to the copy
  // alone.
  EXPECT_EQ(duo->get_firstEnt(), rect);
  EXPECT_EQ(rect->NextEnt(), copy);
  EXPECT_FALSE(copy->get_fill());
  EXPECT_FLOAT_EQ(copy->get_width(), -3.0f);
  EXPECT_FLOAT_EQ(rect->get_width(), 2.0f);
  EXPECT_EQ(copy->get_color(), kGrey);
}

// The copy is the recoloured member: it shows the grey whether or not the
// original has a colour of its own.
TEST_F(Duo, TheCopyAlwaysShowsItsOwnColour) {
  for (TColorFlag flag : {cfOwnerColor, cfOwnColor}) {
    WuxDrawPolygon* rect = Rectangle(0, 0, 1, 1);
    rect->set_color(kRed, false);
    rect->set_colorFlag(flag, false);
    WuxDrawEnt* copy = duo->MakeDuo(rect);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ColorFlag(), cfOwnColor);
    EXPECT_EQ(copy->get_color(), kGrey);
  }
  // Passing a colour and flag keeps the given flag instead of forcing own colour.
  WuxDrawEnt* given = duo->MakeDuo(Rectangle(0, 0, 1, 1), kRed, cfOwnerColor);
  EXPECT_EQ(given->ColorFlag(), cfOwnerColor);
}

// A member made into a pair again is taken out before the group is
// cleared: it stays alive and is one of the new pair.
TEST_F(Duo, AMemberCanBeMadeIntoAPairAgain) {
  WuxDrawPolygon* rect = Rectangle(0, 0, 10, 5);
  WuxDrawEnt* first = duo->MakeDuo(rect);
  ASSERT_NE(first, nullptr);
  rect->set_color(kRed, false);
  // The old copy is replaced, so there are still two members, and the original keeps its colour
  // and points.
  WuxDrawEnt* second = duo->MakeDuo(rect);
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(duo->EntCount(), 2);
  EXPECT_TRUE(duo->ContainsEnt(rect));
  EXPECT_TRUE(duo->ContainsEnt(second));
  EXPECT_EQ(rect->get_color(), kRed);
  EXPECT_PT_NEAR(rect->getPoint(2), 10, 5, 0);
}

TEST_F(Duo, OtherEntIsThePartner) {
  WuxDrawPolygon* rect = Rectangle(0, 0, 1, 1);
  WuxDrawEnt* copy = duo->MakeDuo(rect);
  WuxDrawPolygon stranger;
  EXPECT_EQ(duo->OtherEnt(nullptr), nullptr);
  EXPECT_EQ(duo->OtherEnt(copy), rect);
  EXPECT_EQ(duo->OtherEnt(rect), copy);
  // An entity outside the group gets the first member, here the copy, rather than null.
  EXPECT_EQ(duo->OtherEnt(&stranger), copy);
}

TEST_F(Duo, AMovedPointReachesThePartnerWhichKeepsItsColourAndWidth) {
  WuxDrawPolygon* rect = Rectangle(0, 0, 10, 5);
  rect->set_fill(true);
  rect->set_color(kRed, false);
  WuxDrawEnt* outline = duo->MakeDuo(rect);
  ASSERT_TRUE(DrawAll());
  // Either member can be moved. After a draw both hold the point and the order stays, while
  // colour, width and fill stay with each member.
  for (WuxDrawEnt* moved : {static_cast<WuxDrawEnt*>(rect), outline}) {
    const double x = moved == rect ? 20 : 30;
    moved->setPoint(2, TPointXY(x, 8), 0);
    ASSERT_TRUE(DrawAll());
    ASSERT_EQ(duo->EntCount(), 2);
    EXPECT_EQ(duo->get_firstEnt(), rect);
    EXPECT_EQ(rect->NextEnt(), outline);
    EXPECT_PT_NEAR(rect->getPoint(2), x, 8, 0);
    EXPECT_PT_NEAR(outline->getPoint(2), x, 8, 0);
    EXPECT_EQ(rect->get_color(), kRed);
    EXPECT_EQ(outline->get_color(), kGrey);
    EXPECT_FLOAT_EQ(outline->get_width(), -3.0f);
    EXPECT_TRUE(rect->get_fill());
    EXPECT_FALSE(outline->get_fill());
  }
}

TEST_F(Duo, AMemberMarkedNewRebuildsThePairFromItself) {
  WuxDrawPolygon* rect = Rectangle(0, 0, 10, 5);
  rect->set_color(kRed, false);
  WuxDrawEnt* copy = duo->MakeDuo(rect);
  copy->set_width(4.0f);
  ASSERT_TRUE(DrawAll());
  // Both marked: nothing is decided.
  rect->set_NewEntFlag();
  copy->set_NewEntFlag();
  ASSERT_TRUE(duo->okToDraw());
  // With both members marked, the pair is left as it was, copy first.
  EXPECT_EQ(duo->get_firstEnt(), copy);
  ASSERT_TRUE(DrawAll());

  // With only the original marked, the pair is rebuilt around it, and the new partner is a filled
  // copy because the original is unfilled.
  rect->set_NewEntFlag();
  ASSERT_TRUE(duo->okToDraw());
  ASSERT_EQ(duo->EntCount(), 2);
  EXPECT_TRUE(duo->ContainsEnt(rect));
  WuxDrawEnt* partner = duo->OtherEnt(rect);
  ASSERT_NE(partner, nullptr);
  EXPECT_NE(partner, rect);
  // The new partner took the old one's options.
  EXPECT_FLOAT_EQ(partner->get_width(), 4.0f);
  EXPECT_EQ(partner->get_color(), kGrey);
  EXPECT_TRUE(partner->get_fill());
}

}  // namespace
