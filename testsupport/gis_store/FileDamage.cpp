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

std::size_t Get2(const std::vector<char>& bytes, std::size_t at) {
  return (static_cast<std::size_t>(static_cast<unsigned char>(bytes[at])) << 8) |
         static_cast<unsigned char>(bytes[at + 1]);
}

void Put2(std::vector<char>& bytes, std::size_t at, std::size_t value) {
  bytes[at] = static_cast<char>((value >> 8) & 0xFF);
  bytes[at + 1] = static_cast<char>(value & 0xFF);
}

std::size_t Get4(const std::vector<char>& bytes, std::size_t at) {
  return (Get2(bytes, at) << 16) | Get2(bytes, at + 2);
}

// The length of the SQLite varint at.
std::size_t VarintLength(const std::vector<char>& bytes, std::size_t at) {
  std::size_t length = 1;
  while (length < 9 && (static_cast<unsigned char>(bytes[at + length - 1]) & 0x80) != 0) ++length;
  return length;
}

}  // namespace

void DamageSchemaRow(const std::string& path) {
  std::vector<char> bytes = ReadAll(path);
  const std::size_t page = PageSize(bytes);
  // Down the right edge of the schema b-tree (root page 1, its header after
  // the 100 bytes of the file header) to its last leaf.
  std::size_t number = 1;
  std::size_t start = 0;
  std::size_t header = 100;
  for (int depth = 0; bytes.at(start + header) == 5; ++depth) {
    number = Get4(bytes, start + header + 8);
    if (depth > 8 || number < 2 || number * page > bytes.size())
      throw std::runtime_error("no schema leaf in " + path);
    start = (number - 1) * page;
    header = 0;
  }
  if (bytes.at(start + header) != 13) throw std::runtime_error("no schema leaf in " + path);
  const std::size_t cells = Get2(bytes, start + header + 3);
  if (cells == 0) throw std::runtime_error("an empty schema in " + path);
  // The cell nearest the cell pointers: the free room before it takes its
  // longer payload size.
  std::size_t slot = start + header + 8;
  for (std::size_t i = 1; i < cells; ++i) {
    const std::size_t at = start + header + 8 + 2 * i;
    if (Get2(bytes, at) < Get2(bytes, slot)) slot = at;
  }
  const std::size_t cell = start + Get2(bytes, slot);
  const std::size_t sizeLength = VarintLength(bytes, cell);
  const std::size_t claimLength = 5;
  const std::size_t moved = cell + sizeLength - claimLength;
  // The room must be unused: the cell must begin the cell content area.
  if (claimLength < sizeLength || Get2(bytes, start + header + 5) != cell - start ||
      moved < start + header + 8 + 2 * cells)
    throw std::runtime_error("no room for the damage in " + path);
  // 400 000 000 as a five-byte varint, seven bits a byte, the high bit
  // telling that another byte follows.
  const std::uint64_t claim = 400000000;
  for (std::size_t i = 0; i < claimLength; ++i) {
    const auto bits = static_cast<unsigned>((claim >> (7 * (claimLength - 1 - i))) & 0x7F);
    bytes[moved + i] = static_cast<char>(i + 1 < claimLength ? bits | 0x80 : bits);
  }
  Put2(bytes, slot, moved - start);
  Put2(bytes, start + header + 5, moved - start);
  WriteAll(path, bytes);
}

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
