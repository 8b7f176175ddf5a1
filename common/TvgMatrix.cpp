/*
 * Stores the six affine values in a fixed array that Value and set_Value read and write by index,
 * ignoring indexes outside 0 to 5, so incr_Value and mult_Value do nothing there. Transform builds
 * the composition as a new matrix from values copied into locals first, and IncorpMatrix copies
 * that result back.
 */
#include "TvgMatrix.h"

TvgMatrix::TvgMatrix() : values{1.0, 0.0, 0.0, 1.0, 0.0, 0.0} {}

TvgMatrix::TvgMatrix(double a, double b, double c, double d, double e, double f) : values{} {
  set_Values(a, b, c, d, e, f);
}

TvgMatrix::TvgMatrix(const TvgMatrix& other) = default;
TvgMatrix& TvgMatrix::operator=(const TvgMatrix& other) = default;

void TvgMatrix::Reset() {
  set_Values(1.0, 0.0, 0.0, 1.0, 0.0, 0.0);
}

void TvgMatrix::set_Values(double a, double b, double c, double d, double e, double f) {
  values[0] = a;
  values[1] = b;
  values[2] = c;
  values[3] = d;
  values[4] = e;
  values[5] = f;
}

double TvgMatrix::Value(int i) const {
  return i >= 0 && i < 6 ? values[i] : 0.0;
}

void TvgMatrix::set_Value(int i, double v) {
  if (i >= 0 && i < 6) values[i] = v;
}

void TvgMatrix::incr_Value(int i, double v) {
  set_Value(i, Value(i) + v);
}

void TvgMatrix::mult_Value(int i, double v) {
  set_Value(i, Value(i) * v);
}

void TvgMatrix::IncorpMatrix(const TvgMatrix& m) {
  const TvgMatrix r = Transform(m);
  set_Values(r.Value(0), r.Value(1), r.Value(2), r.Value(3), r.Value(4), r.Value(5));
}

TvgMatrix TvgMatrix::Transform(const TvgMatrix& m) const {
  const double a = Value(0), b = Value(1), c = Value(2), d = Value(3), e = Value(4), f = Value(5);
  const double ma = m.Value(0), mb = m.Value(1), mc = m.Value(2), md = m.Value(3), me = m.Value(4),
               mf = m.Value(5);
  // Example: this (1, 0, 0, 1, 5, 0), a shift by 5, with m (2, 0, 0, 2, 0, 0) gives (2, 0, 0, 2,
  // 5, 0), so the point (1, 1) scales to (2, 2) and then shifts to (7, 2).
  return TvgMatrix(a * ma + c * mb, b * ma + d * mb, a * mc + c * md, b * mc + d * md,
                   a * me + c * mf + e, b * me + d * mf + f);
}
