/*
 * Base of every drawn entity: point slots with shared points, an extents box cached per TCadRect
 * angle, attributes that fall back along the owner chain to the shared default entities, and an
 * owned chain of exclusions. The drawing, picking, transform and copy steps are built on these. A
 * draw runs Draw, then okToDraw, which recomputes stale extents, then a WuxDrawPass held for the
 * call, then Draw2. Draw2 either draws the small-size box or sets stroke parameters, builds the
 * path in Draw4 and calls Stroke. Changes to extents, matrix, visibility or chains call
 * WuxPickIndex::NoteChange, and ResetExtents climbs to every owner so that enclosing composites
 * recompute.
 */
#include "WuxDrawEnt.h"

#include <cmath>
#include <limits>

#include "TDefaultEnts.h"
#include "TPoint2D.h"
#include "TSharedPt.h"
#include "Tvgintf.h"
#include "WuxDrawComposite.h"
#include "WuxDrawPass.h"
#include "WuxDrawing.h"
#include "WuxPattern.h"
#include "WuxPickIndex.h"

namespace {

// A drawing matrix made by an entity: counted, so that the entities and
// copies that refer to it free it with the last of them.
class CountedMatrix final : public TvgMatrix {
 public:
  // Counts the entities that hold this matrix through HoldMatrix; the last one to let go deletes
  // it. Matrices that are not CountedMatrix are held without counting and are never deleted here.
  int holders = 0;
};

// The point as the surface takes it (TPoint2D::ConvertY's flip). Every path
// point passes here, so no point handle is made: a handle copies its point
// on the heap.
TPointXY Converted(const TPointXY0& p) {
  // With the flip on, (3, 4) becomes (3, -4). Applying it twice gives the point back, which
  // MatrixExtents relies on.
  return TPointXY(p.getX(), TPoint2D::get_FlipY() ? -p.getY() : p.getY());
}

}  // namespace

// thread_local: each thread has its own current pass.
WUX_PASS_TLS thread_local WuxDrawPass* WuxDrawPass::current = nullptr;

short WuxDrawEnt::minPixels = 4;
int WuxDrawEnt::containsPt_width = 5;
// While set, SetStrokeParams leaves the drawing's line width alone.
bool WuxDrawEnt::use_containsPtWidth = false;
// Slack for the extents test in ContainsPt_extents.
double WuxDrawEnt::containsPt_tolerance = 0.0;

// A new entity has no valid extents, so its first okToDraw computes them. It takes its owner's
// colour, and a cap or join of -1 leaves the choice to the surface's defaults. The default dash
// pattern counts as no dashes in dashes_use.
WuxDrawEnt::WuxDrawEnt(CadEntTypes type)
    : extents(NullRect()),
      gradient(nullptr),
      extentsValid(false),
      selectable(true),
      ownsPoints(true),
      extentsAngle(0.0),
      colorFlag(cfOwnerColor),
      width(0.0f),
      hide(false),
      fill(false),
      noDelete(false),
      newEntFlag(false),
      capStyle(-1),
      joinStyle(-1),
      dashes(&defaultEnts().dashDefault),
      matrix(nullptr),
      ownerEnt(nullptr),
      excludes(nullptr),
      typeCode(type),
      reservedShort(-1),
      nextDisplayed(nullptr),
      EntCode(0),
      lastExcludeHit(nullptr),
      excludesAllowed(true),
      note(nullptr) {}

// Plain values are copied. Gradient, matrix and exclusions are rebuilt by CopyOwnedFrom, and the
// pick state (nextDisplayed, lastExcludeHit) starts empty.
WuxDrawEnt::WuxDrawEnt(const WuxDrawEnt& other)
    : TwuxQueObj(other),
      extents(other.extents),
      colour(other.colour),
      gradient(nullptr),
      extentsValid(other.extentsValid),
      selectable(other.selectable),
      ownsPoints(other.ownsPoints),
      extentsAngle(other.extentsAngle),
      colorFlag(other.colorFlag),
      width(other.width),
      hide(other.hide),
      fill(other.fill),
      noDelete(other.noDelete),
      newEntFlag(other.newEntFlag),
      capStyle(other.capStyle),
      joinStyle(other.joinStyle),
      dashes(other.dashes),
      matrix(nullptr),
      ownerEnt(other.ownerEnt),
      excludes(nullptr),
      typeCode(other.typeCode),
      reservedShort(other.reservedShort),
      entText(other.entText),
      nextDisplayed(nullptr),
      EntCode(other.EntCode),
      lastExcludeHit(nullptr),
      excludesAllowed(other.excludesAllowed),
      note(other.note) {
  CopyOwnedFrom(other);
}

WuxDrawEnt& WuxDrawEnt::operator=(const WuxDrawEnt& other) {
  // The next steps free this entity's gradient, exclusions and matrix, which are also other's when
  // both are the same object.
  if (this == &other) return *this;
  WuxPickIndex::NoteChange();
  delete gradient;
  gradient = nullptr;
  deleteExcludes();
  // Owned parts are let go before CopyOwnedFrom, which builds into an empty gradient, exclusion
  // chain and matrix. Owner and chain place are not assigned, so the entity stays where it is.
  HoldMatrix(nullptr);
  extents = other.extents;
  colour = other.colour;
  extentsValid = other.extentsValid;
  selectable = other.selectable;
  ownsPoints = other.ownsPoints;
  extentsAngle = other.extentsAngle;
  colorFlag = other.colorFlag;
  width = other.width;
  hide = other.hide;
  fill = other.fill;
  noDelete = other.noDelete;
  newEntFlag = other.newEntFlag;
  capStyle = other.capStyle;
  joinStyle = other.joinStyle;
  dashes = other.dashes;
  typeCode = other.typeCode;
  reservedShort = other.reservedShort;
  entText = other.entText;
  EntCode = other.EntCode;
  excludesAllowed = other.excludesAllowed;
  note = other.note;
  CopyOwnedFrom(other);
  return *this;
}

void WuxDrawEnt::CopyOwnedFrom(const WuxDrawEnt& other) {
  // A deep copy of the gradient, with its pattern link set again from the source.
  if (other.gradient != nullptr) {
    gradient = new TColorGradient();
    other.gradient->Copy(gradient);
    gradient->set_PatternLink(other.gradient->PatternLink());
  }
  // The matrix is shared, not copied: it gains one holder.
  HoldMatrix(other.matrix);
  if (other.excludes == nullptr) return;
  for (WuxDrawEnt* e = excludeList()->GetFirstM(other.excludes); e != nullptr;
       e = e->getExcludeNext()) {
    WuxDrawEnt* copy = e->Copy(nullptr, false);
    // An exclusion whose class makes no copy (CopyEnt null) is left out.
    if (copy == nullptr) continue;
    if (excludes == nullptr) excludes = new TwuxOwner<WuxDrawEnt>();
    excludeList()->PushM(excludes, copy);
    copy->ownerEnt = this;
  }
}

WuxDrawEnt::~WuxDrawEnt() {
  WuxPickIndex::NoteChange();
  // The entity is unlinked before anything is freed, so no chain, displayed chain or exclusion hit
  // keeps pointing here. Virtual calls in a destructor reach WuxDrawEnt's own versions, so
  // DeletePts below covers no derived class's points; those classes free their own.
  LeaveChain();
  delete gradient;
  DeletePts();
  deleteExcludes();
  delete excludes;
  HoldMatrix(nullptr);
  ownerEnt = nullptr;
}

