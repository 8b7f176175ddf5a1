/*
 * Gives each process a scratch directory under TMPDIR, or /tmp when unset or empty, named by
 * process id; Write replaces the one file there per input.
 */
#include "scratch_file.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

ScratchFile::ScratchFile(const std::string& name) {
  const char* tmp = std::getenv("TMPDIR");
  const std::filesystem::path base = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
  const std::filesystem::path dir = base / ("wux-fuzz-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  directory = dir.string();
  path = (dir / name).string();
}

bool ScratchFile::Write(const std::uint8_t* data, std::size_t size) {
  // Old side files go first, so none is opened with the new bytes.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) std::remove((path + suffix).c_str());
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}
