/*
 * Loads a stored drawing from the CAD database into the in-memory drawing. ReadDrawing sets the
 * drawing code, then reads everything under one write outcome and operation scope, in this order:
 * the optional drawing row and options, the fill patterns, the plain layers, the zoom window and
 * the cell grid. Entities are read recursively through ReadEnts and ReadOneEnt. Those two keep
 * stacks of the row codes and entities being read, so a cyclic owner or exclusion link ends with
 * errorFlag set instead of recursing forever. Whoever reads an entity deletes it when no list
 * holds it afterwards. getDrawingAsLayer reuses the same read to bring another drawing into a
 * target drawing as a temporary layer.
 */
#include <algorithm>
#include <exception>

#include "CadOperation.h"
#include "StoreSql.h"
#include "TAngleDisplayOptions.h"
#include "TCellData.h"
#include "TDrawCells.h"
#include "TPoint2D.h"
#include "TTableWux.h"
#include "TWriteCad.h"
#include "TvgData.h"
#include "TvgOptions.h"
#include "TwuxCadData.h"
#include "TwuxDb.h"
#include "WriteOutcome.h"
#include "WuxDrawGroup.h"
#include "WuxDrawing.h"
#include "WuxDuoGroup.h"
#include "WuxLayer.h"
#include "WuxNumberText.h"
#include "WuxPattern.h"
#include "WuxStrFields.h"

namespace {

// Marks up to this version predate the stored default width.
constexpr long kLastMarkWithoutWidth = 210200;
constexpr const char* kLegendLayer = "Legend";

}  // namespace

// The result is false when the name gives no drawing code, and otherwise false whenever any step
// set errorFlag; errorFlag is cleared here so an earlier failure does not carry over.
bool TWriteCad::ReadDrawing(std::string name, bool readData) {
  if (!SetDrawCode(name, false)) return false;
  errorFlag = false;
  EnsureIndexes();
  // patternLayers lists the layers HandlePatternLayer hands to patterns during this read, so that
  // Held keeps them; it is cleared before and after so no pointer outlives the read.
  patternLayers.clear();
  {
    wuxstore::FreshShareCodes shareCodes;
    cadData->set_drawingName(name);
    Outcome().Write("ReadDrawing", [&] {
      wuxstore::OperationScope<Operation> scope(operation, cadDb, messenger, pointRows);
      ReadDrawing2(readData);
      // ReadOneEnt sets rowOptions for the row it has just read; marking them invalid here stops
      // them outliving the read.
      rowOptionsValid = false;
      patternLayers.clear();
    });
    refusedPatterns.clear();
  }
  SetSelected();
  return !errorFlag;
}

// Patterns are read before layers: ReadPatterns takes the entity rows with a PatternCode above
// zero, and ReadLayers only the rest, whose entities then set their pattern from its code.
void TWriteCad::ReadDrawing2(bool readData) {
  if (readData) ReadDrawingData(VgData());
  ReadPatterns();
  ReadLayers();
  ReadZoom();
  ReadVgEnts();
}

// The drawing row's columns are read by position; when no row matches, the options keep their
// current values. Option strings of entity 0 give the angle settings (index 0), the version mark
// (2), the configuration text (3) and the default width (4).
void TWriteCad::ReadDrawingData(TvgData*) {
  TvgOptions* options = vgOptions();
  WuxDrawing* drawing = DrawingIntf();
  Outcome().Run([&] {
    auto query = Statement("SELECT * FROM " + Drawings->TableName() + " WHERE DrawingCode = ?");
    query->Write_Int(1, drawCode);
    if (query->Step()) {
      options->SnapOn = query->Column_Int(2) != 0;
      options->SnapValue = query->Column_Double(3);
      set_BackGrndColor(static_cast<unsigned>(query->Column_Int(5)));
      drawing->set_FlipY(query->Column_Double(6) != 0.0);
      cadData->fontFamily = query->Column_Text(7);
      options->set_lonlat(query->Column_Double(13) != 0.0);
      get_CellData()->GridFlag = query->Column_Int(14) != 0;
    }
  });

  TAngleDisplayOptions* angles = VgData()->AngleOptions();
  // The angle text is comma-separated, and each field call takes the next field from it in turn:
  // mode, origin choice, origin value, format.
  std::string angleText = readOptionStr(0, 0);
  angles->AngleMode = static_cast<std::int32_t>(GetIntField(&angleText, ",", 0, 0, 10));
  const long originCh = GetIntField(&angleText, ",", 0, 0, 10);
  const double origin = StrToD(GetStrField(&angleText, ",", 0, 0, true));
  // Origin choice 4 uses the numeric origin read just before; any other choice is cast to orgCh.
  if (originCh == 4)
    angles->set_Origin(origin);
  else
    angles->set_Origin(static_cast<orgCh>(originCh));
  angles->set_Format(static_cast<angFormat>(GetIntField(&angleText, ",", 0, 0, 10)));

  readFontInfo(drawing->FontInfo(), 0, 1);
  configData = readOptionStr(0, 3);

  std::string mark = readOptionStr(0, 2);
  const std::size_t colon = mark.find(':');
  // The version is the number after the first colon, or 0 with no colon. For example, a mark
  // ending ':210300' gives 210300, which is above kLastMarkWithoutWidth, so the width comes from
  // option string 4. A mark ending ':210200', or one with no colon, falls back to DefaultWidth2.
  const long version = colon == std::string::npos ? 0 : StrToI(mark.substr(colon + 1), 10);
  if (version <= kLastMarkWithoutWidth)
    drawing->set_DefaultWidth(drawing->DefaultWidth2());
  else
    drawing->set_DefaultWidth(static_cast<float>(StrToD(readOptionStr(0, 4))));
}

