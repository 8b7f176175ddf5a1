#pragma once

#include <array>

// Letter case folded by ASCII alone: 'A' to 'Z' become 'a' to 'z', and every
// other byte (digits, punctuation, bytes above 127) stays as it is, whatever
// locale the process is under. Orders and equalities built on it do not change
// when an application calls setlocale, so stored key orders stay valid.

namespace wux_ascii_case {

constexpr std::array<unsigned char, 256> MakeTable(int from, int to) {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 256; ++c) {
    table[c] = static_cast<unsigned char>(c >= from && c < from + 26 ? c - from + to : c);
  }
  return table;
}

// Built at compile time: usable from any library at any time.
inline constexpr std::array<unsigned char, 256> kLower = MakeTable('A', 'a');
inline constexpr std::array<unsigned char, 256> kUpper = MakeTable('a', 'A');

}  // namespace wux_ascii_case

// c with an ASCII capital turned into its small letter.
inline char AsciiLower(char c) {
  return static_cast<char>(wux_ascii_case::kLower[static_cast<unsigned char>(c)]);
}

// c with an ASCII small letter turned into its capital.
inline char AsciiUpper(char c) {
  return static_cast<char>(wux_ascii_case::kUpper[static_cast<unsigned char>(c)]);
}
