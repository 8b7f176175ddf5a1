#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace wuxtest {

// One layer as the generator wrote it.
struct GeneratedLayer {
  std::string name;
  int code = 0;
  // Every Entities row of the layer's tree: shapes, groups, their children
  // and the exclusions, the layer's own row not counted.
  int entities = 0;
};

// One drawing as the generator wrote it.
struct GeneratedDrawing {
  std::string name;
  int code = 0;
  std::vector<GeneratedLayer> layers;
  // The largest entity code used, the cell grid's included.
  int lastCode = 0;
};

// Writes CAD drawings straight into an existing CAD database file, row by
// row in the stored layout, without the CAD store: a Drawings row, per layer
// a Layers row and its own Entities row (owner 0) with its font text, then
// the layer's entity tree. A tree mixes shapes with pointsPerEntity points
// each, groups of two to five children nested up to three deep (each with
// its font text), text entities with a Text row, and shapes with one
// exclusion (owner minus the shape's code). Every drawing also gets the
// drawing's own rows (option strings 0, 1, 2, 4 and the view window, entity
// 0) and a cell grid (owner -1, type 28, points 0 to 4, option strings 0 to
// 3). Entity codes run from 1 within a drawing, layer codes among them.
// The same seed gives the same file. Every write of one AddDrawing runs in
// one transaction; failures throw std::runtime_error.
class CadFileGenerator {
 public:
  explicit CadFileGenerator(const std::string& path, std::uint32_t seed = 20211);
  CadFileGenerator(const CadFileGenerator&) = delete;
  CadFileGenerator& operator=(const CadFileGenerator&) = delete;
  ~CadFileGenerator();

  // A drawing of the code and name with one layer per entry of layerSizes,
  // each of about that many entities (never fewer); layers are named
  // "Layer1", "Layer2", ...
  GeneratedDrawing AddDrawing(int code, const std::string& name, const std::vector<int>& layerSizes,
                              int pointsPerEntity = 20);

 private:
  struct Statements;

  int AddEntity(int owner, int type);
  void AddPoints(int code, int count);
  void AddOptionStr(int code, int index, const std::string& text);
  // A shape, a text, a shape with an exclusion or a group under owner;
  // returns the number of Entities rows written.
  int AddTree(int owner, int depth);
  int AddShape(int owner, int type);

  sqlite3* db = nullptr;
  Statements* stmts = nullptr;
  std::mt19937 random;
  int drawCode = 0;
  int nextCode = 1;
  int pointsPerEntity = 20;
};

}  // namespace wuxtest
