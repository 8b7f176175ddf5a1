/*
 * Stores and restores the per-type data of drawing entities: point rows in Points, text rows in
 * Text, the Options column of Entities, and strings in OptionStrs, each keyed by drawing code and
 * entity code. writeEntExtras and readEntExtras dispatch on the entity type to matching writer and
 * reader pairs, which must agree on point indexes: shape points count up from 0, gradient points
 * down from -1. Point reading uses one shared cursor, pointRows, which PreparePoints opens,
 * ReadOnePoint steps and FinishPoints releases; opening a new cursor drops the previous one.
 * Database calls run inside Outcome().Run or Outcome().Read.
 */
#include <cmath>

#include "StatementCache.h"
#include "StoreSql.h"
#include "TCellData.h"
#include "TDrawCells.h"
#include "TSharedPt.h"
#include "TTableWux.h"
#include "TWriteCad.h"
#include "TwuxCadData.h"
#include "TwuxDb.h"
#include "WriteOutcome.h"
#include "WuxDrawArrow.h"
#include "WuxDrawCircle.h"
#include "WuxDrawHeart.h"
#include "WuxDrawMultiLine.h"
#include "WuxDrawPath.h"
#include "WuxDrawRectRound.h"
#include "WuxDrawRegPolygon.h"
#include "WuxDrawText.h"
#include "WuxDrawing.h"
#include "WuxDuoGroup.h"
#include "WuxLayer.h"
#include "WuxNumberText.h"
#include "WuxStrFields.h"

namespace {

// Stored indexes of a text's points 0, 1, 2, and of a rounded rectangle's
// points 1 to 4 (point 0 is rebuilt by the shape).
constexpr unsigned kTextSlots[] = {0, 2, 1};
// Indexed by stored index: stored 1 holds slot 1, 2 holds slot 3, 3 holds slot 4 and 4 holds slot
// 2. Entry 0 is never used, since the writer and reader only take indexes 1 to 4.
constexpr unsigned kRectRoundSlotOfIndex[] = {0, 1, 3, 4, 2};

// A failed cast gives null, so each dispatcher case below falls through to the composite check
// instead of calling a writer or reader with the wrong type.
template <class T>
T* As(WuxDrawEnt* ent) {
  return dynamic_cast<T*>(ent);
}

// The columns the point readers take, in this order; the last tells a
// coordinate that is NULL, which a plain read would take for 0.
constexpr const char* kPointColumns =
    "EntCode, PtIndex, xcord, ycord, (xcord Is Null Or ycord Is Null), ShareCode";

// A colour stored as a number: the low 32 bits of its whole part.
std::uint32_t ColourOf(double stored) {
  return static_cast<std::uint32_t>(wuxstore::CodeOf(stored));
}

}  // namespace

// ---- Writing points ------------------------------------------------------------------------

void TWriteCad::WriteOnePoint(long code, int index, TPointXY0& pt, double z, unsigned long share) {
  // Binds the seven Points columns in table order: drawing, entity, index, x, y, z, share code.
  // ReadPtZ depends on z being the sixth column.
  InsertRow(Points, [&](Tsql_stmt& row) {
    row.Write_Int(1, drawCode);
    row.Write_Int(2, static_cast<int>(code));
    row.Write_Int(3, index);
    row.Write_Double(4, pt.getX());
    row.Write_Double(5, pt.getY());
    row.Write_Double(6, z);
    // Only the low 32 bits are kept and read as signed, so a share code of 0xFFFFFFFF is stored as
    // -1. ReadOnePoint casts the column back to unsigned, which gives 0xFFFFFFFF again.
    row.Write_Int(7, static_cast<int>(static_cast<std::uint32_t>(share)));
  });
}

// Writes at *index and then steps it away from zero. A run starting at 0 uses 0, 1, 2; a run
// starting at -1 uses -1, -2, -3. The caller's counter is left at the next free index.
void TWriteCad::WriteOnePoint(long code, int* index, TPointXY0& pt, double z, unsigned long share) {
  WriteOnePoint(code, *index, pt, z, share);
  *index += *index < 0 ? -1 : 1;
}

// One row per point, with the stored index equal to the point's own index i and z always 0.
void TWriteCad::writePoints(WuxDrawEnt* ent) {
  const unsigned count = ent->getPtCount();
  for (unsigned i = 0; i < count; ++i) {
    TPointXY pt = ent->getPoint(i);
    WriteOnePoint(ent->EntCode, static_cast<int>(i), pt, 0.0,
                  StoredShareCode(ent->getShareCode(i)));
  }
}

