#pragma once

#include <cstddef>

#include "TPointXY.h"
#include "TRecordsNav.h"
#include "TwuxKeys.h"
#include "WuxCommonExport.h"
#include "WuxFlaggedPtr.h"
#include "WuxPrefetch.h"
#include "WuxVTable.h"

class TVertex;
class TVertex_wux;

// One element of a poly-line: a point slot the vertex may own (and share with
// other holders through TSharedPt) and the list node the vertex made for
// itself. Every operation is virtual; the getters and setters go through
// getPt(), so a derived vertex that overrides it redirects them all.
class WUXCOMMON_API TVertex0 {
 public:
  virtual double getX() const = 0;
  virtual double getY() const = 0;
  virtual void setX(double x) = 0;
  virtual void setY(double y) = 0;
  virtual void SetXY(double x, double y) = 0;
  virtual void SetXY(const TPointXY0& p) = 0;
  virtual bool setPt(TPointXY0* p, bool owns) = 0;
  virtual TPointXY0* getPt() const = 0;
  virtual TPointXY getPtVal() const = 0;
  virtual TPointXY0** getPtAddr() = 0;
  virtual void Share(TPointXY0** slot) = 0;
  virtual void UnShare() = 0;
  virtual bool IsShared() const = 0;
  virtual ~TVertex0();
  virtual TVertex_wux* WrapPtr() = 0;
  virtual void DeletePt() = 0;
  virtual void setPtVal(const TPointXY0& p) = 0;
  virtual bool IsShareable() const = 0;
};

// The vertex. It holds its point in a slot and releases it (TSharedPt::
// DeletePt) only when it holds a reference. Its node owns it: deleting the
// node through a list deletes the vertex. A vertex deleted
// directly cuts itself loose from its node: a node in no list goes with it,
// a node still in a list stays there empty (it never deletes the vertex
// again) until the list deletes it. Delete linked vertices through their
// navigator.
class WUXCOMMON_API TVertex : public TVertex0 {
  friend class TVertex_wux;
  friend class TVertexReader;

 public:
  // Over the process-wide defaultPt, not owned.
  TVertex();
  // Over p, owned when owns is set; a null p gives an owned point at (0,0).
  TVertex(TPointXY0* p, bool owns);
  TVertex(const TVertex&) = delete;
  TVertex& operator=(const TVertex&) = delete;

  // Vertices made with new come from one pool (see WuxBlockPool), so that
  // the vertices of a line lie close together.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
  static void* operator new(std::size_t, void* where) noexcept { return where; }
  static void operator delete(void*, void*) noexcept {}

  double getX() const override;
  double getY() const override;
  void setX(double x) override;
  void setY(double y) override;
  void SetXY(double x, double y) override;
  void SetXY(const TPointXY0& p) override;
  // Takes p (owned when owns is set), releasing an owned old point. The same
  // point again changes nothing. Always true.
  bool setPt(TPointXY0* p, bool owns) override;
  TPointXY0* getPt() const override;
  TPointXY getPtVal() const override;
  TPointXY0** getPtAddr() override;
  // Afterwards the vertex and slot hold one counted point. A borrowed point
  // is never released here: when it is not shareable the vertex takes a
  // shareable copy of its own and leaves the lender's point alone.
  void Share(TPointXY0** slot) override;
  // A shareable point is replaced by a plain copy of the vertex's own; the
  // shared one is released only when the vertex held a reference to it.
  void UnShare() override;
  bool IsShared() const override;
  ~TVertex() override;
  TVertex_wux* WrapPtr() override;
  // Releases an owned point; the slot is then empty and the flag stays.
  void DeletePt() override;
  void setPtVal(const TPointXY0& p) override;
  bool IsShareable() const override;

 private:
  TVertex_wux* Node() const { return node.get(); }
  bool OwnsPt() const { return node.flag(); }

  TPointXY0* pt;
  // The node, flagged while this vertex holds a reference to its point.
  WuxFlaggedPtr<TVertex_wux> node;
};

// Reads the coordinates of vertices as getX and getY give them, straight
// from the point where that is sure to be the same: a vertex of exactly
// TVertex holding a point of exactly TPointXY or TPointXY_share (neither
// class changes how coordinates are read). Any other vertex is asked. Made
// once for a walk over many vertices; the static forms serve a single step.
class WUXCOMMON_API TVertexReader {
 public:
  TVertexReader();

  // v's coordinates, as v->getX() and v->getY() give them.
  void XY(const TVertex0* v, double* x, double* y) const {
    if (Plain(v, x, y)) return;
    *x = v->getX();
    *y = v->getY();
  }

  // v's coordinates when v is read straight from its point; false, with
  // nothing read, when it must be asked.
  bool Plain(const TVertex0* v, double* x, double* y) const {
    return ReadPlain(v, vertexTable, pointTable, sharedTable, x, y);
  }

  // Plain, for one vertex read outside a walk. Until the library has
  // finished loading every vertex is asked.
  static bool PlainXY(const TVertex0* v, double* x, double* y) {
    return ReadPlain(v, loaded.vertex, loaded.point, loaded.shared, x, y);
  }

