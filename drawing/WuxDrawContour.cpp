/*
 * Keeps a contour's vertices in a poly-line child added at construction and, once the contour is
 * made major with a nonzero height, a text child that shows its value. Both children are cached in
 * fields. When a cache is empty, DrawMulti and Label find the child again by type along the chain.
 * A cache is emptied whenever the child it names leaves.
 */
#include "WuxDrawContour.h"

#include <cmath>

#include "WuxDrawMultiLine.h"
#include "WuxDrawText.h"
#include "WuxNumberText.h"

WuxDrawContour::WuxDrawContour()
    : value(0.0), labelHeight(0.0), major(false), line(new WuxDrawMultiLine()), label(nullptr) {
  typeCode = cetContour;
  AddEntity(line);
}

WuxDrawEnt* WuxDrawContour::CopyEnt() {
  auto* copy = new WuxDrawContour();
  copy->set_value(static_cast<float>(value), false, 0.0);
  // The copy's constructor already made its poly-line, and make_major gives it a label too when
  // labelHeight is nonzero. The vertices are not copied here.
  if (major) copy->make_major(labelHeight);
  return copy;
}

bool WuxDrawContour::DeleteEntity2(WuxDrawEnt* e, bool keep) {
  const bool deleted = WuxDrawGroup::DeleteEntity2(e, keep);
  // A removed poly-line or label is forgotten, so the next DrawMulti or Label call looks for it
  // again.
  if (deleted && e == line) line = nullptr;
  if (deleted && e == label) label = nullptr;
  return deleted;
}

void WuxDrawContour::deleteEnts(bool reset) {
  WuxDrawGroup::deleteEnts(reset);
  // The caches are cleared only when no child is left.
  if (EntCount() > 0) return;
  line = nullptr;
  label = nullptr;
}

std::string WuxDrawContour::typeString() {
  return "Contour";
}

void WuxDrawContour::make_major(double height) {
  major = true;
  set_width(-3.0f);
  labelHeight = height;
  // A zero height marks the contour major without a label, and an existing label keeps its old
  // text and place.
  if (height == 0.0) return;
  if (Label() == nullptr) {
    label = new WuxDrawText();
    // A refused label is deleted at once, so the cache never names an entity the contour does not
    // hold.
    if (!AddEntity(label)) {
      delete label;
      label = nullptr;
      return;
    }
  }
  // A value within 1e-20 of zero shows as "0".
  label->setStr(std::fabs(value) < 1e-20 ? std::string("0") : stringify2(value));
  WuxDrawMultiLine* multi = DrawMulti();
  TVertex0* first = multi != nullptr ? multi->PtNav()->GetFirst() : nullptr;
  // Without a vertex, the label gets its text but keeps its old position.
  if (first != nullptr) label->setpoints(first->getPtVal(), TPointXY(0, height), true);
}

void WuxDrawContour::AddLine(TMultiLine0* from) {
  WuxDrawMultiLine* multi = DrawMulti();
  if (from == nullptr || multi == nullptr) return;
  from->CopyPts(multi->get_multiline(), 0, 0, 1);
  // The poly-line's extents, and through ResetExtents its owners', are computed again on next use.
  multi->ResetExtents();
}

void WuxDrawContour::set_value(float v, bool makeMajor, double height) {
  value = v;
  if (makeMajor) make_major(height);
}

double WuxDrawContour::get_value() {
  return value;
}

WuxDrawMultiLine* WuxDrawContour::DrawMulti() {
  if (line != nullptr) return line;
  // The first poly-line child in chain order becomes the cached line; the result is null when
  // there is none.
  for (WuxDrawEnt* e = get_firstEnt(); e != nullptr && line == nullptr; e = e->NextEnt()) {
    line = dynamic_cast<WuxDrawMultiLine*>(e);
  }
  return line;
}

TRecordsNav0<TVertex0, TVertex0*>* WuxDrawContour::PtNav() {
  WuxDrawMultiLine* multi = DrawMulti();
  return multi != nullptr ? multi->PtNav() : nullptr;
}

WuxDrawText* WuxDrawContour::Label() {
  if (label != nullptr) return label;
  for (WuxDrawEnt* e = get_firstEnt(); e != nullptr && label == nullptr; e = e->NextEnt()) {
    label = dynamic_cast<WuxDrawText*>(e);
  }
  return label;
}
