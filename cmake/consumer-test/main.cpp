// A program that uses the installed libraries: succeeds when a point and the
// number text come out as expected and the exchange facade starts with its
// own groups.
#include <iostream>
#include <memory>
#include <string>

#include "TPointXY.h"
#include "TWuxOGR_API.h"
#include "WuxStrUtils.h"

int main() {
  const TPointXY point(1.5, 2.25);
  const std::string text = stringify2(point.getX() + point.getY());
  std::cout << "x + y = " << text << '\n';
  const std::unique_ptr<TWuxOGR_API0> exchange(Create_WuxOgrApi());
  const bool groups = exchange->PtGroup() != nullptr && exchange->PolyGroup() != nullptr;
  std::cout << "exchange groups: " << (groups ? "yes" : "no") << '\n';
  return text == "3.75" && groups ? 0 : 1;
}
