#pragma once

#include <cstdint>
#include <string>

// One layer of the display list a GIS project saves: the group's id, its
// display flag, its kind (0 point group, 1 polygon group, 2 line group) and
// its colour.
struct TDisplayData {
  std::string name;
  std::uint8_t displayFlag = 0;
  std::int8_t type = 0;
  std::uint32_t color = 0;
};
