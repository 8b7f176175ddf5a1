// A program that uses the installed common library: succeeds when a point
// and the number text come out as expected.
#include <iostream>
#include <string>

#include "TPointXY.h"
#include "WuxStrUtils.h"

int main() {
  const TPointXY point(1.5, 2.25);
  const std::string text = stringify2(point.getX() + point.getY());
  std::cout << "x + y = " << text << '\n';
  return text == "3.75" ? 0 : 1;
}
