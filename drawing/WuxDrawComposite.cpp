/*
 * Implements a composite entity: an owned list of child entities that are drawn, copied, styled
 * and hit-tested as one. Each drawing rebuilds a display chain of the children that drew, with the
 * newest at its head, so a pick walks from the last child drawn back to the first; changes to the
 * chain are noted to the pick index. For a layer whose class walks that chain as the library does,
 * GetEntity_comp reads a cached pick index that records, per child, whether it is hidden, can be
 * refused by its extents box, or must be asked. Otherwise each child is classified while the chain
 * is walked. Classification compares a child class's function table with the library's line and
 * poly-line tables.
 */
#include "WuxDrawComposite.h"

#include <optional>

#include "TDefaultEnts.h"
#include "TMultiLine.h"
#include "TPoint2D.h"
#include "WuxDrawMultiLine.h"
#include "WuxDrawing.h"
#include "WuxLayer.h"
#include "WuxLibraryTables.h"
#include "WuxPickIndex.h"

namespace {

// How a child's class answers a hit test: by the library's own steps of a
// plain entity or of a poly-line, or in a way of its own.
enum class HitTest : unsigned char { ownWay, plain, polyLine };

// The class of table keeps every step its hit test takes as the library's
// line or poly-line has it.
HitTest Classify(const void* table) {
  const WuxLibraryTables& own = WuxLibraryTables::Get();
  using E = WuxDrawEnt;
  // All eight slots the hit test passes through must match the line's. A class that overrides any
  // of them answers in its own way.
  const bool steps = TablesCallSame(table, own.line, &E::ContainsPt) &&
                     TablesCallSame(table, own.line, &E::get_drawing) &&
                     TablesCallSame(table, own.line, &E::okToDraw) &&
                     TablesCallSame(table, own.line, &E::okToUse) &&
                     TablesCallSame(table, own.line, &E::get_hide) &&
                     TablesCallSame(table, own.line, &E::ContainsPt_extents) &&
                     TablesCallSame(table, own.line, &E::GetExtents) &&
                     TablesCallSame(table, own.line, &E::GetExtents2);
  if (!steps) return HitTest::ownWay;
  // With the line's get_ExtentsValid as well, the class tests exactly like a plain entity.
  if (TablesCallSame(table, own.line, &E::get_ExtentsValid)) return HitTest::plain;
  // Only a poly-line's table has the poly-line's slots: the first test
  // tells before the second reads one.
  if (TablesCallSame(table, own.polyLine, &E::get_ExtentsValid) &&
      TablesCallSame(table, own.polyLine, &WuxDrawMultiLine::get_multiline)) {
    return HitTest::polyLine;
  }
  return HitTest::ownWay;
}

// The kinds of the classes met in one pick, the last few remembered.
class HitTestKinds {
 public:
  // A lookup over four remembered table and kind pairs. On a miss the class is classified and its
  // result overwrites slots in turn, so a fifth distinct class replaces the first one remembered.
  HitTest Of(const WuxDrawEnt* e) {
    const void* table = ClassTable(e);
    for (int i = 0; i < kRemembered; ++i) {
      if (tables[i] == table) return kinds[i];
    }
    const HitTest kind = Classify(table);
    tables[next] = table;
    kinds[next] = kind;
    next = (next + 1) % kRemembered;
    return kind;
  }

 private:
  static constexpr int kRemembered = 4;
  const void* tables[kRemembered] = {};
  HitTest kinds[kRemembered] = {};
  int next = 0;
};

// BoxContainsPt at the hit tests' tolerance for many boxes, as the
// children's extents answer it: the margins are worked out once and again
// only when a setting they come from has changed (a child's own test may
// change one).
class ChildBoxTest {
 public:
  bool Holds(double minX, double minY, double maxX, double maxY, double x, double y) {
    // The BoxPtTest is rebuilt only when the tolerance, distance tolerance, units or longlat
    // differ from the values at the last build; otherwise its margins are reused.
    const Settings now{WuxDrawEnt::containsPt_tolerance, TPoint2D::distTolerance,
                       TPoint2D::distUnits, TPoint2D::longlat};
    if (!test || !(now == settings)) {
      test.emplace(now.tol);
      settings = now;
    }
    return test->Holds(minX, minY, maxX, maxY, x, y);
  }

