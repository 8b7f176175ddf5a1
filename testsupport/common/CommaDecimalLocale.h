#pragma once

#include <gtest/gtest.h>

#include <locale>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace wuxtest {

// A test that puts the process under a locale through these classes has
// "Locale" in its name: once CI has generated the locales, it runs the tests
// so named again, and only those.

// Puts the whole process under the first installed locale of a list of
// names, for the life of the object: the global C++ locale and the C
// library's locale (setlocale LC_ALL) both, restoring both after. When none
// of the names is installed the C library is left alone and installedName()
// is empty: a test that proves something only under a real C library locale
// then skips, naming triedNames() in its message.
class ProcessLocale {
 public:
  // fits, when given, turns down an installed locale that lacks the property
  // the test relies on.
  explicit ProcessLocale(std::vector<std::string> names,
                         bool (*fits)(const std::locale&) = nullptr);
  ProcessLocale(const ProcessLocale&) = delete;
  ProcessLocale& operator=(const ProcessLocale&) = delete;
  ~ProcessLocale();

  // The name of the installed locale in use; empty when none was found.
  const std::string& installedName() const { return name; }
  // The names looked for, for a skip message.
  std::string triedNames() const;

 private:
  std::locale previous;
  std::string previousC;
  std::vector<std::string> names;
  std::string name;
};

// Where a comma-decimal locale comes from: an installed one (de_DE.UTF-8 and
// its kind) when the machine has one, or always the made-up C++ number
// punctuation.
enum class CommaSource { InstalledFirst, MadeUpOnly };

void PrintTo(CommaSource source, std::ostream* os);

// A locale that writes numbers with a decimal comma. The made-up one gives
// the global C++ locale alone a number punctuation with ',' as its decimal
// point and '.' as its thousands separator: C++ streams then write "1,5",
// the C library still "1.5", and installedName() is empty.
class CommaDecimalLocale : public ProcessLocale {
 public:
  explicit CommaDecimalLocale(CommaSource source = CommaSource::InstalledFirst);
};

// A single-byte Latin-1 locale, in which the C library's tolower turns 0xC4
// (A with diaeresis) into 0xE4 and toupper does the reverse. No fallback.
class Latin1Locale : public ProcessLocale {
 public:
  Latin1Locale();
};

// Runs each test of a suite under both kinds of comma locale: the made-up
// C++ punctuation, which catches numbers written or read through C++
// streams, and an installed locale, which governs the C library too and so
// catches printf and strtod as well. The installed case skips, naming the
// locales looked for, on a machine that has none. Instantiate with
// CommaSources().
class CommaLocaleTest : public ::testing::TestWithParam<CommaSource> {
 protected:
  void SetUp() override;
  void TearDown() override { comma.reset(); }

 private:
  std::unique_ptr<CommaDecimalLocale> comma;
};

inline auto CommaSources() {
  return ::testing::Values(CommaSource::MadeUpOnly, CommaSource::InstalledFirst);
}

}  // namespace wuxtest
