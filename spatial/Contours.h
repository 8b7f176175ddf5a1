#pragma once

#include <memory>
#include <string>

#include "PolygonFuncs.h"
#include "TPointXY.h"
#include "TRecordsNav.h"
#include "TwuxKeys.h"
#include "TwuxQueueOrStack.h"
#include "WuxSpatialExport.h"
#include "WuxSpatial_Intf.h"
#include "WuxThiessens.h"

class TPolyTrim;

// The contour builder as applications see it: contour lines of the surface
// through a set of data points, read through ContourNav() and owned by the
// builder.
class WUXSPATIAL_API TContour0 {
 public:
  virtual ~TContour0();
  virtual void MakeContours(TRecordsNav0<TPtData0, std::string>* points, double interval,
                            TGisPolygon0* boundary, unsigned color, bool reset) = 0;
  virtual TRecordsNav0<TGisPolygon0, std::string>* ContourNav() = 0;
  virtual void set_MajorStep(int step) = 0;
  virtual void set_MinSet(bool on) = 0;
  virtual void set_MaxSet(bool on) = 0;
  virtual void set_Minimum(double v) = 0;
  virtual void set_Maximum(double v) = 0;
};

// One crossing of a level with a side of a cell; a push puts it before all
// others, so the newest is read first.
class WUXSPATIAL_API TContourData : public TwuxStackObj {
 public:
  TContourData(double level, const TPointXY0& at) : value(level), pt(at) {}

  double value;
  TPointXY pt;
};

// A contour line: an open poly-line (unless closed later) with its level as
// value, a colour and a major mark. stackPtr links it to the open line below
// it while the builder traces.
class WUXSPATIAL_API TGisContour : public TGisPolygon {
 public:
  TGisContour();

  // Appends a vertex at a copy of the crossing's point.
  virtual void AddData(TContourData* d);
  virtual void set_StackPtr(TGisContour* below);
  virtual TGisContour* StackPtr();

 private:
  explicit TGisContour(TRecordsNav0<TVertex_cw, TVertex_cw*>* nav);

  TGisContour* stackPtr = nullptr;
};

// The default record of every contour navigator. Made on first use, never
// destroyed.
WUXSPATIAL_API TGisContour& gisContour_def();

// A new contour line, the caller's.
WUXSPATIAL_API TGisPolygon0* Create_GisContour();
// A new, empty navigator of contour lines keyed by name, the caller's.
WUXSPATIAL_API TRecordsNav0<TGisContour, std::string>* Create_ContourNav();

// The contour builder. It threads the crossings of each level with the
// triangles of every Thiessen cell (point, edge midpoints, cell vertices)
// into lines with a stack of open lines, joins lines whose ends meet and
// cuts the finished lines to the boundary with a trim engine of its own.
//
// Ownership: the builder owns its Thiessen builder, its trim engine, its
// working lines and its contours, and releases them when it goes. The
// boundary is borrowed.
//
// Trap: mindist is process-wide, and every builder's constructor sets it to
// 0.001 again.
class WUXSPATIAL_API TContour : public TContour0 {
 public:
  TContour();
  TContour(const TContour&) = delete;
  TContour& operator=(const TContour&) = delete;
  ~TContour() override;

  // Does nothing after the optional reset for a null point navigator, an
  // interval that is not positive and finite, or values whose level numbers
  // lie beyond int.
  void MakeContours(TRecordsNav0<TPtData0, std::string>* points, double interval,
                    TGisPolygon0* boundary, unsigned color, bool reset) override;
  TRecordsNav0<TGisPolygon0, std::string>* ContourNav() override;
  void set_MajorStep(int step) override;
  void set_MinSet(bool on) override;
  void set_MaxSet(bool on) override;
  void set_Minimum(double v) override;
  void set_Maximum(double v) override;

  virtual TThiessen* Thiessen();
  // The trim engine's result navigator.
  virtual TRecordsNav0<TGisPolygon0, std::string>* PolyNav();
  virtual TRecordsNav0<TGisContour, std::string>* LineNav();
  virtual void ProcessData(double interval, bool keep);
  virtual TPolyTrim* ContourIntersect();
  virtual TwuxQueueOrStackS<TContourData>* PtList();
  virtual bool MakeIntsectLine(TGisPolygon0* line, TGisPolygon0* boundary, bool reset);
  virtual void set_CountLines(int n);
  virtual void AddPt(TPtData0* data);
  virtual void Reset();

  // The distance below which two line ends are joined.
  static double mindist;

 protected:
  // Leg points of the triangles of the edge of entry e: false when unusable.
  virtual bool CheckLeg1(TThiessenPt* p, TNeighborData* e, TPointXY0* m1, double* v1);
  virtual bool CheckLeg2(TThiessenPt* p, TNeighborData* e, TPointXY0* m2, double* v2);
  virtual void AddContours2(TThiessenPt* p, TNeighborData* e);
  // The crossings of the side from a (value va) to b (value vb) with the
  // levels, pushed on PtList().
  virtual void AddContours3(const TPointXY0& a, double va, const TPointXY0& b, double vb);
  virtual void AddContours5(TThiessenPt* p, TNeighborData* e);
  virtual void AddContours(TThiessenPt* p);
  virtual void AddLine(TGisContour* line);
  virtual void pushPts();
  virtual void StartLine(TContourData* d);
  virtual void AddBoundaryPts();
  virtual void AddRadialPts();
  virtual void popLine();
  virtual void FinishLines();
  virtual void CleanContours(double tolerance);
  virtual double calcIntval(double vp, double ve, double vf);
  virtual bool Merge(TGisContour* a, TGisContour* b, double tolerance);
  virtual void ReverseAdd(TGisContour* a, TGisContour* b);
  virtual void AddToQue(TGisContour* a, TGisContour* b);
  virtual void AddAsStack(TGisContour* a, TGisContour* b);
  virtual void PrependLine(TGisContour* a, TGisContour* b);

  // Cuts line to the boundary and adds its pieces to the contours.
  void HandOut(TGisContour* line, TGisPolygon0* boundary, unsigned color);

  // The working line that AddLine's rescan from the first line would join
  // line to: among the lines of its level with an end within mindist of
  // one of its ends, the first in the navigator; null when there is none.
  TGisContour* FirstJoinable(TGisContour* line);

 private:
  class EndIndex;

  int majorStep = 5;
  int countLines = 0;
  bool maxSet = false;
  bool minSet = false;
  double interval = 0.0;
  double minimum = -1e8;
  double maximum = 1e8;
  TRecordsNav0<TGisContour, std::string>* lineNav;
  TRecordsNav0<TGisPolygon0, std::string>* contourNav;
  std::unique_ptr<TPolyTrim> trim;
  TwuxQueueOrStackS<TContourData>* ptList;
  TGisContour* openTop = nullptr;
  std::unique_ptr<TThiessen> thiessen;
  std::unique_ptr<EndIndex> ends;
};
