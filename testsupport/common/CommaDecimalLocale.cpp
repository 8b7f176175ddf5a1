/*
 * Switches the whole process to a locale for a test's lifetime and restores the previous one
 * afterwards. ProcessLocale first saves the global C++ locale and the C library's locale name. It
 * then takes the first listed name that constructs, passes the optional fits check and is accepted
 * by setlocale, and its destructor puts both saved states back. CommaDecimalLocale falls back to
 * made-up comma punctuation when no installed name qualifies, and CommaLocaleTest builds it in
 * SetUp and checks that numbers print with a comma.
 */
#include "CommaDecimalLocale.h"

#include <clocale>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace wuxtest {

namespace {

class CommaPunct : public std::numpunct<char> {
 protected:
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

bool HasDecimalComma(const std::locale& l) {
  return std::use_facet<std::numpunct<char>>(l).decimal_point() == ',';
}

bool FoldsLatin1Letters(const std::locale& l) {
  return std::use_facet<std::ctype<char>>(l).tolower(static_cast<char>(0xC4)) ==
         static_cast<char>(0xE4);
}

}  // namespace

ProcessLocale::ProcessLocale(std::vector<std::string> tried, bool (*fits)(const std::locale&))
    : previous(std::locale()), previousC(std::setlocale(LC_ALL, nullptr)), names(std::move(tried)) {
  for (const std::string& candidate : names) {
    try {
      // Constructing a named locale throws when it is not installed.
      const std::locale installed(candidate.c_str());
      // A locale lacking the property is turned down before setlocale, so it never reaches the C
      // library.
      if (fits != nullptr && !fits(installed)) continue;
      // The C library can refuse a name the C++ locale accepted; the next name is then tried.
      if (std::setlocale(LC_ALL, candidate.c_str()) == nullptr) continue;
      std::locale::global(installed);
      name = candidate;
      return;
    } catch (const std::runtime_error&) {
    }
  }
}

ProcessLocale::~ProcessLocale() {
  // This runs first because global() of a named locale also changes the C library, which the
  // setlocale below then overrides.
  std::locale::global(previous);
  // global() of a locale with a name sets the C library too; the name saved
  // at the start is put back in every case.
  std::setlocale(LC_ALL, previousC.c_str());
}

std::string ProcessLocale::triedNames() const {
  std::string text;
  // Puts ", " between names: {"a", "b"} gives "a, b"; no names give an empty string.
  for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
  return text;
}

void PrintTo(CommaSource source, std::ostream* os) {
  *os << (source == CommaSource::MadeUpOnly ? "made-up C++ comma punctuation"
                                            : "installed comma-decimal locale");
}

CommaDecimalLocale::CommaDecimalLocale(CommaSource source)
    : ProcessLocale(source == CommaSource::MadeUpOnly
                        ? std::vector<std::string>()
                        : std::vector<std::string>{"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8",
                                                   "fr_FR.utf8", "nl_NL.UTF-8", "nl_NL.utf8"},
                    HasDecimalComma) {
  // A locale without a name: global() leaves the C library as it is.
  if (installedName().empty())
    std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
}

void CommaLocaleTest::SetUp() {
  comma = std::make_unique<CommaDecimalLocale>(GetParam());
  const std::string& name = comma->installedName();
  // MadeUpOnly never skips, since its made-up punctuation is always put in force.
  if (GetParam() == CommaSource::InstalledFirst && name.empty()) {
    GTEST_SKIP() << "no comma-decimal locale is installed (looked for " << comma->triedNames()
                 << ")";
  }
  std::ostringstream stream;
  stream.imbue(std::locale());
  stream << 1.5;
  ASSERT_EQ(stream.str(), "1,5") << "the comma locale is not in force";
  // Only a named locale reaches the C library; the made-up one leaves localeconv's decimal point
  // as it was.
  if (!name.empty()) {
    ASSERT_STREQ(std::localeconv()->decimal_point, ",") << "the C library is not under " << name;
  }
}

Latin1Locale::Latin1Locale()
    : ProcessLocale({"de_DE.ISO-8859-1", "de_DE.iso88591", "de_DE", "fr_FR.ISO-8859-1",
                     "fr_FR.iso88591", "en_US.ISO-8859-1", "en_US.iso88591"},
                    FoldsLatin1Letters) {}

}  // namespace wuxtest
