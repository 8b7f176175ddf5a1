/*
 * Gives every declared TWriteCad member a body that does nothing. Bool members return false,
 * pointer members return nullptr, and numeric ones return 0. Strings come back empty, while points
 * and rectangles come back default-constructed. No argument is read or written.
 */
#include "TWriteCad.h"

// Saving, reading, points and option strings, patterns, dashes and fonts:
// declared in their places, answering "nothing" and writing nothing until
// they are built.

bool TWriteCad::WriteDrawing(std::string) {
  // Returning false tells callers that the drawing was not written.
  return false;
}

// Reports failure, and the layer is not looked at.
bool TWriteCad::WriteOneLayer(WuxLayer*, std::string) {
  return false;
}

void TWriteCad::WriteLayers() {}

void TWriteCad::WriteOneEnt(WuxDrawEnt*, long, long) {}

void TWriteCad::WriteEntFields(WuxDrawEnt*, Tsql_stmt*) {}

void TWriteCad::WriteEnts(WuxDrawComposite*, long) {}

void TWriteCad::WriteGroup(WuxDrawGroup*, long) {}

void TWriteCad::WriteExcludes(WuxDrawEnt*) {}

void TWriteCad::WriteOnePoint(long, int*, TPointXY0&, double, unsigned long) {}

void TWriteCad::WriteOnePoint(long, int, TPointXY0&, double, unsigned long) {}

void TWriteCad::writePoints(WuxDrawEnt*) {}

void TWriteCad::writeOptions(int, long) {}

void TWriteCad::writeEntOptionsStr(std::string, long) {}

void TWriteCad::writeMultiPts(WuxDrawMultiLine*) {}

void TWriteCad::writeMultiLine(WuxDrawMultiLine*, long, int*) {}

void TWriteCad::writeEntExtras(WuxDrawEnt*) {}

void TWriteCad::writeLayerEnt(WuxDrawEnt*) {}

void TWriteCad::writeRegPoly(WuxDrawRegPolygon*) {}

void TWriteCad::writeStar(WuxDrawStar*) {}

void TWriteCad::writeCone(WuxDrawCone*) {}

void TWriteCad::writeCircle(WuxDrawCircle*) {}

void TWriteCad::writePath(WuxDrawPath*) {}

void TWriteCad::writeArrow(WuxDrawArrow*) {}

void TWriteCad::writeArrowHead(WuxDrawArrowHead*) {}

void TWriteCad::writeArrowHeadLine(WuxDrawArrowHeadLine*) {}

void TWriteCad::writeTextEnt2(WuxDrawText*, int) {}

void TWriteCad::writeTextEnt(WuxDrawText*) {}

void TWriteCad::writeHeart(WuxDrawHeart*) {}

void TWriteCad::setEntCode(WuxDrawEnt*, long) {}

// Always returns 0, since setEntCode keeps nothing.
long TWriteCad::getEntCode() {
  return 0;
}

void TWriteCad::updatePt(TPointXY0&, int, int) {}

void TWriteCad::ReadLayers() {}

void TWriteCad::ReadEnts(WuxDrawComposite*, int, std::string) {}

void TWriteCad::ReadGroup(WuxDrawGroup*, int, std::string) {}

void TWriteCad::ReadDuoGroup(WuxDuoGroup*, int, std::string) {}

// No entity is read, so callers get nullptr.
WuxDrawEnt* TWriteCad::ReadOneEnt(Tsql_stmt*, WuxDrawEnt*, WuxDrawEnt*) {
  return nullptr;
}

void TWriteCad::ReadEntFields(WuxDrawEnt*, Tsql_stmt*) {}

void TWriteCad::PreparePoints(long, bool) {}

void TWriteCad::FinishPoints() {}

// Returns false with the outputs left untouched, so a caller reading points until false gets none.
bool TWriteCad::ReadOnePoint(int*, TPointXY0*, unsigned*) {
  return false;
}