  // r.ContainsPt(p, containsPt_tolerance).
  bool Holds(const TCadRect& r, const TPointXY0& p) {
    // Infinite extents hold every point.
    if (r.InfinExtents()) return true;
    return Holds(r.MinX(), r.MinY(), r.MaxX(), r.MaxY(), p.getX(), p.getY());
  }

 private:
  struct Settings {
    double tol;
    double distTolerance;
    int units;
    bool longlat;

    bool operator==(const Settings& o) const {
      return tol == o.tol && distTolerance == o.distTolerance && units == o.units &&
             longlat == o.longlat;
    }
  };

  std::optional<BoxPtTest> test;
  Settings settings{};
};

}  // namespace

WuxDrawComposite::WuxDrawComposite()
    : WuxDrawEnt(cetComposite), children(new TwuxOwner<WuxDrawEnt>()), displayed(nullptr) {}

WuxDrawComposite::WuxDrawComposite(const WuxDrawComposite& other)
    : WuxDrawEnt(other),
      children(new TwuxOwner<WuxDrawEnt>()),
      fontInfo(other.fontInfo),
      displayed(nullptr) {
  // Each child is deep-copied with Copy(nullptr, false), and a null copy is skipped. Owner links
  // are set directly on the copies.
  CopyChildrenFrom(const_cast<WuxDrawComposite&>(other));
}

WuxDrawComposite& WuxDrawComposite::operator=(const WuxDrawComposite& other) {
  if (this == &other) return *this;
  WuxDrawEnt::operator=(other);
  // The old children are deleted and the display chain is cleared before copying, so no display
  // link to a deleted child remains.
  EntList()->DeleteAllM(children);
  displayed = nullptr;
  WuxPickIndex::NoteChange();
  fontInfo = other.fontInfo;
  CopyChildrenFrom(const_cast<WuxDrawComposite&>(other));
  return *this;
}

void WuxDrawComposite::CopyChildrenFrom(WuxDrawComposite& other) {
  for (WuxDrawEnt* child = other.get_firstEnt(); child != nullptr; child = child->NextEnt()) {
    WuxDrawEnt* copy = child->Copy(nullptr, false);
    if (copy == nullptr) continue;
    EntList()->PushM(children, copy);
    copy->ownerEnt = this;
  }
}

WuxDrawComposite::~WuxDrawComposite() {
  // An empty composite needs no list functions: the default arrow head is
  // built before them and goes after them.
  if (children->GetHead() != nullptr) EntList()->DeleteAllM(children);
  delete children;
}

WuxDrawEnt* WuxDrawComposite::CopyEnt() {
  return new WuxDrawComposite();
}

bool WuxDrawComposite::setPointPtr(unsigned int, TPointXY0*) {
  return false;
}

void WuxDrawComposite::DrawEnt() {
  // The chain is rebuilt from empty at each drawing. Only children whose Draw returns true join
  // it, each pushed at the head, so the head is the last child drawn. Excluded entities are drawn
  // afterwards and never enter the chain.
  displayed = nullptr;
  WuxPickIndex::NoteChange();
  for (WuxDrawEnt* child = get_firstEnt(); child != nullptr; child = child->NextEnt()) {
    if (child->Draw()) PushDisplayed(child);
  }
  for (WuxDrawEnt* e = getExcludeFirst(); e != nullptr; e = e->getExcludeNext()) e->Draw();
}

