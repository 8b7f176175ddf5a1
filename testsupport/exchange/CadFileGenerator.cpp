/*
 * Writes test drawings into an existing SQLite file through six insert statements. The statements
 * are prepared once, when the file is opened, and reused for every row. AddDrawing resets the
 * per-drawing counters and opens a transaction. It then writes the drawing's own rows, and for
 * each layer its Entities and Layers rows followed by a random tree built by AddTree. The cell
 * grid comes last. AddTree, AddShape, AddEntity and AddPoints share one entity-code counter and
 * one seeded random generator, so the rows written depend on the order of the calls.
 */
#include "CadFileGenerator.h"

#include <sqlite3.h>

#include <stdexcept>

namespace wuxtest {

namespace {

// Accepts SQLITE_OK, SQLITE_DONE and SQLITE_ROW, so one check serves both prepare and step; any
// other code throws with the connection's last message.
void Check(sqlite3* db, int rc, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
    throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

void Exec(sqlite3* db, const char* sql) {
  Check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr), sql);
}

// A prepared statement finalized with the object.
class Stmt {
 public:
  // A prepare that fails throws from the constructor.
  Stmt(sqlite3* db, const char* sql) : db(db) {
    Check(db, sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), sql);
  }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  ~Stmt() { sqlite3_finalize(stmt); }

  Stmt& Int(int index, long long value) {
    sqlite3_bind_int64(stmt, index, value);
    return *this;
  }
  Stmt& Real(int index, double value) {
    sqlite3_bind_double(stmt, index, value);
    return *this;
  }
  Stmt& Text(int index, const std::string& value) {
    sqlite3_bind_text(stmt, index, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    return *this;
  }
  // The statement is reset and its bindings cleared before the result is checked, so it is ready
  // for the next row even after a failed step. Parameters a caller never binds, such as 10 to 13
  // of the drawing row, are written as NULL.
  void Run() {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    Check(db, rc, "insert");
  }

 private:
  sqlite3* db;
  sqlite3_stmt* stmt = nullptr;
};

// Values of the Entities type column as the tree writes them; only kLayer rows get -1 in column
// 14.
constexpr int kLayer = 1;
constexpr int kLine = 2;
constexpr int kText = 5;
constexpr int kGroup = 6;
constexpr int kPolygon = 8;
constexpr int kGrid = 28;
// An opaque colour: stored as a negative number.
constexpr long long kColour = static_cast<std::int32_t>(0xFF2040A0u);

}  // namespace

