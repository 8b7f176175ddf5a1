#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "TCadRect.h"
#include "TMultiLine.h"
#include "TPointXY.h"
#include "TRecordsNav.h"
#include "TwuxKeys.h"
#include "TwuxOwner.h"
#include "VertexCW.h"
#include "WuxSpatialExport.h"

class TGisPolygon;
class TwuxGisPolygon;
class TTriangleCache;

// The polygon (or, with the closed flag off, the open line) other libraries
// hold: a ring of clockwise vertices with holes, an id, a value, parents and
// allocation factors from the overlays, display attributes, cached area,
// perimeter and centroid, and an orientation flag. It shares one poly-line
// with its implementation (a virtual base).
class WUXSPATIAL_API TGisPolygon0 : public virtual TMultiLine0 {
 public:
  virtual bool HasRayPt() = 0;
  virtual void SetRayPt(bool on) = 0;
  virtual TGisPolygon* GisPolygon() = 0;
  virtual std::string PolyID() = 0;
  virtual void set_PolyID(std::string id) = 0;
  virtual TRecordsNav0<TVertex_cw, TVertex_cw*>* PtNavCW() = 0;
  virtual TRecordsNav0<TGisPolygon0, std::string>* ExcludePolys() = 0;
  virtual void Reset(bool withHoles) = 0;
  virtual void DeletePts() = 0;
  virtual void SetCW(bool cw) = 0;
  virtual void ResetCW() = 0;
  virtual bool CWSet() = 0;
  virtual bool IsCW() = 0;
  virtual void AddExcludePoly(TGisPolygon0* hole, std::string id) = 0;
  virtual TGisPolygon0* Copy(TGisPolygon0* target) = 0;
  virtual void CopyParams(TGisPolygon0* target) = 0;
  virtual bool CalcCentroid(TPointXY0* out) = 0;
  virtual void set_Centroid(const TPointXY0& c) = 0;
  virtual double CalcArea() = 0;
  virtual void set_Area(double a) = 0;
  virtual double CalcPerimeter() = 0;
  virtual void set_Perimeter(double p) = 0;
  virtual void ReCalc() = 0;
  virtual bool ContainsPt(const TPointXY0& pt) = 0;
  virtual bool ContainsPoly(TRecordsNav0<TVertex0, TVertex0*>* nav, bool all) = 0;
  virtual double Value() = 0;
  virtual void set_Value(double v) = 0;
  virtual void incr_Value(double d) = 0;
  virtual void set_Parent(std::string name, int index) = 0;
  virtual std::string Parent(int index) = 0;
  virtual void set_AllocateFactor(double f, int index) = 0;
  virtual double AllocateFactor(int index) = 0;
  virtual void set_Color(std::uint32_t c) = 0;
  virtual std::uint32_t Color() = 0;
  virtual void set_ColorFlag(bool on) = 0;
  virtual bool ColorFlag() = 0;
  virtual void set_Width(float w) = 0;
  virtual float Width() = 0;
  virtual void set_Major(char m) = 0;
  virtual char Major() = 0;

  // The polygon's list node (GisPolygon()->WrapPtr()), so that record
  // navigators of this interface find the nodes.
  TwuxGisPolygon* WrapPtr();
};