// Takes the index by pointer so that a caller can continue one numbering across several writes.
void TWriteCad::writeMultiLine(WuxDrawMultiLine* line, long code, int* index) {
  // Consecutive indexes step the poly-line's cursor one vertex at a time.
  const unsigned count = line->getPtCount();
  for (unsigned i = 0; i < count; ++i) {
    TPointXY0* pt = line->getPointPtr(i);
    // A missing point is skipped without using up an index, so the stored indexes stay
    // consecutive.
    if (pt == nullptr) continue;
    WriteOnePoint(code, index, *pt, 0.0, StoredShareCode(TSharedPt::getShareCode(pt, true)));
  }
}

// Numbering starts at 0, matching readMultiPts, which appends vertices in rising PtIndex order.
void TWriteCad::writeMultiPts(WuxDrawMultiLine* line) {
  int index = 0;
  writeMultiLine(line, line->EntCode, &index);
}

// Writes two rows, the minimum corner and then the maximum, both with share 0. *index moves by
// two, which is what ReadRect expects when it reads the pair back.
void TWriteCad::writeRect(TCadRect rect, int code, int* index) {
  TPointXY corner = *rect.MinPt();
  WriteOnePoint(code, index, corner, 0.0, 0);
  corner = *rect.MaxPt();
  WriteOnePoint(code, index, corner, 0.0, 0);
}

// The argument is ignored. The drawing's current window is stored instead, as entity code 0 at
// indexes 1 and 2. Nothing is stored while drawCode is 0 or while either corner is not finite.
void TWriteCad::saveZoom(TCadRect) {
  if (drawCode == 0) return;
  const TCadRect window = DrawingIntf()->CurrentWindow();
  if (!PointFinite(window.MinPtVal(), "Window") || !PointFinite(window.MaxPtVal(), "Window"))
    return;
  // The old window rows are deleted first so that repeated saves leave one pair. If the delete
  // fails, nothing new is written.
  const bool erased = Outcome().Run([&] {
    auto erase =
        Statement("Delete FROM " + Points->TableName() + " WHERE DrawingCode = ? and EntCode = 0");
    erase->Write_Int(1, drawCode);
    erase->Step();
  });
  if (!erased) return;
  int index = 1;
  writeRect(window, 0, &index);
}

// Changes an existing row only. When no row has this entity and index, the update matches nothing
// and no row is added. Points that are not finite are left out.
void TWriteCad::updatePt(TPointXY0& pt, int code, int index) {
  if (!PointFinite(TPointXY(pt.getX(), pt.getY()),
                   "Point " + std::to_string(index) + " of entity " + std::to_string(code)))
    return;
  Outcome().Run([&] {
    auto update = Statement(
        " Update " + Points->TableName() +
        " Set xcord = ?, ycord = ? Where DrawingCode = ? And EntCode = ? And PtIndex = ?");
    update->Write_Double(1, pt.getX());
    update->Write_Double(2, pt.getY());
    update->Write_Int(3, drawCode);
    update->Write_Int(4, code);
    update->Write_Int(5, index);
    update->Step();
  });
}

// ---- Reading points ------------------------------------------------------------------------

void TWriteCad::PreparePoints(long code, bool nonNegative) {
  // Dropping any open cursor first keeps only one point query alive. nonNegative picks shape
  // points in rising order. Otherwise the gradient rows, whose indexes are negative, come in
  // falling order, so -1 comes first, then -2.
  FinishPoints();
  const std::string sql = "SELECT " + std::string(kPointColumns) + " FROM " + Points->TableName() +
                          " WHERE DrawingCode = ? And EntCode = ?" +
                          (nonNegative ? " And PtIndex > -1 Order by PtIndex"
                                       : " And PtIndex < 0 Order by PtIndex Desc");
  // If this fails, pointRows stays empty because FinishPoints cleared it, and ReadOnePoint then
  // returns false at once.
  Outcome().Run([&] {
    auto query = std::make_unique<wuxstore::CachedStatement>(Statements(), cadDb, messenger, sql);
    (*query)->Write_Int(1, drawCode);
    (*query)->Write_Int(2, static_cast<int>(code));
    pointRows = std::move(query);
  });
}

bool TWriteCad::ReadOnePoint(int* index, TPointXY0* pt, unsigned* share) {
  // Rows with a NULL coordinate are skipped, so false means the cursor is exhausted or was never
  // opened. Column 1 is PtIndex, columns 2 and 3 are x and y, and column 5 is ShareCode.
  while (pointRows != nullptr && (*pointRows)->Step()) {
    Tsql_stmt2& row = **pointRows;
    if (!PointRowWhole(row)) continue;
    *index = row.Column_Int(1);
    pt->SetXY(row.Column_Double(2), row.Column_Double(3));
    if (share != nullptr) *share = static_cast<unsigned>(row.Column_Int(5));
    return true;
  }
  return false;
}

