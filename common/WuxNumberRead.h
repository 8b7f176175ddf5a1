#pragma once

#include <string>

// Inside the library only: StrToD's reading with what the field reader needs
// of it besides the value.
struct NumberRead {
  // The text as StrToD changes it (leading blanks dropped, "0" put before a
  // leading point).
  std::string text;
  double value = 0.0;
  // Where reading stopped in text; -1 when the whole text was read.
  int pos = -1;
};

NumberRead ReadNumber(std::string text);
