// Reading a large delimited file field by field: TwuxInFile against a plain
// fgets + memchr loop splitting the same fields, in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "TempDir.h"
#include "TwuxInFile.h"

namespace {

// About 200 MB of lines shaped like exported way and node records: an id,
// two coordinates, a tag key and value, and a name with blanks.
constexpr std::uintmax_t kFileBytes = 200u * 1024u * 1024u;

// The generated file, made on first use and removed at exit.
class BenchFile {
 public:
  BenchFile() : path(dir.file("records.csv")) { Generate(); }

  wuxtest::TempDir dir;
  std::string path;
  std::uintmax_t bytes = 0;

 private:
  void Generate() {
    static const char* const keys[] = {"highway", "railway", "waterway", "building"};
    static const char* const values[] = {"residential", "primary", "river", "yes", "track"};
    static const char* const names[] = {"Main Street", "Old Mill Road", "Riverside 12", "Hill",
                                        "North Bank"};
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) std::abort();
    std::mt19937 random(7);
    char line[256];
    while (bytes < kFileBytes) {
      const std::uint32_t r = random();
      const int n = std::snprintf(line, sizeof line, "%u,%u.%07u,%u.%07u,%s,%s,%s\n",
                                  static_cast<unsigned>(random() % 900000000u + 1000u), r % 90u,
                                  static_cast<unsigned>(random() % 10000000u), (r >> 8) % 180u,
                                  static_cast<unsigned>(random() % 10000000u), keys[r % 4u],
                                  values[(r >> 4) % 5u], names[(r >> 12) % 5u]);
      std::fwrite(line, 1, static_cast<std::size_t>(n), out);
      bytes += static_cast<std::uintmax_t>(n);
    }
    std::fclose(out);
  }
};

const BenchFile& File() {
  static const BenchFile file;
  return file;
}

// What both readers count, so that a run can check they split alike.
struct Tally {
  std::uint64_t fields = 0;
  std::uint64_t fieldBytes = 0;
};

Tally ReadWithInFile(const std::string& path) {
  Tally tally;
  TwuxInFile in;
  if (!in.setreadfile(path, nullptr, 256)) std::abort();
  while (!in.endfile()) {
    do {
      const std::string field = in.readStr(0);
      ++tally.fields;
      tally.fieldBytes += field.size();
    } while (!in.endline());
    in.toendln();
  }
  in.closefiles();
  return tally;
}

Tally ReadWithFgets(const std::string& path) {
  Tally tally;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) std::abort();
  char line[4096];
  while (std::fgets(line, sizeof line, file) != nullptr) {
    std::size_t length = std::strlen(line);
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) --length;
    const char* p = line;
    const char* end = line + length;
    for (;;) {
      const char* comma = static_cast<const char*>(std::memchr(p, ',', end - p));
      const char* stop = comma != nullptr ? comma : end;
      ++tally.fields;
      tally.fieldBytes += static_cast<std::uint64_t>(stop - p);
      benchmark::DoNotOptimize(p);
      if (comma == nullptr) break;
      p = comma + 1;
    }
  }
  std::fclose(file);
  return tally;
}

void Report(benchmark::State& state, const Tally& tally) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * File().bytes));
  state.counters["fields"] = static_cast<double>(tally.fields);
  state.counters["fieldBytes"] = static_cast<double>(tally.fieldBytes);
}

void BM_TwuxInFile(benchmark::State& state) {
  Tally tally;
  for (auto _ : state) {
    tally = ReadWithInFile(File().path);
    benchmark::DoNotOptimize(tally);
  }
  Report(state, tally);
}

void BM_FgetsMemchr(benchmark::State& state) {
  Tally tally;
  for (auto _ : state) {
    tally = ReadWithFgets(File().path);
    benchmark::DoNotOptimize(tally);
  }
  Report(state, tally);
}

// Both readers must see the same fields before their times mean anything.
void BM_SameFields(benchmark::State& state) {
  for (auto _ : state) {
    const Tally a = ReadWithInFile(File().path);
    const Tally b = ReadWithFgets(File().path);
    if (a.fields != b.fields || a.fieldBytes != b.fieldBytes) {
      state.SkipWithError("the readers split the file differently");
      return;
    }
  }
}

BENCHMARK(BM_SameFields)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FgetsMemchr)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TwuxInFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
