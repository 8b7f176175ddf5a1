#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CadEntTypes.h"
#include "TCadRect.h"
#include "TPointXY.h"
#include "WuxOGRExport.h"
#include "WuxStrCode2ListS.h"

class TCellData;
class TDashPattern;
class TDrawCells;
class TMessenger0;
class TSqlUtils;
class TTableWux;
class Tsql_stmt;
class TvgData;
class Tvgintf;
class TvgOptions;
class TwuxCadData;
class TwuxDb;
class WuxDrawArrow;
class WuxDrawArrowHead;
class WuxDrawArrowHeadLine;
class WuxDrawCircle;
class WuxDrawComposite;
class WuxDrawCone;
class WuxDrawEnt;
class WuxDrawGroup;
class WuxDrawHeart;
class WuxDrawMultiLine;
class WuxDrawPath;
class WuxDrawRectRound;
class WuxDrawRegPolygon;
class WuxDrawStar;
class WuxDrawText;
class WuxDrawing;
class WuxDuoGroup;
class WuxFontInfo;
class WuxLayer;
class WuxPattern;
class WuxStrCode2;

namespace wuxstore {
class CachedStatement;
class StatementCache;
class WriteOutcome;
}  // namespace wuxstore

// The CAD store: named drawings of layers and entities in the CAD database
// file "WuxCad.sqlite", whose tables it never creates. It works on the
// drawing, view data and names of the TwuxCadData it is given, and on the
// database object the CAD front opens and closes.
//
// Ownership: the CAD data and the SQL utilities stay the caller's. The
// store owns its table descriptors and its point statement, and the
// database object it made, until set_CadDb gives it another (which stays
// the caller's, as does the one it replaced).
//
// Names, layer names and descriptions reach SQL as bound values, so any
// text (an apostrophe too) is stored and found. A statement that fails is
// reported to the messenger as Message(text, ""). Deleting a drawing, a
// layer or the orphans runs in a savepoint and, on any failure, is undone
// whole and sets the error flag.
//
// A save runs in the savepoint "savenet" and a read in "ReadDrawing", each
// on statements prepared once for it; a failed save is undone whole and
// reported as "Data not saved due to database insert error". A save meeting
// a real it would store that is not a finite number (a coordinate, a width,
// the snap, a gradient stop, a dash length...) refuses before it writes
// anything: one message names the drawing and the item, the answer is false
// and the error flag set. A read leaves out a point whose stored coordinate
// is NULL, reporting it as damage with the error flag. Every object a read
// makes ends in the drawing or is deleted. Saving again keeps the
// stored description, configuration text and view window; a layer save
// numbers its shared points above the drawing's.
//
// Dash patterns and fonts belong to the file: a save adds or replaces them
// by code, deletes no font and deletes a dash row only when no entity of any
// drawing uses its code. Fill patterns of the project are kept under the
// drawing code -1 and seen by every drawing.
class WUXOGR_API TWriteCad {
 public:
  // messenger receives the SQL error texts; null takes the process-wide
  // messenger that shows them to the user.
  TWriteCad(TwuxCadData* cadData, TSqlUtils* sqlUtils, TMessenger0* messenger = nullptr);
  TWriteCad(const TWriteCad&) = delete;
  TWriteCad& operator=(const TWriteCad&) = delete;

