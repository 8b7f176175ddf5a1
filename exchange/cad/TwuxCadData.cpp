/*
 * Implements the CAD data holder and entity factory. The accessors hand back the three pointers
 * given at construction, without null checks except in Reset and vgIntf. CreateEnt maps a stored
 * type code onto a newly allocated entity whose class the switch picks, and only then checks that
 * code. MakeRectangle edits a parallelogram from a user prompt. TwuxCadData2 creates its note list
 * in the constructor, frees it in the destructor, and passes CreateEnt straight to the base.
 */
#include "TwuxCadData.h"

#include "TDrawCells.h"
#include "TPoint2D.h"
#include "TuiUtils.h"
#include "TvgData.h"
#include "TvgOptions.h"
#include "WuxDrawArrow.h"
#include "WuxDrawCircle.h"
#include "WuxDrawCurve.h"
#include "WuxDrawGroup.h"
#include "WuxDrawHeart.h"
#include "WuxDrawLine.h"
#include "WuxDrawMultiLine.h"
#include "WuxDrawParallel.h"
#include "WuxDrawPath.h"
#include "WuxDrawRectRound.h"
#include "WuxDrawRegPolygon.h"
#include "WuxDrawText.h"
#include "WuxDrawing.h"
#include "WuxDuoGroup.h"
#include "WuxLayer.h"

namespace {

// A null owner never matches, so arrow parts asked for with no owner are refused.
bool OwnerIs(WuxDrawEnt* owner, CadEntTypes type) {
  return owner != nullptr && owner->TypeCode() == type;
}

}  // namespace

TwuxCadData::TwuxCadData(WuxDrawing* drawing, TvgData* vgData, TCadDrawingData* drawingData)
    : vgData(vgData), drawingData(drawingData), drawing(drawing) {}

TwuxCadData::~TwuxCadData() = default;

WuxDrawing* TwuxCadData::Drawing() {
  return drawing;
}

void TwuxCadData::Reset() {
  // vgOptions() goes through get_vgData() without checking it, so this test is what keeps the
  // options reset off a null view data.
  if (vgData != nullptr) vgOptions()->Reset();
  if (drawing != nullptr) drawing->Reset();
}

// The switch only allocates; whether the stored code was honoured is decided once, by comparing
// the new entity's own TypeCode with type at the end.
bool TwuxCadData::CreateEnt(int type, WuxDrawEnt* owner, WuxDrawEnt** created) {
  WuxDrawEnt* ent = nullptr;
  switch (type) {
    case cetLayer:
      ent = new WuxLayer();
      break;
    case cetLine:
    case cetArrowLine:
      ent = new WuxDrawLine();
      break;
    case cetCircle:
      ent = new WuxDrawCircle();
      break;
    case cetRegPolygon:
      ent = new WuxDrawRegPolygon(0);
      break;
    case cetText:
      ent = new WuxDrawText();
      break;
    case cetMultiLine:
      ent = new WuxDrawMultiLine();
      break;
    case cetPolygon:
      ent = new WuxDrawPolygon();
      break;
    case cetParallel:
      ent = new WuxDrawParallel();
      break;
    case cetCone:
      ent = new WuxDrawCone();
      break;
    case cetEllipse:
      ent = new WuxDrawEllipse();
      break;
    case cetCurve:
      ent = new WuxDrawCurve();
      break;
    case cetPath: {
      auto* path = new WuxDrawPath();
      path->set_close(false);
      ent = path;
      break;
    }
    case cetRectRound:
      ent = new WuxDrawRectRound();
      break;
    // Returns before the final TypeCode test, which would otherwise call through a null ent.
    case cetVirtualPoint:
      *created = nullptr;
      return false;
    case cetArrow:
      ent = new WuxDrawArrow();
      break;
    case cetArrowHead:
      // This early return skips the assignment to *created below, so a caller that tests its
      // pointer afterwards must have set it beforehand.
      if (!OwnerIs(owner, cetArrow)) return false;
      // Under its arrow a head sits on the arrow's line, so it is given no
      // line of its own (one it would never free).
      ent = new WuxDrawArrowHead(nullptr);
      break;
    case cetStar:
      ent = new WuxDrawStar(0);
      break;
    case cetArrowHeadLine:
      if (!OwnerIs(owner, cetArrowHead)) return false;
      ent = new WuxDrawArrowHeadLine();
      break;
    case cetGrid:
      ent = new TDrawCells();
      break;
    case cetHeart:
      ent = new WuxDrawHeart();
      break;
    case cetHeartGroup:
      ent = new WuxDrawGroup_heart();
      break;
    case cetDuoGroup:
      ent = new WuxDuoGroup();
      break;
    // Any code not listed above lands here, cetGroup included, since it has no case of its own.
    default:
      ent = new WuxDrawGroup();
      break;
  }
  *created = ent;
  // On false *created still holds the entity just made, so the caller receives it either way. For
  // example, cetArrowLine builds a WuxDrawLine whose TypeCode differs from the code asked for.
  return ent->TypeCode() == type;
}

