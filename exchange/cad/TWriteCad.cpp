/*
 * Sets up the store's database object and table descriptors, keeps the lookup indexes current,
 * answers catalogue queries about stored drawings, and writes a drawing's own row with its option
 * strings. The constructor builds eleven table descriptors on a database object the store owns;
 * set_CadDb gives that ownership up and rebuilds the descriptors on the new database. Catalogue
 * reads run inside a Reported() guard, so a failed statement is only reported, while MaxEntCode
 * runs under Outcome() and sets the error flag. SetDrawCode finds a drawing by name or, with
 * create, checks its reals and writes its row through WriteDrawTable, which takes a new code when
 * drawCode is 0.
 */
#include "TWriteCad.h"

#include <sqlite3.h>

#include <algorithm>

#include "CadOperation.h"
#include "TAngleDisplayOptions.h"
#include "TCellData.h"
#include "TDrawCells.h"
#include "TMessenger.h"
#include "TPoint2D.h"
#include "TSqlUtils.h"
#include "TTableWux.h"
#include "Tsql_stmt.h"
#include "TvgData.h"
#include "TvgOptions.h"
#include "Tvgintf.h"
#include "TwuxCadData.h"
#include "TwuxDb.h"
#include "WriteOutcome.h"
#include "WuxDrawing.h"
#include "WuxFontInfo.h"
#include "WuxNumberText.h"
#include "WuxPattern.h"

namespace {

constexpr const char* kDbVersion = "210905";
constexpr const char* kOptionsMark = "Options: 210824";
constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;

}  // namespace

// Members are initialised in declaration order, so this->messenger already holds the fallback when
// pointStmt is built, and ownDb takes the freshly made cadDb; the messenger parameter itself may
// still be null.
TWriteCad::TWriteCad(TwuxCadData* cadData, TSqlUtils* sqlUtils, TMessenger0* messenger)
    : messenger(messenger != nullptr ? messenger : &Messenger_Utils),
      cadDb(new TwuxDb()),
      pointStmt(new Tsql_stmt(this->messenger)),
      cadData(cadData),
      sqlUtils(sqlUtils),
      ownDb(cadDb) {
  // The descriptors need cadDb, so StartUp must follow its creation.
  StartUp();
  targetLayerName = "CadLayer";
  gridOwnerCode = -1;
  patternDrawCode = -1;
}

void TWriteCad::StartUp() {
  MakeTables();
  drawCode = 0;
  dbVersion = kDbVersion;
}

void TWriteCad::MakeTables() {
  // The list head is reset before the descriptors are made, so each rebuild starts a fresh list;
  // Version, DashPatterns and Fonts get a null list and are not linked into it.
  tableList = nullptr;
  Drawings = new TTableWux("Drawings", &tableList, "", cadDb);
  Layers = new TTableWux("Layers", &tableList, "", cadDb);
  Entities = new TTableWux("Entities", &tableList, "", cadDb);
  Points = new TTableWux("Points", &tableList, "", cadDb);
  Text = new TTableWux("Text", &tableList, "", cadDb);
  Notes = new TTableWux("Notes", &tableList, "", cadDb);
  Version = new TTableWux("Version", nullptr, "", cadDb);
  OptionStrs = new TTableWux("OptionStrs", &tableList, "", cadDb);
  Images = new TTableWux("Images", &tableList, "", cadDb);
  // Gives Images the extra " And ImageType <> 2" filter, so image rows of type 2 are excluded from
  // the descriptor's deletes.
  Images->DeleteFilter = " And ImageType <> 2";
  DashPatterns = new TTableWux("DashPatterns", nullptr, "", cadDb);
  Fonts = new TTableWux("Fonts", nullptr, "", cadDb);
}

// The member pointers are left as they are; set_CadDb remakes them at once and the destructor ends
// the object.
void TWriteCad::DeleteTables() {
  for (TTableWux* table : {Drawings, Layers, Entities, Points, Text, Notes, Version, OptionStrs,
                           Images, DashPatterns, Fonts})
    delete table;
}

TWriteCad::~TWriteCad() {
  // A point query a caller opened outside a save or read and left open.
  pointRows.reset();
  // ownDb is destroyed after this body, deleting cadDb only if the store still owns it.
  delete pointStmt;
  DeleteTables();
}

bool TWriteCad::CreateEnt(CadEntTypes type, WuxDrawEnt* owner, WuxDrawEnt** created) {
  return cadData->CreateEnt(type, owner, created);
}

wuxstore::WriteOutcome TWriteCad::Outcome() {
  return wuxstore::WriteOutcome(cadDb, messenger, &errorFlag);
}

wuxstore::WriteOutcome TWriteCad::Reported() {
  return wuxstore::WriteOutcome(cadDb, messenger);
}

