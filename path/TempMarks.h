#pragma once

#include <cstdint>

// Inside the library only: how many times, in the whole process, a node or
// link was marked temporary through the library's own setters. While it
// stands, no such mark was made anywhere.
std::uint64_t TempMarkCount();
void NoteTempMark();
