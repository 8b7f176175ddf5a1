#pragma once

#include <cstdint>
#include <random>
#include <set>
#include <string>

#include "TestNetworks.h"

namespace wuxtest {

// Small random networks for comparing the path searches with their plain
// rendering: 3 to 8 nodes N1.. at whole coordinates up to 10, 2 to 12 links
// with IDs L<k> (k up to 30, some written l<k>, so that natural order and
// case both count), parallel links and now and then a link from a node to
// itself. The values of one network are either all 1, small whole numbers
// 0 to 3 (ties and zeros) or reals; most links are two-way, some one-way
// either way, a few closed by code or by temporary closure.
template <class Network>
void BuildRandomNetwork(std::mt19937& random, Network& net) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  const int nodeCount = pick(3, 8);
  for (int i = 1; i <= nodeCount; ++i) net.Place("N" + std::to_string(i), pick(0, 10), pick(0, 10));
  const int valueKind = pick(0, 2);
  const int linkCount = pick(2, 12);
  std::set<int> used;
  for (int k = 0; k < linkCount; ++k) {
    int number = pick(1, 30);
    while (!used.insert(number).second) number = pick(1, 30);
    const std::string id = (pick(0, 4) == 0 ? "l" : "L") + std::to_string(number);
    const int a = pick(1, nodeCount);
    int b = pick(1, nodeCount);
    if (b == a && pick(0, 5) != 0) b = a % nodeCount + 1;
    double value = 1.0;
    if (valueKind == 1) value = pick(0, 3);
    if (valueKind == 2) value = std::uniform_real_distribution<double>(0.1, 5.0)(random);
    const int draw = pick(0, 19);
    std::int32_t restriction = 0;
    if (draw < 3)
      restriction = 1;
    else if (draw < 6)
      restriction = -1;
    else if (draw == 6)
      restriction = 2;
    auto* link =
        net.Connect(id, "N" + std::to_string(a), "N" + std::to_string(b), value, restriction);
    if (draw == 7) link->set_tempClosed(true);
  }
}

}  // namespace wuxtest
