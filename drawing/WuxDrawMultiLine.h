#pragma once

#include "TMultiLine.h"
#include "TRecordsNav.h"
#include "TVertex.h"
#include "WuxDrawEnt.h"

// A poly-line entity: it draws the vertices of a poly-line of the common
// library, in navigator order, closing the outline when the poly-line is
// closed. Its points are the vertices' point objects, so vertex sharing,
// cleaning and lengths are the poly-line's own. It owns the poly-line when
// told so (the default constructor's always).
//
// Trap: the poly-line's navigator cursor is shared with everyone who holds
// the poly-line. Point access by index moves it; consecutive indices step it
// one vertex at a time, so walks over all points stay linear.
class WUXCAIRO_API WuxDrawMultiLine : public WuxDrawEnt {
 public:
  using VertexNav = TRecordsNav0<TVertex0, TVertex0*>;

  // A new open poly-line of its own.
  WuxDrawMultiLine();
  // Over line, deleted with the entity when own is set; line is opened. A
  // null line gives a new one of its own.
  WuxDrawMultiLine(TMultiLine0* line, bool own);
  WuxDrawMultiLine(const WuxDrawMultiLine&) = delete;
  WuxDrawMultiLine& operator=(const WuxDrawMultiLine&) = delete;
  ~WuxDrawMultiLine() override;

 protected:
  // The vertex at the index takes pt; the point it held was released by the
  // caller (point slots never release what they held).
  bool setPointPtr(unsigned int index, TPointXY0* pt) override;
  void DrawEnt() override;
  bool smallDraw() override;
  // The poly-line's extents.
  bool SetExtents2() override;
  // Every vertex; with share, shared points stay shared.
  void CopyPts2(WuxDrawEnt* target, bool share) override;
  WuxDrawEnt* CopyEnt() override;

 public:
  // The number of vertices.
  unsigned int getPtCount() override;
  TPointXY0* getPointPtr(unsigned int i) override;
  void set_StartPt(const TPointXY0& p) override;
  // The last vertex, or p without vertices.
  TPointXY get_PathPt(const TPointXY0& p) override;
  bool get_ExtentsValid() override;
  bool ResetExtents() override;
  void CopyOptions(WuxDrawEnt* target) override;
  // The poly-line's closed flag.
  void set_close(bool on) override;
  bool get_close() override;

 protected:
  virtual void DrawSeg(const TPointXY0& p);
  virtual void ClosePath();

 public:
  virtual TMultiLine0* get_multiline();
  virtual VertexNav* PtNav();
  // A vertex holding the point object p (owned when share is set).
  virtual bool AddVertex(TPointXY0* p, bool share);
  // A vertex with a copy of p.
  virtual bool AddVertex(const TPointXY0& p);
  // A vertex sharing p; p must be shareable already or another holder's own
  // slot point.
  virtual bool AddVertex_shared(TPointXY0* p);
  virtual bool InsertVertex(const TPointXY0& p, int position);
  // False when p is no vertex's point.
  virtual bool DeleteVertex(TPointXY0* p, bool keep);
  virtual bool DeleteAllPts();
  // False when p is no vertex's point.
  virtual bool MoveVertex(TPointXY0* p, const TPointXY0& to);
  // Whether any vertex went.
  virtual bool CleanVertices(double tolerance);
  virtual double CalcLength();
  // Appends the vertices of line.
  virtual void AddMultiLine(TMultiLine* line);
  // Takes line in place of the poly-line held so far, which is deleted only
  // when the entity owns it; the ownership flag stays. Null is refused.
  virtual void set_multiline(TMultiLine* line);
  virtual void CopyToLine(TMultiLine* line, unsigned from, unsigned to);
  virtual void GetFromLine(TMultiLine* line);

  bool OwnsMultiline() const { return ownsMultiline; }
  // The poly-line when its class is the common library's own, else null.
  TMultiLine* PlainLine() const { return plainLine; }

 private:
  TMultiLine0* multiline;
  bool ownsMultiline;
  TMultiLine* plainLine = nullptr;

  // The class keeps the library's own DrawSeg and line_to.
  bool OwnSegmentSteps();
  // The vertex at the index becomes current; null when there is none. From
  // the vertex before or after the current one it is a single step.
  TVertex0* GotoIndex(unsigned int i);
};

// A poly-line closed from the start: the last vertex joins the first.
class WUXCAIRO_API WuxDrawPolygon : public WuxDrawMultiLine {
 public:
  // A new closed poly-line of its own.
  WuxDrawPolygon();
  // Over line, deleted with the entity when own is set; line is closed.
  WuxDrawPolygon(TMultiLine* line, bool own);

 protected:
  void DrawEnt() override;
  WuxDrawEnt* CopyEnt() override;
};