void WuxDrawEnt::LeaveChain() {
  // A free entity has nothing to leave.
  if (!inList()) return;
  auto* anchor = static_cast<TwuxOwner<WuxDrawEnt>*>(get_Owner());
  WuxDrawEnt* owner = ownerOk() ? ownerEnt : nullptr;
  if (owner != nullptr && owner->lastExcludeHit == this) owner->lastExcludeHit = nullptr;
  // An exclusion leaves its owner's exclusion chain. A composite's child leaves the displayed
  // chain first, so picking cannot reach it. Any other chained entity goes through the common list
  // functions.
  if (owner != nullptr && owner->excludes == anchor) {
    owner->ExcludeList()->DeleteOneM(anchor, this, true);
    return;
  }
  if (owner != nullptr && owner->IsComposite2()) {
    auto* composite = static_cast<WuxDrawComposite*>(owner);
    composite->DropDisplayed(this);
    composite->EntList()->DeleteOneM(anchor, this, true);
    return;
  }
  WuxDrawComposite::entList()->DeleteOneM(anchor, this, true);
}

void WuxDrawEnt::HoldMatrix(TvgMatrix* m) {
  // Holding the same matrix again changes nothing; letting go first could delete the very matrix
  // about to be held. Example: A makes a matrix through VgMatrix (1 holder) and a copy B holds it
  // (2 holders). A's destructor leaves 1, and B's deletes it.
  if (m == matrix) return;
  WuxPickIndex::NoteChange();
  if (auto* held = dynamic_cast<CountedMatrix*>(matrix); held != nullptr && --held->holders == 0) {
    delete held;
  }
  matrix = m;
  if (auto* counted = dynamic_cast<CountedMatrix*>(matrix)) ++counted->holders;
}

TPointXY0* WuxDrawEnt::SlotPt(unsigned int i) {
  TPointXY0* pt = getPointPtr(i);
  // Null for slots answered by the shared NullPt, so no caller writes into the placeholder that
  // every missing slot returns.
  return pt == &NullPt() ? nullptr : pt;
}

Tvgintf* WuxDrawEnt::PassSurface() {
  WuxDrawPass* pass = WuxDrawPass::Of(this);
  // During a draw or pick this is the pass's surface; otherwise it is the owner chain's.
  return pass != nullptr ? pass->surface : get_vgintf();
}

TPointXY0* WuxDrawEnt::createPt() {
  return new TPointXY(0.0, 0.0);
}

// ---- Drawing steps ---------------------------------------------------------

void WuxDrawEnt::DrawEnt() {}

void WuxDrawEnt::Draw_UsingMatrix() {
  // Presence alone counts: a held matrix is applied even if it changes nothing.
  if (Matrix_Ok()) {
    ApplyMatrix();
  } else {
    DrawEnt();
  }
}

void WuxDrawEnt::ApplyMatrix() {
  // The matrix turns the entity about the centre of its extents, on the
  // surface: the points stay as they are, and so do the extents.
  Tvgintf* surface = PassSurface();
  // save_context and restore_context keep the translation and matrix from reaching anything drawn
  // afterwards.
  surface->save_context();
  TPointXY mid;
  extents.MidPoint(&mid);
  const TPointXY c = Converted(mid);
  // Example: with the flip on and extents centred at (10, 5), c is (10, -5). The path is moved by
  // -c, transformed and moved back, so the centre stays put.
  surface->draw_translate(c);
  surface->apply_matrix(*VgMatrix());
  surface->draw_translate(TPointXY(-c.getX(), -c.getY()));
  DrawEnt();
  surface->restore_context();
}

TCadRect WuxDrawEnt::MatrixExtents() {
  // Infinite extents are returned as they are.
  if (extents.InfinExtents()) return extents;
  TPointXY mid;
  extents.MidPoint(&mid);
  const TPointXY c = Converted(mid);
  // Each corner goes the way ApplyMatrix sends it: to surface coordinates, relative to the centre,
  // through the matrix, back, and flipped back. The drawn box encloses the four results. Example:
  // a quarter turn of 0..4 by 0..2, centre (2, 1), gives 1..3 by -1..3.
  const TPointXY corners[4] = {
      TPointXY(extents.MinX(), extents.MinY()), TPointXY(extents.MaxX(), extents.MaxY()),
      TPointXY(extents.MinX(), extents.MaxY()), TPointXY(extents.MaxX(), extents.MinY())};
  TCadRect drawn;
  for (int i = 0; i < 4; ++i) {
    const TPointXY s = Converted(corners[i]);
    const TPointXY t =
        TPoint2D(TPointXY(s.getX() - c.getX(), s.getY() - c.getY())).transformMatrix(*matrix);
    const TPointXY back = Converted(TPointXY(t.getX() + c.getX(), t.getY() + c.getY()));
    if (i == 0) {
      drawn.SetPoints(back, back);
    } else {
      drawn.Expand(back);
    }
  }
  return drawn;
}

bool WuxDrawEnt::Matrix_Ok() {
  return matrix != nullptr;
}

TPointXY0* WuxDrawEnt::getPointPtr_default() {
  // The shared placeholder that every entity gives for a slot it does not have.
  return &NullPt();
}

void WuxDrawEnt::DeletePt(TPointXY0* pt) {
  // Borrowed points (ownsPoints false) and the placeholder are not freed.
  if (!ownsPoints || pt == &NullPt()) return;
  TSharedPt::DeletePt(&pt);
}

void WuxDrawEnt::DeletePts() {
  for (unsigned int i = 0; i < getPtCount(); ++i) {
    DeletePt(getPointPtr(i));
    // The slot is emptied after its point is freed, so it holds no freed pointer.
    setPointPtr(i, nullptr);
  }
}

void WuxDrawEnt::startPath(const TPointXY0& p) {
  // A member of a path continues the path already open, so no move_to is issued.
  if (get_OnPath()) return;
  Tvgintf* surface = PassSurface();
  surface->move_to(Converted(p));
  // The path start is kept in drawing coordinates, unconverted.
  surface->set_PathStart(p);
}

bool WuxDrawEnt::isSmall(TPointXY0* size, TPointXY0* deviceSize) {
  // Path members and exclusions leave size and deviceSize untouched.
  if (get_OnPath() || IsExclusion()) return false;
  const TCadRect r = GetExtents2();
  size->SetXY(r.Width(), r.Height());
  deviceSize->CopyXY(PassSurface()->user_to_device_distance(*size));
  // Both sizes are filled, but this version answers false, so smallDraw goes on to a full draw.
  return false;
}

