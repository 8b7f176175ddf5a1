/*
 * Makes a uniquely named directory under the system temporary folder with mkdtemp and removes it
 * recursively on destruction.
 */
#include "TempDir.h"

#include <stdlib.h>

#include <stdexcept>
#include <system_error>

namespace wuxtest {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "wuxtest-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
  dir = pattern;
}

// The error_code overload reports failures into ignored instead of throwing, so destruction never
// throws.
TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

std::string TempDir::file(const std::string& name) const {
  return (dir / name).string();
}

}  // namespace wuxtest
