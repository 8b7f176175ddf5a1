#include "WuxDateTime.h"

#include <cmath>
#include <utility>

#include "WuxStrUtils.h"

namespace {

// Counts are kept within this magnitude so that stepping a field to reach
// one never overflows; a count beyond it decodes as the count at its end.
constexpr double kMaxCount = 1e9;
// A field never needs more steps than this to reach a count within range.
constexpr int kMaxSteps = 1000000;
// A rule may leave the count unchanged for a few steps (month 0 to month 1);
// one that leaves it unchanged for longer never reaches the target.
constexpr int kMaxFlatSteps = 16;

// The count 1 January of the year 00 of the century 20 follows: 20 × 36500 +
// 24 + 5. Each century of the scheme has 36525 days.
constexpr int kCentury20Days = 20 * 36500 + 24 + 20 / 4;
constexpr int kCenturyLength = 36525;

// A count worked out in a wider type, held within kMaxCount: a date text
// may give any century, year or day, and those beyond the range of counts
// count as its end.
int HoldCount(long long count) {
  const auto most = static_cast<long long>(kMaxCount);
  return static_cast<int>(count > most ? most : count < -most ? -most : count);
}

int CountTarget(double value) {
  if (std::isnan(value)) return 0;
  if (value > kMaxCount) value = kMaxCount;
  if (value < -kMaxCount) value = -kMaxCount;
  return static_cast<int>(value);
}

// Steps field up while the count it gives stays below target or equal to
// the count before it; leaves field one below the first step that reaches
// target and returns the count at that value. A count that stops growing
// ends the stepping.
template <class CountFn>
int StepField(int target, int previous, int& field, CountFn count) {
  int last = previous;
  int flat = 0;
  for (int step = 0; step < kMaxSteps; ++step) {
    ++field;
    const int c = count();
    if (c >= target && c != last) break;
    flat = c == last ? flat + 1 : 0;
    if (flat > kMaxFlatSteps || c < last) break;
    last = c;
  }
  --field;
  return last;
}

std::string TwoDigits(int n) {
  return (n >= 0 && n < 10 ? "0" : "") + stringify(n);
}

}  // namespace

// ---- WuxDateTime_fields -----------------------------------------------------

void WuxDateTime_fields::Clear() {
  month = year = day = hour = minute = century = 0;
  second = 0.0f;
}

std::int32_t WuxDateTime_fields::Century() {
  return century;
}
std::int32_t WuxDateTime_fields::Year() {
  return year;
}
std::int32_t WuxDateTime_fields::Month() {
  return month;
}
std::int32_t WuxDateTime_fields::Day() {
  return day;
}
std::int32_t WuxDateTime_fields::Hour() {
  return hour;
}
std::int32_t WuxDateTime_fields::Minute() {
  return minute;
}
float WuxDateTime_fields::Second() {
  return second;
}
void WuxDateTime_fields::set_Year(std::int32_t y) {
  year = y;
}
void WuxDateTime_fields::set_Month(std::int32_t m) {
  month = m;
}
void WuxDateTime_fields::set_Day(std::int32_t d) {
  day = d;
}
void WuxDateTime_fields::set_Hour(std::int32_t h) {
  hour = h;
}
void WuxDateTime_fields::set_Minute(std::int32_t m) {
  minute = m;
}
void WuxDateTime_fields::set_Second(float s) {
  second = s;
}

float WuxDateTime_fields::DayAsFloat() {
  return static_cast<float>(day) + static_cast<float>(hour) / 100.0f +
         static_cast<float>(minute) / 1e4f + second / 1e6f;
}

float WuxDateTime_fields::HourAsFloat() {
  return static_cast<float>(hour) + static_cast<float>(minute) / 100.0f + second / 1e4f;
}

float WuxDateTime_fields::MinuteAsFloag() {
  return static_cast<float>(minute) + second / 100.0f;
}

// ---- WuxDateTime: texts -----------------------------------------------------

bool WuxDateTime::get_Value(TDateFormat format, std::string text, double& value) {
  bool ok = true;
  switch (format.code) {
    case 0:
      value = StrToD(std::move(text));
      break;
    case 1:
      ok = set_MDY(std::move(text));
      value = CountDays();
      break;
    case 2:
      ok = set_DMY(std::move(text));
      value = CountDays();
      break;
    case 3:
      ok = set_MY(std::move(text));
      value = CountMonths();
      break;
    default:
      break;
  }
  return ok;
}