bool WuxDrawEnt::smallDraw() {
  WuxDrawing* drawing = get_drawing();
  // A drawing that says NoSmall gets every entity in full.
  if (drawing != nullptr && drawing->NoSmall()) return false;
  TPointXY size, deviceSize;
  if (!isSmall(&size, &deviceSize)) return false;
  if (FlipY()) size.setY(-size.getY());
  const TCadRect r = GetExtents2();
  // The box covers the middle half of the extents. Example without flip: extents 0..8 by 0..4 give
  // size (8, 4), q1 (2, 1) and q2 (6, 3).
  const TPointXY q1(r.MinX() + 0.25 * size.getX(),
                    TPoint2D(r.MinPtVal()).ConvertY() + 0.25 * size.getY());
  const TPointXY q2(q1.getX() + 0.5 * size.getX(), q1.getY() + 0.5 * size.getY());
  TCadRect box;
  box.SetPoints(q1, q2);
  if (box.valid()) PassSurface()->draw_rectangle(box);
  // True tells Draw2 that the box stands in for the entity: no stroke parameters, path or stroke
  // follow.
  return true;
}

short WuxDrawEnt::get_minPixels() {
  return minPixels;
}

bool WuxDrawEnt::SetExtents2() {
  // Only geometric points (geoPt) count: the first sets the box and later ones widen it. The
  // result is false when no point counts, and SetExtents then leaves the valid flag as it was.
  bool taken = false;
  for (unsigned int i = 0; i < getPtCount(); ++i) {
    if (!geoPt(static_cast<int>(i))) continue;
    const TPointXY p = getPoint(i);
    if (taken) {
      extents.Expand(p);
    } else {
      extents.SetPoints(p, p);
      taken = true;
    }
  }
  return taken;
}

void WuxDrawEnt::CopyPts2(WuxDrawEnt* target, bool share) {
  // Incompatible targets are left unchanged.
  if (!Compatible(target)) return;
  for (unsigned int i = 0; i < getPtCount(); ++i) {
    TPointXY0* pt = SlotPt(i);
    // With share, a shared point becomes shared by the target too. Anything else, placeholders
    // included, is copied by value.
    if (share && pt != nullptr && pt->IsShared()) {
      target->SharePt(i, &pt);
    } else {
      target->setPoint(i, getPoint(i), 0);
    }
  }
}

void WuxDrawEnt::Stroke() {
  // Path members and exclusions add to their owner's path, which the owner strokes once.
  if (get_OnPath() || IsExclusion()) return;
  Tvgintf* surface = PassSurface();
  surface->set_fill_rule(1);
  // A filled entity is filled, not outlined.
  if (get_fill()) {
    surface->draw_fill();
  } else {
    surface->draw_stroke();
  }
}

void WuxDrawEnt::SetStrokeParams() {
  // An exclusion is drawn with its owner's parameters.
  if (IsExclusion()) return;
  ImplementColor();
  WuxDrawing* drawing = get_drawing();
  // The default width is kept by the entity drawn, never pushed through a
  // composite's setter into its children.
  if (std::fabs(get_width()) < 1e-8 && drawing != nullptr) width = drawing->DefaultWidth();
  // While picking with use_containsPtWidth, the drawing's line width is not touched.
  if (!use_containsPtWidth && drawing != nullptr) drawing->SetLineWidth(get_width());
  Tvgintf* surface = PassSurface();
  // Dash lengths are scaled by the drawing's zoom. Without dashes the surface's dash is cleared,
  // so an earlier entity's dashes do not carry over.
  if (dashes_use()) {
    const double zoom = drawing != nullptr ? drawing->ZoomFactor() : 1.0;
    TDashPattern* pattern = Dashes();
    surface->set_dash(pattern->getPattern2(zoom), pattern->Count(), pattern->Offset());
  } else {
    surface->set_dash(nullptr, 0, 0);
  }
  surface->set_line_cap(capStyle);
  surface->set_line_join(get_joinStyle());
}

void WuxDrawEnt::FlipPts() {
  // Mirrors x about the y axis: (3, 4) becomes (-3, 4).
  TransformMatrix(TvgMatrix(-1, 0, 0, 1, 0, 0), ttMirrorX);
}

WuxDrawEnt* WuxDrawEnt::CopyEnt() {
  // The base makes no copy, so Copy then answers null.
  return nullptr;
}

bool WuxDrawEnt::Draw2() {
  // The small box replaces the rest. Otherwise stroke parameters are set before Draw4 builds the
  // path and Stroke ends it. The answer is true either way.
  if (smallDraw()) return true;
  SetStrokeParams();
  Draw4();
  Stroke();
  return true;
}

void WuxDrawEnt::ExclusionExtents() {
  for (WuxDrawEnt* e = getExcludeFirst(); e != nullptr; e = e->getExcludeNext()) {
    TCadRect r;
    // Exclusions that cannot be drawn add nothing.
    if (e->GetExtents(&r)) extents.Expand(r);
  }
}

void WuxDrawEnt::ImplementColor() {
  switch (ColorFlag()) {
    case cfOwnerColor:
      // Without a real owner, owner colour sets nothing and the surface keeps its colour.
      if (ownerOk()) ownerEnt->ImplementColor();
      break;
    case cfOwnColor:
      PassSurface()->set_color(get_color());
      break;
    case cfGradient:
    case cfGradientKind: {
      // The surface gets the gradient points in its own coordinates.
      TColorGradient converted;
      get_gradient()->Copy(&converted);
      for (int i = 0; i < 2; ++i) converted.setPoint(i, Converted(converted.getPoint(i)));
      PassSurface()->ImplementColorGradient(&converted);
      break;
    }
    case cfPattern:
      ImplementPattern();
      break;
  }
}

void WuxDrawEnt::ImplementPattern() {
  WuxPattern* p = Pattern();
  // Without a usable pattern, the plain colour is used.
  if (Pattern_OKtoUse(p)) {
    PassSurface()->ImplementPattern(p->Pattern(), p->Angle());
  } else {
    PassSurface()->set_color(get_color());
  }
}

bool WuxDrawEnt::FlipY() {
  return TPoint2D::get_FlipY();
}

bool WuxDrawEnt::ContainsPt_exclude(const TPointXY0& p, bool fill_) {
  // Every exclusion is tested. lastExcludeHit ends as the last one hit in chain order, or null
  // when none is hit.
  lastExcludeHit = nullptr;
  bool hit = false;
  for (WuxDrawEnt* e = getExcludeFirst(); e != nullptr; e = e->getExcludeNext()) {
    if (!e->ContainsPt(p, fill_)) continue;
    lastExcludeHit = e;
    hit = true;
  }
  return hit;
}

void WuxDrawEnt::TransformMatrix2(TvgMatrix m, transformTypes kind) {
  // An entity that okToUse refuses, such as a composite without children, is not moved.
  if (!okToUse()) return;
  // Order: own points, gradient, children, exclusions, then ResetExtents, which also marks every
  // owner's extents stale.
  TransformEnt(m, kind);
  TransformGradient(m, kind);
  TransformComponents(m, kind);
  TransformExcludes(m, kind);
  ResetExtents();
}

TMessenger0* WuxDrawEnt::MessProc() {
  // Asks up the owner chain; the top answers NoMessenger.
  return ownerOk() ? ownerEnt->MessProc() : &NoMessenger;
}

TwuxQueueOrStackM<WuxDrawEnt>* WuxDrawEnt::ExcludeList() {
  return excludeList();
}

// ---- Owner and inherited things ---------------------------------------------

void WuxDrawEnt::set_ownerEnt(WuxDrawEnt* owner) {
  // The default composite is never stored as owner; get_ownerEnt gives it for every entity without
  // a real owner.
  if (owner != DefaultOwner()) ownerEnt = owner;
}