TCadDrawingData* TwuxCadData::DrawingData() {
  return drawingData;
}

WuxDrawing* TwuxCadData::DrawingIntf() {
  return drawing;
}

void TwuxCadData::set_DrawingIntf(WuxDrawing* d) {
  drawing = d;
}

TvgOptions* TwuxCadData::vgOptions() {
  return get_vgData()->get_vgOptions();
}

TvgData* TwuxCadData::get_vgData() {
  return vgData;
}

Tvgintf* TwuxCadData::vgIntf() {
  // No drawing means no interface, rather than a null dereference.
  return drawing == nullptr ? nullptr : drawing->get_vgintf();
}

std::string TwuxCadData::get_drawingName() {
  // Dereferences DrawingData() unchecked, so a drawing name needs a non-null drawingData.
  return DrawingData()->DrawingName();
}

void TwuxCadData::set_drawingName(std::string name) {
  DrawingData()->set_DrawingName(name);
}

TCadDrawingData* TwuxCadData::get_drawingData() {
  return drawingData;
}

bool TwuxCadData::DbExists(std::string dir) {
  return UiUtils()->FileExists(UiUtils()->MakeFullPath(dir, "WuxCad.sqlite"));
}

// The proposed size is the width and height of the box spanned by points 0 and 2, so it is correct
// only for the diagonal corners. For example, if point 0 is (10, 20) and the parsed answer
// converts to (5, 3), point 2 becomes (15, 23) before MakeRect runs.
void TwuxCadData::MakeRectangle(WuxDrawParallel* parallelogram) {
  if (parallelogram == nullptr) return;
  const TPoint2D corner0(parallelogram->getPoint(0));
  const TCadRect current(parallelogram->getPoint(0), parallelogram->getPoint(2));
  const TPoint2D size(current.Width(), current.Height());
  std::string answer =
      UiUtils()->GetTextFromUser("Enter dimensions (x.y):", "Make Rectangle", size.asStr(""));
  // A cancelled or blank answer leaves the parallelogram untouched.
  if (answer.empty()) return;
  const TPointXY d = TPoint2D(TPoint2D::FromStr(&answer, "")).Convert();
  // Point 2 moves alone: a point it shares with another entity stays put.
  if (parallelogram->IsPtShared(2)) parallelogram->UnSharePt(2);
  parallelogram->setPoint(2, corner0 + d, 0);
  parallelogram->MakeRect();
}

std::string TwuxCadData::Coordinate_Info() {
  return coordinateInfo;
}

void TwuxCadData::set_Coordinate_Info(std::string info) {
  coordinateInfo = info;
}

TwuxCadData2::TwuxCadData2(WuxDrawing* drawing, TvgData* vgData, TCadDrawingData* drawingData,
                           TLegendDialog* legendDialog)
    : TwuxCadData(drawing, vgData, drawingData),
      legendDialog(legendDialog),
      noteList(create_TwuxQueueOrStackS<TNote>(nullptr)) {}

TwuxCadData2::~TwuxCadData2() {
  noteList->DeleteAll();
  delete noteList;
}

bool TwuxCadData2::CreateEnt(int type, WuxDrawEnt* owner, WuxDrawEnt** created) {
  // Gives exactly the base result, with the same refusals and type check.
  return TwuxCadData::CreateEnt(type, owner, created);
}

bool TwuxCadData2::EntHasNote(WuxDrawEnt* ent) {
  // Null-safe: a null entity counts as having no note.
  return ent != nullptr && ent->Note() != nullptr;
}

TLegendDialog* TwuxCadData2::LegendDialog() {
  return legendDialog;
}

TwuxQueueOrStackS<TNote>* TwuxCadData2::NoteList() {
  return noteList;
}