void TWriteCad::readPoints(WuxDrawEnt*) {}

// Gives a default-constructed point, whatever the row and index.
TPointXY TWriteCad::ReadPt(long, int) {
  return TPointXY();
}

// Always returns 0 as the z value.
double TWriteCad::ReadPtZ(long, int) {
  return 0;
}

void TWriteCad::ReadExcludes(WuxDrawEnt*, int) {}

void TWriteCad::ReadExcludes_deprecated(WuxDrawEnt*, int) {}

// No option bits, so the result is 0.
int TWriteCad::getOptions(long) {
  return 0;
}

void TWriteCad::readMultiPts(WuxDrawMultiLine*) {}

void TWriteCad::ReadZoom() {}

// Gives a default rectangle, and the int pointer is not written.
TCadRect TWriteCad::ReadRect(long, int*) {
  return TCadRect();
}

void TWriteCad::readRegPoly(WuxDrawRegPolygon*) {}

void TWriteCad::readStar(WuxDrawStar*) {}

void TWriteCad::readCone(WuxDrawCone*) {}

void TWriteCad::readCircle(WuxDrawCircle*) {}

void TWriteCad::readText(WuxDrawText*, int) {}

void TWriteCad::readTextPoints(WuxDrawEnt*) {}

void TWriteCad::readPath(WuxDrawPath*) {}

void TWriteCad::writeRectRound(WuxDrawRectRound*) {}

void TWriteCad::readRectRound(WuxDrawRectRound*) {}

void TWriteCad::readArrow(WuxDrawArrow*) {}

// Always returns 0.
int TWriteCad::findArrowLine(WuxDrawArrow*) {
  return 0;
}

void TWriteCad::readArrowHead(WuxDrawArrowHead*) {}

void TWriteCad::readArrowHeadLine(WuxDrawArrowHeadLine*) {}

void TWriteCad::ReadVgEnts() {}

void TWriteCad::ReadOneVgEnt(Tsql_stmt*, CadEntTypes) {}

// Reports failure without using the layer or the name.
bool TWriteCad::SaveOneLayer(WuxLayer*, std::string) {
  return false;
}

void TWriteCad::readEntExtras(WuxDrawEnt*) {}

void TWriteCad::readLayerEnt(WuxDrawEnt*) {}

void TWriteCad::writeGradient(WuxDrawEnt*) {}

void TWriteCad::readGradient(WuxDrawEnt*) {}

// Returns nullptr, and the given layer is not used.
WuxLayer* TWriteCad::AddLayer(std::string, WuxLayer*) {
  return nullptr;
}

void TWriteCad::writeGrid(TDrawCells*) {}

void TWriteCad::readGrid(TDrawCells*) {}

void TWriteCad::readHeart(WuxDrawHeart*) {}

// Returns an empty string, as do the two option-string readers below it.
std::string TWriteCad::readTextEnt(long, int) {
  return "";
}

std::string TWriteCad::readOptionStr(long, int) {
  return "";
}

std::string TWriteCad::readEntOptStr(long) {
  return "";
}

void TWriteCad::readFontInfo(WuxFontInfo*, long, int) {}

void TWriteCad::ReadDrawing2(bool) {}

// Reports that nothing was read.
bool TWriteCad::ReadDrawing(std::string, bool) {
  return false;
}

void TWriteCad::ReadDrawingData(TvgData*) {}

void TWriteCad::saveZoom(TCadRect) {}

// Reports failure, as SaveLayer does below.
bool TWriteCad::SaveDrawing(std::string) {
  return false;
}

bool TWriteCad::SaveLayer(std::string, WuxLayer*) {
  return false;
}

void TWriteCad::writeRect(TCadRect, int, int*) {}

// Returns false, and the drawing passed in is left unchanged.
bool TWriteCad::getDrawingAsLayer(WuxDrawing*, std::string) {
  return false;
}
