/*
 * Writes a drawing, or one layer of it, into the CAD database. SaveDrawing first keeps the old
 * drawing's description, configuration text and window corners, then deletes the stored drawing.
 * It rewrites the dashes, fonts, drawing row, patterns, layers and cell grid, and restores what it
 * kept. All of this runs in one write outcome that fails as a whole when errorFlag is set.
 * SaveOneLayer adds a single layer to a drawing, numbering its entities and shared points above
 * those already stored. Entity codes come from nextCode; children are stored under their
 * composite's code and exclusions under the negated code of their entity.
 */
#include <optional>

#include "CadOperation.h"
#include "StoreSql.h"
#include "TDrawCells.h"
#include "TSharedPt.h"
#include "TTableWux.h"
#include "TWriteCad.h"
#include "TuiUtils.h"
#include "TwuxCadData.h"
#include "TwuxDb.h"
#include "WriteOutcome.h"
#include "WuxDrawGroup.h"
#include "WuxDrawing.h"
#include "WuxLayer.h"

namespace {

constexpr const char* kNotSaved = "Data not saved due to database insert error";

}  // namespace

// Holds what survives a resave. Each optional stays empty when its row was not found, so
// RestoreDrawing writes back only what was there.
struct TWriteCad::KeptDrawing {
  std::string description;
  std::optional<std::string> configuration;
  std::optional<TPointXY> windowMin;
  std::optional<TPointXY> windowMax;
};

// ---- Rows ----------------------------------------------------------------------------------

bool TWriteCad::InsertRow(TTableWux* table, const std::function<void(Tsql_stmt&)>& bind) {
  // Inserts one row with a placeholder for each of the table's fields, filled by bind. The result
  // is Outcome().Run's, or false with errorFlag set when the table has no fields.
  const int count = table->FieldCount();
  if (count < 1) {
    // A table the file lacks would lose every row meant for it.
    errorFlag = true;
    return false;
  }
  return Outcome().Run([&] {
    auto insert = Statement(wuxstore::InsertText(table->TableName(), count));
    bind(*insert);
    insert->Step();
  });
}

// Code 0 means no shared point and stays 0; any other code moves up by shareOffset, e.g. 3 with an
// offset of 40 is stored as 43.
std::uint32_t TWriteCad::StoredShareCode(std::uint32_t code) {
  return code == 0 ? 0 : code + shareOffset;
}

// Returns the highest shared-point code stored for this drawing, or 0 when there is no row or the
// value is not positive.
std::uint32_t TWriteCad::MaxShareCode() {
  auto query =
      Statement("SELECT Max(ShareCode) FROM " + Points->TableName() + " WHERE DrawingCode = ?");
  query->Write_Int(1, drawCode);
  if (!query->Step()) return 0;
  const std::int64_t max = wuxstore::CodeOf(query->Column_Double(0));
  return max > 0 ? static_cast<std::uint32_t>(max) : 0;
}

// ---- Whole drawings ------------------------------------------------------------------------

TWriteCad::KeptDrawing TWriteCad::KeepDrawing(const std::string& name) {
  KeptDrawing kept;
  // With no stored drawing there is nothing to keep.
  if (drawCode <= 0) return kept;
  kept.description = getDescription(name);
  {
    auto query =
        Statement("SELECT OptionStr FROM " + OptionStrs->TableName() +
                  " WHERE DrawingCode = ? And EntCode = 0 And TxtIndex = 3 Order By rowid");
    // When there are several configuration rows, the last by rowid wins.
    query->Write_Int(1, drawCode);
    while (query->Step()) kept.configuration = query->Column_Text(0);
  }
  // A corner whose coordinate was lost is not carried over.
  auto query = Statement("SELECT PtIndex, xcord, ycord FROM " + Points->TableName() +
                         " WHERE DrawingCode = ? And EntCode = 0 And PtIndex In (1, 2)" +
                         " And xcord Is Not Null And ycord Is Not Null Order By rowid");
  query->Write_Int(1, drawCode);
  // PtIndex 1 fills the minimum corner and 2 the maximum; a repeated index keeps its last row.
  while (query->Step()) {
    const TPointXY corner(query->Column_Double(1), query->Column_Double(2));
    (query->Column_Int(0) == 1 ? kept.windowMin : kept.windowMax) = corner;
  }
  return kept;
}

void TWriteCad::RestoreDrawing(const std::string& name, const KeptDrawing& kept) {
  // An empty description is not written back.
  if (!kept.description.empty()) {
    auto update = Statement("Update " + Drawings->TableName() +
                            " Set Description = ? Where DrawingCode = ? And DrawingName = ?");
    update->writeText(1, kept.description);
    update->Write_Int(2, drawCode);
    update->writeText(3, name);
    update->Step();
  }
  if (kept.configuration) writeOptionStr(0, *kept.configuration, 3);
  TPointXY corner;
  if (kept.windowMin) WriteOnePoint(0, 1, corner = *kept.windowMin, 0.0, 0);
  if (kept.windowMax) WriteOnePoint(0, 2, corner = *kept.windowMax, 0.0, 0);
}