  // ChainNextVertex(v) (TVertexNav.h), read straight from the nodes for a
  // plain vertex in a plain node.
  TVertex0* ChainNext(TVertex0* v) const;
  // The same, where *node is v's node when known (else null); *node becomes
  // the next vertex's when that is a plain node. A walk that carries the
  // node steps from node to node instead of from each vertex back to its
  // node.
  TVertex0* ChainNext(TVertex0* v, TVertex_wux** node) const;

  // What the plain manager's GetNext gives for v over the plain list of
  // vertex nodes (the vertex of the node after v's node, null after the
  // last node and for a node left empty) and that the record it gives may
  // become current (its node is not being deleted): true, with *next set,
  // when v is a plain vertex in a plain node and the node after it is
  // plain; false, with nothing set, when the nodes must be asked.
  static bool PlainStep(const TVertex0* v, TVertex** next);

  // Whether list and funcs are exactly the vertex list a vertex navigator
  // makes and its list functions (see PlainVertexList).
  static bool PlainList(const void* list, const void* funcs) {
    return WuxTableOf(list) == loaded.list && WuxTableOf(funcs) == loaded.funcs;
  }

 private:
  // The tables of the plain classes, in the order of the members below.
  struct Tables {
    const void* vertex = nullptr;
    const void* point = nullptr;
    const void* shared = nullptr;
    const void* node = nullptr;
    const void* list = nullptr;
    const void* funcs = nullptr;
  };

  // The tables, made on first use.
  static const Tables& PlainTables();
  static bool ReadPlain(const TVertex0* v, const void* vertex, const void* point,
                        const void* shared, double* x, double* y);
  // The vertex and point of the node next, for the walk a few steps on.
  static void PrefetchAhead(TVertex_wux* next);

  // How many nodes, vertices and points ahead of the one reached a chain
  // step asks the memory for.
  static constexpr std::size_t kPrefetchAhead = 32;

  // Set as the library loads; null before, which no object's table is.
  static const Tables loaded;

  const void* vertexTable;
  const void* pointTable;
  const void* sharedTable;
  const void* nodeTable;
};

// The list node of a vertex: queue-ordered and keyless, with a back link to
// the node before it that the vertex lists keep up to date. The node owns its
// vertex, held as the wrapper base's data object, and deletes it when it
// goes; a vertex deleted directly makes its node let go of it first.
class WUXCOMMON_API TVertex_wux : public TwuxObj_wrap<TVertex, TwuxQueObj> {
  friend class TVertex;
  friend class TVertexReader;

 public:
  explicit TVertex_wux(TVertex* v);
  ~TVertex_wux() override;

  // From a pool of their own, as vertices.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
  static void* operator new(std::size_t, void* where) noexcept { return where; }
  static void operator delete(void*, void*) noexcept {}

  TVertex* DataPtr() override;
  virtual TwuxObj<TwuxNoKey*>* prev();

 protected:
  void setprev(TwuxObj<TwuxNoKey*>* node) override;

 private:
  TwuxObj<TwuxNoKey*>* prevNode = nullptr;
};

inline bool TVertexReader::ReadPlain(const TVertex0* v, const void* vertex, const void* point,
                                     const void* shared, double* x, double* y) {
  if (WuxTableOf(v) != vertex) return false;
  const TPointXY0* p = static_cast<const TVertex*>(v)->pt;
  if (p == nullptr || (WuxTableOf(p) != point && WuxTableOf(p) != shared)) return false;
  *x = static_cast<const TPointXY*>(p)->x;
  *y = static_cast<const TPointXY*>(p)->y;
  return true;
}

// Nodes, vertices and points come from pools in the order they were made,
// so the ones a walk reaches next usually lie a fixed step further on:
// asking for those lines early keeps the walk from waiting on them.
inline void TVertexReader::PrefetchAhead(TVertex_wux* next) {
  WuxPrefetch(next, kPrefetchAhead * sizeof(TVertex_wux));
  TVertex* v = next->HeldData();
  if (v == nullptr) return;
  WuxPrefetch(v, kPrefetchAhead * sizeof(TVertex));
  WuxPrefetch(v->pt, kPrefetchAhead * sizeof(TPointXY));
}

inline bool TVertexReader::PlainStep(const TVertex0* v, TVertex** next) {
  if (WuxTableOf(v) != loaded.vertex) return false;
  TVertex_wux* at = static_cast<const TVertex*>(v)->Node();
  if (at == nullptr || WuxTableOf(at) != loaded.node) return false;
  // The plain node's own step and flag, which its class keeps.
  auto* after = static_cast<TVertex_wux*>(at->TwuxObj<TwuxNoKey*>::GetNext());
  if (after == nullptr) {
    *next = nullptr;
    return true;
  }
  if (WuxTableOf(after) != loaded.node || after->TwuxObj<TwuxNoKey*>::get_tobeDeleted())
    return false;
  PrefetchAhead(after);
  *next = after->HeldData();
  return true;
}

// The point factory a poly-line makes the points of its new vertices with.
class WUXCOMMON_API TPtCreator {
 public:
  virtual ~TPtCreator();
  // A new TPointXY at (0,0), the caller's.
  virtual TPointXY0* Create_Pt();
  virtual bool OwnPt();
};

// A new, empty vertex collection, the caller's: queue-ordered, its default
// record TMultiLine::vertex_def(). Deleting it deletes the vertices still in
// it.
WUXCOMMON_API TRecordsNav0<TVertex0, TVertex0*>* Create_VertexNav();