WuxDrawEnt* WuxDrawEnt::get_ownerEnt() {
  return ownerOk() ? ownerEnt : DefaultOwner();
}

bool WuxDrawEnt::ownerOk() {
  // Null and self are refused, so no owner walk loops on itself.
  return ownerEnt != nullptr && ownerEnt != this;
}

WuxDrawEnt* WuxDrawEnt::DefaultOwner() {
  return &defaultEnts().composite;
}

Tvgintf* WuxDrawEnt::get_vgintf() {
  // These walk up the owner chain to the top entity and fall back on the default entities.
  // get_drawing's fallback comes from the surface and may be null, which callers here allow for.
  return ownerOk() ? ownerEnt->get_vgintf() : defaultEnts().surface.get();
}

WuxLayer* WuxDrawEnt::get_layer() {
  return ownerOk() ? ownerEnt->get_layer() : &defaultEnts().layer;
}

WuxDrawing* WuxDrawEnt::get_drawing() {
  return ownerOk() ? ownerEnt->get_drawing() : get_vgintf()->Drawing_Default();
}

bool WuxDrawEnt::Compatible(WuxDrawEnt* other) {
  // Same type code; null never matches.
  return other != nullptr && other->typeCode == typeCode;
}

// ---- Points -----------------------------------------------------------------

unsigned int WuxDrawEnt::getPtCount() {
  return 0;
}

TPointXY WuxDrawEnt::getPoint(unsigned int i) {
  // A copy of the slot's point, or of the placeholder for a missing slot.
  return TPointXY(getPointPtr(i));
}

TPointXY0* WuxDrawEnt::getPointPtr(unsigned int) {
  return getPointPtr_default();
}

void WuxDrawEnt::setPoint(unsigned int i, const TPointXY0& p, unsigned long shareCode) {
  // A nonzero code makes the slot share the point that the share list holds for that code.
  // Otherwise the coordinates go into the slot, placeholders excepted. Extents are reset even when
  // nothing was written.
  if (shareCode != 0) {
    TPointXY0* shared = TSharedPt::getFromShareList(static_cast<std::uint32_t>(shareCode), p);
    SharePt(i, &shared);
  } else if (TPointXY0* pt = SlotPt(i)) {
    pt->CopyXY(p);
  }
  ResetExtents();
}

void WuxDrawEnt::setPoint_private(unsigned int i, TPointXY0* pt) {
  // Swaps the slot's pointer without freeing the old point.
  setPointPtr(i, pt);
  ResetExtents();
}

unsigned int WuxDrawEnt::getShareCode(unsigned int i) {
  return TSharedPt::getShareCode(getPointPtr(i), true);
}

bool WuxDrawEnt::IsPtSharable(unsigned int i) {
  TPointXY0* pt = getPointPtr(i);
  return pt != nullptr && pt->IsShareable();
}

bool WuxDrawEnt::IsPtShared(unsigned int i) {
  TPointXY0* pt = getPointPtr(i);
  return pt != nullptr && pt->IsShared();
}

void WuxDrawEnt::SharePt(unsigned int i, TPointXY0** pt) {
  TPointXY0* slot = SlotPt(i);
  // Placeholder slots and null input are ignored. AssignPt may replace the slot pointer, so the
  // result is stored back.
  if (slot == nullptr || pt == nullptr || *pt == nullptr) return;
  TSharedPt::AssignPt(pt, &slot);
  setPointPtr(i, slot);
  ResetExtents();
}

TPointXY0* WuxDrawEnt::UnSharePt(unsigned int i) {
  TPointXY0* slot = SlotPt(i);
  // A placeholder slot answers with itself, unchanged.
  if (slot == nullptr) return getPointPtr(i);
  TSharedPt::UnShare(&slot);
  setPointPtr(i, slot);
  return slot;
}

void WuxDrawEnt::set_StartPt(const TPointXY0&) {}

TPointXY WuxDrawEnt::get_StartPt() {
  return getPoint(0);
}

void WuxDrawEnt::set_OnPath(bool on) {
  // The on-path state lives on the surface and is shared by every entity drawing on it.
  PassSurface()->set_OnPath(on);
}

bool WuxDrawEnt::get_OnPath() {
  return PassSurface()->OnPath();
}

TPointXY WuxDrawEnt::get_CurrentDrawPt() {
  TPointXY current;
  PassSurface()->get_current_point(&current);
  // The surface's y is turned back into drawing y.
  current.setY(TPoint2D(current).ConvertY());
  return current;
}

bool WuxDrawEnt::IsDuoEnt() {
  return ownerOk() && ownerEnt->IsDuoGroup();
}

bool WuxDrawEnt::IsDuoGroup() {
  return false;
}

void WuxDrawEnt::reset_NewEntFlag() {
  newEntFlag = false;
}

void WuxDrawEnt::set_NewEntFlag() {
  // Sets the flag on every owner up the chain: an entity in a group in a layer flags all three.
  // Draw4 clears only the drawn entity's own flag.
  newEntFlag = true;
  if (ownerOk()) ownerEnt->set_NewEntFlag();
}

bool WuxDrawEnt::NewEntFlag() {
  return newEntFlag;
}

std::string WuxDrawEnt::getNote() {
  // An empty string when there is no note.
  return note != nullptr ? note->text : std::string();
}

// ---- Extents ----------------------------------------------------------------

void WuxDrawEnt::SetExtents() {
  WuxPickIndex::NoteChange();
  // A hidden entity's extents stay invalid, and nothing is computed.
  if (hide) {
    set_ExtentsValid(false);
    return;
  }
  // Exclusions widen the box even when SetExtents2 found no point.
  if (SetExtents2()) set_ExtentsValid(extents.valid());
  ExclusionExtents();
}

bool WuxDrawEnt::GetExtents(TCadRect* r) {
  // okToDraw computes stale extents first, so a caller asking only for validity passes null or the
  // extents field itself.
  if (!okToDraw()) return false;
  if (r == nullptr || r == &extents) return true;
  *r = matrix != nullptr ? MatrixExtents() : extents;
  return true;
}

TCadRect WuxDrawEnt::GetExtents2() {
  TCadRect r;
  // Left default-constructed when the entity cannot be drawn.
  GetExtents(&r);
  return r;
}

bool WuxDrawEnt::get_ExtentsValid() {
  // Extents go stale when the TCadRect angle changes: extents computed at angle 0 are computed
  // again once the angle is 30.
  return extentsValid && extentsAngle == TCadRect::get_Angle();
}

void WuxDrawEnt::set_ExtentsValid(bool valid) {
  WuxPickIndex::NoteChange();
  extentsValid = valid;
  extentsAngle = TCadRect::get_Angle();
}

bool WuxDrawEnt::ResetExtents() {
  WuxPickIndex::NoteChange();
  // Owners are marked up to the top, so enclosing composites recompute; children are left alone
  // (see ResetExtents_components). Returns whether the extents were valid.
  if (ownerOk()) ownerEnt->ResetExtents();
  const bool was = extentsValid;
  extentsValid = false;
  return was;
}

void WuxDrawEnt::ResetExtents_components() {
  WuxPickIndex::NoteChange();
  extentsValid = false;
  // Goes down through every descendant.
  for (WuxDrawEnt* child = get_firstEnt(); child != nullptr; child = child->NextEnt()) {
    child->ResetExtents_components();
  }
}