// Only entities owned directly by the drawing (owner 0) that are not pattern layers; the pattern
// layers come from ReadDrawingPatterns.
void TWriteCad::ReadLayers() {
  ReadEnts(DrawingIntf(), 0, " And (PatternCode < 1 Or PatternCode IS NULL)");
}

// Decides whether something keeps ent after a read. A non-layer must be in a list. A layer counts
// when its name entry is listed, or when HandlePatternLayer handed it to a pattern during this
// read.
bool TWriteCad::Held(WuxDrawEnt* ent) {
  if (!ent->IsLayer()) return ent->inList();
  auto* layer = static_cast<WuxLayer*>(ent);
  if (layer->LayerName() != nullptr && layer->LayerName()->inList()) return true;
  for (const WuxDrawEnt* handed : patternLayers) {
    if (handed == ent) return true;
  }
  return false;
}

// extra is appended to the WHERE clause as raw SQL, so it must begin with ' And' or be empty. Each
// row read under owner is either held by a list or deleted here, and an exception ends the whole
// query inside Outcome().Run.
void TWriteCad::ReadEnts(WuxDrawComposite* owner, int ownerCode, std::string extra) {
  Outcome().Run([&] {
    // Children come back in the order they were written.
    auto query = Statement("SELECT * From " + Entities->TableName() +
                           " WHERE DrawingCode = ? And OwnerCode = ?" + extra + " Order By rowid");
    query->Write_Int(1, drawCode);
    query->Write_Int(2, ownerCode);
    while (query->Step()) {
      WuxDrawEnt* ent = ReadOneEnt(query.get(), owner, nullptr);
      if (ent != nullptr && !Held(ent)) delete ent;
    }
  });
}

// Reads the current row of stmt into ent, creating one by type when ent is null, and adds it to
// owner. It then reads the entity's extras and its exclusions, and ReadExcludes calls back here.
// It returns null when nothing was made. An std::exception while reading the fields sets errorFlag
// but still returns the partly read entity. A returned entity that Held rejects is the caller's to
// delete.
WuxDrawEnt* TWriteCad::ReadOneEnt(Tsql_stmt* stmt, WuxDrawEnt* owner, WuxDrawEnt* ent) {
  // Read before anything is made, so that a row short of them leaves
  // nothing behind.
  const std::int32_t rowCode = stmt->Column_Int(1);
  const int options = stmt->Column_Int(7);
  // A damaged file may make an entity its own child or exclusion, at any
  // depth; reading it again would never end.
  if (std::find(readingCodes.begin(), readingCodes.end(), rowCode) != readingCodes.end()) {
    errorFlag = true;
    return nullptr;
  }
  bool made = false;
  try {
    if (ent == nullptr) {
      WuxDrawEnt* created = nullptr;
      CreateEnt(static_cast<CadEntTypes>(stmt->Column_Int(3)), owner, &created);
      if (created == nullptr) return nullptr;
      ent = created;
      made = true;
    }
    if (owner != nullptr) owner->AddEntity(ent);
    ent->EntCode = stmt->Column_Int(1);
    ReadEntFields(ent, stmt);
    if (TDashPattern* dash = DrawingIntf()->GetDashFromCode(stmt->Column_Int(9)))
      ent->set_dashes(dash);
    ent->set_colorFlag(static_cast<TColorFlag>(stmt->Column_Int(10)), false);
    readGradient(ent);
    // Only the low byte of column 11 is the cap style.
    ent->set_capStyle(static_cast<char>(stmt->Column_Int(11) & 0xFF));
    ent->set_PatternFromCode(stmt->Column_Int(13));
  } catch (const std::exception&) {
    errorFlag = true;
    if (ent == nullptr) return nullptr;
  }
  // rowOptions hold this row's column 7 under the entity's code, set before readEntExtras runs.
  rowOptionsCode = ent->EntCode;
  rowOptions = options;
  rowOptionsValid = true;
  // The stacks are pushed only around the extras and exclusions, the reads that can reach this row
  // again, and they are popped on every path out.
  readingCodes.push_back(rowCode);
  readingEnts.push_back(ent);
  try {
    readEntExtras(ent);
    ReadExcludes(ent, ent->EntCode);
  } catch (...) {
    readingCodes.pop_back();
    readingEnts.pop_back();
    // The error ends the query around: what nothing holds goes now.
    if (made && !Held(ent)) delete ent;
    throw;
  }
  readingCodes.pop_back();
  readingEnts.pop_back();
  return ent;
}

