#pragma once

#include <optional>
#include <vector>

#include "Tvgintf.h"
#include "WuxDrawComposite.h"
#include "WuxDrawEnt.h"

namespace wuxtest {

// A concrete entity of a given number of point slots, each holding its own
// point at (0,0) until set. It draws a line through its points and records
// the kind of every transformation step that reaches its points. A test can
// make its hit test answer a fixed value and its extents infinite.
class TestEntity : public WuxDrawEnt {
 public:
  explicit TestEntity(unsigned int pointCount = 2, CadEntTypes type = cetLine);
  TestEntity(const TestEntity& other);
  TestEntity& operator=(const TestEntity&) = delete;
  ~TestEntity() override;

  unsigned int getPtCount() override;
  TPointXY0* getPointPtr(unsigned int i) override;
  TPointXY get_PathPt(const TPointXY0& p) override;
  void TransformEnt(TvgMatrix m, transformTypes kind) override;
  bool ContainsPt(const TPointXY0& p, bool fill) override;

  // Sets the points from coordinates, in slot order.
  void SetPoints(const std::vector<TPointXY>& pts);
  // The kinds of the transformation steps so far, in order.
  std::vector<transformTypes> kinds;
  // When set, ContainsPt answers it instead of asking the drawing.
  std::optional<bool> containsAnswer;
  // When set, the extents are infinite.
  bool infinite = false;
  // How often the extents were computed.
  int extentsComputed = 0;

  // Live instances of the class.
  static int alive;

  using WuxDrawEnt::ContainsPt_exclude;
  using WuxDrawEnt::DeletePts;
  using WuxDrawEnt::Matrix_Ok;
  using WuxDrawEnt::MessProc;

 protected:
  bool setPointPtr(unsigned int index, TPointXY0* pt) override;
  void DrawEnt() override;
  WuxDrawEnt* CopyEnt() override;
  bool SetExtents2() override;

 private:
  CadEntTypes kind;
  std::vector<TPointXY0*> slots;
};

// A composite that draws on the surface it is given, for entities added to
// it; the surface stays the caller's.
class SurfaceComposite : public WuxDrawComposite {
 public:
  explicit SurfaceComposite(Tvgintf* surface) : vgintf(surface) {}
  Tvgintf* get_vgintf() override { return vgintf; }

  using WuxDrawComposite::DeleteEntity2;

 private:
  Tvgintf* vgintf;
};

}  // namespace wuxtest