 protected:
  virtual bool CreateEnt(CadEntTypes type, WuxDrawEnt* owner, WuxDrawEnt** created);
  virtual bool WriteDrawing(std::string name);
  virtual void WriteDrawTable(std::string name);
  virtual bool WriteOneLayer(WuxLayer* layer, std::string name);
  virtual void WriteLayers();
  virtual void WriteOneEnt(WuxDrawEnt* ent, long owner, long code);
  virtual void WriteEntFields(WuxDrawEnt* ent, Tsql_stmt* stmt);
  virtual void WriteEnts(WuxDrawComposite* composite, long code);
  virtual void WriteGroup(WuxDrawGroup* group, long code);
  virtual void WriteExcludes(WuxDrawEnt* ent);
  virtual void WriteOnePoint(long code, int* index, TPointXY0& pt, double z, unsigned long share);
  virtual void WriteOnePoint(long code, int index, TPointXY0& pt, double z, unsigned long share);
  virtual void writePoints(WuxDrawEnt* ent);
  virtual void writeOptions(int value, long code);
  virtual void writeEntOptionsStr(std::string text, long code);
  virtual void writeOptionStr(long code, std::string text, int index);
  virtual void writeMultiPts(WuxDrawMultiLine* line);
  virtual void writeMultiLine(WuxDrawMultiLine* line, long code, int* index);
  virtual void writeEntExtras(WuxDrawEnt* ent);
  virtual void writeLayerEnt(WuxDrawEnt* layer);
  virtual void writeRegPoly(WuxDrawRegPolygon* polygon);
  virtual void writeStar(WuxDrawStar* star);
  virtual void writeCone(WuxDrawCone* cone);
  virtual void writeCircle(WuxDrawCircle* circle);
  virtual void writePath(WuxDrawPath* path);
  virtual void writeArrow(WuxDrawArrow* arrow);
  virtual void writeArrowHead(WuxDrawArrowHead* head);
  virtual void writeArrowHeadLine(WuxDrawArrowHeadLine* line);
  virtual void writeTextEnt2(WuxDrawText* text, int optIndex);
  virtual void writeTextEnt(WuxDrawText* text);
  virtual void writeHeart(WuxDrawHeart* heart);
  virtual void WritePatterns();
  virtual void WritePatterns2();
  virtual void WriteOnePattern(WuxPattern* pattern);
  virtual void WritePattern_Bitmap(WuxPattern* pattern);
  virtual void SetPatternCodes();
  virtual void writeOneDash(TDashPattern* dash);
  virtual void deleteDashes(std::string condition);
  virtual void setEntCode(WuxDrawEnt* ent, long code);
  virtual long getEntCode();
  virtual void updatePt(TPointXY0& pt, int code, int index);
  // Selected '0' on every drawing.
  virtual void ClearSelected();
  // Only the current drawing is selected.
  virtual void SetSelected();
  virtual void ReadLayers();
  virtual void ReadEnts(WuxDrawComposite* owner, int ownerCode, std::string extra);
  virtual void ReadGroup(WuxDrawGroup* group, int code, std::string extra);
  virtual void ReadDuoGroup(WuxDuoGroup* duo, int code, std::string extra);
  virtual WuxDrawEnt* ReadOneEnt(Tsql_stmt* stmt, WuxDrawEnt* owner, WuxDrawEnt* ent);
  virtual void ReadEntFields(WuxDrawEnt* ent, Tsql_stmt* stmt);
  virtual void PreparePoints(long code, bool nonNegative);
  virtual void FinishPoints();
  // The next point row of PreparePoints' query; rows whose coordinate is
  // NULL are reported and passed over.
  virtual bool ReadOnePoint(int* index, TPointXY0* pt, unsigned* share);
  virtual void readPoints(WuxDrawEnt* ent);
  // (0, 0) when the row is missing or, reported, lost a coordinate.
  virtual TPointXY ReadPt(long code, int index);
  virtual double ReadPtZ(long code, int index);
  virtual void ReadExcludes(WuxDrawEnt* ent, int code);
  virtual void ReadExcludes_deprecated(WuxDrawEnt* ent, int code);
  virtual int getOptions(long code);
  virtual void readMultiPts(WuxDrawMultiLine* line);
  virtual void ReadZoom();
  virtual TCadRect ReadRect(long code, int* index);
  virtual void readRegPoly(WuxDrawRegPolygon* polygon);
  virtual void readStar(WuxDrawStar* star);
  virtual void readCone(WuxDrawCone* cone);
  virtual void readCircle(WuxDrawCircle* circle);
  virtual void readText(WuxDrawText* text, int optIndex);
  virtual void readTextPoints(WuxDrawEnt* ent);
  virtual void readPath(WuxDrawPath* path);
  virtual void writeRectRound(WuxDrawRectRound* rect);
  virtual void readRectRound(WuxDrawRectRound* rect);
  virtual void readArrow(WuxDrawArrow* arrow);
  virtual int findArrowLine(WuxDrawArrow* arrow);
  virtual void readArrowHead(WuxDrawArrowHead* head);
  virtual void readArrowHeadLine(WuxDrawArrowHeadLine* line);
  virtual void ReadVgEnts();
  virtual void ReadOneVgEnt(Tsql_stmt* stmt, CadEntTypes type);
  virtual void HandlePatternLayer(int code, WuxLayer* layer, std::string name);
  virtual void ReadPattern_Bitmap(WuxPattern* pattern);
  virtual void ReadDrawingPatterns();
  // The stored patterns replace the drawing's; entities of the layers the
  // drawing keeps take the read pattern of the same name, or none.
  virtual void ReadPatterns();
  virtual bool SaveOneLayer(WuxLayer* layer, std::string name);
  virtual void readEntExtras(WuxDrawEnt* ent);
  virtual void readLayerEnt(WuxDrawEnt* layer);
  // Deletes the current drawing's rows of table that condition (trusted
  // code text beginning with " and ") selects; raises TSqlError.
  virtual void DeleteData(TTableWux* table, std::string condition);
  virtual void writeGradient(WuxDrawEnt* ent);
  virtual void readGradient(WuxDrawEnt* ent);
  // The entity of composite, at any depth, whose store code has the low 32
  // bits of code; null when none.
  virtual WuxDrawEnt* FindEntFromCode(WuxDrawComposite* composite, int code);
  virtual TwuxCadData* CadData();
  // Deletes the rows of the file whose drawing or owner is gone, in the
  // savepoint "compress"; the project's rows (drawing -1), the cell grid and
  // the drawing's own rows (entity 0) stay. All or nothing.
  virtual void DeleteOrphans();
  virtual WuxLayer* AddLayer(std::string name, WuxLayer* layer);
  virtual TvgData* VgData();
  virtual TCellData* get_CellData();
  virtual TvgOptions* vgOptions();
  // The code of the current drawing's layer of that name; -1 when none.
  // Raises TSqlError.
  virtual int getLayerCode(std::string name);
  // The entity tree under owner, depth first; raises TSqlError.
  virtual void DeleteEntities(int owner);
  // The Text and Points rows of code and the Entities rows it owns; raises
  // TSqlError.
  virtual void DeleteEntChildren(int code);
  // The largest of 1, Max(EntCode) and Max(LayerCode) over the whole file.
  virtual int MaxEntCode();
  virtual void writeGrid(TDrawCells* grid);
  virtual void readGrid(TDrawCells* grid);
  virtual void readHeart(WuxDrawHeart* heart);
  virtual std::string readTextEnt(long code, int optIndex);
  virtual std::string readOptionStr(long code, int index);
  virtual std::string readEntOptStr(long code);
  virtual void writeFontInfo(WuxFontInfo* fontInfo, long code, int index);
  virtual void readFontInfo(WuxFontInfo* fontInfo, long code, int index);
  // 0 stores a black background, 1 a white one, anything else the colour.
  virtual void set_BackGrndColor(unsigned colour);
  // The background as stored: 0 for opaque black, 1 for opaque white,
  // otherwise the colour.
  virtual unsigned get_BackGrndColor();
  // Every row of the current drawing code in the drawing tables (Images of
  // type 2 excepted); raises TSqlError. reset: the drawing becomes "new",
  // code 0.
  virtual void DeleteDrawing2(bool reset);
  virtual Tvgintf* VgIntf();
  virtual void ReadDrawing2(bool readData);

