/*
 * Checks TColorGradient's three indexed points, its linked list of colour stops and Copy. AddStops
 * builds stops from offset and colour pairs, and Stops walks the list from firstStop through
 * NextStop, so whole lists can be compared in order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "GeometryTestUtils.h"
#include "TColorGradient.h"

namespace {

void AddStops(TColorGradient& g, const std::vector<std::pair<double, std::uint32_t>>& stops) {
  for (const auto& [offset, colour] : stops) {
    auto* stop = new TColorStop();
    stop->offset = offset;
    stop->colour = colour;
    // An ASSERT in a void helper returns only from the helper, so the remaining stops are skipped
    // but the calling test goes on.
    ASSERT_TRUE(g.AddStop(stop));
  }
}

std::vector<std::pair<double, std::uint32_t>> Stops(TColorGradient& g) {
  std::vector<std::pair<double, std::uint32_t>> out;
  for (TColorStop* s = g.firstStop(); s != nullptr; s = s->NextStop()) {
    out.emplace_back(s->offset, s->colour);
  }
  return out;
}

TEST(ColorGradient, StartsEmptyAtTheOrigin) {
  TColorGradient g;
  for (int i = 0; i < 3; ++i) EXPECT_PT_NEAR(g.getPoint(i), 0, 0, 0);
  EXPECT_FALSE(g.KindFlag());
  EXPECT_EQ(g.firstStop(), nullptr);
  EXPECT_EQ(g.PatternLink(), nullptr);
}

TEST(ColorGradient, PointsByIndex) {
  TColorGradient g;
  g.setPoint(0, TPointXY(1, 2));
  g.setPoint(1, TPointXY(3, 4));
  g.setPoint(2, TPointXY(5, 6));
  // Indexes outside 0..2 are ignored when setting and read back as the shared NullPt at the
  // origin.
  g.setPoint(3, TPointXY(9, 9));
  g.setPoint(-1, TPointXY(9, 9));
  EXPECT_PT_NEAR(g.getPoint(0), 1, 2, 0);
  EXPECT_PT_NEAR(g.getPoint(1), 3, 4, 0);
  EXPECT_PT_NEAR(g.getPoint(2), 5, 6, 0);
  EXPECT_PT_NEAR(g.getPoint(5), 0, 0, 0);
  EXPECT_EQ(g.getPointPtr(5), &TColorGradient::NullPt());
  EXPECT_PT_NEAR(TColorGradient::NullPt(), 0, 0, 0);
}

TEST(ColorGradient, CopyReplacesTheTargetsStopsAndLeavesItsPatternLink) {
  TColorGradient source, target;
  AddStops(source, {{0.0, 0xFF0000FFu}, {0.5, 0xFF00FF00u}, {1.0, 0xFFFF0000u}});
  AddStops(target, {{0.1, 1}, {0.2, 2}, {0.3, 3}, {0.4, 4}, {0.5, 5}});
  source.set_KindFlag(true);
  source.setPoint(0, TPointXY(1, 1));
  source.setPoint(1, TPointXY(2, 2));
  source.setPoint(2, TPointXY(3, 4));
  // Any non-null address serves to show whether Copy carries the link over.
  auto* link = reinterpret_cast<WuxPattern*>(&target);
  source.set_PatternLink(link);
  // Copy replaces the target's five stops with copies of the source's three, takes the kind flag
  // and the points, and keeps the target's own null link.
  source.Copy(&target);
  EXPECT_EQ(Stops(target), Stops(source));
  EXPECT_EQ(Stops(target).size(), 3u);
  EXPECT_TRUE(target.KindFlag());
  EXPECT_PT_NEAR(target.getPoint(2), 3, 4, 0);
  EXPECT_EQ(target.PatternLink(), nullptr);
  EXPECT_NE(target.firstStop(), source.firstStop());
  // Copying a gradient onto itself keeps its three stops.
  source.Copy(&source);
  EXPECT_EQ(Stops(source).size(), 3u);
}

TEST(ColorGradient, StopsBelongToOneGradient) {
  TColorGradient a, b;
  auto* stop = new TColorStop();
  EXPECT_TRUE(a.AddStop(stop));
  // A stop that already belongs to one gradient is refused by another, and null is refused too.
  EXPECT_FALSE(b.AddStop(stop));
  EXPECT_FALSE(a.AddStop(nullptr));
  TColorStop copy;
  stop->offset = 0.25;
  stop->colour = 7;
  stop->Copy(&copy);
  EXPECT_EQ(copy.offset, 0.25);
  EXPECT_EQ(copy.colour, 7u);
  a.deleteStops();
  EXPECT_EQ(a.firstStop(), nullptr);
}

}  // namespace
