/*
 * Holds the option list in a function-local static and copies pointers to its texts into a
 * caller's null-ended array.
 */
#include "OgrOptionList.h"

std::vector<std::string>& OgrOptionList() {
  static std::vector<std::string> options;
  return options;
}

int OptionArray(std::vector<std::string>& holder, char** out, int maximum) {
  if (out == nullptr || maximum < 1) return 0;
  int count = 0;
  for (std::string& option : holder) {
    // Stopping at maximum - 1 keeps a slot for the null; with maximum 1 only the null is written.
    if (count == maximum - 1) break;
    out[count++] = option.data();
  }
  out[count] = nullptr;
  return count;
}