 public:
  // Deletes what the store made: the point statement, the table descriptors
  // and its own database object.
  virtual ~TWriteCad();
  virtual void Reset();
  virtual TwuxDb* CadDb();
  virtual TwuxDb** CadDb_ptr();
  // Works on db from now on; neither db nor the object replaced is deleted
  // by the store.
  virtual void set_CadDb(TwuxDb* db);
  virtual TSqlUtils* SqlUtils();
  virtual WuxDrawing* DrawingIntf();
  // The lookup indexes the store's statements use, made when missing;
  // failures are reported and otherwise ignored.
  virtual void SetIndexes();
  virtual TwuxCadData* get_CadData();
  virtual void set_DrawingIntf(WuxDrawing* drawing);
  virtual WuxStrCode2ListS<TDashPattern>* DashList();
  virtual void writeDashes();
  // A failed query sets the error flag; the patterns read before it stay.
  virtual void readDashes(bool readCodes);
  virtual void ReadProjectPatterns();
  // The names of the stored drawings, letter case ignored, ties in byte
  // order; NULL names as "".
  virtual std::vector<std::string> getDrawingList();
  virtual long DrawCode();
  virtual void set_DrawCode(long code);
  // Makes the drawing of that name current: true when it is stored, or,
  // with create, once its row has been written. False, code 0, when it is
  // not found, a statement fails or, with create, a real of its row is not a
  // finite number (reported).
  virtual bool SetDrawCode(std::string name, bool create);
  virtual bool ReadDrawing(std::string name, bool readData);
  // The drawing's code; 0 when none.
  virtual int DrawingNameExists(std::string name);
  // Deletes the drawing of that name and its rows; true when nothing
  // failed (an unknown name deletes nothing).
  virtual bool DeleteDrawing(std::string name, bool reset);
  // Deletes the layer of the drawing with its entity tree, its own entity
  // row and option strings; false, nothing deleted, when a statement fails,
  // true otherwise (an unknown drawing or layer included).
  virtual bool DeleteLayer(std::string drawingName, std::string layerName);
  virtual std::string DbVersion();
  virtual int DbVersion_int();
  // The drawing last saved or read; "" when none.
  virtual std::string GetLastDrawing();
  virtual void ReadDrawingData(TvgData* vgData);
  virtual std::string getDescription(std::string name);
  // Only while a drawing is current; the row is chosen by name.
  virtual void saveDescription(std::string name, std::string description);
  virtual void SaveConfigData(std::string text);
  virtual WuxStrCode2ListS<WuxStrCode2>* FontList();
  virtual void writeOneFont(WuxStrCode2* font);
  virtual void writeFonts();
  virtual void DeleteFonts(std::string condition);
  virtual void readFonts();
  virtual void saveZoom(TCadRect window);
  virtual bool SaveDrawing(std::string name);
  // The layer with the file's dashes and fonts; its fill patterns are
  // stored by the drawing's save.
  virtual bool SaveLayer(std::string name, WuxLayer* layer);
  // DeleteOrphans, then the file is compacted through a connection of its
  // own.
  virtual void Compress();
  virtual void CopyPatterns();
  virtual std::string VersionTableName();
  virtual void writeRect(TCadRect rect, int code, int* index);
  virtual bool getDrawingAsLayer(WuxDrawing* target, std::string name);

