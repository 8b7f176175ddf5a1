/*
 * Tests a 32-bit ARGB colour with the alpha in the top byte, where the code 0xFF7E7E7E serves as
 * the undefined colour. It covers forced opacity, component setters, hex output and parsing, the
 * black test, the plain record and constants. It also checks a colour list that orders names
 * case-insensitively with numbers in natural order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TwuxColor.h"

namespace {

// Only this exact grey is undefined; changing one bit makes the colour defined.
TEST(Color, NewAndDefaultGreyColoursAreUndefined) {
  EXPECT_FALSE(TwuxColor().Defined());
  EXPECT_FALSE(TwuxColor(0xFF7E7E7E, true).Defined());
  EXPECT_EQ(TwuxColor().Code(), 0xFF7E7E7Eu);
  EXPECT_EQ(TwuxColor(default_color).get_int(), 0xFF7E7E7Eu);
  EXPECT_TRUE(TwuxColor(0xFF7E7E7F, false).Defined());
}

// Constructor and set_byint must agree on every case.
TEST(Color, OpacityIsForcedOnlyOnCodesWithoutAlpha) {
  struct Case {
    std::uint32_t code;
    bool opaque;
    std::uint32_t constructed;
    std::uint32_t setByInt;
  };
  const Case cases[] = {
      {0x00FF0000, true, 0xFFFF0000, 0xFFFF0000},
      {0x00FF0000, false, 0x00FF0000, 0x00FF0000},
      {0x80FF0000, true, 0x80FF0000, 0x80FF0000},
      {0x007E7E7E, true, 0xFF7E7E7E, 0xFF7E7E7E},  // becomes the undefined colour
      {0xFF7E7E7E, true, 0xFF7E7E7E, 0xFF7E7E7E},
      {0x00000000, true, 0xFF000000, 0xFF000000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TwuxColor(c.code, c.opaque).Code(), c.constructed) << std::hex << c.code;
    TwuxColor color;
    color.set_byint(c.code, c.opaque);
    EXPECT_EQ(color.Code(), c.setByInt) << std::hex << c.code;
  }
}

TEST(Color, ComponentsAndComparison) {
  TwuxColor color;
  color.set_byRGB(0x10, 0x20, 0x30, 0x40);
  // The alpha goes to the top byte, then red, green, blue.
  EXPECT_EQ(color.Code(), 0x40102030u);
  color.set_Alpha(0xFF);
  EXPECT_EQ(color.Code(), 0xFF102030u);
  // sameRGB ignores the alpha byte; the last blue bit alone is enough to differ.
  EXPECT_TRUE(TwuxColor(0xFF102030, false).sameRGB(TwuxColor(0x00102030, false)));
  EXPECT_FALSE(TwuxColor(0xFF102030, false).sameRGB(TwuxColor(0xFF102031, false)));
}

TEST(Color, CopyRefusesTheUndefinedColour) {
  TwuxColor target(0xFF112233, false);
  // Copying the undefined colour fails and leaves the target unchanged.
  EXPECT_FALSE(target.Copy(TwuxColor()));
  EXPECT_EQ(target.Code(), 0xFF112233u);
  EXPECT_TRUE(target.Copy(TwuxColor(0x80445566, false)));
  EXPECT_EQ(target.Code(), 0x80445566u);
}

TEST(Color, HexadecimalForms) {
  TwuxColor color;
  // One byte becomes two lowercase hex digits, with a leading zero when needed.
  EXPECT_EQ(color.hexStr_field(static_cast<char>(0xC8)), "c8");
  EXPECT_EQ(color.hexStr_field(7), "07");
  EXPECT_EQ(TwuxColor(0x80102030, false).hexStr_rgba("#"), "#80102030");

  struct Case {
    const char* text;
    std::uint32_t before;
    std::uint32_t after;
  };
  const Case cases[] = {
      {"#102030", 0x55000000, 0x55102030},     // six digits: alpha unchanged
      {"0x80102030", 0xFF000000, 0x80102030},  // eight digits: alpha first
      {"102030", 0x01FFFFFF, 0x01102030},      // no prefix
      {"#C8c8C8", 0xFF000000, 0xFFC8C8C8},
  };
  for (const Case& c : cases) {
    TwuxColor read(c.before, false);
    read.set_byHexStr(c.text);
    EXPECT_EQ(read.Code(), c.after) << c.text;
  }
}

TEST(Color, HexTextReadsBackToTheSameColour) {
  // Codes with alpha 00 and the undefined grey must read back unchanged because opacity is not
  // forced.
  for (std::uint32_t code : {0x80102030u, 0x00ABCDEFu, 0xFF7E7E7Eu, 0x01020304u, 0xFFFFFFFFu}) {
    TwuxColor written(code, false);
    TwuxColor read(0x12345678, false);
    read.set_byHexStr(written.hexStr_rgba("#"));
    EXPECT_EQ(read.Code(), code) << std::hex << code;
    read.set_byHexStr(written.hexStr_rgba("0x"));
    EXPECT_EQ(read.Code(), code) << std::hex << code;
  }
}

TEST(Color, Black) {
  // The tables pin exact codes: 0, 0xFF000000 and 0xFF000001 count as black; 1, 0xFF000002,
  // 0x7F000000 and white do not.
  for (std::uint32_t code : {0x0u, 0xFF000000u, 0xFF000001u}) EXPECT_TRUE(ColorBlack(code)) << code;
  for (std::uint32_t code : {0x1u, 0xFF000002u, 0x7F000000u, 0xFFFFFFFFu})
    EXPECT_FALSE(ColorBlack(code)) << code;
}

TEST(Color, PlainRecordAndConstants) {
  // The default record matches the undefined colour's channels, 0x7E and 0xFF.
  const ColorRGB grey;
  EXPECT_EQ(grey.red, 126);
  EXPECT_EQ(grey.green, 126);
  EXPECT_EQ(grey.blue, 126);
  EXPECT_EQ(grey.alpha, 255);
  EXPECT_EQ(defaultColor_wux, 0xFF000000u);
  EXPECT_EQ(TwuxColor::minAlpha, 10);
}

TEST(ColorList, KeepsNamedColoursInNaturalCaseInsensitiveOrder) {
  std::unique_ptr<TwuxListS<TwuxColorName, std::string>> list(create_WuxColorList());
  // Red10 and red9 test natural number order; blue and Green test case folding.
  for (const char* name : {"Red10", "blue", "red9", "Green"}) {
    auto* node = new TwuxColorName();
    EXPECT_FALSE(node->color.Defined());
    EXPECT_EQ(node->keysize(), 0);
    ASSERT_TRUE(list->KeyIntoList(node, name, false));
  }
  auto* duplicate = new TwuxColorName();
  // RED9 equals red9 without regard to case, so the insert fails and the caller still owns the
  // node.
  EXPECT_FALSE(list->KeyIntoList(duplicate, "RED9", false));
  delete duplicate;

  std::string order;
  for (TwuxColorName* n = list->GetFirst(); n != nullptr; n = list->GetNext(n))
    order += n->keytostr() + " ";
  EXPECT_EQ(order, "blue Green red9 Red10 ");

  // Copying a named colour copies name and colour.
  TwuxColorName* red = list->GetLast();
  red->color.set_byint(0xFF0000, true);
  // The copy takes the key and the colour but is not linked into any list.
  TwuxColorName copy(*red);
  EXPECT_EQ(copy.getkey(), "Red10");
  EXPECT_EQ(copy.color.Code(), 0xFFFF0000u);
  EXPECT_FALSE(copy.inList());
  EXPECT_TRUE(list->DeleteAll());
}

}  // namespace
