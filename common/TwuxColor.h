#pragma once

#include <cstdint>
#include <string>

#include "TwuxKeys.h"
#include "TwuxList.h"
#include "WuxCommonExport.h"

// Grey level of the default colour.
constexpr std::uint8_t RGBdefault = 126;

// Exported default colour code for applications: opaque black.
constexpr std::uint32_t defaultColor_wux = 0xFF000000u;

// A colour code, alpha << 24 | red << 16 | green << 8 | blue, with the rules
// the libraries share: a new colour is "undefined" (equal to the process-wide
// default grey, default_color), a code given without alpha can be made
// opaque, and Copy refuses the undefined colour. Passed by value.
class WUXCOMMON_API TwuxColor {
  std::uint32_t code;

 public:
  // Code of the undefined colour: opaque grey of level RGBdefault.
  static constexpr std::uint32_t undefinedCode =
      0xFF000000u | RGBdefault << 16 | RGBdefault << 8 | RGBdefault;
  // Exported lowest alpha for applications.
  static constexpr std::uint8_t minAlpha = 10;

  constexpr TwuxColor() : code(undefinedCode) {}
  // With opaque, a code below 0x1000000 (no alpha) other than the undefined
  // colour becomes opaque.
  TwuxColor(std::uint32_t c, bool opaque);

  virtual std::string hexStr_field(char b);
  // The value of the next field of at most two characters taken off the
  // front of *text.
  virtual unsigned int HexField(std::string* text);
  virtual bool Defined();
  virtual void set_byRGB(unsigned char r, unsigned char g, unsigned char b, unsigned char a);
  virtual void set_byint(unsigned int c, bool opaque);
  // Red, green and blue equal; alpha ignored.
  virtual bool sameRGB(TwuxColor other);
  virtual unsigned int get_int();
  virtual unsigned int Code();
  virtual void set_Alpha(unsigned char a);
  // prefix + AARRGGBB: the form set_byHexStr reads back.
  virtual std::string hexStr_rgba(std::string prefix);
  // Reads [#|0x][AA]RRGGBB; with six digits alpha stays as it was.
  virtual void set_byHexStr(std::string text);
  // Takes other's code unless other is undefined (then false, no change).
  virtual bool Copy(TwuxColor other);
};

// The undefined colour every new TwuxColor starts with.
WUXCOMMON_API extern const TwuxColor default_color;

// Four bytes of a colour; the default is the opaque default grey.
struct ColorRGB {
  unsigned char red = RGBdefault;
  unsigned char green = RGBdefault;
  unsigned char blue = RGBdefault;
  unsigned char alpha = 255;
};

// A named colour, keyed by its name (case-insensitive, natural order).
class WUXCOMMON_API TwuxColorName : public TwuxStdStrKey {
 public:
  TwuxColor color;

  ~TwuxColorName() override;
  virtual unsigned char keysize();
};

// True for 0, 0xFF000000 and 0xFF000001.
WUXCOMMON_API bool ColorBlack(unsigned int code);

// A new, empty list of named colours on its own chain; the caller owns the
// list and the nodes it adds (empty it before deleting it).
WUXCOMMON_API TwuxListS<TwuxColorName, std::string>* create_WuxColorList();
