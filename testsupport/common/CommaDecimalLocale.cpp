#include "CommaDecimalLocale.h"

#include <stdexcept>

namespace wuxtest {

namespace {

class CommaPunct : public std::numpunct<char> {
 protected:
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

const char* const kCommaLocales[] = {"de_DE.UTF-8", "de_DE.utf8",  "fr_FR.UTF-8",
                                     "fr_FR.utf8",  "nl_NL.UTF-8", "nl_NL.utf8"};

}  // namespace

CommaDecimalLocale::CommaDecimalLocale() : previous(std::locale()) {
  for (const char* candidate : kCommaLocales) {
    try {
      // Constructing a named locale throws when it is not installed, so only
      // an installed one ever reaches the C library through global().
      const std::locale installed(candidate);
      if (std::use_facet<std::numpunct<char>>(installed).decimal_point() != ',') continue;
      std::locale::global(installed);
      name = candidate;
      return;
    } catch (const std::runtime_error&) {
    }
  }
  std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
}

CommaDecimalLocale::~CommaDecimalLocale() {
  std::locale::global(previous);
}

}  // namespace wuxtest
