#include "TDrawCells.h"

TDrawCells::TDrawCells() : built(false) {
  typeCode = cetGrid;
  copy_color(TwuxColor(0xFF7F7F7Fu, true), false);
  colour.set_Alpha(150);
}

void TDrawCells::CopyPts2(WuxDrawEnt* target, bool) {
  auto* grid = dynamic_cast<TDrawCells*>(target);
  if (grid == nullptr) return;
  grid->cellData = cellData;
  grid->reBuild();
}

WuxDrawEnt* TDrawCells::CopyEnt() {
  return new TDrawCells();
}

bool TDrawCells::GetExtents(TCadRect* r) {
  if (get_hide()) return false;
  if (r != nullptr) *r = *cellData.GridExtents();
  return cellData.GridExtents()->valid();
}

bool TDrawCells::get_ExtentsValid() {
  return true;
}

bool TDrawCells::okToUse() {
  return true;
}

bool TDrawCells::canFill() {
  return false;
}

std::string TDrawCells::typeString() {
  return "Grid";
}

void TDrawCells::reBuild() {
  built = false;
}

TCellData* TDrawCells::CellData() {
  return &cellData;
}
