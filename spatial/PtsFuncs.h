#pragma once

#include <string>

#include "TRecordsNav.h"
#include "WuxSpatialExport.h"
#include "WuxSpatial_Intf.h"

// Nearest neighbours and thinning of data-point lists. Obtained from
// Create_PtFuncs; the caller deletes it through this interface.
class WUXSPATIAL_API TPtFuncs0 {
 public:
  virtual ~TPtFuncs0();
  // The point of points nearest to point, point itself excluded; of points
  // at the same distance the first in list order. Null when there is none.
  // The list's current record does not move.
  virtual TPtData0* FindNearPt(TPtData0* point, TRecordsNav0<TPtData0, std::string>* points) = 0;
  // Resets every weight to 1, then, from the front, combines each point
  // with its nearest neighbour while that lies nearer than distance.
  virtual void ReducePts(TRecordsNav0<TPtData0, std::string>* points, double distance) = 0;
  // keep takes the weighted mean of its position and value with other's,
  // other counting as one point whatever its weight; other is deleted from
  // points.
  virtual void CombinePts(TPtData0* keep, TPtData0* other,
                          TRecordsNav0<TPtData0, std::string>* points) = 0;
};

class WUXSPATIAL_API TPtFuncs : public TPtFuncs0 {
 public:
  ~TPtFuncs() override;
  TPtData0* FindNearPt(TPtData0* point, TRecordsNav0<TPtData0, std::string>* points) override;
  void ReducePts(TRecordsNav0<TPtData0, std::string>* points, double distance) override;
  void CombinePts(TPtData0* keep, TPtData0* other,
                  TRecordsNav0<TPtData0, std::string>* points) override;
};