std::string WuxDateTime::getDateStr(TDateFormat format, double value, int decimals, int width) {
  SetFields(value, format);
  switch (format.code) {
    case 0:
      return FloatFmt(value, decimals, width);
    case 1:
      return show_MDY(format.withCentury);
    case 2:
      return show_DMY(format.withCentury);
    case 3:
      return show_MY(format.withCentury);
    default:
      return std::string();
  }
}

bool WuxDateTime::fields_MDY(std::string text) {
  fields.month = static_cast<std::int32_t>(GetIntField(&text, "/", 0, 0, 10));
  fields.day = static_cast<std::int32_t>(GetIntField(&text, "/", 0, 0, 10));
  fields.year = static_cast<std::int32_t>(StrToI(text, 10));
  return true;
}

bool WuxDateTime::set_MDY(std::string text) {
  fields_MDY(std::move(text));
  return set_Century();
}

bool WuxDateTime::set_MY(std::string text) {
  fields_MDY(std::move(text));
  fields.year = fields.day;
  fields.day = 0;
  return set_Century();
}

bool WuxDateTime::set_DMY(std::string text) {
  fields_MDY(std::move(text));
  std::swap(fields.month, fields.day);
  return set_Century();
}

bool WuxDateTime::set_Century() {
  fields.century = fields.year / 100;
  fields.year -= fields.century * 100;
  if (fields.century == 0) fields.century = fields.year <= 50 ? 20 : 19;
  return true;
}

std::string WuxDateTime::yearStr(bool withCentury) {
  if (!withCentury) return stringify(fields.year);
  return stringify(fields.century) + TwoDigits(fields.year);
}

std::string WuxDateTime::show_MDY(bool withCentury) {
  return stringify(fields.month) + "/" + stringify(fields.day) + "/" + yearStr(withCentury);
}

std::string WuxDateTime::show_DMY(bool withCentury) {
  return stringify(fields.day) + "/" + stringify(fields.month) + "/" + yearStr(withCentury);
}

std::string WuxDateTime::show_MY(bool withCentury) {
  return stringify(fields.month) + "/" + yearStr(withCentury);
}

// ---- WuxDateTime: counts ----------------------------------------------------

int WuxDateTime::CountDays() {
  return HoldCount(static_cast<long long>(CenturyDays()) + YearDays() + MonthDays() + fields.day);
}

int WuxDateTime::YearDays() {
  // One leap day for each year 00, 04, ... before this one.
  const long long year = fields.year;
  return HoldCount(year * 365 + (year + 3) / 4);
}

int WuxDateTime::MonthDays() {
  static const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = fields.year % 4 == 0;
  int days = 0;
  for (int m = 1; m < fields.month && m <= 12; ++m) {
    days += lengths[m - 1] + (m == 2 && leap ? 1 : 0);
  }
  return days;
}

int WuxDateTime::CenturyDays() {
  return HoldCount(kCentury20Days + (static_cast<long long>(fields.century) - 20) * kCenturyLength);
}

int WuxDateTime::SetFields_days(double value) {
  fields.Clear();
  const int v = CountTarget(value);
  int c = setField_days(v, 0, fields.century);
  c = setField_days(v, c, fields.year);
  c = setField_days(v, c, fields.month);
  fields.day = v - c;
  return fields.day;
}

int WuxDateTime::setField_days(int target, int previous, int& field) {
  return StepField(target, previous, field, [this] { return CountDays(); });
}

double WuxDateTime::CountMonths() {
  return fields.century * 1200.0 + fields.year * 12.0 + fields.month;
}

int WuxDateTime::SetFields_months(double value) {
  fields.Clear();
  const int v = CountTarget(value);
  int c = setField_months(v, 0, fields.century);
  c = setField_months(v, c, fields.year);
  fields.month = v - c;
  return fields.month;
}

int WuxDateTime::setField_months(int target, int previous, int& field) {
  return StepField(target, previous, field, [this] { return static_cast<int>(CountMonths()); });
}

void WuxDateTime::SetFields(double value, TDateFormat format) {
  switch (format.code) {
    case 1:
    case 2:
      SetFields_days(value);
      break;
    case 3:
      SetFields_months(value);
      break;
    default:
      break;
  }
}
