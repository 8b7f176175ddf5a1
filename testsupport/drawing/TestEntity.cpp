/*
 * A test entity whose points live in its own slot vector: each slot is created on construction and
 * released through DeletePts on destruction. A static count tracks live instances. Hooks record
 * transformation kinds and extent computations, and can override hit tests and extents.
 */
#include "TestEntity.h"

namespace wuxtest {

int TestEntity::alive = 0;

TestEntity::TestEntity(unsigned int pointCount, CadEntTypes type)
    : WuxDrawEnt(type), kind(type), slots(pointCount, nullptr) {
  for (TPointXY0*& slot : slots) slot = createPt();
  ++alive;
}

// Points are duplicated into new slots. Of the test fields only infinite and kind are copied;
// kinds, containsAnswer and extentsComputed start fresh.
TestEntity::TestEntity(const TestEntity& other)
    : WuxDrawEnt(other), infinite(other.infinite), kind(other.kind), slots(other.slots.size()) {
  for (std::size_t i = 0; i < slots.size(); ++i) slots[i] = new TPointXY(other.slots[i]);
  ++alive;
}

TestEntity::~TestEntity() {
  DeletePts();
  --alive;
}

unsigned int TestEntity::getPtCount() {
  return static_cast<unsigned int>(slots.size());
}

TPointXY0* TestEntity::getPointPtr(unsigned int i) {
  // Out-of-range indexes fall back to the base's default point.
  return i < slots.size() ? slots[i] : getPointPtr_default();
}

TPointXY TestEntity::get_PathPt(const TPointXY0& p) {
  // The last point, or p itself when there are no slots.
  return slots.empty() ? TPointXY(p) : getPoint(getPtCount() - 1);
}

void TestEntity::TransformEnt(TvgMatrix m, transformTypes k) {
  kinds.push_back(k);
  WuxDrawEnt::TransformEnt(m, k);
}

bool TestEntity::ContainsPt(const TPointXY0& p, bool fill_) {
  if (containsAnswer) return *containsAnswer;
  return WuxDrawEnt::ContainsPt(p, fill_);
}

void TestEntity::SetPoints(const std::vector<TPointXY>& pts) {
  // Extra coordinates are ignored; missing ones leave later slots unchanged.
  for (std::size_t i = 0; i < pts.size() && i < slots.size(); ++i) {
    setPoint(static_cast<unsigned int>(i), pts[i], 0);
  }
}

bool TestEntity::setPointPtr(unsigned int index, TPointXY0* pt) {
  if (index >= slots.size()) return false;
  slots[index] = pt;
  return true;
}

void TestEntity::DrawEnt() {
  if (slots.empty()) return;
  startPath(getPoint(0));
  for (unsigned int i = 1; i < getPtCount(); ++i) line_to(getPoint(i));
}

WuxDrawEnt* TestEntity::CopyEnt() {
  // New slots of the same count and kind; points are not copied here.
  return new TestEntity(getPtCount(), kind);
}

bool TestEntity::SetExtents2() {
  // Counted on every call, including the infinite case.
  ++extentsComputed;
  if (!infinite) return WuxDrawEnt::SetExtents2();
  extents.set_InfinExtents(true);
  return true;
}

}  // namespace wuxtest