bool WuxDrawComposite::SetExtents2() {
  // Starts null; the first finite child is copied in and later ones expand it. An infinite child
  // only sets the infinite flag, so the result is false when no finite child was taken, even if
  // one child is infinite.
  extents = NullRect();
  bool taken = false;
  for (WuxDrawEnt* child = get_firstEnt(); child != nullptr; child = child->NextEnt()) {
    TCadRect r;
    if (!child->GetExtents(&r)) continue;
    if (r.InfinExtents()) {
      extents.set_InfinExtents(true);
    } else if (taken) {
      extents.Expand(r);
    } else {
      extents.CopyPts(&r);
      taken = true;
    }
  }
  return taken;
}

void WuxDrawComposite::CopyPts2(WuxDrawEnt* target, bool share) {
  if (target == nullptr) return;
  WuxDrawEnt* own = get_firstEnt();
  WuxDrawEnt* theirs = target->get_firstEnt();
  // Children are paired by position, and the walk stops at the end of the shorter list.
  for (; own != nullptr && theirs != nullptr; own = own->NextEnt(), theirs = theirs->NextEnt()) {
    own->CopyPts(theirs, share);
  }
}

unsigned int WuxDrawComposite::getPtCount() {
  return 0;
}

TPointXY WuxDrawComposite::get_PathPt(const TPointXY0& p) {
  WuxDrawEnt* last = get_lastEnt();
  // The last child's path point, or p itself when there are no children.
  return last != nullptr ? last->get_PathPt(NullPt()) : TPointXY(p);
}

bool WuxDrawComposite::Compatible(WuxDrawEnt* other) {
  return other != nullptr && other->IsComposite2();
}

bool WuxDrawComposite::okToUse() {
  return EntCount() > 0;
}

bool WuxDrawComposite::ContainsPt(const TPointXY0& p, bool fill_) {
  // The composite's own extents gate the test. A hit by any child, then by any excluded entity,
  // counts.
  if (!ContainsPt_extents(p)) return false;
  for (WuxDrawEnt* child = get_firstEnt(); child != nullptr; child = child->NextEnt()) {
    if (child->ContainsPt(p, fill_)) return true;
  }
  for (WuxDrawEnt* e = getExcludeFirst(); e != nullptr; e = e->getExcludeNext()) {
    if (e->ContainsPt(p, fill_)) return true;
  }
  return false;
}

WuxDrawEnt* WuxDrawComposite::Copy(WuxDrawEnt* target, bool share) {
  // A fresh empty composite comes from CopyEnt. Its extents are reset so they are computed again,
  // and its children are then replaced with copies.
  if (target == nullptr) target = CopyEnt();
  if (target == nullptr) return nullptr;
  CopyParameters(target, share);
  target->ResetExtents();
  CopyEnts(target, share);
  return target;
}

void WuxDrawComposite::CopyOptions(WuxDrawEnt* target) {
  WuxDrawEnt::CopyOptions(target);
  if (target == nullptr) return;
  WuxDrawEnt* own = get_firstEnt();
  WuxDrawEnt* theirs = target->get_firstEnt();
  for (; own != nullptr && theirs != nullptr; own = own->NextEnt(), theirs = theirs->NextEnt()) {
    // Options pass only between children at the same position that are compatible.
    if (own->Compatible(theirs)) own->CopyOptions(theirs);
  }
}

void WuxDrawComposite::set_width(float w) {
  WuxDrawEnt::set_width(w);
  for (WuxDrawEnt* child = get_firstEnt(); child != nullptr; child = child->NextEnt()) {
    child->set_width(w);
  }
}

void WuxDrawComposite::set_fill(bool on) {
  WuxDrawEnt::set_fill(on);
  for (WuxDrawEnt* child = get_firstEnt(); child != nullptr; child = child->NextEnt()) {
    child->set_fill(on);
  }
}

