/*
 * Checks the Tvgintf base drawing surface with no device behind it: conversions yield the origin,
 * hit tests fail, drawing calls change nothing and several getters return fixed values. The font
 * tests cover the system font list, looked up by index or by name in any case, and the local font
 * table. That table hands out codes, keeps one entry per name whatever its case, and is shared by
 * copies of a surface.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GeometryTestUtils.h"
#include "TDefaultEnts.h"
#include "Tvgintf.h"
#include "WuxDrawing.h"

namespace {

// A surface whose system fonts are the given names.
class FontSurface : public Tvgintf {
 public:
  // Fills the inherited sysFonts so lookups run against a known list; a plain Tvgintf falls back
  // to the default name even at index 0.
  explicit FontSurface(std::vector<std::string> names) { sysFonts = std::move(names); }
};

TEST(SurfaceBase, ConvertsToZeroHitsNothingAndDrawsNothing) {
  Tvgintf surface;
  const TPointXY p(3, 4);
  EXPECT_PT_NEAR(surface.device_to_user(p), 0, 0, 0);
  EXPECT_PT_NEAR(surface.device_to_user_distance(p), 0, 0, 0);
  EXPECT_PT_NEAR(surface.user_to_device(p), 0, 0, 0);
  EXPECT_PT_NEAR(surface.user_to_device_distance(p), 0, 0, 0);
  surface.move_to(p);
  surface.line_to(TPointXY(10, 4));
  EXPECT_FALSE(surface.in_stroke(p));
  EXPECT_FALSE(surface.in_fill(p));
  TPointXY current(7, 7);
  surface.get_current_point(&current);
  EXPECT_PT_NEAR(current, 7, 7, 0);
  void* pattern = surface.SetPattern(TCadRect(), p);
  EXPECT_EQ(pattern, nullptr);
  EXPECT_EQ(surface.get_BkgrdColor(), 0xFF000000u);
  EXPECT_EQ(surface.Drawing_Default(), defaultEnts().drawing.get());
  EXPECT_PT_NEAR(surface.get_textDim("abc", WuxFontInfo(), 0), 0, 0, 0);
  EXPECT_EQ(surface.get_TextStartPos(), 1);
  EXPECT_FALSE(surface.OnPath());
  surface.set_OnPath(true);
  EXPECT_TRUE(surface.OnPath());
}

TEST(SurfaceFonts, SystemFontsByIndexAndName) {
  // The name appears twice in different case, and "ARIAL" resolves to index 2, the later entry.
  FontSurface surface({"Arial", "Courier", "arial"});
  EXPECT_EQ(surface.get_SysFont(1), "Courier");
  EXPECT_EQ(surface.get_SysFont(-1), "Microsoft Sans Serif");
  EXPECT_EQ(surface.get_SysFont(3), "Microsoft Sans Serif");
  EXPECT_EQ(surface.get_SysFontIndex("ARIAL"), 2);
  EXPECT_EQ(surface.get_SysFontIndex("courier"), 1);
  EXPECT_EQ(surface.get_SysFontIndex("Times"), -1);
  EXPECT_EQ(surface.get_SysFontList(), surface.FontList_sys());
  EXPECT_EQ(Tvgintf().get_SysFont(0), "Microsoft Sans Serif");
}

TEST(SurfaceFonts, LocalFontsGetTheLowestFreeCode) {
  Tvgintf surface;
  // A free requested code is kept; a lookup by name with true adds the name under the lowest free
  // code, first 1 and then 3.
  EXPECT_EQ(surface.AddLocalFont("Arial", 0), 0);
  EXPECT_EQ(surface.AddLocalFont("Courier", 2), 2);
  EXPECT_EQ(surface.get_LocalFontIndex("Times", true), 1);
  EXPECT_EQ(surface.get_LocalFontIndex("Verdana", true), 3);
  EXPECT_EQ(surface.get_LocalFontList()->GetCount(), 4u);

  // A name already present in any case keeps its code 0, and the requested 9 is ignored.
  EXPECT_EQ(surface.AddLocalFont("ARIAL", 9), 0);
  EXPECT_EQ(surface.get_LocalFontIndex("times", true), 1);
  EXPECT_EQ(surface.get_LocalFontList()->GetCount(), 4u);

  EXPECT_EQ(surface.get_LocalFontIndex("Unknown", false), -1);
  EXPECT_EQ(surface.get_LocalFontList()->GetCount(), 4u);
  EXPECT_EQ(surface.get_LocalFont(2), "Courier");
  EXPECT_EQ(surface.get_LocalFont(7), "Microsoft Sans Serif");

  surface.DeleteLocalFonts();
  EXPECT_EQ(surface.get_LocalFontList()->GetCount(), 0u);
  EXPECT_EQ(surface.get_LocalFont(0), "Microsoft Sans Serif");
}

TEST(SurfaceFonts, CopiesShareTheLocalFontsAndTheLastFreesThem) {
  auto original = std::make_unique<Tvgintf>();
  // A code of -1 takes the lowest free code: Arial gets 0, and Courier later gets 1.
  original->AddLocalFont("Arial", -1);
  Tvgintf copy(*original);
  Tvgintf assigned;
  assigned.AddLocalFont("Own", -1);
  // Assignment drops the target's own table, so Own is no longer found, and joins the shared one.
  assigned = copy;
  copy.AddLocalFont("Courier", -1);
  EXPECT_EQ(original->get_LocalFontList(), copy.get_LocalFontList());
  EXPECT_EQ(original->get_LocalFontIndex("Courier", false), 1);
  EXPECT_EQ(assigned.get_LocalFontIndex("Courier", false), 1);
  EXPECT_EQ(assigned.get_LocalFontIndex("Own", false), -1);
  // Destroying one holder leaves the table usable through the others.
  original.reset();
  EXPECT_EQ(copy.get_LocalFont(0), "Arial");
  EXPECT_EQ(assigned.get_LocalFont(1), "Courier");
}

}  // namespace
