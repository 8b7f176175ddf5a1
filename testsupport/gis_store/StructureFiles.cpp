/*
 * Locates the build's structure databases, DDL sources and generator through paths compiled in as
 * macros, and makes writable copies of the databases inside a test's TempDir.
 */
#include "StructureFiles.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace wuxtest {

std::string StructureDir() {
  return WUX_STRUCTURE_DIR;
}

std::string StructureFile(const std::string& name) {
  return StructureDir() + "/" + name + ".sqlite";
}

std::vector<std::string> StructureDdl(const std::string& name) {
  // The DDL comes from the source tree, not StructureDir. Lines are kept as read, and a file that
  // cannot be opened throws.
  const std::string path = std::string(WUX_STRUCTURE_SOURCE_DIR) + "/" + name + ".sql";
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string StructureGenerator() {
  return WUX_STRUCTURE_GENERATOR;
}

std::string CopyStructureFile(const TempDir& dir, const std::string& name) {
  namespace fs = std::filesystem;
  const std::string copy = dir.file(name + ".sqlite");
  // Overwriting lets a second copy under the same name replace the first.
  fs::copy_file(StructureFile(name), copy, fs::copy_options::overwrite_existing);
  // Owner read and write are added to whatever modes the copy has, so a read-only built file still
  // gives a writable copy.
  fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
  return copy;
}

}  // namespace wuxtest