bool TWriteCad::SaveDrawing(std::string name) {
  if (name.empty()) name = cadData->get_drawingName();
  errorFlag = false;
  // Checked before anything is deleted, so a refused drawing leaves the file as it was.
  if (!DrawingFinite(name)) return false;
  EnsureIndexes();
  const bool saved = Outcome().Write("savenet", [&] {
    wuxstore::OperationScope<Operation> scope(operation, cadDb, messenger, pointRows);
    // A whole drawing is written fresh, so its shared-point codes are stored unshifted.
    shareOffset = 0;
    SetDrawCode(name, false);
    // Kept before DeleteDrawing removes the old rows, and restored only when WriteDrawing
    // succeeds. A false result fails the whole save.
    const KeptDrawing kept = KeepDrawing(name);
    if (drawCode > 0 && !DeleteDrawing(name, false)) errorFlag = true;
    if (WriteDrawing(name)) RestoreDrawing(name, kept);
    return !errorFlag;
  });
  if (!saved) messenger->Message(kNotSaved, "");
  return saved;
}

bool TWriteCad::WriteDrawing(std::string name) {
  wuxstore::FreshShareCodes shareCodes;
  // Entity codes restart at 1 for each whole drawing.
  nextCode = 1;
  // Dashes go first: writeDashes gives uncoded dashes their codes, which WriteOneEnt then stores
  // in each entity row.
  writeDashes();
  writeFonts();
  Outcome().Run([&] {
    // A Drawings table with no fields marks the save as failed, but the row is still attempted.
    if (Drawings->FieldCount() < 1) errorFlag = true;
    WriteDrawTable(name);
  });
  // Patterns go before layers: SetPatternCodes sets each pattern layer's PatternCode, which
  // WriteOneLayer stores.
  WritePatterns();
  WriteLayers();
  // The cell grid goes under gridOwnerCode with a fresh code, where ReadVgEnts looks for it.
  WriteOneEnt(DrawingIntf()->DrawCells(), gridOwnerCode, -1);
  return !errorFlag;
}

void TWriteCad::WriteLayers() {
  for (WuxLayer* layer = DrawingIntf()->get_firstLayer(); layer != nullptr; layer = layer->next()) {
    // Temp layers, such as the one getDrawingAsLayer prepares, are never saved.
    if (!layer->get_temp()) WriteOneLayer(layer, layer->get_LayerID());
  }
}

bool TWriteCad::WriteOneLayer(WuxLayer* layer, std::string name) {
  if (layer == nullptr || layer->get_temp()) return false;
  // The layer's Layers row and its Entities row share this code; readLayerEnt uses it to find the
  // Layers row from the entity.
  const long code = getEntCode();
  const bool written = InsertRow(Layers, [&](Tsql_stmt& row) {
    row.Write_Int(1, drawCode);
    row.Write_Int(2, static_cast<int>(code));
    row.writeText(3, name);
    row.Write_Int(4, layer->get_hide() ? 1 : 0);
    row.writeText(5, layer->Description());
    // Bind positions are one above the columns readLayerEnt reads, e.g. the pattern code bound at
    // 7 is read from column 6.
    row.Write_Int(6, 0);
    row.Write_Int(7, layer->PatternCode());
  });
  if (!written) return false;
  WriteOneEnt(layer, 0, code);
  writeFontInfo(layer->FontInfo(), code, 1);
  return !errorFlag;
}

// ---- Single layers -------------------------------------------------------------------------

bool TWriteCad::SaveLayer(std::string name, WuxLayer* layer) {
  if (name.empty()) name = cadData->get_drawingName();
  if (layer == nullptr) return false;
  // Before the drawing's row is made, so that a refused layer leaves the
  // file as it was.
  if (!LayerFinite(name, layer)) return false;
  // This is the call that can make the drawing's row; a drawing code of 0 is refused.
  if (!SetDrawCode(name, true) || drawCode == 0) return false;
  std::string candidate = layer->get_LayerID();
  std::optional<std::string> refused;
  for (;;) {
    const std::string answer =
        UiUtils()->GetTextFromUser("Enter layer name:", "Input Required", candidate);
    // An interface that answers with what it was offered would ask forever.
    if (answer.empty() || answer == refused) return false;
    // A failed lookup gives nullopt and ends the save; a negative code means the name is free.
    const std::optional<int> code =
        Outcome().Read<std::optional<int>>(std::nullopt, [&] { return getLayerCode(answer); });
    if (!code) return false;
    if (*code < 0) return SaveOneLayer(layer, answer);
    UiUtils()->MessageBox_ok("Layer name already used", "Error", false);
    // The used name is offered again for editing. For example, with 'A' in use, the user sees the
    // message and is prompted with 'A'. Answering 'A' again returns false at the check above,
    // while 'B' is looked up.
    candidate = answer;
    refused = answer;
  }
}