  // Set by a failed statement of a delete, save or read.
  bool ErrorFlag() const { return errorFlag; }
  void ClearErrorFlag() { errorFlag = false; }
  std::string TargetLayerName() const { return targetLayerName; }
  std::int32_t GridOwnerCode() const { return gridOwnerCode; }
  std::int32_t PatternDrawCode() const { return patternDrawCode; }

 protected:
  void StartUp();

  std::int32_t gridOwnerCode;
  std::int32_t patternDrawCode;
  TMessenger0* messenger;
  TwuxDb* cadDb;
  TTableWux* Drawings = nullptr;
  TTableWux* Layers = nullptr;
  TTableWux* Entities = nullptr;
  TTableWux* Points = nullptr;
  TTableWux* Text = nullptr;
  TTableWux* Notes = nullptr;
  TTableWux* Version = nullptr;
  TTableWux* OptionStrs = nullptr;
  TTableWux* Images = nullptr;
  TTableWux* tableList = nullptr;
  TTableWux* DashPatterns = nullptr;
  TTableWux* Fonts = nullptr;
  bool errorFlag = false;
  std::int32_t drawCode = 0;
  std::uint32_t nextCode = 0;
  std::string dbVersion;
  Tsql_stmt* pointStmt;
  TwuxCadData* cadData;
  TSqlUtils* sqlUtils;
  std::vector<std::string> drawingList;
  std::string configData;
  std::string targetLayerName;

 private:
  class EntityDeleter;

  // The eleven table descriptors on cadDb, and their deletion.
  void MakeTables();
  void DeleteTables();

  // drawCode := the code of the drawing of that name, 0 when none; true
  // when found. Raises TSqlError.
  bool FindDrawCode(const std::string& name);
  // SetIndexes once for each connection the database object opens.
  void EnsureIndexes();
  // The rows of the tree under owner, depth first, on the deleter's
  // statements; a code met again is not walked twice.
  void DeleteTree(EntityDeleter& deleter, int owner);
  // Runs sql on the store's database; raises TSqlError.
  void Run(const std::string& sql);

  // The database object the store made; deleted with the store.
  std::unique_ptr<TwuxDb> ownDb;
  // The connection and path the indexes were last made for.
  const void* indexedConnection = nullptr;
  std::string indexedPath;
  // The deleter of the entity walk in progress, if any.
  EntityDeleter* deleter = nullptr;

