#pragma once

#include <string>
#include <vector>

#include "TwuxKeys.h"
#include "WuxCairoExport.h"

// A named, coded dash pattern: dash and gap lengths in turn, a negative
// length in device units and a positive one in distance units. Lengths are
// kept as given and converted only for drawing (getPattern2), into an array
// each call overwrites. Entities refer to patterns without owning them; a
// drawing's dash list owns its patterns.
class WUXCAIRO_API TDashPattern : public WuxStrCode2 {
 public:
  // The name, the same text as KeyStr.
  virtual std::string Name();
  // Reads the lengths from a text of numbers separated by ","; a field
  // without a number reads 0. Numbers are read in the "C" locale.
  virtual void setPattern(std::string text);
  // The lengths for drawing at zoom (drawing units per device unit): a
  // negative length l gives -l * zoom, another l / TPoint2D::UnitDistX().
  // Valid until the next call; Count() entries.
  virtual double* getPattern2(double zoom);
  // The lengths joined by ", ", each "0" below 1e-20 in magnitude and
  // otherwise in the default number form; "" for no lengths.
  virtual std::string GetDashStr();

  int Count() const { return static_cast<int>(lengths.size()); }
  const std::vector<double>& Lengths() const { return lengths; }
  double Offset() const { return offset; }
  const std::string& Note() const { return note; }
  void set_Note(std::string text) { note = std::move(text); }

 private:
  std::vector<double> lengths;
  double offset = 0.0;
  std::vector<double> scaled;
  std::string note;
};