bool TWriteCad::PointRowWhole(Tsql_stmt& row) {
  // Column 4 is the NULL test from kPointColumns. On a nonzero value, the message names the entity
  // (column 0) and the index (column 1), errorFlag is set and the row is rejected.
  if (row.Column_Int(4) == 0) return true;
  messenger->Message("Point " + std::to_string(row.Column_Int(1)) + " of entity " +
                         std::to_string(row.Column_Int(0)) + " of drawing " +
                         cadData->get_drawingName() + ": stored coordinate is not a number",
                     "");
  errorFlag = true;
  return false;
}

void TWriteCad::FinishPoints() {
  pointRows.reset();
}

void TWriteCad::readPoints(WuxDrawEnt* ent) {
  PreparePoints(ent->EntCode, true);
  Outcome().Run([&] {
    int index = 0;
    TPointXY pt;
    unsigned share = 0;
    while (ReadOnePoint(&index, &pt, &share)) {
      // Each row goes to the point at its stored index, together with its share code.
      if (index >= 0) ent->setPoint(static_cast<unsigned>(index), pt, share);
    }
  });
  FinishPoints();
}

TPointXY TWriteCad::ReadPt(long code, int index) {
  // Gives (0, 0) when no row matches or when the row has a NULL coordinate.
  TPointXY pt(0, 0);
  Outcome().Run([&] {
    auto query = Statement("SELECT " + std::string(kPointColumns) + " FROM " + Points->TableName() +
                           " WHERE DrawingCode = ? And EntCode = ? And PtIndex = ?");
    query->Write_Int(1, drawCode);
    query->Write_Int(2, static_cast<int>(code));
    query->Write_Int(3, index);
    if (query->Step() && PointRowWhole(*query.get()))
      pt.SetXY(query->Column_Double(2), query->Column_Double(3));
  });
  return pt;
}

double TWriteCad::ReadPtZ(long code, int index) {
  // SELECT * returns columns in table order, so column 5 is z, the sixth value bound by
  // WriteOnePoint. Gives 0.0 when no row matches.
  return Outcome().Read(0.0, [&] {
    auto query = Statement("SELECT * FROM " + Points->TableName() +
                           " WHERE DrawingCode = ? And EntCode = ? And PtIndex = ?");
    query->Write_Int(1, drawCode);
    query->Write_Int(2, static_cast<int>(code));
    query->Write_Int(3, index);
    return query->Step() ? query->Column_Double(5) : 0.0;
  });
}

TCadRect TWriteCad::ReadRect(long code, int* index) {
  // Reads index and index + 1 and leaves *index two further on. Starting at 1, where saveZoom
  // writes the window, it reads 1 and 2 and leaves 3.
  const TPointXY min = ReadPt(code, (*index)++);
  const TPointXY max = ReadPt(code, (*index)++);
  TCadRect rect;
  rect.set_MinPt(min);
  rect.set_MaxPt(max);
  return rect;
}

// ---- Gradients -----------------------------------------------------------------------------

void TWriteCad::writeGradient(WuxDrawEnt* ent) {
  TColorGradient* gradient = ent->get_gradient();
  // Gradient rows use negative indexes counting down from -1. The three gradient points take -1,
  // -2 and -3, then each colour stop takes -4, -5 and so on in list order.
  int index = -1;
  for (int i = 0; i < 3; ++i) {
    TPointXY pt = gradient->getPoint(i);
    WriteOnePoint(ent->EntCode, &index, pt, 0.0, 0);
  }
  for (TColorStop* stop = gradient->firstStop(); stop != nullptr; stop = stop->NextStop()) {
    // A stop is stored as a point: x is its offset and y is its colour as a number, which ColourOf
    // turns back when reading.
    TPointXY pt(stop->offset, static_cast<double>(stop->colour));
    WriteOnePoint(ent->EntCode, &index, pt, 0.0, 0);
  }
}

void TWriteCad::readGradient(WuxDrawEnt* ent) {
  const TColorFlag flag = ent->ColorFlag();
  // Only entities whose colour flag is one of the two gradient flags have gradient rows to read.
  if (flag != cfGradient && flag != cfGradientKind) return;
  TColorGradient* gradient = ent->get_gradient();
  // Existing stops are removed first, so reading twice does not append a second set.
  gradient->deleteStops();
  PreparePoints(ent->EntCode, false);
  int index = 0;
  TPointXY pt;
  while (ReadOnePoint(&index, &pt, nullptr)) {
    // Maps stored index to position: -1 gives 0, -3 gives 2, -4 gives 3. Positions up to 2 are the
    // gradient points, and anything further is a stop.
    const int n = -index - 1;
    if (n > 2) {
      auto* stop = new TColorStop();
      stop->offset = pt.getX();
      stop->colour = ColourOf(pt.getY());
      // A stop the gradient refuses is still owned here, so it is freed.
      if (!gradient->AddStop(stop)) delete stop;
    } else {
      gradient->setPoint(n, pt);
    }
  }
  FinishPoints();
  // The kind flag keeps the difference between the two stored flags. After that, the entity is
  // marked plainly as cfGradient.
  gradient->set_KindFlag(flag == cfGradientKind);
  ent->set_colorFlag(cfGradient, false);
}

