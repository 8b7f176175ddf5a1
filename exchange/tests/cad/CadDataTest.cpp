/*
 * Tests of the CAD data object (TwuxCadData, and TwuxCadData2 over it) as the CadDataTest fixture
 * wires it to a drawing, view data and drawing data. The entity factory CreateEnt is checked case
 * by case: for each stored type code and owner kind, the test records what it makes (checked by
 * dynamic type and TypeCode), what it returns, and whether it touches the output pointer. Other
 * tests cover the defaults of new entities, copies sharing the same objects, finding the database
 * file, MakeRectangle's prompt through scripted UI answers and its point arithmetic under the
 * static flip-y setting, notes and the legend dialog, and Reset.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "CadStoreFixture.h"
#include "ScriptedUiUtils.h"
#include "TDrawCells.h"
#include "TPoint2D.h"
#include "TSharedPt.h"
#include "TvgOptions.h"
#include "WuxDrawArrow.h"
#include "WuxDrawCircle.h"
#include "WuxDrawCurve.h"
#include "WuxDrawGroup.h"
#include "WuxDrawHeart.h"
#include "WuxDrawLine.h"
#include "WuxDrawMultiLine.h"
#include "WuxDrawParallel.h"
#include "WuxDrawPath.h"
#include "WuxDrawRectRound.h"
#include "WuxDrawRegPolygon.h"
#include "WuxDrawText.h"
#include "WuxDuoGroup.h"
#include "WuxLayer.h"

namespace cadtest {
namespace {

// Points compared by coordinates.
std::pair<double, double> XY(const TPointXY0& p) {
  // A plain pair lets EXPECT_EQ compare and print points by their two coordinates.
  return {p.getX(), p.getY()};
}

// The kind of entity passed as owner, since some codes make a class only under a given owner.
enum class Owner { None, Group, Arrow, ArrowHead };

// One factory case: type code, owner kind, expected dynamic type, expected TypeCode and return
// value.
struct FactoryCase {
  int type;
  Owner owner;
  // typeid(void) when nothing is made and created stays as it was;
  // typeid(std::nullptr_t) when created becomes null.
  std::type_index made;
  int typeCode;
  bool result;
};

// Lets gtest name a failing parameter by its code and owner.
std::ostream& operator<<(std::ostream& os, const FactoryCase& c) {
  return os << "type " << c.type << " owner " << static_cast<int>(c.owner);
}

const std::type_index kUnchanged = typeid(void);
const std::type_index kNull = typeid(std::nullptr_t);

class CreateEntTest : public CadDataTest, public ::testing::WithParamInterface<FactoryCase> {};

// `created` starts at a stack sentinel so that "left untouched" can be told apart from "set to
// null". `made` takes any new object, so it is freed on every path, including failed ASSERTs.
TEST_P(CreateEntTest, MakesTheClassOfTheStoredCode) {
  const FactoryCase& c = GetParam();
  std::unique_ptr<WuxDrawEnt> owner;
  switch (c.owner) {
    case Owner::None:
      break;
    case Owner::Group:
      owner = std::make_unique<WuxDrawGroup>();
      break;
    case Owner::Arrow:
      owner = std::make_unique<WuxDrawArrow>();
      break;
    case Owner::ArrowHead:
      owner = std::make_unique<WuxDrawArrowHead>();
      break;
  }
  WuxDrawLine sentinel;
  WuxDrawEnt* created = &sentinel;
  const bool result = cadData.CreateEnt(c.type, owner.get(), &created);
  // A null `created` gives an empty unique_ptr, which is harmless.
  std::unique_ptr<WuxDrawEnt> made(created == &sentinel ? nullptr : created);
  EXPECT_EQ(result, c.result);
  if (c.made == kUnchanged) {
    EXPECT_EQ(created, &sentinel);
    return;
  }
  if (c.made == kNull) {
    EXPECT_EQ(created, nullptr);
    return;
  }
  ASSERT_NE(created, &sentinel);
  ASSERT_NE(created, nullptr);
  // typeid on the dereferenced pointer gives the most-derived class actually made.
  EXPECT_EQ(std::type_index(typeid(*created)), c.made);
  EXPECT_EQ(created->TypeCode(), c.typeCode);
  // The owner only decides; the new entity is not added to it.
  EXPECT_FALSE(created->ownerOk());
}

// The group is also the fallback class for codes the factory does not know.
const std::type_index kGroup = typeid(WuxDrawGroup);

// Unknown codes (0, 18, 24, 34, 36, 99, -2) still make a group with TypeCode 6 but return false.
// Code 20 makes a line with code 2 and returns false. Code 15 nulls the output. Code 17 makes an
// arrow head only under an Arrow, and 21 an arrow-head line only under an ArrowHead; with any
// other owner both leave the output untouched. Code 6 is a group whatever the owner.
INSTANTIATE_TEST_SUITE_P(
    EveryCode, CreateEntTest,
    ::testing::Values(FactoryCase{1, Owner::None, typeid(WuxLayer), 1, true},
                      FactoryCase{2, Owner::None, typeid(WuxDrawLine), 2, true},
                      FactoryCase{3, Owner::None, typeid(WuxDrawCircle), 3, true},
                      FactoryCase{4, Owner::None, typeid(WuxDrawRegPolygon), 4, true},
                      FactoryCase{5, Owner::None, typeid(WuxDrawText), 5, true},
                      FactoryCase{6, Owner::None, kGroup, 6, true},
                      FactoryCase{7, Owner::None, typeid(WuxDrawMultiLine), 7, true},
                      FactoryCase{8, Owner::None, typeid(WuxDrawPolygon), 8, true},
                      FactoryCase{9, Owner::None, typeid(WuxDrawParallel), 9, true},
                      FactoryCase{10, Owner::None, typeid(WuxDrawCone), 10, true},
                      FactoryCase{11, Owner::None, typeid(WuxDrawEllipse), 11, true},
                      FactoryCase{12, Owner::None, typeid(WuxDrawCurve), 12, true},
                      FactoryCase{13, Owner::None, typeid(WuxDrawPath), 13, true},
                      FactoryCase{14, Owner::None, typeid(WuxDrawRectRound), 14, true},
                      FactoryCase{15, Owner::None, kNull, 0, false},
                      FactoryCase{15, Owner::Arrow, kNull, 0, false},
                      FactoryCase{16, Owner::None, typeid(WuxDrawArrow), 16, true},
                      FactoryCase{17, Owner::None, kUnchanged, 0, false},
                      FactoryCase{17, Owner::Group, kUnchanged, 0, false},
                      FactoryCase{17, Owner::ArrowHead, kUnchanged, 0, false},
                      FactoryCase{17, Owner::Arrow, typeid(WuxDrawArrowHead), 17, true},
                      FactoryCase{19, Owner::None, typeid(WuxDrawStar), 19, true},
                      FactoryCase{20, Owner::None, typeid(WuxDrawLine), 2, false},
                      FactoryCase{21, Owner::None, kUnchanged, 0, false},
                      FactoryCase{21, Owner::Group, kUnchanged, 0, false},
                      FactoryCase{21, Owner::Arrow, kUnchanged, 0, false},
                      FactoryCase{21, Owner::ArrowHead, typeid(WuxDrawArrowHeadLine), 21, true},
                      FactoryCase{28, Owner::None, typeid(TDrawCells), 28, true},
                      FactoryCase{30, Owner::None, typeid(WuxDrawHeart), 30, true},
                      FactoryCase{31, Owner::None, typeid(WuxDrawGroup_heart), 31, true},
                      FactoryCase{35, Owner::None, typeid(WuxDuoGroup), 35, true},
                      FactoryCase{0, Owner::None, kGroup, 6, false},
                      FactoryCase{18, Owner::None, kGroup, 6, false},
                      FactoryCase{24, Owner::None, kGroup, 6, false},
                      FactoryCase{34, Owner::None, kGroup, 6, false},
                      FactoryCase{36, Owner::None, kGroup, 6, false},
                      FactoryCase{99, Owner::None, kGroup, 6, false},
                      FactoryCase{-2, Owner::None, kGroup, 6, false},
                      FactoryCase{6, Owner::Arrow, kGroup, 6, true}));

// A new path starts open and a new star starts with 0 sides; nothing is filled in from stored
// data.
TEST_F(CadDataTest, NewEntitiesKeepTheirClassDefaults) {
  WuxDrawEnt* created = nullptr;
  ASSERT_TRUE(cadData.CreateEnt(13, nullptr, &created));
  std::unique_ptr<WuxDrawEnt> path(created);
  EXPECT_FALSE(static_cast<WuxDrawPath*>(created)->get_close());
  ASSERT_TRUE(cadData.CreateEnt(19, nullptr, &created));
  std::unique_ptr<WuxDrawEnt> star(created);
  EXPECT_EQ(static_cast<WuxDrawStar*>(created)->get_sides(), 0);
}

// A copy shares the drawing, view data and drawing data pointers, and carries the coordinate info
// and font. A name set through the copy reads back from the original, so it is held in the shared
// drawing data.
TEST_F(CadDataTest, StartsWithSansAndAnEmptyWindowAndCopiesShareTheObjects) {
  EXPECT_EQ(cadData.fontFamily, "sans");
  EXPECT_EQ(cadData.zoomRect.Width(), 0.0);
  EXPECT_EQ(cadData.zoomRect.Height(), 0.0);
  EXPECT_EQ(cadData.Coordinate_Info(), "");
  cadData.set_Coordinate_Info("EPSG:4326");
  cadData.fontFamily = "serif";

  TwuxCadData copy(cadData);
  EXPECT_EQ(copy.Drawing(), &drawing);
  EXPECT_EQ(copy.get_vgData(), &vgData);
  EXPECT_EQ(copy.DrawingData(), &drawingData);
  EXPECT_EQ(copy.Coordinate_Info(), "EPSG:4326");
  EXPECT_EQ(copy.fontFamily, "serif");
  copy.set_drawingName("plan");
  EXPECT_EQ(cadData.get_drawingName(), "plan");
  EXPECT_EQ(cadData.vgOptions(), vgData.get_vgOptions());
  EXPECT_EQ(cadData.vgIntf(), &surface);
}

// An empty directory and a missing directory both answer false; only a directory holding
// WuxCad.sqlite answers true.
TEST_F(CadDataTest, FindsTheDatabaseFileInADirectory) {
  wuxtest::TempDir dir;
  EXPECT_FALSE(cadData.DbExists(dir.path().string()));
  EXPECT_FALSE(cadData.DbExists((dir.path() / "missing").string()));
  wuxtest::CopyStructureFile(dir, wuxtest::kCadStructure);
  EXPECT_TRUE(std::filesystem::exists(dir.file("WuxCad.sqlite")));
  EXPECT_TRUE(cadData.DbExists(dir.path().string()));
}

// The scripted answer, the flip-y setting, and where point 2 should end up.
struct RectangleCase {
  const char* answer;
  bool flipY;
  TPointXY point2;
};

class MakeRectangleTest : public CadDataTest,
                          public ::testing::WithParamInterface<RectangleCase> {};

// The dimensions are added from point 0 at (2,3). "10, 5" with flip-y gives (2+10, 3-5) = (12,-2);
// without it, (12,8). An empty answer leaves all the points as they were.
TEST_P(MakeRectangleTest, AsksForTheDimensionsAndSpansThemFromPointZero) {
  const RectangleCase& c = GetParam();
  // FlipY is static, so every case sets it rather than relying on the previous one.
  TPoint2D::set_FlipY(c.flipY);
  WuxDrawParallel rect;
  rect.setpoints(TPointXY(2, 3), TPointXY(6, 3), TPointXY(6, 7));
  wuxtest::ScriptedUiUtils ui;
  ui.QueueText(c.answer);

  cadData.MakeRectangle(&rect);

  ASSERT_EQ(ui.records().size(), 1u);
  EXPECT_EQ(ui.records()[0].text, "Enter dimensions (x.y):");
  EXPECT_EQ(ui.records()[0].caption, "Make Rectangle");
  EXPECT_TRUE(ui.allAnswersUsed());
  EXPECT_EQ(XY(rect.getPoint(0)), XY(TPointXY(2, 3)));
  EXPECT_EQ(XY(rect.getPoint(2)), XY(c.point2));
  if (std::string(c.answer).empty()) {
    EXPECT_EQ(XY(rect.getPoint(1)), XY(TPointXY(6, 3)));
  } else {
    // The axis-parallel rectangle through points 0 and 2.
    EXPECT_EQ(XY(rect.getPoint(1)), XY(TPointXY(c.point2.getX(), 3)));
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, MakeRectangleTest,
                         ::testing::Values(RectangleCase{"10, 5", true, TPointXY(12, -2)},
                                           RectangleCase{"10, 5", false, TPointXY(12, 8)},
                                           RectangleCase{"", true, TPointXY(6, 7)},
                                           RectangleCase{"", false, TPointXY(6, 7)}));

// The current size is 4 by 4.5. That proposal comes back as the answer, so with flip-y point 2
// becomes (2+4, 3-4.5) = (6,-1.5).
TEST_F(CadDataTest, ProposesTheCurrentWidthAndHeight) {
  TPoint2D::set_FlipY(true);
  WuxDrawParallel rect;
  rect.setpoints(TPointXY(2, 3), TPointXY(6, 3), TPointXY(6, 7.5));
  // Without a scripted answer the proposal comes back as the answer: the
  // rectangle is mirrored below point 0 by the flip-y conversion.
  wuxtest::ScriptedUiUtils ui;
  cadData.MakeRectangle(&rect);
  ASSERT_EQ(ui.records().size(), 1u);
  EXPECT_EQ(XY(rect.getPoint(2)), XY(TPointXY(6, -1.5)));
}

// The legend pointer is only stored and compared, never used, so any address serves.
TEST(CadData2Test, OwnsItsNotesAndHandsOutTheLegendDialog) {
  wuxtest::RecordingSurface surface;
  WuxDrawing drawing(&surface, &NoMessenger);
  TvgData vgData;
  TCadDrawingData drawingData;
  auto* legend = reinterpret_cast<TLegendDialog*>(&surface);
  TwuxCadData2 data(&drawing, &vgData, &drawingData, legend);
  EXPECT_EQ(data.LegendDialog(), legend);
  auto* note = new TNote("check the wall");
  ASSERT_TRUE(data.NoteList()->Push(note));
  ASSERT_TRUE(data.NoteList()->Push(new TNote("second")));
  EXPECT_EQ(data.NoteList()->GetCount(), 2u);
  EXPECT_EQ(data.NoteList()->GetFirst()->text, "check the wall");

  WuxDrawLine line;
  EXPECT_FALSE(data.EntHasNote(&line));
  line.set_Note(note);
  EXPECT_TRUE(data.EntHasNote(&line));
  EXPECT_EQ(line.getNote(), "check the wall");
  // Clears the line's link to a note the list holds before the line goes out of scope.
  line.set_Note(nullptr);

  WuxDrawEnt* created = nullptr;
  // The derived data object keeps the base factory's handling of code 20: a line, with false
  // returned.
  EXPECT_FALSE(data.CreateEnt(20, nullptr, &created));
  std::unique_ptr<WuxDrawEnt> made(created);
  EXPECT_EQ(created->TypeCode(), cetLine);
}

}  // namespace
}  // namespace cadtest

namespace cadtest {
namespace {

// Reset clears the snap and white-background options and removes the layer added here, so the
// count drops by one.
TEST_F(CadDataTest, ResetRestoresTheViewOptionsAndEmptiesTheDrawing) {
  vgData.get_vgOptions()->SnapOn = true;
  vgData.get_vgOptions()->set_WhiteBkgrnd(true);
  ASSERT_NE(drawing.get_Layer("walls", true), nullptr);
  const int layers = drawing.get_LayerCount();
  cadData.Reset();
  EXPECT_FALSE(vgData.get_vgOptions()->SnapOn);
  EXPECT_FALSE(vgData.get_vgOptions()->WhiteBkgrnd());
  EXPECT_EQ(drawing.get_LayerCount(), layers - 1);
}

}  // namespace
}  // namespace cadtest

namespace cadtest {
namespace {

// Share code 5 ties the line's point 0 to the rectangle's point 2. The assert after clearing the
// codes shows the points still report themselves as shared.
TEST_F(CadDataTest, MakeRectangleMovesOnlyItsOwnPointTwo) {
  TSharedPt::ClearShareCodes();
  WuxDrawParallel rect;
  rect.setpoints(TPointXY(2, 3), TPointXY(6, 3), TPointXY(6, 7));
  WuxDrawLine line;
  line.setPoint(0, TPointXY(6, 7), 5);
  rect.setPoint(2, TPointXY(6, 7), 5);
  TSharedPt::ClearShareCodes();
  ASSERT_TRUE(rect.IsPtShared(2));
  wuxtest::ScriptedUiUtils ui;
  ui.QueueText("1, 1");
  cadData.MakeRectangle(&rect);
  // Point 2 moves to point 0 plus the converted (1,1) answer, while the shared line point stays at
  // (6,7).
  EXPECT_EQ(XY(rect.getPoint(2)), XY(TPoint2D(2, 3) + TPoint2D(TPointXY(1, 1)).Convert()));
  EXPECT_EQ(XY(line.getPoint(0)), XY(TPointXY(6, 7)));
}

}  // namespace
}  // namespace cadtest