  // ---- Saving and reading -------------------------------------------------------------------
  // One row inserted into table on the statement of the save in progress
  // (prepared once, rebound per row); false, with the error flag set, when
  // the table is missing from the file or the insert fails.
  bool InsertRow(TTableWux* table, const std::function<void(Tsql_stmt&)>& bind);
  // The per-type value of the Options column: pixel radius, sides, join,
  // ellipse flags or close flag; 0 for the other types.
  int OptionsOf(WuxDrawEnt* ent);
  // The share code stored for a point's code: 0 stays 0, others are moved
  // above the codes a layer save finds in the drawing.
  std::uint32_t StoredShareCode(std::uint32_t code);
  // The Options column of ent's row: the row being read when it is ent's,
  // else read from the file.
  int RowOptions(WuxDrawEnt* ent);
  // The entity read is held: in a chain, a layer in a layer list or handed
  // to a fill pattern. The reader deletes what nothing holds.
  bool Held(WuxDrawEnt* ent);
  // The drawing lists under name a layer other than layer whose children or
  // exclusions are being read.
  bool LayerOfNameBeingRead(const std::string& name, const WuxLayer* layer);
  // The description, configuration text and view window of the stored
  // drawing of the current code, kept across its replacement.
  struct KeptDrawing;
  KeptDrawing KeepDrawing(const std::string& name);
  void RestoreDrawing(const std::string& name, const KeptDrawing& kept);
  // The largest share code of the current drawing's points; 0 for none.
  std::uint32_t MaxShareCode();
  // Whether the point row (the point readers' columns) holds both
  // coordinates; a NULL one is reported as damage, naming the drawing, the
  // entity and the point, and sets the error flag.
  bool PointRowWhole(Tsql_stmt& row);

  // ---- Values a save stores -----------------------------------------------------------------
  // Each is true when every real it looks at is a finite number; otherwise
  // the first other one is reported, naming the drawing and the item, the
  // error flag is set, and the answer is false. Checked before a save writes
  // anything. The drawing's row: snap, angle origin and default width.
  bool DrawingRowFinite(const std::string& name);
  // The file's dash patterns, as a drawing or layer save writes them.
  bool DashesFinite(const std::string& name);
  // All a drawing save writes: its row, the dashes, the fill patterns, the
  // layers and the cell grid.
  bool DrawingFinite(const std::string& name);
  // All a layer save writes: the dashes and the layer.
  bool LayerFinite(const std::string& name, WuxLayer* layer);
  // One point, item naming it, of the current drawing.
  bool PointFinite(const TPointXY& pt, const std::string& item);
  // message to the messenger, the error flag set; false.
  bool RefuseValue(const std::string& message);

  // The guard of each operation of the store: a failure sets the error
  // flag.
  wuxstore::WriteOutcome Outcome();
  // The guard of the operations whose failure is only reported (by the
  // statement that failed): the error flag stays as it is.
  wuxstore::WriteOutcome Reported();
  // The statements of the save or read in progress; null outside one, where
  // each statement is prepared for its one use.
  wuxstore::StatementCache* Statements();
  // A statement of sql from Statements(), prepared; failures are reported
  // and raised.
  wuxstore::CachedStatement Statement(std::string sql);

  // The state of the save or read in progress (CadOperation.h); null
  // outside one.
  struct Operation;
  Operation* operation = nullptr;
  // The point query PreparePoints opened; null when none is open. The
  // outermost save or read closes it when it ends.
  std::unique_ptr<wuxstore::CachedStatement> pointRows;
  std::uint32_t shareOffset = 0;
  // Options of the entity row being read.
  std::int32_t rowOptionsCode = 0;
  std::int32_t rowOptions = 0;
  bool rowOptionsValid = false;
  // Layers read in this read and handed to fill patterns.
  std::vector<const WuxDrawEnt*> patternLayers;
  // Patterns the drawing refused, with the layers read into them: deleted
  // when the read ends, once nothing walks their layers any more.
  std::vector<std::unique_ptr<WuxPattern>> refusedPatterns;
  // The codes of the entities whose children and exclusions are being read,
  // outermost first: a row of one of them met again below it closes a
  // stored cycle and is not read.
  std::vector<std::int32_t> readingCodes;
  // The entities of those rows, in the same order.
  std::vector<const WuxDrawEnt*> readingEnts;
};
