/*
 * Tests the six-value affine matrix: default identity, per-slot edits, composition order and
 * in-place composition. Points map as x' = v0·x + v2·y + v4 and y' = v1·x + v3·y + v5; turn
 * (0,1,-1,0,0,0) sends (1,0) to (0,1), which is the basis for the order checks.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GeometryTestUtils.h"
#include "TPoint2D.h"
#include "TvgMatrix.h"

namespace {

using wuxtest::kPi;

// Builds a rotation by a radians in the same slot order as the identity (1,0,0,1,0,0), with no
// translation.
TvgMatrix Rotation(double a) {
  return TvgMatrix(std::cos(a), std::sin(a), -std::sin(a), std::cos(a), 0, 0);
}

void ExpectMatrix(const TvgMatrix& m, const double (&values)[6], double tol) {
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(m.Value(i), values[i], tol) << "value " << i;
}

TEST(AffineMatrix, StartsAsTheIdentityAndSetsValues) {
  TvgMatrix m;
  ExpectMatrix(m, {1, 0, 0, 1, 0, 0}, 0);
  m.incr_Value(4, 2.5);
  ExpectMatrix(m, {1, 0, 0, 1, 2.5, 0}, 0);
  m.mult_Value(0, 3);
  ExpectMatrix(m, {3, 0, 0, 1, 2.5, 0}, 0);
  m.set_Value(5, -1);
  ExpectMatrix(m, {3, 0, 0, 1, 2.5, -1}, 0);
  // Indices 6 and -1 are out of range, so these writes change nothing and reads there return 0.
  m.set_Value(6, 99);
  m.set_Value(-1, 99);
  EXPECT_EQ(m.Value(6), 0.0);
  EXPECT_EQ(m.Value(-1), 0.0);
  ExpectMatrix(m, {3, 0, 0, 1, 2.5, -1}, 0);
  m.Reset();
  ExpectMatrix(m, {1, 0, 0, 1, 0, 0}, 0);
}

TEST(AffineMatrix, CompositionAppliesTheArgumentFirst) {
  const TvgMatrix move(1, 0, 0, 1, 5, 0);
  const TvgMatrix turn(0, 1, -1, 0, 0, 0);
  const TPoint2D p(1.0, 0.0);
  // move.Transform(turn) applies turn first: (1,0) goes to (0,1), then the shift gives (5,1). The
  // reverse order shifts to (6,0), then turns to (0,6).
  const TPointXY a = p.transformMatrix(move.Transform(turn));
  EXPECT_DOUBLE_EQ(a.getX(), 5);
  EXPECT_DOUBLE_EQ(a.getY(), 1);
  const TPointXY b = p.transformMatrix(turn.Transform(move));
  EXPECT_DOUBLE_EQ(b.getX(), 0);
  EXPECT_DOUBLE_EQ(b.getY(), 6);

  const TvgMatrix some(2, 3, 4, 5, 6, 7);
  ExpectMatrix(TvgMatrix().Transform(some), {2, 3, 4, 5, 6, 7}, 0);
  ExpectMatrix(some.Transform(TvgMatrix()), {2, 3, 4, 5, 6, 7}, 0);
  const TvgMatrix sixty = Rotation(kPi / 3);
  // Two 30° rotations must match one 60° rotation to within rounding, so a tolerance replaces
  // exact equality.
  ExpectMatrix(Rotation(kPi / 6).Transform(Rotation(kPi / 6)),
               {sixty.Value(0), sixty.Value(1), sixty.Value(2), sixty.Value(3), 0, 0}, 1e-15);
  ExpectMatrix(Rotation(0.7).Transform(Rotation(-0.7)), {1, 0, 0, 1, 0, 0}, 1e-15);
}

TEST(AffineMatrix, IncorporateReplacesThisAndLeavesTheArgument) {
  TvgMatrix held(1, 0, 0, 1, 5, 0);
  const TvgMatrix turn(0, 1, -1, 0, 0, 0);
  // The result equals move.Transform(turn): held now turns first and then shifts by 5.
  held.IncorpMatrix(turn);
  ExpectMatrix(held, {0, 1, -1, 0, 5, 0}, 0);
  ExpectMatrix(turn, {0, 1, -1, 0, 0, 0}, 0);
  // The copy must be independent, so resetting it leaves held unchanged.
  TvgMatrix copy(held);
  copy.Reset();
  ExpectMatrix(held, {0, 1, -1, 0, 5, 0}, 0);
}

}  // namespace