// ---- The Options column --------------------------------------------------------------------

void TWriteCad::writeOptions(int value, long code) {
  // Sets the integer Options of an entity row that is already written; no row is added if none
  // matches.
  Outcome().Run([&] {
    auto update = Statement("Update " + Entities->TableName() +
                            " Set Options = ? Where DrawingCode = ? And EntCode = ?");
    update->Write_Int(1, value);
    update->Write_Int(2, drawCode);
    update->Write_Int(3, static_cast<int>(code));
    update->Step();
  });
}

int TWriteCad::getOptions(long code) {
  // Gives 0 when the entity has no row.
  return Outcome().Read(0, [&] {
    auto query = Statement("SELECT Options FROM " + Entities->TableName() +
                           " WHERE DrawingCode = ? And EntCode = ?");
    query->Write_Int(1, drawCode);
    query->Write_Int(2, static_cast<int>(code));
    return query->Step() ? query->Column_Int(0) : 0;
  });
}

void TWriteCad::writeEntOptionsStr(std::string text, long code) {
  // Stores text in the same Options column that writeOptions fills with an integer.
  Outcome().Run([&] {
    auto update = Statement("Update " + Entities->TableName() +
                            " Set Options = ? Where DrawingCode = ? And EntCode = ?");
    update->writeText(1, text);
    update->Write_Int(2, drawCode);
    update->Write_Int(3, static_cast<int>(code));
    update->Step();
  });
}

std::string TWriteCad::readEntOptStr(long code) {
  std::string text;
  // With several matching rows, the loop keeps the text of the last one by rowid. The result is
  // empty when none match.
  Outcome().Run([&] {
    auto query = Statement("SELECT Options FROM " + Entities->TableName() +
                           " WHERE DrawingCode = ? And EntCode = ? Order By rowid");
    query->Write_Int(1, drawCode);
    query->Write_Int(2, static_cast<int>(code));
    while (query->Step()) text = query->Column_Text(0);
  });
  return text;
}

int TWriteCad::OptionsOf(WuxDrawEnt* ent) {
  // Packs one small type-specific value into Options, which the readers reverse. A closed negative
  // cone gives 1 + 2 = 3, and a join style is taken as an unsigned char, 0 to 255. Types not
  // listed and failed casts give 0.
  switch (ent->TypeCode()) {
    case cetCircle:
      if (auto* circle = As<WuxDrawCircle>(ent)) return circle->PixRadius();
      return 0;
    case cetRegPolygon:
    case cetStar:
      return ent->get_sides();
    case cetMultiLine:
    case cetPolygon:
      return static_cast<unsigned char>(ent->get_joinStyle());
    case cetCone:
      if (auto* cone = As<WuxDrawEllipse>(ent))
        return (cone->get_close() ? 1 : 0) + (cone->Negative() ? 2 : 0);
      return 0;
    case cetPath:
    case cetArrowHeadLine:
      return ent->get_close() ? 1 : 0;
    default:
      return 0;
  }
}

int TWriteCad::RowOptions(WuxDrawEnt* ent) {
  // When rowOptions holds the value for the row with this entity's code, it is used without a
  // query. Otherwise the value is read from Entities.
  if (rowOptionsValid && rowOptionsCode == ent->EntCode) return rowOptions;
  return getOptions(ent->EntCode);
}

// ---- Option strings ------------------------------------------------------------------------

std::string TWriteCad::readOptionStr(long code, int index) {
  std::string text;
  // As in readEntOptStr, the last matching row by rowid wins.
  Outcome().Run([&] {
    auto query =
        Statement("SELECT OptionStr FROM " + OptionStrs->TableName() +
                  " WHERE DrawingCode = ? And EntCode = ? And TxtIndex = ? Order By rowid");
    query->Write_Int(1, drawCode);
    query->Write_Int(2, static_cast<int>(code));
    query->Write_Int(3, index);
    while (query->Step()) text = query->Column_Text(0);
  });
  return text;
}

void TWriteCad::readFontInfo(WuxFontInfo* fontInfo, long code, int index) {
  std::string text = readOptionStr(code, index);
  // The three identical calls take font code, style and weight in that order. text is passed by
  // pointer, so successive calls must see successive comma-separated fields.
  fontInfo->set_FontCode(static_cast<int>(GetIntField(&text, ",", 0, 0, 10)));
  fontInfo->set_Style(static_cast<FontStyle>(GetIntField(&text, ",", 0, 0, 10)));
  fontInfo->set_Weight(static_cast<short>(GetIntField(&text, ",", 0, 0, 10)));
}

