/*
 * Adapts the generic versioned-database setup of WuxSetDb to the CAD store. The overrides supply
 * the file name, application name, version table and field names the base checks against. The CAD
 * directory, drawing name and draw flag are read and written through the writer's CAD data. The
 * constructor can switch the writer onto a new pattern drawing, and the destructor switches it
 * back.
 */
#include "WuxSqlite_Cad.h"

#include <utility>

#include "TMessenger.h"
#include "TWriteCad.h"
#include "TuiUtils.h"
#include "TvgData.h"
#include "TwuxCadData.h"
#include "TwuxDb.h"
#include "WuxDrawing_pattern.h"

namespace {

constexpr const char* kCadFile = "WuxCad.sqlite";

}  // namespace

WuxSqlite_Cad::WuxSqlite_Cad(TWriteCad* w, TUpdateDB* updater, bool makePatternDrawing)
    : WuxSetDb("WuxCad", updater), writer(w) {
  if (!makePatternDrawing) return;
  WuxDrawing* current = writer->DrawingIntf();
  patternDrawing = std::make_unique<WuxDrawing_pattern>(
      current != nullptr ? current->get_vgintf() : nullptr, &NoMessenger);
  // Saved before the switch so the destructor can give the writer back what it had.
  drawingBefore = current;
  writer->set_DrawingIntf(patternDrawing.get());
}

WuxSqlite_Cad::~WuxSqlite_Cad() {
  // The restore only happens while the writer still points at the pattern drawing; a drawing set
  // on it in the meantime is kept. It runs in the body, before patternDrawing frees the object the
  // writer might still hold.
  if (patternDrawing && writer->DrawingIntf() == patternDrawing.get())
    writer->set_DrawingIntf(drawingBefore);
}

int WuxSqlite_Cad::Version() {
  return writer->DbVersion_int();
}

std::string WuxSqlite_Cad::VersionTable() {
  return writer->VersionTableName();
}

std::string WuxSqlite_Cad::VersionField() {
  return "Db_Version";
}

std::string WuxSqlite_Cad::FileStr() {
  return kCadFile;
}

std::string WuxSqlite_Cad::AppName() {
  return "WuxCad";
}

std::string WuxSqlite_Cad::DateField() {
  return "Date";
}

TWriteCad* WuxSqlite_Cad::WriteCad() {
  return writer;
}

TwuxDb* WuxSqlite_Cad::dbPtr() {
  return writer->CadDb();
}

bool WuxSqlite_Cad::SetDb2(std::string dir, bool create) {
  // SetDb reports an int; any non-zero value counts as success.
  return SetDb(dbPtr(), std::move(dir), create) != 0;
}

void WuxSqlite_Cad::CloseDb() {
  dbPtr()->Close();
}

bool WuxSqlite_Cad::setCadDB(std::string dir, std::string defaultDir, bool create) {
  std::string chosen = dir.empty() ? get_CadDir() : std::move(dir);
  // SetDb2 below always passes create as true, so the database in the chosen or fallback directory
  // is created when missing.
  if (!create && !DbExists(chosen)) chosen = std::move(defaultDir);
  // The CAD directory changes only after a successful open.
  if (!SetDb2(chosen, true)) return false;
  set_CadDir(chosen);
  return true;
}

std::string WuxSqlite_Cad::get_CadDir() {
  return CadDrawingData()->CadDir();
}

void WuxSqlite_Cad::set_CadDir(std::string dir) {
  CadDrawingData()->set_CadDir(std::move(dir));
}

bool WuxSqlite_Cad::prompt_CadDir(bool open) {
  const std::string dir = UiUtils()->GetDir_FromUser(FileStr(), get_CadDir());
  if (dir.empty()) return false;
  // MakeDir's outcome is not checked; a failure shows up only through SetDb2 when open is set.
  UiUtils()->MakeDir(dir);
  set_CadDir(dir);
  return !open || SetDb2(dir, true);
}

std::string WuxSqlite_Cad::get_CadFile() {
  return kCadFile;
}

std::string WuxSqlite_Cad::get_DrawingName() {
  return get_CadData()->get_drawingName();
}

void WuxSqlite_Cad::set_DrawingName(std::string name) {
  get_CadData()->set_drawingName(std::move(name));
}

void WuxSqlite_Cad::set_DrawFlag(bool on) {
  CadDrawingData()->set_DrawFlag(on);
}

bool WuxSqlite_Cad::DrawFlag() {
  return CadDrawingData()->DrawFlag();
}

TwuxCadData* WuxSqlite_Cad::get_CadData() {
  return writer->get_CadData();
}

TCadDrawingData* WuxSqlite_Cad::CadDrawingData() {
  return get_CadData()->get_drawingData();
}

bool WuxSqlite_Cad::DeleteLayer(std::string layer) {
  writer->DeleteLayer(get_DrawingName(), std::move(layer));
  // The writer's result is not looked at.
  return true;
}