void WuxDrawComposite::set_dashes(TDashPattern* p) {
  WuxDrawEnt::set_dashes(p);
  for (WuxDrawEnt* child = get_firstEnt(); child != nullptr; child = child->NextEnt()) {
    child->set_dashes(p);
  }
}

WuxFontInfo* WuxDrawComposite::FontInfo() {
  return &fontInfo;
}

void WuxDrawComposite::set_FontCode(int code, bool all) {
  fontInfo.set_FontCode(code);
  // The font code is always stored here; only with all is it passed to each child, which also
  // receives all.
  if (!all) return;
  for (WuxDrawEnt* child = get_firstEnt(); child != nullptr; child = child->NextEnt()) {
    child->set_FontCode(code, all);
  }
}

bool WuxDrawComposite::IsComposite2() {
  return true;
}

bool WuxDrawComposite::DeleteEntity(WuxDrawEnt* e, bool keep) {
  // A noDelete child is never removed. Before removal, the extents are reset and the new-entity
  // flag is raised, even when DeleteEntity2 then finds that e is not a child.
  if (e == nullptr || e->get_noDelete()) return false;
  ResetExtents();
  set_NewEntFlag();
  return DeleteEntity2(e, keep);
}

void WuxDrawComposite::deleteEnts(bool reset) {
  if (noDelete) return;
  EntList()->DeleteAllM(children);
  displayed = nullptr;
  WuxPickIndex::NoteChange();
  if (reset) ResetExtents();
}

WuxDrawEnt* WuxDrawComposite::get_firstEnt() {
  return EntList()->GetFirstM(children);
}

int WuxDrawComposite::EntCount() {
  return static_cast<int>(EntList()->GetCountM(children));
}

bool WuxDrawComposite::AddEntity(WuxDrawEnt* e) {
  // Refused: null, the composite itself, a layer, any entity added to a default entity, and one
  // that CannotLeaveChain. The new-entity flag is raised even when adding fails.
  if (e == nullptr || e == this || e->TypeCode() == cetLayer) return false;
  if (defaultEnts().IsDefaultEnt(this) || CannotLeaveChain(e)) return false;
  BeforeAdd(e);
  const bool added = AddEntity2(e);
  if (added) OnNewEnt(e);
  set_NewEntFlag();
  return added;
}

bool WuxDrawComposite::InsertEntity(WuxDrawEnt* e, WuxDrawEnt* before) {
  // Without a before entity, e is inserted at position 0.
  return InsertPos(e, before != nullptr ? GetPosition(before) : 0);
}

bool WuxDrawComposite::AddEntity2(WuxDrawEnt* e) {
  return EntList()->PushM(children, e);
}

bool WuxDrawComposite::DeleteEntity2(WuxDrawEnt* e, bool keep) {
  if (!ContainsEnt(e)) return false;
  // e leaves the display chain before it leaves the list. With keep, e survives and its owner link
  // is cleared.
  DropDisplayed(e);
  if (!EntList()->DeleteOneM(children, e, keep)) return false;
  if (keep) e->ownerEnt = nullptr;
  return true;
}

void WuxDrawComposite::OnNewEnt(WuxDrawEnt* e) {
  e->set_ownerEnt(this);
  ResetExtents();
}

void WuxDrawComposite::BeforeAdd(WuxDrawEnt* e) {
  // An entity with an owner is first removed from it with keep, so the entity survives the move.
  if (e->ownerOk()) e->get_ownerEnt()->DeleteEntity(e, true);
}

bool WuxDrawComposite::InsertPos(WuxDrawEnt* e, unsigned int position) {
  if (e == nullptr || e == this) return false;
  if (defaultEnts().IsDefaultEnt(this) || CannotLeaveChain(e)) return false;
  BeforeAdd(e);
  const bool inserted = EntList()->InsertM(children, e, position);
  if (inserted) OnNewEnt(e);
  set_NewEntFlag();
  return inserted;
}

unsigned int WuxDrawComposite::GetPosition(WuxDrawEnt* e) {
  return EntList()->GetPositionM(children, e);
}

