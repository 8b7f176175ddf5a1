#pragma once

#include <filesystem>
#include <string>

namespace wuxtest {

// A fresh directory under the system's temporary folder, removed with all it
// holds when the object goes.
class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();

  const std::filesystem::path& path() const { return dir; }
  // The full path of a file name inside the directory, as text.
  std::string file(const std::string& name) const;

 private:
  std::filesystem::path dir;
};

}  // namespace wuxtest