void WuxDrawEnt::MidPoint(TPointXY0* out) {
  GetExtents2().MidPoint(out);
}

void WuxDrawEnt::Refresh_Drawing() {
  if (WuxDrawing* drawing = get_drawing()) drawing->Refresh();
}

bool WuxDrawEnt::okToDraw() {
  // Unusable or hidden entities are not drawn. Extents that stay invalid after computing, as with
  // no geometric point, also refuse.
  if (!okToUse() || get_hide()) return false;
  if (!get_ExtentsValid()) SetExtents();
  return get_ExtentsValid();
}

bool WuxDrawEnt::okToUse() {
  return true;
}

bool WuxDrawEnt::Draw() {
  if (!okToDraw()) return false;
  // The pass is held for the whole Draw2 call.
  WuxDrawPass pass(this, get_vgintf(), TPoint2D::get_FlipY());
  return Draw2();
}

void WuxDrawEnt::Draw4() {
  // Exclusions add only their DrawEnt paths, without their matrices or their own exclusions. The
  // new-entity flag clears once the entity is drawn.
  Draw_UsingMatrix();
  DrawExclusions();
  reset_NewEntFlag();
}

void WuxDrawEnt::DrawExclusions() {
  for (WuxDrawEnt* e = getExcludeFirst(); e != nullptr; e = e->getExcludeNext()) e->DrawEnt();
}

bool WuxDrawEnt::ContainsPt(const TPointXY0& p, bool fill_) {
  // Cheap refusals come first: no drawing, not drawable, or outside every extents box.
  if (get_drawing() == nullptr || !okToDraw() || !ContainsPt_extents(p)) return false;
  WuxDrawPass pass(this, get_vgintf(), TPoint2D::get_FlipY());
  Tvgintf* surface = pass.surface;
  surface->new_path();
  const bool onPath = surface->OnPath();
  // The path is built with on-path off, so startPath issues move_to. It is drawn invisibly and
  // tested at the point converted to surface coordinates, and then the old on-path state is
  // restored.
  surface->set_OnPath(false);
  surface->set_Transparent();
  Draw4();
  surface->set_OnPath(onPath);
  const TPointXY q = Converted(p);
  bool hit = surface->in_stroke(q);
  if (fill_) hit = hit || surface->in_fill(q);
  surface->draw_stroke();
  // Exclusions are tested even after a hit, so lastExcludeHit is set on every pick.
  const bool excluded = ContainsPt_exclude(p, fill_);
  return excluded || hit;
}

bool WuxDrawEnt::ContainsPt_extents(const TPointXY0& p) {
  // An exclusion's extents count as well, to any depth.
  if (GetExtents2().ContainsPt(p, containsPt_tolerance)) return true;
  for (WuxDrawEnt* e = getExcludeFirst(); e != nullptr; e = e->getExcludeNext()) {
    if (e->ContainsPt_extents(p)) return true;
  }
  return false;
}

bool WuxDrawEnt::ZoomOn() {
  TCadRect r;
  WuxDrawing* drawing = get_drawing();
  if (drawing == nullptr || !GetExtents(&r)) return false;
  drawing->ZoomRect(r);
  return true;
}

unsigned int WuxDrawEnt::NearestPt(const TPointXY0& p) {
  // The result is UINT max when no geometric point lies within 1e8, and ties keep the lower index.
  // Example: from (0, 0), points 0 at (3, 4) and 1 at (0, 5) are both 5 away, and 0 is returned.
  unsigned int nearest = std::numeric_limits<unsigned int>::max();
  double best = 1e8;
  const TPoint2D from(p);
  for (unsigned int i = 0; i < getPtCount(); ++i) {
    if (!geoPt(static_cast<int>(i))) continue;
    const double d = from.Distance(getPoint(i));
    if (d < best) {
      best = d;
      nearest = i;
    }
  }
  return nearest;
}

// ---- Transformations ----------------------------------------------------------

void WuxDrawEnt::Move(const TPointXY0& offset) {
  TransformMatrix(TvgMatrix(1, 0, 0, 1, offset.getX(), offset.getY()), ttMove);
}

void WuxDrawEnt::Resize(const TPointXY0& origin, const TPointXY0& factors) {
  // Scales about origin: the entity is moved there, scaled and moved back, each step a separate
  // transform. Example: with origin (2, 2) and factors (2, 2), (3, 3) goes to (1, 1), then (2, 2),
  // then (4, 4).
  Move(TPointXY(-origin.getX(), -origin.getY()));
  TransformMatrix(TvgMatrix(factors.getX(), 0, 0, factors.getY(), 0, 0), ttResize);
  Move(origin);
}

void WuxDrawEnt::Rotate(const TPointXY0& centre, double angle) {
  TransformMatrix(Rotate_Matrix(centre, angle), ttRotate);
}

TvgMatrix WuxDrawEnt::Rotate_Matrix(const TPointXY0& centre, double angle) {
  // The angle is negated and the sine's sign follows the y flip. Whatever b is, the last two terms
  // keep the centre where it is.
  const double a = std::cos(-angle);
  double b = std::sin(-angle);
  if (FlipY()) b = -b;
  const double x = centre.getX(), y = centre.getY();
  return TvgMatrix(a, b, -b, a, x - x * a + y * b, y - x * b - y * a);
}

void WuxDrawEnt::SkewX(double angle, double y) {
  if (!okToUse()) return;
  // Moved by y, sheared, then moved back, so the row at height -y stays in place. The tangent's
  // sign follows the y flip.
  double t = std::tan(angle);
  if (FlipY()) t = -t;
  Move(TPointXY(0, y));
  TransformMatrix(TvgMatrix(1, 0, t, 1, 0, 0), ttSkewX);
  Move(TPointXY(0, -y));
}

void WuxDrawEnt::SkewY(double angle) {
  if (!okToUse()) return;
  // Sheared about the origin.
  double t = std::tan(angle);
  if (FlipY()) t = -t;
  TransformMatrix(TvgMatrix(1, t, 0, 1, 0, 0), ttSkewY);
}

void WuxDrawEnt::FlipEnt(const TLine& line) {
  // Turned about the line's first point by its clock angle, mirrored in x about that point, and
  // turned back.
  const TPointXY c = line.Pt1Val();
  const double a = TPoint2D(c).ClockAngle(line.Pt2Val());
  Rotate(c, a);
  Move(TPointXY(-c.getX(), -c.getY()));
  FlipPts();
  Move(c);
  Rotate(c, -a);
}

void WuxDrawEnt::TransformMatrix(TvgMatrix m, transformTypes kind) {
  // TransformEnt skips points that already carry a share code. Clearing the codes before and after
  // limits them to this one transformation.
  TSharedPt::ClearShareCodes();
  TransformMatrix2(m, kind);
  TSharedPt::ClearShareCodes();
}

void WuxDrawEnt::TransformEnt(TvgMatrix m, transformTypes) {
  for (unsigned int i = 0; i < getPtCount(); ++i) {
    const int index = static_cast<int>(i);
    // Non-geometric points and points with a share code are not moved.
    if (!geoPt(index) || Shared_done(index)) continue;
    setPoint(i, TPoint2D(getPoint(i)).transformMatrix(m), 0);
  }
}