// The one implementation of TGisPolygon0. Its vertices are TVertex_cw in a
// clockwise vertex navigator (owned or borrowed); the poly-line sees the
// same vertices through a plain view of that navigator.
//
// Ownership: the node owns the polygon, and a navigator that deletes a
// polygon's node deletes the polygon and its holes. A polygon deleted
// directly, outside any chain, takes its node and holes with it; one deleted
// while its node is still linked leaves the node, empty, to its list.
//
// Traps: the holes are reached through one hole navigator shared by every
// polygon (ExcludNav), which each call re-targets at this polygon's holes
// while its position stays where it was. The area, perimeter and the
// triangles behind ContainsPt are kept until the vertices change
// (ResetExtents), so a point moved behind the polygon's back leaves them
// stale. A class deriving from this one constructs the virtual base
// TMultiLine itself, with TGisPolygon::PlainNav of its navigator and no
// ownership, as this class does.
class WUXSPATIAL_API TGisPolygon : public TGisPolygon0, public virtual TMultiLine {
 public:
  // An empty closed polygon on a new clockwise vertex navigator it owns.
  TGisPolygon();
  // On nav (which must not be null), deleted with the polygon when own is
  // set.
  TGisPolygon(TRecordsNav0<TVertex_cw, TVertex_cw*>* nav, bool own);
  TGisPolygon(const TGisPolygon&) = delete;
  TGisPolygon& operator=(const TGisPolygon&) = delete;
  ~TGisPolygon() override;

  // The view of a clockwise vertex navigator that the poly-line works on, the
  // caller's. It forwards every operation and refuses vertices that are not
  // TVertex_cw.
  static TRecordsNav0<TVertex0, TVertex0*>* PlainNav(TRecordsNav0<TVertex_cw, TVertex_cw*>* nav);

  using TMultiLine::Create_Vertex;
  // A new TVertex_cw over pt.
  TVertex0* Create_Vertex(TPointXY0* pt, bool owns) override;
  // Also drops the cached measures of the other polygons of the same chain
  // that share the point.
  void set_Point(unsigned pos, const TPointXY0& p) override;
  // Also drops the cached area, perimeter and triangles.
  void ResetExtents() override;
  // The infinite rectangle for a polygon with a ray vertex.
  TCadRect0* GetExtents() override;
  // The outer ring's and each hole's cleaning; a tol below 1e-8 means the
  // distance tolerance.
  int CleanVertices(double tol) override;

  bool HasRayPt() override;
  void SetRayPt(bool on) override;
  TGisPolygon* GisPolygon() override;
  std::string PolyID() override;
  // Refused while the polygon is in a chain.
  void set_PolyID(std::string id) override;
  TRecordsNav0<TVertex_cw, TVertex_cw*>* PtNavCW() override;
  TRecordsNav0<TGisPolygon0, std::string>* ExcludePolys() override;
  // Clears value, factors, flags and vertices (holes too with withHoles);
  // id, parents, centroid and closed flag stay.
  void Reset(bool withHoles) override;
  void DeletePts() override;
  void SetCW(bool cw) override;
  void ResetCW() override;
  // Always true for a polygon with a ray vertex.
  bool CWSet() override;
  bool IsCW() override;
  // The chain takes the hole over under id (the counter in decimal when
  // empty); an id in use (in any case) gets "-0", "-1", ... appended. A hole
  // already in another chain stays the caller's.
  void AddExcludePoly(TGisPolygon0* hole, std::string id) override;
  // A deep copy (holes included) into target, or into a new polygon, the
  // caller's, when target is null. target's vertices are replaced, its holes
  // kept.
  TGisPolygon0* Copy(TGisPolygon0* target) override;
  void CopyParams(TGisPolygon0* target) override;
  // False, *out untouched, when a triangulation fails or the area is (near)
  // zero.
  bool CalcCentroid(TPointXY0* out) override;
  void set_Centroid(const TPointXY0& c) override;
  double CalcArea() override;
  void set_Area(double a) override;
  double CalcPerimeter() override;
  void set_Perimeter(double p) override;
  void ReCalc() override;
  // Inside the outer ring and inside no hole.
  bool ContainsPt(const TPointXY0& pt) override;
  // All vertices inside (all set) or any inside; false for no vertex.
  bool ContainsPoly(TRecordsNav0<TVertex0, TVertex0*>* nav, bool all) override;
  double Value() override;
  void set_Value(double v) override;
  void incr_Value(double d) override;
  void set_Parent(std::string name, int index) override;
  std::string Parent(int index) override;
  void set_AllocateFactor(double f, int index) override;
  double AllocateFactor(int index) override;
  void set_Color(std::uint32_t c) override;
  std::uint32_t Color() override;
  void set_ColorFlag(bool on) override;
  bool ColorFlag() override;
  void set_Width(float w) override;
  float Width() override;
  void set_Major(char m) override;
  char Major() override;