// ---- Text ----------------------------------------------------------------------------------

void TWriteCad::writeTextEnt2(WuxDrawText* text, int optIndex) {
  // Columns in table order: drawing, entity, text, font code, style, weight, horizontal and
  // vertical flags, stretch, a constant 0, and option index. readText reads columns 2 to 8 by
  // these positions.
  InsertRow(Text, [&](Tsql_stmt& row) {
    row.Write_Int(1, drawCode);
    row.Write_Int(2, text->EntCode);
    row.writeText(3, text->get_textStr());
    row.Write_Int(4, text->get_FontCode());
    row.Write_Int(5, static_cast<int>(text->FontInfo()->get_Style()));
    row.Write_Int(6, text->FontInfo()->get_Weight());
    row.Write_Int(7, text->get_horzFlag());
    row.Write_Int(8, text->get_vertFlag());
    row.Write_Int(9, text->get_Stretch());
    row.Write_Int(10, 0);
    row.Write_Int(11, optIndex);
  });
}

void TWriteCad::writeTextEnt(WuxDrawText* text) {
  // The text row takes option index 0, followed by three point rows. Per kTextSlots, stored index
  // 1 holds point 2 and stored index 2 holds point 1.
  writeTextEnt2(text, 0);
  for (int index = 0; index < 3; ++index) {
    const unsigned slot = kTextSlots[index];
    TPointXY pt = text->getPoint(slot);
    WriteOnePoint(text->EntCode, index, pt, 0.0, StoredShareCode(text->getShareCode(slot)));
  }
}

void TWriteCad::readText(WuxDrawText* text, int optIndex) {
  Outcome().Run([&] {
    // A row with an empty OptIndex matches any optIndex. The first match by rowid is used and
    // further rows are ignored.
    auto query =
        Statement("SELECT * FROM " + Text->TableName() +
                  " WHERE DrawingCode = ? And EntCode = ? And (OptIndex = ? Or OptIndex = '')"
                  " Order By rowid");
    query->Write_Int(1, drawCode);
    query->Write_Int(2, text->EntCode);
    query->Write_Int(3, optIndex);
    if (query->Step()) {
      const std::string str = query->Column_Text(2);
      // The string is cut at the first NUL. If there is none, find gives npos and the whole string
      // is kept.
      text->setStr(str.substr(0, str.find('\0')));
      text->set_FontCode(query->Column_Int(3), false);
      text->set_Style(static_cast<FontStyle>(query->Column_Int(4)));
      text->set_Weight(static_cast<short>(query->Column_Int(5)));
      text->set_horzFlag(static_cast<char>(query->Column_Int(6)));
      text->set_vertFlag(static_cast<char>(query->Column_Int(7)));
      text->set_Stretch(static_cast<char>(query->Column_Int(8)));
    }
  });
  // Points are read even when no text row matched.
  readTextPoints(text);
}

void TWriteCad::readTextPoints(WuxDrawEnt* ent) {
  PreparePoints(ent->EntCode, true);
  int index = 0;
  TPointXY pt;
  unsigned share = 0;
  while (ReadOnePoint(&index, &pt, &share)) {
    // Only stored indexes 0 to 2 are placed, each at its kTextSlots slot.
    if (index >= 0 && index < 3) ent->setPoint(kTextSlots[index], pt, share);
  }
  FinishPoints();
}

std::string TWriteCad::readTextEnt(long code, int optIndex) {
  // A throwaway text entity collects the row so that only the string is returned. Its points are
  // read too and then dropped.
  WuxDrawText text;
  text.EntCode = static_cast<std::int32_t>(code);
  readText(&text, optIndex);
  return text.get_textStr();
}

// ---- Per-type writers ----------------------------------------------------------------------