void TWriteCad::ReadEntFields(WuxDrawEnt* ent, Tsql_stmt* stmt) {
  ent->set_color(static_cast<unsigned>(stmt->Column_Int(4)), false);
  ent->set_width(static_cast<float>(stmt->Column_Double(5)));
  if (stmt->Column_Int(6) != 0) ent->set_fill(true);
}

// Finds a layer entity's Layers row by its entity code. A positive pattern code makes it a
// fill-pattern layer; otherwise it is added to the drawing's layer list under its name. With no
// Layers row, it is added to no list here.
void TWriteCad::readLayerEnt(WuxDrawEnt* ent) {
  auto* layer = dynamic_cast<WuxLayer*>(ent);
  if (layer == nullptr) return;
  const int code = layer->EntCode;
  std::string name;
  int pattern = 0;
  bool found = false;
  {
    auto query = Statement("SELECT * FROM " + Layers->TableName() +
                           " WHERE DrawingCode = ? And LayerCode = ? Order By rowid");
    query->Write_Int(1, drawCode);
    query->Write_Int(2, code);
    if (query->Step()) {
      found = true;
      name = query->Column_Text(2);
      pattern = query->Column_Int(6);
      layer->set_hide(query->Column_Int(3) != 0);
      layer->set_Description(query->Column_Text(4));
    }
  }
  if (found && pattern > 0) {
    HandlePatternLayer(pattern, layer, name);
  } else if (found && LayerOfNameBeingRead(name, layer)) {
    // A damaged file: a layer stored below or as an exclusion of a layer of
    // its name would replace, and so delete, the layer being read.
    errorFlag = true;
  } else if (found) {
    AddLayer(name, layer);
  }
  // A layer no list holds is deleted by the reader with what it read, so
  // its entities are not read.
  if (!Held(layer)) return;
  // Font info and child entities are stored under the layer's own code.
  readFontInfo(layer->FontInfo(), code, 1);
  ReadEnts(layer, code, "");
}

// True when another layer of this name is already listed and is still on the readingEnts stack,
// that is, it is an entity whose children or exclusions are being read.
bool TWriteCad::LayerOfNameBeingRead(const std::string& name, const WuxLayer* layer) {
  const WuxLayer* listed = DrawingIntf()->get_LayerList()->FindLayer(name);
  return listed != nullptr && listed != layer &&
         std::find(readingEnts.begin(), readingEnts.end(), listed) != readingEnts.end();
}

WuxLayer* TWriteCad::AddLayer(std::string name, WuxLayer* layer) {
  WuxDrawing* drawing = DrawingIntf();
  if (layer == nullptr) return drawing->get_Layer(name, true);
  drawing->AddLayer2(layer, name, true);
  return layer;
}

void TWriteCad::ReadGroup(WuxDrawGroup* group, int code, std::string extra) {
  ReadEnts(group, code, extra);
  readFontInfo(group->FontInfo(), code, 1);
}

// Children are first read into a temporary group owned by the drawing. Only the first two are then
// passed to duo; a single child goes to MakeDuo instead.
void TWriteCad::ReadDuoGroup(WuxDuoGroup* duo, int code, std::string extra) {
  WuxDrawGroup members;
  members.set_ownerEnt(DrawingIntf());
  ReadGroup(&members, code, extra);
  *duo->FontInfo() = *members.FontInfo();
  WuxDrawEnt* first = members.get_firstEnt();
  if (first == nullptr) return;
  WuxDrawEnt* second = first->NextEnt();
  if (second != nullptr) {
    duo->AddEntity(first);
    duo->AddEntity(second);
  } else {
    duo->MakeDuo(first);
  }
}

