/*
 * Returns a function-local static vector, which is created empty on the first call.
 */
#include "OgrOptionList.h"

std::vector<std::string>& OgrOptionList() {
  static std::vector<std::string> options;
  return options;
}