void TWriteCad::writeEntExtras(WuxDrawEnt* ent) {
  const long code = ent->EntCode;
  // A case whose cast fails breaks out to the composite check below. So do types without a case,
  // whose children are then written under this entity's code.
  switch (ent->TypeCode()) {
    case cetLayer:
      writeLayerEnt(ent);
      return;
    case cetLine:
    case cetParallel:
    case cetEllipse:
    case cetCurve:
    case cetArrowLine:
      writePoints(ent);
      return;
    case cetCircle:
      if (auto* circle = As<WuxDrawCircle>(ent)) return writeCircle(circle);
      break;
    case cetRegPolygon:
      if (auto* polygon = As<WuxDrawRegPolygon>(ent)) return writeRegPoly(polygon);
      break;
    case cetStar:
      if (auto* star = As<WuxDrawStar>(ent)) return writeStar(star);
      break;
    case cetText:
      if (auto* text = As<WuxDrawText>(ent)) return writeTextEnt(text);
      break;
    case cetGroup:
    case cetDuoGroup:
      if (auto* group = As<WuxDrawGroup>(ent)) return WriteGroup(group, code);
      break;
    case cetMultiLine:
    case cetPolygon:
      if (auto* line = As<WuxDrawMultiLine>(ent)) return writeMultiPts(line);
      break;
    case cetCone:
      if (auto* cone = As<WuxDrawCone>(ent)) return writeCone(cone);
      break;
    case cetPath:
      if (auto* path = As<WuxDrawPath>(ent)) return writePath(path);
      break;
    case cetRectRound:
      if (auto* rect = As<WuxDrawRectRound>(ent)) return writeRectRound(rect);
      break;
    case cetArrow:
      if (auto* arrow = As<WuxDrawArrow>(ent)) return writeArrow(arrow);
      break;
    case cetArrowHead:
      if (auto* head = As<WuxDrawArrowHead>(ent)) return writeArrowHead(head);
      break;
    case cetArrowHeadLine:
      if (auto* line = As<WuxDrawArrowHeadLine>(ent)) return writeArrowHeadLine(line);
      break;
    case cetGrid:
      if (auto* grid = As<TDrawCells>(ent)) return writeGrid(grid);
      break;
    case cetHeart:
      if (auto* heart = As<WuxDrawHeart>(ent)) return writeHeart(heart);
      break;
    default:
      break;
  }
  if (ent->IsComposite2()) WriteEnts(static_cast<WuxDrawComposite*>(ent), code);
}

void TWriteCad::writeLayerEnt(WuxDrawEnt* layer) {
  // A layer stores no points of its own here, only its children, which are owned by the layer's
  // code.
  if (layer->IsComposite2()) WriteEnts(static_cast<WuxDrawComposite*>(layer), layer->EntCode);
}

// The Options value of circles, polygons, stars, cones, paths and arrow-head
// lines is bound in the entity's own row (OptionsOf).
void TWriteCad::writeCircle(WuxDrawCircle* circle) {
  writePoints(circle);
}

void TWriteCad::writeRegPoly(WuxDrawRegPolygon* polygon) {
  writePoints(polygon);
}

void TWriteCad::writeStar(WuxDrawStar* star) {
  writePoints(star);
}

void TWriteCad::writeCone(WuxDrawCone* cone) {
  writePoints(cone);
}

void TWriteCad::writePath(WuxDrawPath* path) {
  // Points come first, then the child entities owned by the path's code. readPath reads them back
  // in the same order.
  writePoints(path);
  WriteEnts(path, path->EntCode);
}

void TWriteCad::writeArrow(WuxDrawArrow* arrow) {
  writePoints(arrow);
  WriteEnts(arrow, arrow->EntCode);
}

void TWriteCad::writeArrowHead(WuxDrawArrowHead* head) {
  writePoints(head);
  WriteEnts(head, head->EntCode);
}

void TWriteCad::writeArrowHeadLine(WuxDrawArrowHeadLine* line) {
  writePoints(line);
}

void TWriteCad::writeRectRound(WuxDrawRectRound* rect) {
  // Only stored indexes 1 to 4 are written, each from the slot that kRectRoundSlotOfIndex gives.
  // Nothing is stored at index 0.
  for (int index = 1; index <= 4; ++index) {
    const unsigned slot = kRectRoundSlotOfIndex[index];
    TPointXY pt = rect->getPoint(slot);
    WriteOnePoint(rect->EntCode, index, pt, 0.0, StoredShareCode(rect->getShareCode(slot)));
  }
}

void TWriteCad::writeHeart(WuxDrawHeart* heart) {
  writePoints(heart);
  // The first half is written as a child row owned by the heart's code, and readHeart finds it
  // among those rows.
  WriteOneEnt(heart->FirstHalf(), heart->EntCode, -1);
}

void TWriteCad::writeGrid(TDrawCells* grid) {
  TCellData* data = grid->CellData();
  const long code = grid->EntCode;
  TPointXY pt = data->Origin();
  // Fixed layout that readGrid reads back by index: 0 is the origin, 1 the dimensions, 2 and 3 the
  // extents' corners, and 4 holds the angle in x and the interior-labels flag as 1 or 0 in y.
  WriteOnePoint(code, 0, pt, 0.0, 0);
  pt = data->Dimensions();
  WriteOnePoint(code, 1, pt, 0.0, 0);
  pt = *data->GridExtents()->MinPt();
  WriteOnePoint(code, 2, pt, 0.0, 0);
  pt = *data->GridExtents()->MaxPt();
  WriteOnePoint(code, 3, pt, 0.0, 0);
  pt.SetXY(data->get_angle(false), data->InteriorLabels ? 1.0 : 0.0);
  WriteOnePoint(code, 4, pt, 0.0, 0);
  writeOptionStr(code, data->get_CellDescript(), 0);
  writeOptionStr(code, data->ColDescript, 1);
  writeOptionStr(code, data->RowDescript, 2);
  // The minimum cell size is stored as decimal text in option string 3.
  writeOptionStr(code, stringify(static_cast<int>(data->MinCellPixels)), 3);
}

