#pragma once

#include <string>
#include <vector>

#include "PolyIntersect2.h"
#include "WuxSpatialExport.h"

// The intersection overlay and the allocation of values built on it: the
// common area of two polygons (holes cut out, islands in holes made results
// of their own), results keyed "1", "2", ... with parents and allocation
// factors. Base of the union and the difference, which reuse its list
// operations and its handling of holes.
//
// Each operation works on the results it adds itself: results already in
// the list (kept with reset false) are neither cut nor counted.
class WUXSPATIAL_API TPolyIntersect : public TPolyIntersect2 {
 public:
  TPolyIntersect() = default;

  bool Execute(TGisPolygon0* poly1, TGisPolygon0* poly2, bool reset) override;
  // With reset the result list is emptied once; the results of every
  // polygon of list accumulate.
  void ExecutePolyListToPoly(TRecordsNav0<TGisPolygon0, std::string>* list, TGisPolygon0* poly,
                             bool reset) override;
  void ExecutePolyListToPolyList(TRecordsNav0<TGisPolygon0, std::string>* list1,
                                 TRecordsNav0<TGisPolygon0, std::string>* list2,
                                 bool reset) override;
  void AllocatePtsToPolyList(TRecordsNav0<TPtData0, std::string>* points,
                             TRecordsNav0<TGisPolygon0, std::string>* polys,
                             bool resetValues) override;
  void AllocatePolyListToPolyList(TRecordsNav0<TGisPolygon0, std::string>* sources,
                                  TRecordsNav0<TGisPolygon0, std::string>* targets,
                                  bool resetValues) override;

  virtual void ProcessExcludes(TGisPolygon0* poly);
  virtual void ProcessExcludePoly(TGisPolygon0* hole);
  virtual void IncorpPoly(TGisPolygon0* poly);
  virtual void ReduceLevels();
  virtual bool MakeIntsectPoly(TGisPolygon0* poly1, TGisPolygon0* poly2, bool reset);
  virtual bool MakeIntsectPoly2(TGisPolygon0* poly1, TGisPolygon0* poly2);
  virtual void AllocatePolyToPoly(TGisPolygon0* source, TGisPolygon0* target, bool resetValue);
  virtual void AllocatePolyToPolyList(TGisPolygon0* source,
                                      TRecordsNav0<TGisPolygon0, std::string>* targets,
                                      bool resetValue);
  virtual void AllocatePtsToPoly(TRecordsNav0<TPtData0, std::string>* points, TGisPolygon0* poly);

  // Where ring a lies against the outer ring of b, judged at a point of a
  // off b's boundary (within the tolerance): a vertex, else the middle of a
  // side. Same when every such point lies on b's boundary.
  enum class Nesting { Inside, Outside, Same };
  static Nesting Relate(TGisPolygon0* a, TGisPolygon0* b);

 protected:
  // The results the running operation added: from the position it began at.
  std::vector<TGisPolygon0*> CallResults();
  // Replaces the running operation's results with copies of from's polygons.
  void ReplaceCallResults(TRecordsNav0<TGisPolygon0, std::string>* from);
  // Starts an operation: the results now in the list are left alone.
  void BeginCall() { callStart = PolyNav()->get_Count(); }
  bool CallAdded() { return PolyNav()->get_Count() > callStart; }

 private:
  unsigned callStart = 0;
};

// The union overlay: the outline around both inputs; rings inside other
// rings become their holes; a hole of either input is cut out only where the
// other input does not cover it.
class WUXSPATIAL_API TPolyMerge : public TPolyIntersect {
 public:
  TPolyMerge() = default;

  bool Execute(TGisPolygon0* poly1, TGisPolygon0* poly2, bool reset) override;
  void ExecutePolyListToPoly(TRecordsNav0<TGisPolygon0, std::string>* list, TGisPolygon0* poly,
                             bool reset) override;
  void ExecutePolyListToPolyList(TRecordsNav0<TGisPolygon0, std::string>* list1,
                                 TRecordsNav0<TGisPolygon0, std::string>* list2,
                                 bool reset) override;
  TIntsectPt* CreateIntersectPt(TGisPolygon0* poly1, TGisPolygon0* poly2, const TPointXY0& x,
                                double d1, double d2) override;
  void IncorpPoly(TGisPolygon0* poly) override;

  virtual void SetGreatPoly();
  virtual void ProcessExcludes_merge(TGisPolygon0* poly1, TGisPolygon0* poly2);
  virtual bool MakeMergePoly(TGisPolygon0* poly1, TGisPolygon0* poly2, bool reset);
  virtual bool MakeMergePoly2(TGisPolygon0* poly1, TGisPolygon0* poly2, char mode);

 private:
  TGisPolygon0* listPoly = nullptr;
};

// The difference overlay: poly1 minus poly2, holes of both inputs taken into
// account. The subtrahend is walked against its clockwise order during the
// run; its orientation flag is put back as it was afterwards.
class WUXSPATIAL_API TPolySubtract : public TPolyIntersect {
 public:
  TPolySubtract() = default;

  bool Execute(TGisPolygon0* poly1, TGisPolygon0* poly2, bool reset) override;
  // Each polygon of list1 minus every polygon of list2.
  void ExecutePolyListToPolyList(TRecordsNav0<TGisPolygon0, std::string>* list1,
                                 TRecordsNav0<TGisPolygon0, std::string>* list2,
                                 bool reset) override;
  bool CheckConcurrentPt(TGisPolygon0* poly1, TGisPolygon0* poly2, const TPointXY0& x) override;
  // Keeps a ring that lies in the minuend; false for a ring it destroys.
  bool AddPoly(TGisPolygon0* ring) override;

  virtual void ProcessExcludePolys1(TGisPolygon0* poly1);
  virtual void ProcessExcludePolys2(TGisPolygon0* poly2);
  virtual void SubtractWholePoly(TGisPolygon0* poly1, TGisPolygon0* poly2);
  virtual bool MakeSubtractPoly(TGisPolygon0* poly1, TGisPolygon0* poly2, bool reset);
  virtual bool MakeSubtractPoly2(TGisPolygon0* poly1, TGisPolygon0* poly2);

 private:
  TGisPolygon0* minuend = nullptr;
};
