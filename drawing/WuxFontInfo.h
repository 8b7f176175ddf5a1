#pragma once

#include <cstdint>
#include <vector>

#include "WuxCairoExport.h"

// A font style code handed to the surface as it is; negative means "take the
// owner's".
enum FontStyle : std::int32_t {};

// The font attributes of a text or a composite: the code of a font in the
// surface's local font list, weight, style and stretch. Negative values (code
// -1, weight and style below 0) mean "take the owner's"; font code -3 means
// "take the owner's font family". A value class: other entities reach these
// through their owner and never own them.
class WUXCAIRO_API WuxFontInfo {
 public:
  WuxFontInfo();
  WuxFontInfo(const WuxFontInfo& other);
  // A copy of *other (the defaults for null) with another size value.
  WuxFontInfo(WuxFontInfo* other, int sizeValue);
  WuxFontInfo& operator=(const WuxFontInfo& other);

  // Back to the defaults; bottomLine stays.
  virtual void Reset();
  virtual void set_FontCode(int code);
  virtual int get_FontCode();
  virtual void set_Weight(short w);
  virtual short get_Weight();
  // -1 for a negative w; otherwise w's index in weights(), or the number of
  // entries when w is not there.
  virtual int get_WeightIndex(short w);
  virtual void set_Style(FontStyle s);
  virtual FontStyle get_Style();
  virtual void set_Stretch(char c);
  virtual char get_Stretch();

  // Handed to the surface with the other attributes, not read here.
  int SizeValue() const { return sizeValue; }
  bool BottomLine() const { return bottomLine; }
  void set_BottomLine(bool on) { bottomLine = on; }

  // The weight values an application offers; empty at load.
  static std::vector<short>& weights();

 private:
  int fontCode = -1;
  short weight = -1;
  FontStyle style = FontStyle(-1);
  char stretch = -1;
  int sizeValue = 20;
  bool bottomLine = false;
};