// ---- Per-type readers ----------------------------------------------------------------------

void TWriteCad::readEntExtras(WuxDrawEnt* ent) {
  const int code = ent->EntCode;
  // Groups and duo groups are written by one call but read by separate readers. The other cases
  // mirror writeEntExtras.
  switch (ent->TypeCode()) {
    case cetLayer:
      readLayerEnt(ent);
      return;
    case cetLine:
    case cetParallel:
    case cetEllipse:
    case cetCurve:
    case cetArrowLine:
      readPoints(ent);
      return;
    case cetCircle:
      if (auto* circle = As<WuxDrawCircle>(ent)) return readCircle(circle);
      break;
    case cetRegPolygon:
      if (auto* polygon = As<WuxDrawRegPolygon>(ent)) return readRegPoly(polygon);
      break;
    case cetStar:
      if (auto* star = As<WuxDrawStar>(ent)) return readStar(star);
      break;
    case cetText:
      if (auto* text = As<WuxDrawText>(ent)) return readText(text, 0);
      break;
    case cetGroup:
      if (auto* group = As<WuxDrawGroup>(ent)) return ReadGroup(group, code, "");
      break;
    case cetDuoGroup:
      if (auto* duo = As<WuxDuoGroup>(ent)) return ReadDuoGroup(duo, code, "");
      break;
    case cetMultiLine:
    case cetPolygon:
      if (auto* line = As<WuxDrawMultiLine>(ent)) return readMultiPts(line);
      break;
    case cetCone:
      if (auto* cone = As<WuxDrawCone>(ent)) return readCone(cone);
      break;
    case cetPath:
      if (auto* path = As<WuxDrawPath>(ent)) return readPath(path);
      break;
    case cetRectRound:
      if (auto* rect = As<WuxDrawRectRound>(ent)) return readRectRound(rect);
      break;
    case cetArrow:
      if (auto* arrow = As<WuxDrawArrow>(ent)) return readArrow(arrow);
      break;
    case cetArrowHead:
      if (auto* head = As<WuxDrawArrowHead>(ent)) return readArrowHead(head);
      break;
    case cetArrowHeadLine:
      if (auto* line = As<WuxDrawArrowHeadLine>(ent)) return readArrowHeadLine(line);
      break;
    case cetGrid:
      if (auto* grid = As<TDrawCells>(ent)) return readGrid(grid);
      break;
    case cetHeart:
      if (auto* heart = As<WuxDrawHeart>(ent)) return readHeart(heart);
      break;
    default:
      break;
  }
  if (ent->IsComposite2()) ReadEnts(static_cast<WuxDrawComposite*>(ent), code, "");
}

void TWriteCad::readCircle(WuxDrawCircle* circle) {
  // Options holds the pixel radius, which is put in place after the points are read.
  const int options = RowOptions(circle);
  readPoints(circle);
  circle->set_PixRadius(options);
}

void TWriteCad::readRegPoly(WuxDrawRegPolygon* polygon) {
  const int options = RowOptions(polygon);
  readPoints(polygon);
  polygon->set_sides(static_cast<short>(options));
}

void TWriteCad::readStar(WuxDrawStar* star) {
  // A star is read as a regular polygon, so its side count also comes from Options.
  readRegPoly(star);
}

void TWriteCad::readCone(WuxDrawCone* cone) {
  const int options = RowOptions(cone);
  readPoints(cone);
  // Bit 0 of Options means closed and bit 1 means negative, as OptionsOf packed them.
  cone->set_close((options & 1) != 0);
  cone->set_Negative((options & 2) != 0);
}

void TWriteCad::readPath(WuxDrawPath* path) {
  const int options = RowOptions(path);
  readPoints(path);
  path->set_close(options != 0);
  ReadEnts(path, path->EntCode, "");
}

void TWriteCad::readArrowHead(WuxDrawArrowHead* head) {
  readPoints(head);
  ReadEnts(head, head->EntCode, "");
}

void TWriteCad::readArrowHeadLine(WuxDrawArrowHeadLine* line) {
  const int options = RowOptions(line);
  readPoints(line);
  line->set_close(options != 0);
}

void TWriteCad::readMultiPts(WuxDrawMultiLine* line) {
  const int options = RowOptions(line);
  // Existing vertices are cleared so that the stored ones are not appended to them.
  line->DeleteAllPts();
  PreparePoints(line->EntCode, true);
  int index = 0;
  TPointXY pt;
  unsigned share = 0;
  while (ReadOnePoint(&index, &pt, &share)) {
    // A nonzero share code goes through the share list, so vertices stored with the same code come
    // back as one shared point.
    if (share != 0)
      line->AddVertex_shared(TSharedPt::getFromShareList(share, pt));
    else
      line->AddVertex(pt);
  }
  FinishPoints();
  // Only the low byte is the join style, as OptionsOf stored it.
  line->set_joinStyle(static_cast<char>(options & 0xFF));
}

