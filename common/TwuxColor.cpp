/*
 * Keeps a colour as one 32-bit code, with alpha in the top byte and red, green and blue below it,
 * and converts it to and from bytes and hex text. The undefined grey serves as the starting value
 * of every colour. Defined, set_byint and Copy test codes against it.
 */
#include "TwuxColor.h"

#include "TwuxList_base2.h"
#include "WuxStrUtils.h"

// Built by the default constructor, so it holds undefinedCode.
const TwuxColor default_color;

namespace {

std::uint32_t Byte(std::uint32_t code, int shift) {
  return (code >> shift) & 0xFFu;
}

// A code without alpha (below 0x1000000) other than the undefined colour is
// made opaque; others stay as they are.
std::uint32_t ForcedOpaque(std::uint32_t code) {
  if (code < 0x1000000u && code != TwuxColor::undefinedCode) return code | 0xFF000000u;
  return code;
}

}  // namespace

TwuxColor::TwuxColor(std::uint32_t c, bool opaque) : code(opaque ? ForcedOpaque(c) : c) {}

std::string TwuxColor::hexStr_field(char b) {
  static const char digits[] = "0123456789abcdef";
  const auto value = static_cast<unsigned char>(b);
  // The cast to unsigned char makes a negative char read as its byte, so static_cast<char>(0xAB)
  // gives "ab", high digit first.
  return std::string{digits[value >> 4], digits[value & 0x0F]};
}

unsigned int TwuxColor::HexField(std::string* text) {
  return static_cast<unsigned int>(HexStrToInt(GetStrField(text, ",", 0, 2, false)));
}

bool TwuxColor::Defined() {
  return code != undefinedCode;
}

void TwuxColor::set_byRGB(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
  code = std::uint32_t{a} << 24 | std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
}

// Unlike the constructor, the test for the undefined colour comes after the
// code is taken, so 0x007E7E7E becomes the undefined 0xFF7E7E7E.
void TwuxColor::set_byint(unsigned int c, bool opaque) {
  code = c;
  if (opaque && Byte(code, 24) == 0 && Defined()) code |= 0xFF000000u;
}

bool TwuxColor::sameRGB(TwuxColor other) {
  return (code & 0xFFFFFFu) == (other.code & 0xFFFFFFu);
}

unsigned int TwuxColor::get_int() {
  return code;
}

unsigned int TwuxColor::Code() {
  return code;
}

void TwuxColor::set_Alpha(unsigned char a) {
  // The low 24 bits keep red, green and blue; only the top byte changes.
  code = (code & 0xFFFFFFu) | std::uint32_t{a} << 24;
}

std::string TwuxColor::hexStr_rgba(std::string prefix) {
  return prefix + hexStr_field(static_cast<char>(Byte(code, 24))) +
         hexStr_field(static_cast<char>(Byte(code, 16))) +
         hexStr_field(static_cast<char>(Byte(code, 8))) +
         hexStr_field(static_cast<char>(Byte(code, 0)));
}

void TwuxColor::set_byHexStr(std::string text) {
  std::string digits;
  if (!IsHexStr(text, &digits)) digits = text;
  unsigned char alpha = static_cast<unsigned char>(Byte(code, 24));
  // More than six digits means alpha comes first: "80FF0000" gives alpha 0x80, red 0xFF, green and
  // blue 0, as each HexField call takes the next field off the front of digits.
  if (digits.size() > 6) alpha = static_cast<unsigned char>(HexField(&digits));
  const auto red = static_cast<unsigned char>(HexField(&digits));
  const auto green = static_cast<unsigned char>(HexField(&digits));
  const auto blue = static_cast<unsigned char>(HexField(&digits));
  set_byRGB(red, green, blue, alpha);
}

bool TwuxColor::Copy(TwuxColor other) {
  if (other.code == undefinedCode) return false;
  code = other.code;
  return true;
}

TwuxColorName::~TwuxColorName() {}

unsigned char TwuxColorName::keysize() {
  return 0;
}

bool ColorBlack(unsigned int code) {
  // Unsigned addition wraps: 0xFF000000 + 0x1000000 gives 0 and 0xFF000001 gives 1, so besides 0
  // only those two codes pass.
  return code == 0 || code + 0x1000000u <= 1u;
}

TwuxListS<TwuxColorName, std::string>* create_WuxColorList() {
  return create_TwuxListS<TwuxColorName, std::string>(nullptr);
}
