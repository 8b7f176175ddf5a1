#pragma once

#include <cstdint>
#include <string>

#include "WuxCommonExport.h"

// Which number and which text a stored date uses: code 0 a plain number,
// 1 month/day/year, 2 day/month/year, 3 month/year (codes 1 and 2 store a
// day count, 3 a month count); withCentury shows the year with its century.
struct TDateFormat {
  std::int32_t code = 0;
  bool withCentury = false;
};

// The fields of a date: month 1 to 12, year within the century 0 to 99, day
// of the month, hour, minute, century (19 for the 1900s, 20 for the 2000s)
// and second. The century has no setter: WuxDateTime sets it.
class WUXCOMMON_API WuxDateTime_fields {
 public:
  virtual void Clear();
  virtual std::int32_t Century();
  virtual std::int32_t Year();
  virtual std::int32_t Month();
  virtual std::int32_t Day();
  virtual std::int32_t Hour();
  virtual std::int32_t Minute();
  virtual float Second();
  virtual void set_Year(std::int32_t y);
  virtual void set_Month(std::int32_t m);
  virtual void set_Day(std::int32_t d);
  virtual void set_Hour(std::int32_t h);
  virtual void set_Minute(std::int32_t m);
  virtual void set_Second(float s);
  // day + hour/100 + minute/10^4 + second/10^6
  virtual float DayAsFloat();
  // hour + minute/100 + second/10^4
  virtual float HourAsFloat();
  // minute + second/100
  virtual float MinuteAsFloag();

 protected:
  friend class WuxDateTime;

  std::int32_t month = 0;
  std::int32_t year = 0;
  std::int32_t day = 0;
  std::int32_t hour = 0;
  std::int32_t minute = 0;
  std::int32_t century = 0;
  float second = 0.0f;
};

// A date that converts between its text forms and two serial numbers: a day
// count and a month count (century × 1200 + year × 12 + month). The text
// conversions leave hour, minute and second alone; the count conversions
// set them to 0.
//
// The day count is a serial day number over the scheme's calendar, in which
// every year whose number within its century is a multiple of 4 (00
// included) is a leap year: the day after any date has the next count, and
// 1 January 2000 has the count 20 × 36500 + 24 + 5 + 1. Every operation
// calls the others through the virtual table, so a subclass may change one
// rule (MonthDays, say) and the conversions follow it.
class WUXCOMMON_API WuxDateTime {
 public:
  // Format 0: the number at the start of text; 1 to 3: the date read by the
  // format's text form, as its count. Any other code leaves value alone.
  virtual bool get_Value(TDateFormat format, std::string text, double& value);
  virtual std::string getDateStr(TDateFormat format, double value, int decimals, int width);
  // Month, day and year from the three fields of a text like "3/7/2005".
  virtual bool fields_MDY(std::string text);
  virtual bool set_MDY(std::string text);
  virtual bool set_MY(std::string text);
  virtual bool set_DMY(std::string text);
  // Splits a year given with its century; a year below 100 falls in the
  // 2000s up to 50 and in the 1900s from 51.
  virtual bool set_Century();
  virtual std::string yearStr(bool withCentury);
  virtual std::string show_MDY(bool withCentury);
  virtual std::string show_DMY(bool withCentury);
  virtual std::string show_MY(bool withCentury);
  // The day counts below are held within ±10^9, where a date text of a far
  // century or day ends.
  virtual int CountDays();
  // The days of the years of the century before this one.
  virtual int YearDays();
  // The days of the months of the year before this one; month 13 gives the
  // whole year.
  virtual int MonthDays();
  // The count of the day before 1 January of the year 00 of the century.
  virtual int CenturyDays();
  // Every field from a day count (the fraction is dropped); returns the day.
  virtual int SetFields_days(double value);
  // Steps field up from its value until the next step would reach target;
  // returns the count at the value it stops on.
  virtual int setField_days(int target, int previous, int& field);
  virtual double CountMonths();
  // Every field from a month count; returns the month.
  virtual int SetFields_months(double value);
  virtual int setField_months(int target, int previous, int& field);
  // Format 1 or 2: SetFields_days; 3: SetFields_months; else nothing.
  virtual void SetFields(double value, TDateFormat format);

  WuxDateTime_fields fields;
};
