#pragma once

#include "WuxCommonExport.h"

// A two-dimensional affine transformation of six values a, b, c, d, e, f
// (values 0 to 5): a point (x, y) maps to (a*x + c*y + e, b*x + d*y + f).
// A small value class, passed and returned by value; it is never deleted
// through a base pointer, so its destructor is not virtual.
class WUXCOMMON_API TvgMatrix {
 public:
  // The identity.
  TvgMatrix();
  TvgMatrix(double a, double b, double c, double d, double e, double f);
  TvgMatrix(const TvgMatrix& other);
  TvgMatrix& operator=(const TvgMatrix& other);

  // The identity (1, 0, 0, 1, 0, 0).
  virtual void Reset();
  virtual void set_Values(double a, double b, double c, double d, double e, double f);
  // Indexes outside 0 to 5 read 0 and write nothing.
  virtual double Value(int i) const;
  virtual void set_Value(int i, double v);
  virtual void incr_Value(int i, double v);
  virtual void mult_Value(int i, double v);
  // This matrix becomes Transform(m): m then acts on points before the
  // matrix held so far.
  virtual void IncorpMatrix(const TvgMatrix& m);
  // The composition that applies m first and this matrix after it; this
  // matrix is read through Value and not changed.
  virtual TvgMatrix Transform(const TvgMatrix& m) const;

 private:
  double values[6];
};