wuxstore::StatementCache* TWriteCad::Statements() {
  return operation != nullptr ? &operation->statements : nullptr;
}

wuxstore::CachedStatement TWriteCad::Statement(std::string sql) {
  return wuxstore::CachedStatement(Statements(), cadDb, messenger, std::move(sql));
}

// Steps until no row is left, so a statement that returns rows is run to its end.
void TWriteCad::Run(const std::string& sql) {
  Tsql_stmt2 stmt(cadDb, messenger);
  stmt.Sql = sql;
  stmt.Prepare2();
  while (stmt.Step()) {
  }
}

// ---- Construction and access ---------------------------------------------------------------

void TWriteCad::Reset() {
  cadData->set_drawingName("new");
  drawCode = 0;
}

TwuxDb* TWriteCad::CadDb() {
  return cadDb;
}

TwuxDb** TWriteCad::CadDb_ptr() {
  return &cadDb;
}

void TWriteCad::set_CadDb(TwuxDb* db) {
  // The object the store made and now gives up becomes the caller's.
  if (db == cadDb) return;
  // release drops ownership without deleting; ownDb is then null, so later replacements never
  // match it and nothing the caller gives is ever deleted.
  if (cadDb == ownDb.get()) (void)ownDb.release();
  // EnsureIndexes compares connection and path, so a database with another connection or path gets
  // its indexes made on the next call.
  cadDb = db;
  // The descriptors prepare their statements on the database they were made
  // with.
  DeleteTables();
  MakeTables();
}

TSqlUtils* TWriteCad::SqlUtils() {
  return sqlUtils;
}

TwuxCadData* TWriteCad::CadData() {
  return cadData;
}

TwuxCadData* TWriteCad::get_CadData() {
  return cadData;
}

WuxDrawing* TWriteCad::DrawingIntf() {
  return cadData->DrawingIntf();
}

void TWriteCad::set_DrawingIntf(WuxDrawing* drawing) {
  cadData->set_DrawingIntf(drawing);
}

TvgData* TWriteCad::VgData() {
  return cadData->get_vgData();
}

TvgOptions* TWriteCad::vgOptions() {
  return VgData()->get_vgOptions();
}

Tvgintf* TWriteCad::VgIntf() {
  return DrawingIntf()->get_vgintf();
}

TCellData* TWriteCad::get_CellData() {
  return DrawingIntf()->DrawCells()->CellData();
}

std::string TWriteCad::DbVersion() {
  return dbVersion;
}

int TWriteCad::DbVersion_int() {
  // Text that does not start with a number gives 0.
  return static_cast<int>(std::strtol(dbVersion.c_str(), nullptr, 10));
}

std::string TWriteCad::VersionTableName() {
  return Version->TableName();
}

long TWriteCad::DrawCode() {
  return drawCode;
}

void TWriteCad::set_DrawCode(long code) {
  // The long is narrowed to the 32-bit member; only codes in that range survive.
  drawCode = static_cast<std::int32_t>(code);
}

// ---- Indexes -------------------------------------------------------------------------------

void TWriteCad::SetIndexes() {
  const std::string indexes[] = {
      "Create Index If Not Exists OwnerCodeIndex On " + Entities->TableName() + " (OwnerCode)",
      "Create Index If Not Exists EntCodeIndex On " + Entities->TableName() +
          " (DrawingCode, EntCode)",
      // Without it the index above, matching DrawingCode alone, wins over
      // OwnerCodeIndex for lookups by drawing and owner and scans the
      // drawing's entities each time.
      "Create Index If Not Exists OwnerDrawingIndex On " + Entities->TableName() +
          " (DrawingCode, OwnerCode)",
      "Create Index If Not Exists PointsEntIndex On " + Points->TableName() +
          " (DrawingCode, EntCode, PtIndex)",
      "Create Index If Not Exists OptionStrsEntIndex On " + OptionStrs->TableName() +
          " (DrawingCode, EntCode, TxtIndex)",
      "Create Index If Not Exists TextEntIndex On " + Text->TableName() +
          " (DrawingCode, EntCode)"};
  // Each index is its own statement, so one failing does not stop the rest.
  for (const std::string& sql : indexes) {
    Tsql_stmt2 stmt(cadDb, messenger);
    stmt.Sql = sql;
    stmt.Execute2();
  }
}

void TWriteCad::EnsureIndexes() {
  sqlite3* connection = cadDb->get_Db();
  // With no connection nothing is remembered, so the next call tries again.
  if (connection == nullptr) return;
  const std::string path = cadDb->get_Path();
  // The same connection and path means the indexes were already made; a reopened connection or a
  // new file makes them again.
  if (connection == indexedConnection && path == indexedPath) return;
  SetIndexes();
  indexedConnection = connection;
  indexedPath = path;
}

// ---- Catalogue -----------------------------------------------------------------------------

