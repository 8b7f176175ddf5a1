// The number and text parsers over any text: the first byte picks the
// parser and its settings, the rest is the text it reads.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "TDashPattern.h"
#include "TDrawCells.h"
#include "WuxDateTime.h"
#include "WuxNumberText.h"
#include "WuxStrFields.h"
#include "WuxStrText.h"

namespace {

// Takes fields off the text until it is empty or the bound, set by the
// text's first length, is reached (the previous field, negative n, takes
// nothing off).
template <typename Take>
void TakeAll(std::string text, Take take) {
  // The bound stops a take that removes nothing from looping forever: a 10-byte text allows 29
  // calls, steps 0 through 28.
  const std::size_t bound = 2 * text.size() + 8;
  for (std::size_t step = 0; !text.empty() && step <= bound; ++step) take(&text);
}

void Numbers(FuzzedDataProvider& input) {
  // The range reaches one past each end of 0 to 36, so bases outside it are passed to StrToI too.
  const int base = input.ConsumeIntegralInRange<int>(-1, 37);
  const std::string text = input.ConsumeRemainingBytesAsString();
  int pos = 0;
  IsNumber(text, &pos);
  // Reading text[0] needs a non-empty text.
  if (!text.empty()) IsNumber(text[0]);
  StrToD(text, &pos);
  StrToI(text, base);
  std::string rest;
  IsHexStr(text, &rest);
  HexStrToInt(text);
  ToIntStr(text);
  getStrPrefix(text);
  zerostr(text.c_str());
  negstr(text.c_str());
}

void Fields(FuzzedDataProvider& input) {
  const std::string delims = input.ConsumeRandomLengthString(4);
  const int n = input.ConsumeIntegralInRange<int>(-1, 4);
  const int w = input.ConsumeIntegralInRange<int>(0, 12);
  const bool trim = input.ConsumeBool();
  const int base = input.ConsumeIntegralInRange<int>(0, 36);
  const std::string field = input.ConsumeRandomLengthString(8);
  const std::string text = input.ConsumeRemainingBytesAsString();
  // TakeAll takes the text by value, so each field parser starts on the same whole text.
  TakeAll(text, [&](std::string* t) { GetStrField(t, delims, n, w, trim); });
  TakeAll(text, [&](std::string* t) { GetIntField(t, delims, n, w, base); });
  TakeAll(text, [&](std::string* t) { GetDoubleField(t, delims, n); });
  TakeAll(text, [&](std::string* t) { GetQuotedField(t, delims); });
  TakeAll(text, [&](std::string* t) { GetStrLine(t); });
  GetStrFieldPos(text, field, delims);
  CountStrFields(text, delims);
  // AddStrField changes its target, so it gets a copy.
  std::string joined = text;
  AddStrField(&joined, field, delims);
}

void Dates(FuzzedDataProvider& input) {
  TDateFormat format;
  // The code range starts one below 0, so a negative format code is passed too.
  format.code = input.ConsumeIntegralInRange<std::int32_t>(-1, 4);
  format.withCentury = input.ConsumeBool();
  const double number = input.ConsumeFloatingPoint<double>();
  const int decimals = input.ConsumeIntegralInRange<int>(-2, 20);
  const int width = input.ConsumeIntegralInRange<int>(-2, 40);
  const std::string text = input.ConsumeRemainingBytesAsString();
  WuxDateTime date;
  double value = 0;
  // A date parsed from the text is printed back in the same format; the fuzzed number is printed
  // whether or not the text parses.
  if (date.get_Value(format, text, value)) date.getDateStr(format, value, decimals, width);
  date.getDateStr(format, number, decimals, width);
  WuxDateTime other;
  // Each show runs only after its set accepted the text.
  if (other.set_MDY(text)) other.show_MDY(format.withCentury);
  if (other.set_DMY(text)) other.show_DMY(format.withCentury);
  if (other.set_MY(text)) other.show_MY(format.withCentury);
}

void Cells(FuzzedDataProvider& input) {
  const auto column = input.ConsumeIntegral<std::int32_t>();
  const auto row = input.ConsumeIntegral<std::int32_t>();
  const std::string descriptor = input.ConsumeRandomLengthString(40);
  const std::string name = input.ConsumeRemainingBytesAsString();
  // The descriptor fills a fixed array of kFieldEntries entries that TotalWidth and CellToStr then
  // read.
  descrfield fields[TDrawCells::kFieldEntries];
  TDrawCells::ParseDescriptor(descriptor, fields);
  TDrawCells::TotalWidth(fields);
  TDrawCells grid;
  cellrec cell(column, row);
  const std::string shown = grid.CellToStr(fields, &cell);
  grid.CellData()->set_CellDescript(descriptor);
  grid.findcell(name, 1.5f);
  // The text CellToStr made is searched for again, so its output is fed back into findcell.
  grid.findcell(shown, 0.5f);
}

void Dashes(FuzzedDataProvider& input) {
  const double zoom = input.ConsumeFloatingPoint<double>();
  TDashPattern dash;
  dash.setPattern(input.ConsumeRemainingBytesAsString());
  TDashPattern again;
  // The string GetDashStr writes is read back by a second pattern.
  again.setPattern(dash.GetDashStr());
  dash.getPattern2(zoom);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  // The first value picks one of five parsers; each consumes the rest of the input itself.
  switch (input.ConsumeIntegralInRange<int>(0, 4)) {
    case 0:
      Numbers(input);
      break;
    case 1:
      Fields(input);
      break;
    case 2:
      Dates(input);
      break;
    case 3:
      Cells(input);
      break;
    case 4:
      Dashes(input);
      break;
  }
  return 0;
}