// Every insert is prepared in the constructor, so a table the file lacks makes the generator's
// constructor throw.
struct CadFileGenerator::Statements {
  explicit Statements(sqlite3* db)
      : drawing(db, "INSERT INTO Drawings VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
        layer(db, "INSERT INTO Layers VALUES (?,?,?,?,?,?,?)"),
        entity(db, "INSERT INTO Entities VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
        point(db, "INSERT INTO Points VALUES (?,?,?,?,?,?,?)"),
        text(db, "INSERT INTO Text VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
        option(db, "INSERT INTO OptionStrs VALUES (?,?,?,?)") {}

  Stmt drawing, layer, entity, point, text, option;
};

// Opened read-write without create, so the file and its tables must already exist. On failure the
// handle sqlite3_open_v2 may still set is used for the message and then closed.
CadFileGenerator::CadFileGenerator(const std::string& path, std::uint32_t seed) : random(seed) {
  const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  if (rc != SQLITE_OK) {
    const std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    throw std::runtime_error("cannot open " + path + ": " + message);
  }
  stmts = new Statements(db);
}

// The statements are finalized before the connection closes, because sqlite3_close refuses to
// close while prepared statements remain.
CadFileGenerator::~CadFileGenerator() {
  delete stmts;
  sqlite3_close(db);
}

GeneratedDrawing CadFileGenerator::AddDrawing(int code, const std::string& name,
                                              const std::vector<int>& layerSizes, int points) {
  // Entity codes restart at 1 for each drawing, and pointsPerEntity holds for the whole drawing's
  // shapes.
  drawCode = code;
  nextCode = 1;
  pointsPerEntity = points;
  GeneratedDrawing drawing{name, code, {}, 0};
  Exec(db, "BEGIN");
  try {
    // One drawing row, bound over two lines; the bindings stay until Run.
    stmts->drawing.Int(1, code).Text(2, name).Int(3, 0).Real(4, 3.0).Text(5, "").Int(6, 0);
    stmts->drawing.Int(7, 1).Text(8, "sans").Int(9, 0).Int(14, 0).Int(15, 0).Run();
    AddOptionStr(0, 0, "1,0,0,0");
    AddOptionStr(0, 1, "0, 0, 400");
    AddOptionStr(0, 2, "Options: 210824");
    AddOptionStr(0, 4, "1");
    // The two points of entity 0, index 1 at (100, 50) and index 2 at (200, 100).
    for (int index = 1; index <= 2; ++index)
      stmts->point.Int(1, code)
          .Int(2, 0)
          .Int(3, index)
          .Real(4, index * 100.0)
          .Real(5, index * 50.0)
          .Real(6, 0.0)
          .Int(7, 0)
          .Run();
    int layerNumber = 0;
    for (int size : layerSizes) {
      GeneratedLayer layer;
      layer.name = "Layer" + std::to_string(++layerNumber);
      // The layer's own Entities row comes from the shared counter, so layer codes sit among the
      // entity codes.
      layer.code = AddEntity(0, kLayer);
      stmts->layer.Int(1, code)
          .Int(2, layer.code)
          .Text(3, layer.name)
          .Int(4, 0)
          .Text(5, "")
          .Int(6, 0)
          .Int(7, -1)
          .Run();
      AddOptionStr(layer.code, 1, "0, 0, 400");
      while (layer.entities < size) layer.entities += AddTree(layer.code, 0);
      drawing.layers.push_back(layer);
    }
    // The grid is written after every layer and so takes the largest code, which makes lastCode =
    // nextCode - 1 cover it.
    const int grid = AddEntity(-1, kGrid);
    AddPoints(grid, 5);
    // Option strings 0 to 2 are empty, and 3 is "4".
    for (int index = 0; index <= 3; ++index) AddOptionStr(grid, index, index == 3 ? "4" : "");
    drawing.lastCode = nextCode - 1;
    Exec(db, "COMMIT");
  } catch (...) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  return drawing;
}

int CadFileGenerator::AddEntity(int owner, int type) {
  const int code = nextCode++;
  stmts->entity.Int(1, drawCode)
      .Int(2, code)
      .Int(3, owner)
      .Int(4, type)
      .Int(5, kColour)
      .Real(6, 1.0)
      .Int(7, 0)
      .Int(8, 0)
      .Int(10, 0)
      .Int(11, 1)
      .Int(12, 0)
      .Int(13, -1)
      .Int(14, type == kLayer ? -1 : 0)
      .Run();
  return code;
}

// X and y are drawn uniformly from 0 to 1000 and z is 0. Each draw advances the shared generator.
void CadFileGenerator::AddPoints(int code, int count) {
  std::uniform_real_distribution<double> coordinate(0.0, 1000.0);
  for (int index = 0; index < count; ++index)
    stmts->point.Int(1, drawCode)
        .Int(2, code)
        .Int(3, index)
        .Real(4, coordinate(random))
        .Real(5, coordinate(random))
        .Real(6, 0.0)
        .Int(7, 0)
        .Run();
}

void CadFileGenerator::AddOptionStr(int code, int index, const std::string& text) {
  stmts->option.Int(1, drawCode).Int(2, code).Int(3, index).Text(4, text).Run();
}

// A text entity always gets 3 points and a Text row labelled "T" plus its code, for example "T17".
int CadFileGenerator::AddShape(int owner, int type) {
  const int code = AddEntity(owner, type);
  AddPoints(code, type == kText ? 3 : pointsPerEntity);
  if (type == kText)
    stmts->text.Int(1, drawCode)
        .Int(2, code)
        .Text(3, "T" + std::to_string(code))
        .Int(4, 0)
        .Int(5, 0)
        .Int(6, 400)
        .Int(7, 0)
        .Int(8, 0)
        .Int(9, 0)
        .Int(10, 0)
        .Int(11, 0)
        .Run();
  return code;
}

// Draws pick from 0 to 99. Below 15 with depth under 3 it makes a group of 2 to 5 subtrees and
// returns 1 plus their rows. Below 25 it makes a polygon with an exclusion (2 rows), and below 30
// a text. Below 65 it makes a line, otherwise a polygon. At depth 3 a pick of 12 falls through to
// the exclusion branch, so nesting stops.
int CadFileGenerator::AddTree(int owner, int depth) {
  const int pick = std::uniform_int_distribution<int>(0, 99)(random);
  if (pick < 15 && depth < 3) {
    const int group = AddEntity(owner, kGroup);
    AddOptionStr(group, 1, "0, 0, 400");
    int rows = 1;
    const int children = std::uniform_int_distribution<int>(2, 5)(random);
    for (int i = 0; i < children; ++i) rows += AddTree(group, depth + 1);
    return rows;
  }
  if (pick < 25) {
    const int shape = AddShape(owner, kPolygon);
    // The exclusion's owner is the negated shape code: shape 40 gives owner -40.
    AddShape(-shape, kPolygon);
    return 2;
  }
  if (pick < 30) {
    AddShape(owner, kText);
    return 1;
  }
  AddShape(owner, pick < 65 ? kLine : kPolygon);
  return 1;
}

}  // namespace wuxtest