bool TWriteCad::SaveOneLayer(WuxLayer* layer, std::string name) {
  errorFlag = false;
  EnsureIndexes();
  // Codes continue above the drawing's highest stored entity code, e.g. a maximum of 120 gives 121
  // first, so the layer's rows cannot clash with existing ones.
  nextCode = static_cast<std::uint32_t>(MaxEntCode() + 1);
  const bool saved = Outcome().Write("savenet", [&] {
    wuxstore::OperationScope<Operation> scope(operation, cadDb, messenger, pointRows);
    wuxstore::FreshShareCodes shareCodes;
    // Shared points of earlier saves keep their codes: the layer's start
    // above them, so that reading the drawing joins only its own points.
    shareOffset = MaxShareCode();
    // The dashes and fonts the layer's entities refer to by code; both are
    // kept per file, so no other drawing loses one.
    writeDashes();
    writeFonts();
    return !errorFlag && WriteOneLayer(layer, name);
  });
  // Reset so that later whole-drawing writes store share codes unshifted.
  shareOffset = 0;
  if (!saved) messenger->Message(kNotSaved, "");
  return saved;
}

// ---- Entities ------------------------------------------------------------------------------

long TWriteCad::getEntCode() {
  // Returns the current nextCode, then moves it on by one.
  return static_cast<long>(nextCode++);
}

void TWriteCad::setEntCode(WuxDrawEnt* ent, long code) {
  ent->EntCode = static_cast<std::int32_t>(code);
}

void TWriteCad::WriteOneEnt(WuxDrawEnt* ent, long owner, long code) {
  // After a failure the save is undone anyway: nothing more is written.
  if (ent == nullptr || errorFlag || !ent->okToUse()) return;
  // 0 stores no dash; otherwise the stored code is the one writeDashes gave.
  const int dash = ent->dashes_use() && ent->Dashes() != nullptr ? ent->Dashes()->Code() : 0;
  if (code < 0) code = getEntCode();
  // Set before the row is written, because WriteExcludes takes the exclusions' owner from
  // ent->EntCode.
  setEntCode(ent, code);
  const bool written = InsertRow(Entities, [&](Tsql_stmt& row) {
    row.Write_Int(1, drawCode);
    row.Write_Int(2, static_cast<int>(code));
    row.Write_Int(3, static_cast<int>(owner));
    row.Write_Int(10, dash);
    WriteEntFields(ent, &row);
    // Bound after WriteEntFields, so the entity's options replace the 0 that it binds at 8.
    row.Write_Int(8, OptionsOf(ent));
  });
  // An entity whose row failed gets no extras, gradient or exclusions.
  if (!written) return;
  writeEntExtras(ent);
  if (ent->ColorFlag() == cfGradient) writeGradient(ent);
  WriteExcludes(ent);
}

void TWriteCad::WriteEntFields(WuxDrawEnt* ent, Tsql_stmt* row) {
  // A gradient whose KindFlag is set is stored as cfGradientKind; ReadOneEnt reads the flag back
  // from column 10.
  int flag = ent->ColorFlag();
  if (flag == cfGradient && ent->gradientExists() && ent->get_gradient()->KindFlag())
    flag = cfGradientKind;
  // Bind positions are one above the columns ReadOneEnt reads: type at 4 is read from column 3,
  // colour at 5 from 4, pattern code at 14 from 13.
  row->Write_Int(4, ent->TypeCode());
  row->Write_Int(5, static_cast<int>(ent->get_color()));
  row->Write_Double(6, ent->get_width());
  row->Write_Int(7, ent->get_fill() ? 1 : 0);
  row->Write_Int(8, 0);
  row->Write_Int(11, flag);
  row->Write_Int(12, ent->get_capStyle());
  row->Write_Int(13, ent->ReservedShort());
  row->Write_Int(14, ent->PatternCode());
}

void TWriteCad::WriteEnts(WuxDrawComposite* composite, long code) {
  // Each child gets a fresh code and the composite's code as its owner, which is the owner
  // ReadEnts queries.
  for (WuxDrawEnt* child = composite->get_firstEnt(); child != nullptr; child = child->NextEnt())
    WriteOneEnt(child, code, -1);
}

void TWriteCad::WriteGroup(WuxDrawGroup* group, long code) {
  WriteEnts(group, code);
  writeFontInfo(group->FontInfo(), code, 1);
}

void TWriteCad::WriteExcludes(WuxDrawEnt* ent) {
  // E.g. entity 7's exclusions are stored under owner -7, where ReadExcludes looks.
  const long owner = -static_cast<long>(ent->EntCode);
  for (WuxDrawEnt* e = ent->getExcludeFirst(); e != nullptr; e = e->getExcludeNext())
    WriteOneEnt(e, owner, -1);
}
