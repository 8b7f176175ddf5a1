#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The database file a harness writes each input to: name in a directory of
// the process's own under the temporary directory, made on first use. Write
// replaces the file and drops the journal or write-ahead log a run before
// left behind.
class ScratchFile {
 public:
  explicit ScratchFile(const std::string& name);
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  // False when the file cannot be written.
  bool Write(const std::uint8_t* data, std::size_t size);
  const std::string& Directory() const { return directory; }
  const std::string& Path() const { return path; }

 private:
  std::string directory;
  std::string path;
};
