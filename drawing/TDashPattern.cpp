/*
 * Reads a dash pattern's lengths from comma-separated text, converts them for drawing and writes
 * them back as text. setPattern keeps the drawing buffer the same size as the lengths, which
 * getPattern2 fills in place.
 */
#include "TDashPattern.h"

#include "TPoint2D.h"
#include "WuxStrUtils.h"

std::string TDashPattern::Name() {
  return KeyStr();
}

void TDashPattern::setPattern(std::string text) {
  const int count = CountStrFields(text, ",");
  std::vector<double> read;
  read.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) read.push_back(StrToD(GetStrField(&text, ",", 0, 0, false)));
  lengths = std::move(read);
  // Sized to the lengths, so getPattern2 never writes past it.
  scaled.assign(lengths.size(), 0.0);
}

double* TDashPattern::getPattern2(double zoom) {
  const double unit = TPoint2D::UnitDistX();
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    // With a UnitDistX of 2 at zoom 3, -2 gives 6 and 4 gives 2.
    scaled[i] = lengths[i] < 0.0 ? -lengths[i] * zoom : lengths[i] / unit;
  }
  return scaled.data();
}

std::string TDashPattern::GetDashStr() {
  std::string text;
  for (double length : lengths) AddStrField(&text, stringify(length, 1e-20), ", ");
  return text;
}