  virtual TwuxGisPolygon* WrapPtr();
  virtual TGisPolygon* Owner();
  virtual TwuxOwner<TwuxGisPolygon>* ExclOwner();
  virtual TRecordsNav0<TGisPolygon0, std::string>* ExcludNav();
  virtual TGisPolygon0* getExcludeFirst();
  // Deletes the holes and drops the cached area and perimeter.
  virtual void DeleteExcludePolies();
  virtual bool AddPt_cw(const TPointXY0& pt);
  virtual bool centroidOk();
  virtual double Perimeter_saved();

  // The triangles ContainsPt answers from, kept with the polygon.
  TTriangleCache& Triangles();

 private:
  friend class TwuxGisPolygon;

  void DropTriangles();

  double value = 0.0;
  bool clockwise = false;
  bool clockwiseKnown = false;
  std::uint32_t color = 0xFFFFFFFF;
  std::uint32_t holeCounter = 0;
  float width = 0.0f;
  double area = 0.0;
  double perimeter = 0.0;
  bool colorFlag = false;
  bool rayFlag = false;
  // The parents and allocation factors, made when one is first set to
  // something else than empty or 0.
  struct Lineage {
    std::string parent1;
    std::string parent2;
    double allocFactor1 = 0.0;
    double allocFactor2 = 0.0;
  };
  std::unique_ptr<Lineage> lineage;
  TGisPolygon* owner = nullptr;
  TPointXY centroid;
  TwuxGisPolygon* node;
  char major = 0;

  TRecordsNav0<TVertex_cw, TVertex_cw*>* navCW;
  bool ownsNavCW;
  std::unique_ptr<TRecordsNav0<TVertex0, TVertex0*>> plainNav;
  // The extents a polygon with a ray vertex gives, made when first asked.
  std::unique_ptr<TCadRect> rayExtents;
  std::unique_ptr<TTriangleCache> triangles;
};

// The list node of one polygon: keyed by the polygon id (case-insensitive,
// natural order, apostrophes removed), owning the polygon and the chain of
// its holes. Destroying it deletes the holes, the chain and the polygon.
class WUXSPATIAL_API TwuxGisPolygon : public TwuxObj_wrap<TGisPolygon, TwuxStdStrKey_nocase> {
  friend class TGisPolygon;

 public:
  explicit TwuxGisPolygon(TGisPolygon* polygon);
  ~TwuxGisPolygon() override;

  TGisPolygon* DataPtr() override;

  virtual std::string PolyID();
  // Refused while the node is linked.
  virtual void set_PolyID(std::string id);
  virtual TwuxGisPolygon* Next();
  virtual TwuxOwner<TwuxGisPolygon>* ExclOwner();
  // The shared hole navigator, re-targeted at this node's holes.
  virtual TRecordsNav0<TGisPolygon0, std::string>* ExcludNav();

  // The shared hole navigator and its owner access, made on first use and
  // never destroyed.
  static TwuxOwnerGet<TwuxGisPolygon>& ownerGet_exclud();
  static TRecordsNav0<TGisPolygon0, std::string>* excludNav();

 protected:
  bool setkey(std::string k) override;

 private:
  TGisPolygon* polygon;
  // The chain of the holes, made when first asked for.
  TwuxOwner<TwuxGisPolygon>* exclOwner = nullptr;
};

// The default record of every polygon navigator of this library. Made on
// first use, never destroyed.
WUXSPATIAL_API TGisPolygon& defPolygon();

// A display callback that shows nothing: true.
WUXSPATIAL_API bool ShowGisPolygon_null(TwuxGisPolygon* node, int code);