std::vector<std::string> TWriteCad::getDrawingList() {
  // The member is cleared first, so a failed query returns only the names read before it.
  drawingList.clear();
  // The names read before a failure stand.
  Reported().Run([&] {
    Tsql_stmt2 stmt(cadDb, messenger);
    stmt.Sql = "SELECT DrawingName, DrawingCode FROM " + Drawings->TableName() +
               " Order By Upper(DrawingName), DrawingName";
    stmt.Prepare2();
    while (stmt.Step()) drawingList.push_back(stmt.Column_Text(0));
  });
  return drawingList;
}

std::string TWriteCad::GetLastDrawing() {
  return Reported().Read(std::string(), [&] {
    Tsql_stmt2 stmt(cadDb, messenger);
    // SetSelected leaves at most one drawing marked '1', so the first row is the one last made
    // current.
    stmt.Sql = "Select DrawingName From " + Drawings->TableName() + " Where Selected = '1'";
    stmt.Prepare2();
    return stmt.Step() ? stmt.Column_Text(0) : std::string();
  });
}

bool TWriteCad::FindDrawCode(const std::string& name) {
  // Zeroed first, so a name that is not found leaves no drawing current.
  drawCode = 0;
  Tsql_stmt2 stmt(cadDb, messenger);
  stmt.Sql =
      "SELECT DrawingCode, Description FROM " + Drawings->TableName() + " WHERE DrawingName = ?";
  stmt.Prepare2();
  stmt.writeText(1, name);
  if (!stmt.Step()) return false;
  drawCode = stmt.Column_Int(0);
  return true;
}

bool TWriteCad::SetDrawCode(std::string name, bool create) {
  // A failure leaves no drawing current; it does not set the error flag.
  const wuxstore::WriteOutcome outcome(cadDb, messenger, [this] { drawCode = 0; });
  return outcome.Read(false, [&] {
    if (FindDrawCode(name)) return true;
    // DrawingRowFinite reports the first non-finite real and sets the error flag; nothing is
    // written. FindDrawCode has left drawCode 0, so WriteDrawTable will take a new code.
    if (!create || !DrawingRowFinite(name)) return false;
    return outcome.Write("SetDrawCode", [&] {
      // The drawing's option strings report a failed row through the flag.
      errorFlag = false;
      WriteDrawTable(name);
      if (errorFlag) drawCode = 0;
      return !errorFlag;
    });
  });
}

int TWriteCad::DrawingNameExists(std::string name) {
  return Reported().Read(0, [&] {
    Tsql_stmt2 stmt(cadDb, messenger);
    stmt.Sql = "SELECT DrawingCode  FROM " + Drawings->TableName() + " WHERE DrawingName = ?";
    stmt.Prepare2();
    stmt.writeText(1, name);
    return stmt.Step() ? stmt.Column_Int(0) : 0;
  });
}

std::string TWriteCad::getDescription(std::string name) {
  return Reported().Read(std::string(), [&] {
    Tsql_stmt2 stmt(cadDb, messenger);
    stmt.Sql = "SELECT Description FROM " + Drawings->TableName() + " WHERE DrawingName = ?";
    stmt.Prepare2();
    stmt.writeText(1, name);
    return stmt.Step() ? stmt.Column_Text(0) : std::string();
  });
}

void TWriteCad::saveDescription(std::string name, std::string description) {
  // With no current drawing nothing is written, even though the row is chosen by name.
  if (DrawCode() == 0) return;
  Reported().Run([&] {
    Tsql_stmt2 stmt(cadDb, messenger);
    stmt.Sql = "Update " + Drawings->TableName() + " Set Description = ? Where DrawingName = ?";
    stmt.Prepare2();
    stmt.writeText(1, description);
    stmt.writeText(2, name);
    stmt.Step();
  });
}

void TWriteCad::ClearSelected() {
  Tsql_stmt2 stmt(cadDb, messenger);
  stmt.Sql = "Update " + Drawings->TableName() + " Set Selected = '0'";
  stmt.Execute2();
}

void TWriteCad::SetSelected() {
  ClearSelected();
  Tsql_stmt2 stmt(cadDb, messenger);
  stmt.Sql = "Update " + Drawings->TableName() +
             " Set Selected = '1' Where DrawingCode = " + stringify(static_cast<int>(drawCode));
  stmt.Execute2();
}

int TWriteCad::MaxEntCode() {
  int e = 0;
  int l = 0;
  Outcome().Run([&] {
    Tsql_stmt2 stmt(cadDb, messenger);
    stmt.Sql = "SELECT Max (EntCode) From " + Entities->TableName();
    stmt.Prepare2();
    if (stmt.Step()) e = stmt.Column_Int(0);
    // An empty Entities table still yields at least 1, and l starts from it, so a failed or empty
    // Layers query cannot lower the result. Entities max 40 and Layers max 55 give 55.
    e = std::max(e, 1);
    l = e;
    stmt.Sql = "SELECT Max (LayerCode) From " + Layers->TableName();
    stmt.Prepare2();
    if (stmt.Step()) l = stmt.Column_Int(0);
  });
  return std::max(e, l);
}

