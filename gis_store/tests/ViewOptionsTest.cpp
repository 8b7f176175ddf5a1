// View options, GIS options, image data and the view-data bundles: defaults,
// the colour and radius rules, the point-settings snapshot and the
// ownership of replaced options.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "PointSettingsTest.h"
#include "TAngleDisplayOptions.h"
#include "TPoint2D.h"
#include "TvgData.h"
#include "TvgOptions.h"
#include "WuxConstants.h"

namespace {

using ViewOptions = wuxtest::PointSettingsTest;

// The background is opaque black, and PtRadius and WhiteToBlackColor start at the values their
// setters fall back to below.
TEST(ViewOptionsDefaults, FreshObjectsHoldTheirDefaults) {
  TgisOptions gis;
  EXPECT_EQ(gis.get_BackgrndColor(), 0xFF000000u);
  EXPECT_EQ(gis.UnSavedLimit(), 5);
  EXPECT_TRUE(gis.SelectFill);
  EXPECT_FALSE(gis.SnapOn);
  EXPECT_TRUE(gis.WhiteToBlack);
  EXPECT_FALSE(gis.ImageSuppress);
  EXPECT_EQ(gis.SnapValue, 3.0);
  EXPECT_EQ(gis.SpareValue, 1.2);
  EXPECT_EQ(gis.PtRadius(), 4.0);
  EXPECT_EQ(gis.WhiteToBlackColor(), 0xFF7700u);
  EXPECT_TRUE(gis.WhiteToBlackColorOn());

  TAngleDisplayOptions angles;
  EXPECT_EQ(angles.AngleMode, 1);
  EXPECT_EQ(angles.get_Origin(), 1.5707963267948966);
  EXPECT_EQ(angles.get_Format(), fmt_Degrees);
  EXPECT_TRUE(angles.ClockWise());

  TvgData_gis view;
  EXPECT_EQ(view.MaxHeight(), 25.0);
  EXPECT_FALSE(view.PromptSave());
  // A gis view's two option pointers refer to one object.
  EXPECT_EQ(static_cast<TvgOptions*>(view.get_gisOptions()), view.get_vgOptions());

  TCadDrawingData cad;
  EXPECT_EQ(cad.CadDir(), "");
  EXPECT_EQ(cad.DrawingName(), "");
  EXPECT_FALSE(cad.DrawFlag());
}

// The setter forces the top byte to 0xFF, so 0x12345678 is stored as 0xFF345678 and 0x00FFFFFF
// becomes 0xFFFFFFFF, which then counts as white.
TEST(ViewOptionsColours, BackgroundIsAlwaysOpaque) {
  struct Case {
    std::uint32_t given, stored;
    bool white;
  };
  const Case cases[] = {{0xFFFFFFFFu, 0xFFFFFFFFu, true},
                        {0x00FFFFFFu, 0xFFFFFFFFu, true},
                        {0x12345678u, 0xFF345678u, false},
                        {0u, 0xFF000000u, false}};
  for (const Case& c : cases) {
    TvgOptions options;
    options.set_BackgrndColor(c.given);
    EXPECT_EQ(options.get_BackgrndColor(), c.stored) << std::hex << c.given;
    EXPECT_EQ(options.WhiteBkgrnd(), c.white) << std::hex << c.given;
  }
  TvgOptions options;
  options.set_WhiteBkgrnd(true);
  EXPECT_TRUE(options.WhiteBkgrnd());
  options.set_WhiteBkgrnd(false);
  // Clearing the white background gives opaque black.
  EXPECT_EQ(options.get_BackgrndColor(), 0xFF000000u);
}

// Any radius below 1 is stored as 4: 0.5, 0 and -3 all read back 4, while exactly 1 is kept.
TEST(ViewOptionsColours, PointRadiusBelowOneIsFour) {
  const std::pair<double, double> cases[] = {
      {0.5, 4.0}, {1.0, 1.0}, {0.0, 4.0}, {-3.0, 4.0}, {7.5, 7.5}};
  for (const auto& [given, stored] : cases) {
    TgisOptions gis;
    gis.set_PtRadius(given);
    EXPECT_EQ(gis.PtRadius(), stored) << given;
  }
}

// Each case first stores 0xFF000000, so it starts from a known value rather than the default.
TEST(ViewOptionsColours, WhiteToBlackColourRules) {
  struct Case {
    std::uint32_t given, stored;
    bool on;
  };
  // 1 and 0xFF000001 both give 0xFF7700 with the colour on; 0xFF000000 is stored as given with it
  // off; the other values are kept and turned on.
  const Case cases[] = {{1u, 0xFF7700u, true},
                        {0xFF000001u, 0xFF7700u, true},
                        {0xFF000000u, 0xFF000000u, false},
                        {0x00123456u, 0x00123456u, true},
                        {0xFF123456u, 0xFF123456u, true}};
  for (const Case& c : cases) {
    TgisOptions gis;
    gis.set_WhiteToBlackColor(0xFF000000u);
    gis.set_WhiteToBlackColor(c.given);
    EXPECT_EQ(gis.WhiteToBlackColor(), c.stored) << std::hex << c.given;
    EXPECT_EQ(gis.WhiteToBlackColorOn(), c.on) << std::hex << c.given;
  }
}

// The point statics are set before saveOptions so the snapshot holds them. Reset then puts the
// option fields back to their defaults, yet restoreOptions still returns tolerance 0.25 and units
// 1, so Reset leaves the snapshot alone.
TEST_F(ViewOptions, ResetRestoresOptionsAndKeepsTheSnapshot) {
  TPoint2D::set_longlat(false);
  TPoint2D::set_distTolerance(0.25);
  TPoint2D::setDistUnits(1);
  TvgOptions options;
  options.saveOptions(nullptr);

  options.SelectFill = false;
  options.SnapOn = true;
  options.WhiteToBlack = false;
  options.ImageSuppress = true;
  options.SnapValue = 8.0;
  options.SpareValue = 9.0;
  options.set_WhiteBkgrnd(true);
  options.set_UnSavedLimit(50);
  options.Reset();
  EXPECT_TRUE(options.SelectFill);
  EXPECT_FALSE(options.SnapOn);
  EXPECT_TRUE(options.WhiteToBlack);
  EXPECT_FALSE(options.ImageSuppress);
  EXPECT_EQ(options.SnapValue, 3.0);
  EXPECT_EQ(options.SpareValue, 1.2);
  EXPECT_EQ(options.get_BackgrndColor(), 0xFF000000u);
  EXPECT_EQ(options.UnSavedLimit(), 5);

  TPoint2D::set_distTolerance(3.0);
  TPoint2D::setDistUnits(0);
  options.restoreOptions(nullptr);
  EXPECT_EQ(TPoint2D::distTolerance, 0.25);
  EXPECT_EQ(TPoint2D::distUnits, 1);
}

// With an argument, saveOptions copies from that object and restoreOptions copies into it.
TEST_F(ViewOptions, SaveCopiesFromAndRestoreCopiesInto) {
  TvgOptions from;
  from.SnapValue = 7.0;
  from.set_BackgrndColor(0xFFFFFFFFu);
  TvgOptions saved;
  saved.saveOptions(&from);
  TvgOptions to;
  saved.restoreOptions(&to);
  EXPECT_EQ(to.SnapValue, 7.0);
  EXPECT_TRUE(to.WhiteBkgrnd());
}

// Every value is changed after the save, so each assertion shows that restore itself put that
// value back.
TEST_F(ViewOptions, LongLatSnapshotPutsEachToleranceBack) {
  TPoint2D::set_longlat(true);
  TPoint2D::set_FlipY(false);
  TPoint2D::set_distTolerance(0.01);
  TPoint2D::distTolerance_cordlonlat = 2e-8;
  TvgOptions options;
  options.saveOptions(nullptr);

  TPoint2D::set_longlat(false);
  TPoint2D::set_FlipY(true);
  TPoint2D::set_distTolerance(5.0);
  TPoint2D::distTolerance_cordlonlat = 1e-3;
  options.restoreOptions(nullptr);
  EXPECT_TRUE(TPoint2D::get_longlat());
  EXPECT_FALSE(TPoint2D::get_FlipY());
  EXPECT_EQ(TPoint2D::distTolerance, 0.01);
  EXPECT_EQ(TPoint2D::distTolerance_cordlonlat, 2e-8);
}

// Units 0 to 4 each switch to a different unit (2, or 0 for unit 0) before restoring, so a restore
// that did nothing would fail.
TEST_F(ViewOptions, EveryDistanceUnitSurvivesTheSnapshot) {
  for (int unit = 0; unit <= 4; ++unit) {
    TPoint2D::setDistUnits(unit);
    TvgOptions options;
    options.saveOptions(nullptr);
    TPoint2D::setDistUnits(unit == 0 ? 2 : 0);
    options.restoreOptions(nullptr);
    EXPECT_EQ(TPoint2D::distUnits, unit);
  }
}

// The snapshot goes along with restoreOptions into copy, which can then restore the statics on its
// own.
TEST_F(ViewOptions, SnapshotCopiedIntoAnotherObjectRestoresTheSame) {
  TPoint2D::setDistUnits(2);
  TvgOptions saved;
  saved.saveOptions(nullptr);
  TvgOptions copy;
  saved.restoreOptions(&copy);
  TPoint2D::setDistUnits(0);
  copy.restoreOptions(nullptr);
  EXPECT_EQ(TPoint2D::distUnits, 2);
}

// A height within about 1e-9 of zero is stored as 0, while 1e-7 is kept.
TEST(ViewData, MaxHeightNearZeroIsZero) {
  const std::pair<double, double> cases[] = {{1e-9, 0.0}, {-1e-9, 0.0}, {1e-7, 1e-7}, {40.0, 40.0}};
  for (const auto& [given, stored] : cases) {
    TvgData_gis view;
    view.set_MaxHeight(given);
    EXPECT_EQ(view.MaxHeight(), stored) << given;
  }
}

// Passing the object it already holds leaves it usable: the radius of 9 still reads back.
TEST(ViewData, GisOptionsReplaceBothPointers) {
  TvgData_gis view;
  auto* gis = new TgisOptions();
  gis->set_PtRadius(9.0);
  view.set_vgOptions(gis);
  EXPECT_EQ(view.get_gisOptions(), gis);
  EXPECT_EQ(view.get_vgOptions(), gis);
  view.set_vgOptions(gis);
  EXPECT_EQ(view.get_gisOptions()->PtRadius(), 9.0);
}

// The view keeps its own gis object and copies the plain options' fields into it; the radius of 6
// survives because plain options have none. plain is not used after the call.
TEST(ViewData, PlainViewOptionsAreCopiedIntoTheGisOptionsAndDeleted) {
  TvgData_gis view;
  TgisOptions* gis = view.get_gisOptions();
  gis->set_PtRadius(6.0);
  auto* plain = new TvgOptions();
  plain->SnapValue = 11.0;
  plain->SnapOn = true;
  plain->set_WhiteBkgrnd(true);
  view.set_vgOptions(plain);
  EXPECT_EQ(view.get_gisOptions(), gis);
  EXPECT_EQ(view.get_vgOptions(), gis);
  EXPECT_EQ(gis->SnapValue, 11.0);
  EXPECT_TRUE(gis->SnapOn);
  EXPECT_TRUE(gis->WhiteBkgrnd());
  EXPECT_EQ(gis->PtRadius(), 6.0);
}

// Passing nullptr leaves the current options in place, and setting the same image twice keeps it.
TEST(ViewData, PlainViewTakesOverOptionsAndImages) {
  TvgData view;
  auto* options = new TgisOptions();
  view.set_vgOptions(options);
  EXPECT_EQ(view.get_vgOptions(), options);
  view.set_vgOptions(nullptr);
  EXPECT_EQ(view.get_vgOptions(), options);
  auto* image = new Timagedata();
  view.set_imageData(image);
  view.set_imageData(image);
  EXPECT_EQ(view.get_imageData(), image);
  view.set_PromptSave(true);
  EXPECT_TRUE(view.PromptSave());
}

// setExtents(5, 8, 1, 2) gives MinX 1, MaxY 8 and MaxX 5. IntValue holds 1 << 40, which needs more
// than 32 bits.
TEST(ImageData, ResetKeepsTheSecondTextAndCopyTakesEverything) {
  Timagedata image;
  image.set_ImageID("photo");
  image.Flag1 = true;
  image.Flag2 = true;
  image.setExtents(5, 8, 1, 2);
  image.Text1 = "one";
  image.Text2 = "two";
  image.Value = 9.5;
  image.IntValue = 1LL << 40;
  EXPECT_EQ(image.Extents.MinX(), 1.0);
  EXPECT_EQ(image.Extents.MaxY(), 8.0);

  Timagedata copy;
  copy.copyData(&image);
  EXPECT_EQ(copy.ImageID(), "photo");
  EXPECT_TRUE(copy.Flag1 && copy.Flag2);
  EXPECT_EQ(copy.Extents.MaxX(), 5.0);
  EXPECT_EQ(copy.Text1, "one");
  EXPECT_EQ(copy.Value, 9.5);
  EXPECT_EQ(copy.IntValue, 1LL << 40);

  // Reset clears the ID, the flags, the extents, Text1 and IntValue and sets Value to 3, but Text2
  // keeps "two".
  image.Reset();
  EXPECT_EQ(image.ImageID(), "");
  EXPECT_FALSE(image.Flag1 || image.Flag2);
  EXPECT_EQ(image.Extents.CalcArea(), 0.0);
  EXPECT_EQ(image.Extents.MaxX(), 0.0);
  EXPECT_EQ(image.Text1, "");
  EXPECT_EQ(image.Text2, "two");
  EXPECT_EQ(image.Value, 3.0);
  EXPECT_EQ(image.IntValue, 0);
}

}  // namespace
