#include "FileDamage.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "StoreReader.h"
#include "TestConnection.h"

namespace wuxtest {

namespace {

std::vector<char> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::vector<char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

// The page size of the header: a big-endian 16-bit value, 1 for 65536.
std::size_t PageSize(const std::vector<char>& bytes) {
  if (bytes.size() < 100) throw std::runtime_error("not a database file");
  const auto high = static_cast<unsigned char>(bytes[16]);
  const auto low = static_cast<unsigned char>(bytes[17]);
  const std::size_t size = (static_cast<std::size_t>(high) << 8) | low;
  return size == 1 ? 65536 : size;
}

void Truncate(const std::string& path, std::size_t size) {
  std::filesystem::resize_file(path, size);
}

void ScramblePageHeaders(const std::string& path) {
  std::vector<char> bytes = ReadAll(path);
  const std::size_t page = PageSize(bytes);
  std::mt19937 random(20211);
  std::uniform_int_distribution<int> offset(1, 11);
  std::uniform_int_distribution<int> value(0, 255);
  for (std::size_t start = page; start + page <= bytes.size(); start += page) {
    // The page type too, never one of the four a b-tree page has: a page
    // emptied by the damage would else read as a sound empty page.
    int type = 0;
    do {
      type = value(random);
    } while (type == 2 || type == 5 || type == 10 || type == 13);
    bytes[start] = static_cast<char>(type);
    for (int n = 0; n < 3; ++n)
      bytes[start + static_cast<std::size_t>(offset(random))] = static_cast<char>(value(random));
  }
  WriteAll(path, bytes);
}

// The table's columns but the last, double-quoted and comma-separated.
std::string ColumnsButLast(const std::string& path, const std::string& table) {
  std::vector<SqlRow> columns =
      StoreReader(path).rows("SELECT name FROM pragma_table_info(?)", {table});
  if (columns.empty()) throw std::runtime_error("no table " + table);
  columns.pop_back();
  std::string list;
  for (const SqlRow& column : columns)
    list += (list.empty() ? "\"" : ", \"") + column[0].text + "\"";
  return list;
}

}  // namespace

std::vector<FileDamage> FileDamages(const std::vector<std::string>& tables) {
  std::vector<FileDamage> damages = {
      {"cut to 60 bytes", [](const std::string& path) { Truncate(path, 60); }},
      {"cut to two pages",
       [](const std::string& path) { Truncate(path, 2 * PageSize(ReadAll(path))); }},
      {"page headers overwritten", ScramblePageHeaders},
  };
  for (const std::string& table : tables) {
    const std::string quoted = "\"" + table + "\"";
    damages.push_back(
        {table + " dropped", [quoted](const std::string& path) {
           TestConnection(path, TestConnection::Mode::ReadWrite).run("DROP TABLE " + quoted);
         }});
    damages.push_back(
        {table + " without its last column", [table, quoted](const std::string& path) {
           const std::string columns = ColumnsButLast(path, table);
           TestConnection(path, TestConnection::Mode::ReadWrite)
               .run("CREATE TABLE Shorter AS SELECT " + columns + " FROM " + quoted +
                    "; DROP TABLE " + quoted + "; ALTER TABLE Shorter RENAME TO " + quoted);
         }});
    damages.push_back({table + " of another layout", [quoted](const std::string& path) {
                         TestConnection(path, TestConnection::Mode::ReadWrite)
                             .run("DROP TABLE " + quoted + "; CREATE TABLE " + quoted +
                                  " (Other text); INSERT INTO " + quoted + " VALUES ('x')");
                       }});
  }
  return damages;
}

}  // namespace wuxtest