void TWriteCad::readRectRound(WuxDrawRectRound* rect) {
  PreparePoints(rect->EntCode, true);
  int index = 0;
  TPointXY pt;
  unsigned share = 0;
  while (ReadOnePoint(&index, &pt, &share)) {
    if (index >= 1 && index <= 4) rect->setPoint(kRectRoundSlotOfIndex[index], pt, share);
  }
  FinishPoints();
  // An older form kept the direction as an angle in point 2's x.
  const TPointXY direction = rect->getPoint(2);
  // Any point 2 whose y is within 1e-8 of zero is taken as the older form. Other points are kept
  // as read.
  if (std::fabs(direction.getY()) >= 1e-8) return;
  const TPointXY corner = rect->getPoint(1);
  const double angle = direction.getX();
  // Point 2 is rebuilt at distance d from corner point 1, in direction -angle. Example: corner (0,
  // 0) and stored (0.5, 0) give angle 0.5 and d 0.5, so point 2 becomes about (0.439, -0.240).
  const double d = std::hypot(direction.getX() - corner.getX(), direction.getY() - corner.getY());
  rect->setPoint(
      2, TPointXY(corner.getX() + std::cos(-angle) * d, corner.getY() + std::sin(-angle) * d), 0);
}

void TWriteCad::readArrow(WuxDrawArrow* arrow) {
  readPoints(arrow);
  int line = -1;
  // With no arrow line set, findArrowLine takes one from a child line and returns that child's
  // position in the child list, or -1.
  if (*arrow->get_arrowline() == Line_Null()) line = findArrowLine(arrow);
  // Children are read again because findArrowLine deleted them. The line child is then removed at
  // the same position, which holds as long as both reads return the children in the same order.
  ReadEnts(arrow, arrow->EntCode, "");
  if (line >= 0) arrow->DeletePos(static_cast<unsigned>(line), false);
}

int TWriteCad::findArrowLine(WuxDrawArrow* arrow) {
  // Reads the children only to find a line or arrow-line child. If there are several, the last
  // one's points and options win and its position is returned. All children are deleted before
  // returning.
  ReadEnts(arrow, arrow->EntCode, "");
  int found = -1;
  int position = 0;
  for (WuxDrawEnt* child = arrow->get_firstEnt(); child != nullptr;
       child = child->NextEnt(), ++position) {
    if (child->TypeCode() != cetLine && child->TypeCode() != cetArrowLine) continue;
    arrow->setpoints(child->getPoint(0), child->getPoint(1));
    child->CopyOptions(arrow);
    found = position;
  }
  arrow->deleteEnts(true);
  return found;
}

void TWriteCad::readGrid(TDrawCells* grid) {
  TCellData* data = grid->CellData();
  const long code = grid->EntCode;
  // Reads the layout that writeGrid stored; a missing row gives (0, 0).
  data->SetOrigin(ReadPt(code, 0));
  data->set_Dimensions(ReadPt(code, 1));
  data->set_GridExtents(TCadRect(ReadPt(code, 2), ReadPt(code, 3)));
  const TPointXY angle = ReadPt(code, 4);
  data->set_angle(angle.getX(), false);
  data->InteriorLabels = angle.getY() != 0.0;
  data->set_CellDescript(readOptionStr(code, 0));
  data->ColDescript = readOptionStr(code, 1);
  data->RowDescript = readOptionStr(code, 2);
  const long minPixels = StrToI(readOptionStr(code, 3), 10);
  // A stored value of 0 or less keeps the current MinCellPixels.
  if (minPixels > 0) data->MinCellPixels = static_cast<std::int32_t>(minPixels);
  // The grid is rebuilt only after every field is set.
  grid->reBuild();
}

void TWriteCad::readHeart(WuxDrawHeart* heart) {
  readPoints(heart);
  // Each child row of the heart is read as an entity. One that is a heart-half group is handed to
  // set_OneSide. Every child read here is deleted afterwards, so the heart must not keep the
  // pointer.
  Outcome().Run([&] {
    auto query = Statement("SELECT * From " + Entities->TableName() +
                           " WHERE DrawingCode = ? And OwnerCode = ? Order By rowid");
    query->Write_Int(1, drawCode);
    query->Write_Int(2, heart->EntCode);
    while (query->Step()) {
      WuxDrawEnt* half = ReadOneEnt(query.get(), heart, nullptr);
      if (half == nullptr) continue;
      if (auto* group = As<WuxDrawGroup_heart>(half)) heart->set_OneSide(group);
      delete half;
    }
  });
}