void WuxDrawEnt::TransformGradient(TvgMatrix m, transformTypes) {
  // Points 0 and 1 are transformed. Point 2 holds lengths, scaled only by matrix values 0 and 3,
  // which are the factors Resize puts there: factors (2, 3) turn lengths (10, 4) into (20, 12),
  // and a Move leaves them unchanged.
  if (gradient == nullptr) return;
  for (int i = 0; i < 2; ++i) {
    gradient->setPoint(i, TPoint2D(gradient->getPoint(i)).transformMatrix(m));
  }
  const TPointXY lengths = gradient->getPoint(2);
  gradient->setPoint(2, TPointXY(lengths.getX() * m.Value(0), lengths.getY() * m.Value(3)));
}

void WuxDrawEnt::TransformComponents(TvgMatrix m, transformTypes kind) {
  // Uses TransformMatrix2 rather than TransformMatrix, so share codes stay set across the whole
  // tree. Leaf entities have no first child.
  for (WuxDrawEnt* child = get_firstEnt(); child != nullptr; child = child->NextEnt()) {
    child->TransformMatrix2(m, kind);
  }
}

void WuxDrawEnt::TransformExcludes(TvgMatrix m, transformTypes kind) {
  for (WuxDrawEnt* e = getExcludeFirst(); e != nullptr; e = e->getExcludeNext()) {
    e->TransformMatrix2(m, kind);
  }
}

bool WuxDrawEnt::Shared_done(int index) {
  return TSharedPt::getShareCode(getPointPtr(static_cast<unsigned int>(index)), false) != 0;
}

// ---- Copying ------------------------------------------------------------------

WuxDrawEnt* WuxDrawEnt::Copy(WuxDrawEnt* target, bool share) {
  // Without a target, CopyEnt makes one; the base makes none, so the answer is then null.
  if (target == nullptr) target = CopyEnt();
  if (target == nullptr) return nullptr;
  CopyParameters(target, share);
  // The target's extents, and its owners', are computed again on next use.
  target->ResetExtents();
  return target;
}

void WuxDrawEnt::CopyParameters(WuxDrawEnt* target, bool share) {
  // Incompatible targets are left unchanged.
  if (target == nullptr || !Compatible(target)) return;
  CopyPts(target, share);
  CopyOptions(target);
  // The target's exclusions are replaced by copies of these, and a copy that addExclude refuses is
  // deleted.
  target->deleteExcludes();
  for (WuxDrawEnt* e = getExcludeFirst(); e != nullptr; e = e->getExcludeNext()) {
    WuxDrawEnt* copy = e->Copy(nullptr, true);
    if (copy != nullptr && !target->addExclude(copy)) delete copy;
  }
}

void WuxDrawEnt::CopyOptions(WuxDrawEnt* target) {
  if (target == nullptr) return;
  // Goes through the target's setters, so a composite target passes width, fill and dashes to its
  // children.
  target->set_width(width);
  target->set_fill(get_fill());
  target->set_capStyle(get_capStyle());
  target->set_joinStyle(get_joinStyle());
  target->set_dashes(Dashes());
  target->set_color(get_color(), false);
  // set_color may switch the target to cfOwnColor; setting the flag afterwards gives it this
  // entity's flag.
  target->set_colorFlag(ColorFlag(), false);
  CopyGradient(target);
  // The font code goes only to a target with font info of its own.
  if (target->OwnFontInfo()) target->set_FontCode(get_FontCode(), false);
  target->set_Selectable(Selectable());
  target->set_hide(get_hide());
}

void WuxDrawEnt::CopyPts(WuxDrawEnt* target, bool share) {
  if (target == nullptr || !Compatible(target)) return;
  CopyPts2(target, share);
  // Exclusions pair up by position, and the shorter chain ends the walk.
  WuxDrawEnt* own = getExcludeFirst();
  WuxDrawEnt* theirs = target->getExcludeFirst();
  for (; own != nullptr && theirs != nullptr;
       own = own->getExcludeNext(), theirs = theirs->getExcludeNext()) {
    own->CopyPts(theirs, share);
  }
  // The matrix goes by value, so the target keeps its own.
  CopyMatrix(target, false);
}

void WuxDrawEnt::CopyGradient(WuxDrawEnt* target) {
  // The target gets a gradient if it had none; without one here, the target's gradient is kept.
  if (gradient != nullptr && target != nullptr) gradient->Copy(target->get_gradient());
}

void WuxDrawEnt::CopyMatrix(WuxDrawEnt* target, bool byReference) {
  if (target == nullptr) return;
  // By reference, the target holds this matrix, created if missing. By value, it gets its own
  // matrix with the same values. With no matrix here, the target's is reset but still held, so
  // Matrix_Ok stays true.
  if (byReference) {
    target->set_VgMatrix(VgMatrix());
  } else if (matrix != nullptr) {
    *target->VgMatrix() = *matrix;
  } else if (target->Matrix_Ok()) {
    target->VgMatrix()->Reset();
  }
}

TvgMatrix* WuxDrawEnt::VgMatrix() {
  // Created on first use and counted, so it is freed with its last holder.
  if (matrix == nullptr) HoldMatrix(new CountedMatrix());
  return matrix;
}

void WuxDrawEnt::set_VgMatrix(TvgMatrix* m) {
  // A matrix not made by VgMatrix is held but never freed by entities.
  HoldMatrix(m);
}

// ---- Colour -----------------------------------------------------------------------

void WuxDrawEnt::copy_color(TwuxColor c, bool all) {
  // The flag switches to own colour only when Copy answers true; with all, every descendant
  // switches too.
  if (colour.Copy(c)) set_colorFlag(cfOwnColor, all);
}

void WuxDrawEnt::set_color(unsigned int code, bool all) {
  TwuxColor c;
  c.set_byint(code, true);
  copy_color(c, all);
}

unsigned int WuxDrawEnt::get_color() {
  // Own colour, unless the flag says owner colour and a real owner exists; then the owner's
  // answer, which may itself climb further.
  if (colorFlag != cfOwnerColor || !ownerOk()) return colour.Code();
  return ownerEnt->get_color();
}

TwuxColor* WuxDrawEnt::wuxColor() {
  return &colour;
}

void WuxDrawEnt::set_gradient(TColorGradient* g) {
  // Takes ownership. Passing the same pointer again keeps it instead of deleting it.
  if (g == gradient) return;
  delete gradient;
  gradient = g;
}

TColorGradient* WuxDrawEnt::get_gradient() {
  // Created on first use, so get_gradient never answers null.
  if (gradient == nullptr) gradient = new TColorGradient();
  return gradient;
}

bool WuxDrawEnt::gradientExists() {
  return gradient != nullptr;
}

void WuxDrawEnt::set_colorFlag(TColorFlag flag, bool all) {
  colorFlag = flag;
  if (!all) return;
  // With all, every descendant gets the flag.
  for (WuxDrawEnt* child = get_firstEnt(); child != nullptr; child = child->NextEnt()) {
    child->set_colorFlag(flag, all);
  }
}

TColorFlag WuxDrawEnt::ColorFlag() {
  return colorFlag;
}

// ---- Simple attributes --------------------------------------------------------------