// Exclusions are entity rows owned by the negated code of their entity, e.g. entity 7's are under
// owner -7, as WriteExcludes writes them. ReadOneEnt adds each one to ent as a child first. So one
// that addExclude refuses is taken out of the composite that holds it, or deleted otherwise. There
// is no Outcome here: an exception reaches ReadOneEnt, which unwinds its stacks and rethrows.
void TWriteCad::ReadExcludes(WuxDrawEnt* ent, int code) {
  // Owner -1 is the drawing's cell grid, not an exclusion of entity 1.
  if (code == 1) return;
  auto query = Statement("SELECT * From " + Entities->TableName() +
                         " WHERE DrawingCode = ? And OwnerCode = ? Order By rowid");
  query->Write_Int(1, drawCode);
  query->Write_Int(2, -code);
  while (query->Step()) {
    WuxDrawEnt* exclusion = ReadOneEnt(query.get(), ent, nullptr);
    if (exclusion == nullptr || ent->addExclude(exclusion)) continue;
    if (ent->IsComposite2() && static_cast<WuxDrawComposite*>(ent)->ContainsEnt(exclusion))
      ent->DeleteEntity(exclusion, false);
    else
      delete exclusion;
  }
}

// Reads exclusions stored under the entity's own positive code, and only for non-composites, whose
// children would otherwise match that owner code.
void TWriteCad::ReadExcludes_deprecated(WuxDrawEnt* ent, int code) {
  if (ent->IsComposite2()) return;
  Outcome().Run([&] {
    auto query = Statement("SELECT * From " + Entities->TableName() +
                           " WHERE DrawingCode = ? And OwnerCode = ? Order By rowid");
    query->Write_Int(1, drawCode);
    query->Write_Int(2, code);
    while (query->Step()) {
      WuxDrawEnt* exclusion = ReadOneEnt(query.get(), ent, nullptr);
      if (exclusion != nullptr && !ent->addExclude(exclusion)) delete exclusion;
    }
  });
}

void TWriteCad::ReadZoom() {
  TCadRect& zoom = cadData->zoomRect;
  // A failure leaves the window as it was; the read goes on.
  Outcome().Run([&] {
    PreparePoints(0, true);
    int index = 0;
    TPointXY pt(0, 0);
    // The first read's result is not checked, so the minimum corner is set from pt whatever it
    // returned; the maximum changes only when a second point is read.
    ReadOnePoint(&index, &pt, nullptr);
    zoom.set_MinPt(pt);
    if (ReadOnePoint(&index, &pt, nullptr)) zoom.set_MaxPt(pt);
  });
  // Outside the Run, so the extents call and FinishPoints happen even when reading the window
  // failed.
  DrawingIntf()->GetExtents(&zoom);
  FinishPoints();
}

// Owner 0 also returns layers and other top-level rows; ReadOneVgEnt ignores every type except
// cetGrid, whose row WriteDrawing stores under gridOwnerCode.
void TWriteCad::ReadVgEnts() {
  Outcome().Run([&] {
    auto query = Statement("SELECT * From " + Entities->TableName() +
                           " WHERE DrawingCode = ? And (OwnerCode = 0 Or OwnerCode = ?)");
    query->Write_Int(1, drawCode);
    query->Write_Int(2, gridOwnerCode);
    while (query->Step()) ReadOneVgEnt(query.get(), static_cast<CadEntTypes>(query->Column_Int(3)));
  });
}

void TWriteCad::ReadOneVgEnt(Tsql_stmt* stmt, CadEntTypes type) {
  if (type != cetGrid) return;
  TDrawCells* grid = DrawingIntf()->DrawCells();
  grid->EntCode = stmt->Column_Int(1);
  readGrid(grid);
}

// Reads the named drawing, skipping its drawing row, into this writer's drawing, then prepares
// target's layer targetLayerName. That layer is emptied, marked temp so WriteLayers never saves
// it, made unselectable and placed above. It returns false when target is null, the read fails, or
// that layer belongs to another drawing.
bool TWriteCad::getDrawingAsLayer(WuxDrawing* target, std::string name) {
  if (target == nullptr || !ReadDrawing(name, false)) return false;
  WuxDrawing* drawing = DrawingIntf();
  WuxLayer* layer = target->get_Layer(targetLayerName, true);
  if (layer->get_drawing() != target) return false;
  layer->deleteEnts(true);
  layer->set_temp(true);
  layer->set_Selectable(false);
  layer->set_ztype(WuxLayer::zAbove);
  // A Legend layer is taken out of the read drawing and added to target directly; if target
  // refuses it, it is deleted here.
  if (WuxLayer* legend = drawing->get_LayerList()->FindLayer(kLegendLayer)) {
    if (drawing->DeleteLayer(kLegendLayer, true)) {
      if (target->AddLayer2(legend, kLegendLayer, true))
        legend->set_ztype(WuxLayer::zAbove);
      else
        delete legend;
    }
  }
  CopyPatterns();
  drawing->CompressLayers(layer, false);
  target->Refresh();
  return true;
}