WuxDrawEnt* WuxDrawComposite::GetItem(unsigned int position) {
  return EntList()->GetItemM(children, position);
}

bool WuxDrawComposite::DeletePos(unsigned int position, bool keep) {
  return DeleteEntity(GetItem(position), keep);
}

void WuxDrawComposite::CopyEnts(WuxDrawEnt* target, bool share) {
  if (target == nullptr || target == this) return;
  // The target's children are deleted first. Each copy the target refuses is deleted here.
  target->deleteEnts(true);
  for (WuxDrawEnt* child = get_firstEnt(); child != nullptr; child = child->NextEnt()) {
    WuxDrawEnt* copy = child->Copy(nullptr, share);
    if (copy != nullptr && !target->AddEntity(copy)) delete copy;
  }
}

WuxDrawEnt* WuxDrawComposite::get_lastEnt() {
  return EntList()->GetLastM(children);
}

WuxDrawEnt* WuxDrawComposite::get_prevEnt(WuxDrawEnt* e) {
  return ContainsEnt(e) ? EntList()->GetPrevM(children, e) : nullptr;
}

WuxDrawEnt* WuxDrawComposite::get_nextEnt(WuxDrawEnt* e) {
  return ContainsEnt(e) ? e->NextEnt() : nullptr;
}

bool WuxDrawComposite::InDrillList(WuxDrawEnt* e) {
  WuxDrawing* drawing = get_drawing();
  return drawing != nullptr && drawing->DrillList()->InQueue(e);
}

// The first selectable hit wins, searched from the last child drawn back toward the first; a
// drilled composite child is searched in turn. With an index, its entries are walked in the same
// order and box entries are tested against stored bounds. If a child's own test moves the change
// count, the index is dropped and the chain walk resumes from the child drawn before that one.
WuxDrawEnt* WuxDrawComposite::GetEntity_comp(const TPointXY0& p, bool fill_, WuxDrawEnt** start) {
  WuxDrawEnt* found = nullptr;
  WuxDrawEnt* child = lastDisplayed();
  HitTestKinds kinds;
  ChildBoxTest boxes;
  const double angle = TCadRect::get_Angle();
  if (WuxPickIndex* index = ReadyPickIndex()) {
    // The walk over the index, until a child's own test changes what the
    // index was read from; the chain is walked on from there.
    const std::uint64_t changes = index->stamp.changes;
    const double x = p.getX(), y = p.getY();
    // When the index finishes without a change, child stays null and the chain loop below does not
    // run.
    child = nullptr;
    for (const WuxPickIndex::Entry& entry : index->entries) {
      if (entry.test == WuxPickIndex::hidden) continue;
      if (entry.test == WuxPickIndex::box &&
          !boxes.Holds(entry.minX, entry.minY, entry.maxX, entry.maxY, x, y)) {
        continue;
      }
      // Live entries are judged afresh from the entity's current fields, since their class may
      // have written them after the index was built.
      if (entry.test == WuxPickIndex::live) {
        WuxDrawEnt* e = entry.entity;
        const int test = HowToTest(e, static_cast<int>(kinds.Of(e)), angle);
        if (test == WuxPickIndex::hidden) continue;
        if (test == WuxPickIndex::box && !boxes.Holds(e->extents, p)) continue;
      }
      if (PickChild(entry.entity, p, fill_, start, &found)) return found;
      if (WuxPickIndex::Changes() != changes) {
        child = prevDisplayed(entry.entity);
        break;
      }
    }
  }
  for (; child != nullptr; child = prevDisplayed(child)) {
    const int test = HowToTest(child, static_cast<int>(kinds.Of(child)), angle);
    if (test == WuxPickIndex::hidden) continue;
    if (test == WuxPickIndex::box && !boxes.Holds(child->extents, p)) continue;
    if (PickChild(child, p, fill_, start, &found)) return found;
  }
  // Excluded entities are tried last. Their last hit is returned unless it is in the drill list.
  if (ContainsPt_exclude(p, fill_) && !InDrillList(lastExcludeHit)) return lastExcludeHit;
  return nullptr;
}

