#pragma once

#include <string>
#include <vector>

#include "PolyIntersect2.h"
#include "WuxSpatialExport.h"

namespace wuxspatial {
enum class OverlayKind;
}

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
  // Inputs whose boundaries run along each other or touch are overlaid by
  // cutting both boundaries against each other first; the crossing walk
  // takes those in general position.
  bool TakesNoded(TGisPolygon0* poly1, TGisPolygon0* poly2);
  // Keeps the results of the cut boundaries' overlay; true when it added one.
  bool KeepNoded(TGisPolygon0* poly1, TGisPolygon0* poly2, wuxspatial::OverlayKind kind);
  // The split walks a line, which the cut boundaries do not take.
  void set_Noded(bool on) { noded = on; }

 private:
  unsigned callStart = 0;
  bool noded = true;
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

// The split overlay: the pieces of a polygon on either side of a line. The
// line (first argument) is taken as a closed ring for the run, its closing
// segment from the last vertex back to the first lying outside the polygon.
// The first pass walks the ring as its orientation flag has it, the second
// the other way: the pieces of one side, then those of the other. Results
// get the line's id as parent 1 and the polygon's as parent 2, and factor 1
// over the line's area as read while it is open.
//
// Traps: a line whose orientation is not yet known gets it at the first
// area reading, while still open, where a line counts as clockwise in list
// order; so the side that comes first follows the line's direction. Each
// split inverts the flag once: a second split with the same line gives the
// same pieces in the other order. The closed flag is left as it was.
class WUXSPATIAL_API TPolySplit : public TPolyIntersect {
 public:
  TPolySplit() { set_Noded(false); }

  bool Execute(TGisPolygon0* line, TGisPolygon0* poly, bool reset) override;
  void SetPolygonsCW(TGisPolygon0* line, TGisPolygon0* poly) override;
  // Always true: each pass goes on with holes and levels.
  bool MakeIntsectPoly2(TGisPolygon0* line, TGisPolygon0* poly) override;

 private:
  bool side = true;
};

// The trim overlay: the pieces of lines (first argument) that lie inside a
// polygon, holes excluded. A piece is keyed with the line's id, "-" and the
// number it is kept as (7-1, 7-2, ... for line 7, counting every result
// already kept); a line wholly inside is copied under its own id. Pieces
// carry the line's parents, factors, value, closed flag and display
// attributes. The allocations do nothing.
//
// Trap: the crossings of a run stay listed, all consumed (ring number 1),
// until the next run empties them.
class WUXSPATIAL_API TPolyTrim : public TPolyIntersect {
 public:
  TPolyTrim();

  bool Execute(TGisPolygon0* line, TGisPolygon0* poly, bool reset) override;
  // With reset the result list is emptied once; the pieces of every line of
  // lines accumulate.
  void ExecutePolyListToPoly(TRecordsNav0<TGisPolygon0, std::string>* lines, TGisPolygon0* poly,
                             bool reset) override;
  void AllocatePtsToPolyList(TRecordsNav0<TPtData0, std::string>* points,
                             TRecordsNav0<TGisPolygon0, std::string>* polys,
                             bool resetValues) override;
  void AllocatePolyListToPolyList(TRecordsNav0<TGisPolygon0, std::string>* sources,
                                  TRecordsNav0<TGisPolygon0, std::string>* targets,
                                  bool resetValues) override;
  void AllocatePolyToPoly(TGisPolygon0* source, TGisPolygon0* target, bool resetValue) override;
  void AllocatePolyToPolyList(TGisPolygon0* source,
                              TRecordsNav0<TGisPolygon0, std::string>* targets,
                              bool resetValue) override;
  void AllocatePtsToPoly(TRecordsNav0<TPtData0, std::string>* points, TGisPolygon0* poly) override;

  // Walks the line, cutting it at the listed crossings into the pieces inside.
  virtual bool CreateTrimLines(TGisPolygon0* line, TGisPolygon0* poly);
  virtual void AddPoint(TGisPolygon0* piece, TPointXY0& point);
  // Keeps the piece (CreateNewLine2), then empties it whatever the result.
  virtual bool CreateNewLine(TGisPolygon0* line, TGisPolygon0* poly, TGisPolygon0* piece);
  // A copy of the cleaned piece with the line's parameters; false for fewer
  // than two vertices or a key in use.
  virtual bool CreateNewLine2(TGisPolygon0* line, TGisPolygon0* poly, TGisPolygon0* piece);
  // The unconsumed crossing nearest along the line at or after position x
  // (within the line's length), marked consumed; null when none is left.
  virtual TIntsectPt* getPolyIntsect(TGisPolygon0* line, TGisPolygon0* poly, double x);
  // Destroys piece when key is taken.
  virtual bool AddLine(TGisPolygon0* piece, std::string key);
  virtual bool MakeIntsectLine(TGisPolygon0* line, TGisPolygon0* poly, bool reset);
};