unsigned TWriteCad::get_BackGrndColor() {
  const std::uint32_t colour = vgOptions()->get_BackgrndColor();
  // The inverse of set_BackGrndColor: opaque white reads back as 1 and opaque black as 0, while
  // another colour such as 0xFF336699 is returned unchanged.
  if (colour == kOpaqueWhite) return 1;
  if (colour == kOpaqueBlack) return 0;
  return colour;
}

void TWriteCad::set_BackGrndColor(unsigned colour) {
  // 0 and 1 only set the white flag; any other value is taken as the colour.
  if (colour == 0 || colour == 1) {
    vgOptions()->set_WhiteBkgrnd(colour == 1);
    return;
  }
  vgOptions()->set_BackgrndColor(colour);
}

// ---- The drawing's row ---------------------------------------------------------------------

void TWriteCad::WriteDrawTable(std::string name) {
  // Every drawing is unselected before this row is inserted.
  ClearSelected();
  std::string description;
  // A current code means the drawing is being rewritten, so its stored description is read and
  // kept; otherwise SqlUtils_GetNewCode supplies a new DrawingCode.
  if (drawCode != 0) {
    description = getDescription(name);
  } else {
    drawCode =
        SqlUtils_GetNewCode(cadDb, Drawings->TableName(), "DrawingCode", messenger, "", false);
  }
  Tsql_stmt insert(messenger);
  // When the insert cannot be prepared, nothing more is written, the option strings included.
  if (!insert.Insert(Drawings)) return;
  TvgOptions* options = vgOptions();
  insert.Write_Int(1, drawCode);
  insert.writeText(2, name);
  insert.Write_Int(3, options->SnapOn ? 1 : 0);
  insert.Write_Double(4, options->SnapValue);
  insert.writeText(5, description);
  insert.Write_Int(6, static_cast<int>(get_BackGrndColor()));
  insert.Write_Int(7, TPoint2D::get_FlipY() ? 1 : 0);
  insert.writeText(8, cadData->fontFamily);
  insert.Write_Int(9, 1);
  insert.Write_Int(14, options->get_lonlat() ? 1 : 0);
  insert.Write_Int(15, get_CellData()->GridFlag ? 1 : 0);
  insert.Step();
  insert.Finalize();

  TAngleDisplayOptions* angles = VgData()->AngleOptions();
  int originCh = static_cast<int>(angles->get_OriginCh());
  // An origin choice outside 0..3 is stored as 4; e.g. 7 is written as 4.
  if (originCh < 0 || originCh > 3) originCh = 4;
  // The drawing's own option strings are stored under entity code 0 at indexes 0 (angle mode,
  // origin choice, origin, format), 1 (font), 2 (the options mark) and 4 (default width).
  writeOptionStr(0,
                 stringify(static_cast<int>(angles->AngleMode)) + "," + stringify(originCh) + "," +
                     stringify(angles->get_Origin(), 1e-20) + "," +
                     stringify(static_cast<int>(angles->get_Format())),
                 0);
  writeFontInfo(DrawingIntf()->FontInfo(), 0, 1);
  writeOptionStr(0, kOptionsMark, 2);
  writeOptionStr(0, stringify(static_cast<double>(DrawingIntf()->DefaultWidth()), 1e-20), 4);
}

void TWriteCad::writeOptionStr(long code, std::string text, int index) {
  // InsertRow sets the error flag when the row fails, which is how SetDrawCode learns that this
  // write failed.
  InsertRow(OptionStrs, [&](Tsql_stmt& row) {
    row.Write_Int(1, drawCode);
    row.Write_Int(2, static_cast<int>(code));
    row.Write_Int(3, index);
    row.writeText(4, text);
  });
}

void TWriteCad::writeFontInfo(WuxFontInfo* fontInfo, long code, int index) {
  // Stored as "code, style, weight" with comma and space between, e.g. font code 3, style 1,
  // weight 2 gives "3, 1, 2".
  writeOptionStr(code,
                 stringify(fontInfo->get_FontCode()) + ", " +
                     stringify(static_cast<int>(fontInfo->get_Style())) + ", " +
                     stringify(static_cast<int>(fontInfo->get_Weight())),
                 index);
}

WuxStrCode2ListS<TDashPattern>* TWriteCad::DashList() {
  return DrawingIntf()->DashList();
}

WuxStrCode2ListS<WuxStrCode2>* TWriteCad::FontList() {
  return VgIntf()->get_LocalFontList();
}
