#pragma once

#include <memory>

#include "WuxDrawEnt.h"

struct WuxPickIndex;

// An entity made of an ordered chain of child entities that it owns: the
// base of groups, paths, arrows, layers and the drawing. It draws its
// children in chain order and keeps the chain of those actually drawn (the
// displayed chain, last drawn first) for picking; its extents unite theirs;
// width, dashes, fill and font code set on it reach every child; its own
// font attributes are what children without their own inherit.
//
// A child belongs to one composite at a time: adding it elsewhere moves it,
// and a child that cannot leave (noDelete, or an exclusion of another
// entity) is refused without change. The default composite takes no
// children.
class WUXCAIRO_API WuxDrawComposite : public WuxDrawEnt {
 public:
  WuxDrawComposite();
  // A copy with copies of every child of its own.
  WuxDrawComposite(const WuxDrawComposite& other);
  // The same, this composite's old children deleted first.
  WuxDrawComposite& operator=(const WuxDrawComposite& other);
  // Deletes every child, then the chain anchor.
  ~WuxDrawComposite() override;

 protected:
  WuxDrawEnt* CopyEnt() override;
  bool setPointPtr(unsigned int index, TPointXY0* pt) override;
  void DrawEnt() override;
  bool SetExtents2() override;
  void CopyPts2(WuxDrawEnt* target, bool share) override;

 public:
  unsigned int getPtCount() override;
  // The last child's path end, or p without children.
  TPointXY get_PathPt(const TPointXY0& p) override;
  // Any composite.
  bool Compatible(WuxDrawEnt* other) override;
  // At least one child.
  bool okToUse() override;
  bool ContainsPt(const TPointXY0& p, bool fill) override;
  WuxDrawEnt* Copy(WuxDrawEnt* target, bool share) override;
  void CopyOptions(WuxDrawEnt* target) override;
  void set_width(float w) override;
  void set_fill(bool on) override;
  void set_dashes(TDashPattern* p) override;
  WuxFontInfo* FontInfo() override;
  void set_FontCode(int code, bool all) override;
  bool IsComposite2() override;
  // Unlinks a child (deleting it unless keep); false for null, a protected
  // entity or one that is not a child. A kept child is free afterwards.
  bool DeleteEntity(WuxDrawEnt* e, bool keep) override;
  void deleteEnts(bool reset) override;
  WuxDrawEnt* get_firstEnt() override;
  int EntCount() override;
  // Moves e to the end of the children; false for null, a layer, the
  // composite itself, or when e cannot leave its chain.
  bool AddEntity(WuxDrawEnt* e) override;
  // Before the child before, at the head without one.
  bool InsertEntity(WuxDrawEnt* e, WuxDrawEnt* before) override;

 protected:
  virtual bool AddEntity2(WuxDrawEnt* e);
  virtual bool DeleteEntity2(WuxDrawEnt* e, bool keep);
  virtual void OnNewEnt(WuxDrawEnt* e);
  // Unlinks e from a real owner without deleting it.
  virtual void BeforeAdd(WuxDrawEnt* e);

 public:
  // 0 the head, all bits set the end, otherwise after the child at
  // position - 1.
  virtual bool InsertPos(WuxDrawEnt* e, unsigned int position);
  virtual unsigned int GetPosition(WuxDrawEnt* e);
  virtual WuxDrawEnt* GetItem(unsigned int position);
  virtual bool DeletePos(unsigned int position, bool keep);
  // The target's children replaced by copies of these.
  virtual void CopyEnts(WuxDrawEnt* target, bool share);
  virtual WuxDrawEnt* get_lastEnt();
  virtual WuxDrawEnt* get_prevEnt(WuxDrawEnt* e);
  virtual WuxDrawEnt* get_nextEnt(WuxDrawEnt* e);
  // The topmost selectable child under p (or the exclusion of it that p
  // hit), else an own exclusion under p.
  virtual WuxDrawEnt* GetEntity_comp(const TPointXY0& p, bool fill, WuxDrawEnt** start);
  virtual WuxDrawEnt* GetEntity_extents(const TPointXY0& p, WuxDrawEnt* start);
  virtual TwuxQueueOrStackM<WuxDrawEnt>* EntList();
  // Moves every child of other here, in order.
  virtual void AdoptEnts(WuxDrawComposite* other);
  virtual WuxDrawEnt* lastDisplayed();
  virtual WuxDrawEnt* prevDisplayed(WuxDrawEnt* e);
  virtual bool ContainsEnt(WuxDrawEnt* e);
  // The owner as a composite; null when the owner is a plain entity.
  virtual WuxDrawComposite* get_OwnerComposite();

  // The list functions every composite's child chain is handled with.
  static TwuxQueueOrStackM<WuxDrawEnt>* entList();

 protected:
  TwuxOwner<WuxDrawEnt>* children;
  WuxFontInfo fontInfo;
  WuxDrawEnt* displayed;

  // e no longer appears in the displayed chain (nor as a layer's last new
  // entity): a child that leaves is forgotten by the pick state.
  void DropDisplayed(WuxDrawEnt* e);
  // e goes in front of the displayed chain.
  void PushDisplayed(WuxDrawEnt* e);
  // An earlier pick at the same place returned e.
  bool InDrillList(WuxDrawEnt* e);
  // e holds a drawing matrix.
  static bool HasMatrix(const WuxDrawEnt* e) { return e->matrix != nullptr; }

 private:
  // Appends copies of other's children.
  void CopyChildrenFrom(WuxDrawComposite& other);
  // What ContainsPt of the child does with a point, read from its fields
  // (a WuxPickIndex::Test): ask when it is not known without calling it.
  // kind tells how the child's class answers a hit test (see
  // WuxDrawComposite.cpp).
  static int HowToTest(WuxDrawEnt* child, int kind, double angle);
  // The pick's step for one displayed child; true, with found, when the
  // pick ends there.
  bool PickChild(WuxDrawEnt* child, const TPointXY0& p, bool fill, WuxDrawEnt** start,
                 WuxDrawEnt** found);
  // The layer's pick index, when it holds and is worth reading; null for
  // a walk.
  WuxPickIndex* ReadyPickIndex();

  std::unique_ptr<WuxPickIndex> pickIndex;

  friend class WuxDrawEnt;
};