bool WuxDrawComposite::PickChild(WuxDrawEnt* child, const TPointXY0& p, bool fill_,
                                 WuxDrawEnt** start, WuxDrawEnt** found) {
  // A hit on an undrilled child returns that child, or its last excluded hit when that one is not
  // drilled. A drilled composite is searched in turn, and a drilled non-composite is passed over.
  if (!child->ContainsPt(p, fill_) || !child->Selectable()) return false;
  if (!InDrillList(child)) {
    WuxDrawEnt* hole = child->lastExcludeHit;
    *found = hole != nullptr && !InDrillList(hole) ? hole : child;
    return true;
  }
  if (!child->IsComposite2()) return false;
  *found = static_cast<WuxDrawComposite*>(child)->GetEntity_comp(p, fill_, start);
  return *found != nullptr;
}

WuxPickIndex* WuxDrawComposite::ReadyPickIndex() {
  // A layer's chain, walked as the library walks it.
  const WuxLibraryTables& own = WuxLibraryTables::Get();
  const void* table = ClassTable(static_cast<WuxDrawEnt*>(this));
  // Only a layer whose class keeps the library's lastDisplayed and prevDisplayed gets an index.
  if (!TablesCallSame(table, own.composite, &WuxDrawComposite::lastDisplayed) ||
      !TablesCallSame(table, own.composite, &WuxDrawComposite::prevDisplayed) || !IsLayer()) {
    return nullptr;
  }
  if (!pickIndex) pickIndex = std::make_unique<WuxPickIndex>();
  WuxPickIndex& index = *pickIndex;
  WuxPickIndex::Stamp now;
  now.changes = WuxPickIndex::Changes();
  now.lineChanges = TMultiLine::ExtentsChanges();
  now.angle = TCadRect::get_Angle();
  now.head = displayed;
  // A matching stamp (change count, line extents count, rect angle and chain head) reuses the
  // index. After a mismatch, the index is built only when this same stamp was seen at the previous
  // call. Example: the first pick after a drawing records the stamp and returns null; a second
  // pick with nothing changed builds and returns the index.
  if (index.valid && index.stamp == now) return &index;
  index.valid = false;
  if (!(index.walked == now)) {
    index.walked = now;
    return nullptr;
  }
  index.entries.clear();
  HitTestKinds kinds;
  for (WuxDrawEnt* child = displayed; child != nullptr; child = child->nextDisplayed) {
    WuxPickIndex::Entry entry{0, 0, 0, 0, child, WuxPickIndex::ask};
    entry.test = static_cast<WuxPickIndex::Test>(
        HowToTest(child, static_cast<int>(kinds.Of(child)), now.angle));
    // An application's class may write the fields a hit test reads without
    // the library's setters, which alone move the change count: its answer
    // is read again at each pick.
    const void* childTable = ClassTable(child);
    if (entry.test != WuxPickIndex::ask && childTable != own.line && childTable != own.polyLine) {
      entry.test = WuxPickIndex::live;
    }
    // Only box entries store bounds; the other kinds are decided at each pick.
    if (entry.test == WuxPickIndex::box) {
      entry.minX = child->extents.MinX();
      entry.minY = child->extents.MinY();
      entry.maxX = child->extents.MaxX();
      entry.maxY = child->extents.MaxY();
    }
    index.entries.push_back(entry);
  }
  index.stamp = now;
  index.valid = true;
  return &index;
}

