/*
 * Holds font attributes as a plain value: defaults of -1 mean "take the owner's", and copying is
 * memberwise.
 */
#include "WuxFontInfo.h"

#include <algorithm>

WuxFontInfo::WuxFontInfo() = default;
WuxFontInfo::WuxFontInfo(const WuxFontInfo& other) = default;
WuxFontInfo& WuxFontInfo::operator=(const WuxFontInfo& other) = default;

WuxFontInfo::WuxFontInfo(WuxFontInfo* other, int sizeValue_) {
  if (other != nullptr) *this = *other;
  sizeValue = sizeValue_;
}

void WuxFontInfo::Reset() {
  // Assigning a default-constructed value would reset bottomLine too, so it is saved first.
  const bool keptBottomLine = bottomLine;
  *this = WuxFontInfo();
  bottomLine = keptBottomLine;
}

void WuxFontInfo::set_FontCode(int code) {
  fontCode = code;
}
int WuxFontInfo::get_FontCode() {
  return fontCode;
}
void WuxFontInfo::set_Weight(short w) {
  weight = w;
}
short WuxFontInfo::get_Weight() {
  return weight;
}

int WuxFontInfo::get_WeightIndex(short w) {
  if (w < 0) return -1;
  const std::vector<short>& list = weights();
  // find yields end when w is absent. With weights {400, 700}, w 700 gives 1 and w 500 gives 2.
  return static_cast<int>(std::find(list.begin(), list.end(), w) - list.begin());
}

void WuxFontInfo::set_Style(FontStyle s) {
  style = s;
}
FontStyle WuxFontInfo::get_Style() {
  return style;
}
void WuxFontInfo::set_Stretch(char c) {
  stretch = c;
}
char WuxFontInfo::get_Stretch() {
  return stretch;
}
