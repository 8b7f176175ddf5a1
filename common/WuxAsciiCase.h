#pragma once

#include <array>

// Letter case folded by ASCII alone: 'A' to 'Z' become 'a' to 'z', and every
// other byte (digits, punctuation, bytes above 127) stays as it is, whatever
// locale the process is under. Orders and equalities built on it do not change
// when an application calls setlocale, so stored key orders stay valid.

namespace wux_ascii_case {

constexpr std::array<unsigned char, 256> MakeLowerTable() {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 256; ++c) {
    table[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return table;
}

// Built at compile time: usable from any library at any time.
inline constexpr std::array<unsigned char, 256> kLower = MakeLowerTable();

}  // namespace wux_ascii_case

// c with an ASCII capital turned into its small letter.
inline char AsciiLower(char c) {
  return static_cast<char>(wux_ascii_case::kLower[static_cast<unsigned char>(c)]);
}