WuxDrawEnt* WuxDrawComposite::GetEntity_extents(const TPointXY0& p, WuxDrawEnt* start) {
  // Like GetEntity_comp, but hits are tested by extents alone and no pick index is used.
  for (WuxDrawEnt* child = lastDisplayed(); child != nullptr; child = prevDisplayed(child)) {
    if (!child->ContainsPt_extents(p) || !child->Selectable()) continue;
    if (!InDrillList(child)) {
      return child->lastExcludeHit != nullptr ? child->lastExcludeHit : child;
    }
    if (!child->IsComposite2()) continue;
    if (WuxDrawEnt* found = static_cast<WuxDrawComposite*>(child)->GetEntity_extents(p, start)) {
      return found;
    }
  }
  return nullptr;
}

TwuxQueueOrStackM<WuxDrawEnt>* WuxDrawComposite::EntList() {
  return entList();
}

void WuxDrawComposite::AdoptEnts(WuxDrawComposite* other) {
  if (other == nullptr || other == this) return;
  WuxDrawEnt* next = nullptr;
  for (WuxDrawEnt* child = other->get_firstEnt(); child != nullptr; child = next) {
    // next is read before AddEntity moves the child out of other's list.
    next = child->NextEnt();
    AddEntity(child);
  }
}

WuxDrawEnt* WuxDrawComposite::lastDisplayed() {
  return displayed;
}

WuxDrawEnt* WuxDrawComposite::prevDisplayed(WuxDrawEnt* e) {
  return e != nullptr ? e->nextDisplayed : nullptr;
}

bool WuxDrawComposite::ContainsEnt(WuxDrawEnt* e) {
  return e != nullptr && e->get_Owner() == children;
}

WuxDrawComposite* WuxDrawComposite::get_OwnerComposite() {
  WuxDrawEnt* owner = get_ownerEnt();
  return owner->IsComposite2() ? static_cast<WuxDrawComposite*>(owner) : nullptr;
}

void WuxDrawComposite::PushDisplayed(WuxDrawEnt* e) {
  WuxPickIndex::NoteChange();
  // The new entry goes at the head, so the chain runs from the newest entry to the oldest.
  e->nextDisplayed = displayed;
  displayed = e;
}

void WuxDrawComposite::DropDisplayed(WuxDrawEnt* e) {
  WuxPickIndex::NoteChange();
  // A layer also drops e from its own records. e is unlinked by finding its predecessor in the
  // singly linked chain.
  if (IsLayer()) static_cast<WuxLayer*>(this)->ForgetEnt(e);
  if (displayed == e) {
    displayed = e->nextDisplayed;
  } else {
    for (WuxDrawEnt* d = displayed; d != nullptr; d = d->nextDisplayed) {
      if (d->nextDisplayed != e) continue;
      d->nextDisplayed = e->nextDisplayed;
      break;
    }
  }
  e->nextDisplayed = nullptr;
}

int WuxDrawComposite::HowToTest(WuxDrawEnt* child, int kind, double angle) {
  // The steps of the library's hit test, read from the fields: a hidden
  // child is refused before anything else; one with valid finite extents
  // and neither a matrix nor exclusions is refused when its extents miss.
  // Any child whose test would compute something (stale extents, its line's
  // stale extents) is asked.
  const auto test = static_cast<HitTest>(kind);
  if (test == HitTest::ownWay) return WuxPickIndex::ask;
  if (child->hide) return WuxPickIndex::hidden;
  // Extents computed at another rect angle are stale for the current one.
  if (!child->extentsValid || child->extentsAngle != angle) return WuxPickIndex::ask;
  if (child->matrix != nullptr || child->excludes != nullptr) return WuxPickIndex::ask;
  if (child->extents.InfinExtents()) return WuxPickIndex::ask;
  // A poly-line also needs its line's extents to be known before its box can decide.
  if (test == HitTest::polyLine) {
    TMultiLine* line = static_cast<WuxDrawMultiLine*>(child)->PlainLine();
    if (line == nullptr || !line->ExtentsKnown()) return WuxPickIndex::ask;
  }
  return WuxPickIndex::box;
}