void WuxDrawEnt::set_width(float w) {
  width = w;
}
float WuxDrawEnt::get_width() {
  return width;
}

void WuxDrawEnt::set_fill(bool on) {
  // Ignored where canFill refuses.
  if (canFill()) fill = on;
}

bool WuxDrawEnt::get_fill() {
  return fill;
}

void WuxDrawEnt::set_hide(bool on) {
  // Extents are reset, and while the entity is hidden they stay invalid, so it is neither drawn
  // nor picked.
  WuxPickIndex::NoteChange();
  hide = on;
  ResetExtents();
}

bool WuxDrawEnt::get_hide() {
  return hide;
}
void WuxDrawEnt::set_noDelete(bool on) {
  noDelete = on;
}
bool WuxDrawEnt::get_noDelete() {
  return noDelete;
}
void WuxDrawEnt::set_dashes(TDashPattern* p) {
  dashes = p;
}
TDashPattern* WuxDrawEnt::Dashes() {
  return dashes;
}

bool WuxDrawEnt::dashes_use() {
  // The shared default pattern counts as no dashes, as does an empty one.
  return dashes != nullptr && dashes != DashDefault() && dashes->Count() > 0;
}

TDashPattern* WuxDrawEnt::DashDefault() {
  return &defaultEnts().dashDefault;
}

void WuxDrawEnt::set_capStyle(char cap) {
  capStyle = static_cast<std::int8_t>(cap);
}

char WuxDrawEnt::get_capStyle() {
  // A negative value means the surface's default.
  return capStyle < 0 ? PassSurface()->get_defaultCap() : capStyle;
}

void WuxDrawEnt::set_joinStyle(char join) {
  joinStyle = static_cast<std::int8_t>(join);
}

char WuxDrawEnt::get_joinStyle() {
  return joinStyle < 0 ? PassSurface()->get_MiterJoin() : joinStyle;
}

// The base has no sides and answers closed.
void WuxDrawEnt::set_sides(short) {}
short WuxDrawEnt::get_sides() {
  return 0;
}
void WuxDrawEnt::set_close(bool) {}
bool WuxDrawEnt::get_close() {
  return true;
}

// ---- Font attributes ------------------------------------------------------------------

WuxFontInfo* WuxDrawEnt::FontInfo() {
  // The base keeps no font info: it gives the nearest owner's, or the shared default at the top.
  return ownerOk() ? ownerEnt->FontInfo() : &defaultEnts().fontInfo;
}

WuxFontInfo* WuxDrawEnt::WritableFontInfo() {
  WuxFontInfo* f = FontInfo();
  // Null instead of the shared default, so setters never change it for every entity.
  return f == &defaultEnts().fontInfo ? nullptr : f;
}

bool WuxDrawEnt::OwnFontInfo() {
  // True only when this entity's answer differs from its owner's, as for a class with font info of
  // its own.
  WuxFontInfo* inherited = ownerOk() ? ownerEnt->FontInfo() : &defaultEnts().fontInfo;
  return FontInfo() != inherited;
}

void WuxDrawEnt::set_FontCode(int code, bool) {
  if (WuxFontInfo* f = WritableFontInfo()) f->set_FontCode(code);
}

int WuxDrawEnt::get_FontCode() {
  // -1 defers to the owner.
  const int code = FontInfo()->get_FontCode();
  if (code == -1 && ownerOk()) return ownerEnt->get_FontCode();
  return code;
}

std::string WuxDrawEnt::get_FontFamily() {
  const int code = get_FontCode();
  // -3 takes the owner's family. An empty name from the drawing gives the surface's default font.
  if (code == -3 && ownerOk()) return ownerEnt->get_FontFamily();
  WuxDrawing* drawing = get_drawing();
  std::string family = drawing != nullptr ? drawing->get_FontStrFromCode(code) : std::string();
  return family.empty() ? get_vgintf()->get_defaultFont() : family;
}

void WuxDrawEnt::set_FontCodeFromStr(std::string name, bool all) {
  // Without writable font info, no font index is looked up.
  if (WritableFontInfo() == nullptr) return;
  set_FontCode(get_vgintf()->get_LocalFontIndex(name, true), all);
}

void WuxDrawEnt::set_Weight(short w) {
  if (WuxFontInfo* f = WritableFontInfo()) f->set_Weight(w);
}

short WuxDrawEnt::get_Weight() {
  const short w = FontInfo()->get_Weight();
  // A negative weight defers to the owner. The weight index and style index read only this
  // entity's FontInfo, with no owner fallback.
  if (w < 0 && ownerOk()) return ownerEnt->get_Weight();
  return w;
}

int WuxDrawEnt::get_WeightIndex() {
  return FontInfo()->get_WeightIndex(FontInfo()->get_Weight());
}

void WuxDrawEnt::set_Style(FontStyle s) {
  if (WuxFontInfo* f = WritableFontInfo()) f->set_Style(s);
}

FontStyle WuxDrawEnt::get_Style() {
  const FontStyle s = FontInfo()->get_Style();
  if (s < 0 && ownerOk()) return ownerEnt->get_Style();
  return s;
}

int WuxDrawEnt::get_StyleIndex() {
  return FontInfo()->get_Style();
}

void WuxDrawEnt::set_Stretch(char c) {
  if (WuxFontInfo* f = WritableFontInfo()) f->set_Stretch(c);
}

char WuxDrawEnt::get_Stretch() {
  return FontInfo()->get_Stretch();
}

// ---- Fill patterns ------------------------------------------------------------------

WuxPattern* WuxDrawEnt::Pattern() {
  // The gradient's pattern link, else the null pattern object.
  if (gradient != nullptr && gradient->PatternLink() != nullptr) return gradient->PatternLink();
  return Pattern_Null();
}

int WuxDrawEnt::PatternCode() {
  return Pattern()->Code();
}

void WuxDrawEnt::set_Pattern(WuxPattern* p) {
  // Null and the null pattern are refused; a gradient is created to hold the link.
  if (PatternOK(p)) get_gradient()->set_PatternLink(p);
}

void WuxDrawEnt::set_PatternFromCode(int code) {
  if (WuxDrawing* drawing = get_drawing()) set_Pattern(drawing->get_PatternFromCode(code));
}

void WuxDrawEnt::set_PatternFromStr(std::string name) {
  if (WuxDrawing* drawing = get_drawing())
    set_Pattern(drawing->get_PatternFromStr(std::move(name)));
}

bool WuxDrawEnt::PatternOK(WuxPattern* p) {
  return p != nullptr && p != Pattern_Null();
}

bool WuxDrawEnt::Pattern_OKtoUse(WuxPattern* p) {
  // A usable pattern also needs an underlying pattern.
  return PatternOK(p) && p->Pattern() != nullptr;
}

WuxPattern* WuxDrawEnt::Pattern_Null() {
  return defaultEnts().nullPattern.get();
}

// ---- Kinds ------------------------------------------------------------------------------

