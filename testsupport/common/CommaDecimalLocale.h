#pragma once

#include <locale>
#include <string>

namespace wuxtest {

// Makes the process's global locale one that writes numbers with a decimal
// comma, for the life of the object, and restores the previous one after.
// An installed comma locale is used when the machine has one (it then
// governs the C library too); otherwise the global C++ locale gets a number
// punctuation with ',' as its decimal point and '.' as its thousands
// separator.
class CommaDecimalLocale {
 public:
  CommaDecimalLocale();
  CommaDecimalLocale(const CommaDecimalLocale&) = delete;
  CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;
  ~CommaDecimalLocale();

  // The name of the installed locale in use, or empty for the made-up one.
  const std::string& installedName() const { return name; }

 private:
  std::locale previous;
  std::string name;
};

}  // namespace wuxtest
