/*
 * Small numeric helpers that keep integer conversions and remainders defined for every input, by
 * clamping or short-cutting the cases the built-in operations leave undefined.
 */
#include "WuxNumberUtils.h"

#include <climits>
#include <cmath>

#include "WuxConstants.h"

bool zero(double a, double tol) {
  return std::fabs(a) <= tol;
}

bool infinity(double x) {
  return std::fabs(x) >= wux::kInfinity;
}

bool notNumber(double x) {
  return std::isnan(x);
}

int Trunc_tol(double a, double b) {
  const double t = std::trunc(a);
  int whole = 0;
  // Clamping before the cast matters, because converting a double outside int's range to int is
  // undefined.
  if (t >= static_cast<double>(INT_MAX)) {
    whole = INT_MAX;
  } else if (t <= static_cast<double>(INT_MIN)) {
    whole = INT_MIN;
  } else if (!std::isnan(t)) {
    whole = static_cast<int>(t);
  }
  if (b != 0.0 && whole != INT_MAX) ++whole;
  return whole;
}

double max(double a, double b) {
  return a > b ? a : b;
}

double sqr(double x) {
  return x * x;
}

double sign(double x) {
  return x < 0.0 ? -1.0 : 1.0;
}

int rem(int x, int y) {
  if (y == 0 || (y == -1 && x == INT_MIN)) return 0;
  return x % y;
}

double ftoi(double x) {
  constexpr double kWhole = 4503599627370496.0;  // 2^52
  // From 2^52 on every double is already whole, and subtracting 0.5 there could round to a
  // different value.
  if (std::fabs(x) >= kWhole) return x;
  return std::ceil(x - 0.5);
}

bool sameSign(double a, double b) {
  return !((a < 0.0 && b > 0.0) || (a > 0.0 && b < 0.0));
}