bool WuxDrawEnt::IsComposite2() {
  return false;
}
bool WuxDrawEnt::IsGroup() {
  return false;
}
bool WuxDrawEnt::IsLayer() {
  return false;
}
bool WuxDrawEnt::IsDrawing() {
  return false;
}
bool WuxDrawEnt::canFill() {
  return true;
}
bool WuxDrawEnt::IsComponent() {
  return ownerOk() && ownerEnt->IsGroup();
}
bool WuxDrawEnt::IsPath() {
  return false;
}
bool WuxDrawEnt::IsPathEnt() {
  return ownerOk() && ownerEnt->IsPath();
}

bool WuxDrawEnt::IsExclusion() {
  if (!ownerOk()) return false;
  // True inside an owner's exclusion chain or anywhere below an exclusion.
  return ownerEnt->SearchExcludes(this) || ownerEnt->IsExclusion();
}

// ---- Exclusions ------------------------------------------------------------------------

bool WuxDrawEnt::SearchExcludes(WuxDrawEnt* e) {
  // Membership is read from the chain anchor that e sits in.
  return e != nullptr && excludes != nullptr && e->get_Owner() == excludes;
}

bool WuxDrawEnt::CannotLeaveChain(WuxDrawEnt* e) {
  if (!e->inList()) return false;
  // A free entity can always move. A chained one stays when it has no real owner, has noDelete
  // set, or is an exclusion of its owner.
  return !e->ownerOk() || e->noDelete || e->ownerEnt->SearchExcludes(e);
}

bool WuxDrawEnt::addExclude(WuxDrawEnt* e) {
  if (e == nullptr || e == this || !excludesAllowed) return false;
  // Already an exclusion here: true, with no change. Default entities are refused on either side.
  if (SearchExcludes(e)) return true;
  if (defaultEnts().IsDefaultEnt(this) || defaultEnts().IsDefaultEnt(e)) return false;
  if (CannotLeaveChain(e)) return false;
  // e leaves its owner and is kept; if it is still chained after that, it is refused.
  if (e->ownerOk()) e->ownerEnt->DeleteEntity(e, true);
  if (e->inList()) return false;
  if (excludes == nullptr) excludes = new TwuxOwner<WuxDrawEnt>();
  ExcludeList()->PushM(excludes, e);
  e->ownerEnt = this;
  // Extents and the new-entity flag go up the owner chain.
  ResetExtents();
  set_NewEntFlag();
  return true;
}

void WuxDrawEnt::RemoveExclude(WuxDrawEnt* e, bool toLayer) {
  if (!SearchExcludes(e)) return;
  // With toLayer, e moves to this entity's layer; without a layer, nothing changes.
  WuxLayer* layer = toLayer ? get_layer() : nullptr;
  if (toLayer && layer == nullptr) return;
  if (lastExcludeHit == e) lastExcludeHit = nullptr;
  // The position is read first, so a refused e can go back where it was.
  const std::uint32_t position = ExcludeList()->GetPositionM(excludes, e);
  ExcludeList()->DeleteOneM(excludes, e, toLayer);
  if (toLayer) {
    e->ownerEnt = nullptr;
    if (!layer->AddEntity(e)) {
      // The layer refused it: it stays where it was.
      ExcludeList()->InsertM(excludes, e, position);
      e->ownerEnt = this;
      return;
    }
  }
  set_NewEntFlag();
}

void WuxDrawEnt::deleteExcludes() {
  // The anchor stays for later exclusions, and the last exclusion hit is forgotten.
  lastExcludeHit = nullptr;
  if (excludes != nullptr) ExcludeList()->DeleteAllM(excludes);
}

WuxDrawEnt* WuxDrawEnt::getExcludeFirst() {
  return excludes != nullptr ? ExcludeList()->GetFirstM(excludes) : nullptr;
}

WuxDrawEnt* WuxDrawEnt::getExcludeNext() {
  return static_cast<WuxDrawEnt*>(GetNext());
}

// ---- Children (composites give them) ------------------------------------------------------

bool WuxDrawEnt::typeOK(short code) {
  // cetOther matches any entity.
  return code == typeCode || code == cetOther;
}
bool WuxDrawEnt::DeleteEntity(WuxDrawEnt*, bool keep) {
  // No children here; the answer is just keep.
  return keep;
}
void WuxDrawEnt::deleteEnts(bool) {}
WuxDrawEnt* WuxDrawEnt::get_firstEnt() {
  return nullptr;
}
int WuxDrawEnt::EntCount() {
  return 0;
}
WuxDrawEnt* WuxDrawEnt::NextEnt() {
  return static_cast<WuxDrawEnt*>(GetNext());
}
bool WuxDrawEnt::AddEntity(WuxDrawEnt*) {
  return false;
}
bool WuxDrawEnt::InsertEntity(WuxDrawEnt*, WuxDrawEnt*) {
  return false;
}

void WuxDrawEnt::SetDotPattern(double) {
  // The shared default pattern is never rewritten. Any other pattern becomes "0,2" with round
  // caps.
  if (dashes == nullptr || dashes == DashDefault()) return;
  dashes->setPattern("0,2");
  capStyle = static_cast<std::int8_t>(get_vgintf()->get_RoundCap());
}

std::string WuxDrawEnt::typeString() {
  // Names by type code; unknown codes give "unknown".
  switch (typeCode) {
    case cetComposite:
      return "Composite";
    case cetDrawing:
      return "Drawing";
    case cetLayer:
      return "Layer";
    case cetLine:
      return "Line";
    case cetCircle:
      return "circle";
    case cetRegPolygon:
      return "Regular Polygon";
    case cetText:
      return "Text";
    case cetMultiLine:
      return "MultiLine";
    case cetPolygon:
      return "Polygon";
    case cetParallel:
      return "Parallelogram";
    case cetCone:
      return "Cone";
    case cetEllipse:
      return "Ellipse";
    case cetRectRound:
      return "Rounded Rectangle";
    case cetVirtualPoint:
      return "Virtual Point";
    case cetArrow:
      return "Arrow";
    case cetArrowHead:
      return "ArrowHead";
    case cetOther:
      return "Other";
    case cetStar:
      return "Star";
    case cetArrowLine:
      return "Arrow Line";
    case cetArrowHeadLine:
      return "ArrowHead Line";
    case cetBoundBox:
      return "Bound Box";
    default:
      return "unknown";
  }
}

bool WuxDrawEnt::geoPt(int) {
  // Every point counts for extents, nearest points and transforms.
  return true;
}

void WuxDrawEnt::line_to(const TPointXY0& p) {
  // Within a pass, the pass converts the point; otherwise the plain flip is used.
  if (WuxDrawPass* pass = WuxDrawPass::Of(this)) {
    pass->surface->line_to(pass->OnSurface(p));
  } else {
    get_vgintf()->line_to(Converted(p));
  }
}

void WuxDrawEnt::draw_arc(const TPointXY0& centre, double radius, double angle1, double angle2,
                          bool negative) {
  Tvgintf* surface = PassSurface();
  // Only the centre is converted; radius and angles go as given.
  if (negative) {
    surface->draw_arc_neg(Converted(centre), radius, angle1, angle2);
  } else {
    surface->draw_arc(Converted(centre), radius, angle1, angle2);
  }
}

void WuxDrawEnt::draw_translate(const TPointXY0& p) {
  PassSurface()->draw_translate(Converted(p));
}

void WuxDrawEnt::set_Selectable(bool on) {
  selectable = on;
}
bool WuxDrawEnt::Selectable() {
  return selectable;
}
