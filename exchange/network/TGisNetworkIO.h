#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "TCadRect.h"
#include "TGisNetworkRows.h"
#include "TPointXY.h"
#include "WuxOGRExport.h"

class TCadDrawingData;
class TCellData;
class TGisLink;
class TGisNetwork;
class TGisNode;
class TLinkGroup;
class TMessenger0;
class TMultiLine0;
class TSqlUtils;
class TTableWux;
class Tsql_stmt;
class TvgData;
class TwuxDb;
struct TSelectField;

namespace wuxstore {
class BatchedInsert;
class WriteOutcome;
}  // namespace wuxstore

// Saves GIS networks to the network database "WuxGISnet_Data.sqlite" and
// reads them back; also keeps per-network option strings, lists, names,
// deletes and compacts stored networks and stores a network's display
// settings. One object serves one file at a time, opened by the caller
// through NetDb()->set_Db(path). The network, cell grid and CAD-drawing link
// passed to a save or read stay the caller's.
//
// Each write of several rows runs in its savepoint ("writenet",
// "writelinelist", "writeone"): the first SQL failure is sent to the
// messenger, undoes the whole write and makes it return false (or sets the
// error flag), so a stored network is either replaced whole or kept whole.
// Names (of networks, nodes, links, groups, options, displays) are bound,
// never spliced into SQL.
//
// SQLite keeps a NaN as NULL, which reads back as 0. The saves (SaveNetwork,
// SaveLinks, SaveOneLink) and saveDisplayOptions therefore look at every
// value first and refuse, writing nothing, a coordinate or stored real that
// is NaN or infinite and a link without a node at both ends: one message
// naming the network and the item, the error flag, false. A stored
// coordinate (X, Y of Nodes, xcord, ycord of Pts) holding no finite number
// is damage: the node or point is left out, the read reports it in one
// message and fails, and the rest is read.
//
// Before its first save or read on a connection the object adds the indexes
// NodeCodeIndex, "NetPtsOwnerIndex" and "NetLinesCodeIndex" to the file when
// it can; a read of a file it may not change works without them.
//
// Kept as the file format wants them: SaveLinks adds a network's links
// again under new codes on every call (rows already stored stay), and link
// values are written as the links hold them.
//
// Trap: reading a network sets the process-wide long-lat mode and distance
// unit of TPoint2D to those stored with it.
class WUXOGR_API TGisNetworkIO final {
 public:
  explicit TGisNetworkIO(TMessenger0* messenger) : netDb(NewDb()) {
    StartUp(messenger);
    programVersion = kProgramVersion;
  }
  TGisNetworkIO(const TGisNetworkIO&) = delete;
  TGisNetworkIO& operator=(const TGisNetworkIO&) = delete;
  // Frees the tables, selection record and SQL utilities; closes the file.
  ~TGisNetworkIO();

  virtual void set_NetCode(int code);
  virtual int getNodeCode(TGisNode* node);
  virtual void WriteOnePoint(int owner, TPointXY0& point, int& index);
  virtual void writePoints(TMultiLine0* line, int owner);
  virtual void WriteNodes(TGisNetwork* network);
  // Adds one link to the stored network of that name, when there is one.
  virtual void SaveOneLink(TGisLink* link, std::string networkName);
  virtual void WriteLinks(TGisNetwork* network);
  virtual void WriteOneLink(TGisLink* link);
  virtual void WriteLinkGroups(TGisNetwork* network);
  virtual void WriteOneLinkGroup(TLinkGroup* group, int layerCode);
  virtual void writeCadDrawingFields(Tsql_stmt& stmt, TCadDrawingData* drawing);
  virtual void writeCellFields(Tsql_stmt& stmt, TCellData* cells, int owner, int& index);
  virtual void writeVersionLastWrite();
  virtual void writeOptionStr(std::string name, std::string value);
  virtual void deleteOptionStr(std::string name);
  virtual bool ReadNetworkRec(std::string name, TGisNetwork* network, TCellData* cells,
                              TCadDrawingData* drawing);
  virtual bool readNetworkFields(TGisNetwork* network, Tsql_stmt& row, TCellData* cells,
                                 TCadDrawingData* drawing);
  virtual std::string readOptionStr(std::string name);
  virtual int readVersionLastWrite();
  // Replaces a stored network of the same name, or adds the network; false,
  // the file as before, on any failure.
  virtual bool SaveNetwork(TGisNetwork* network, TCellData* cells, TCadDrawingData* drawing);
  virtual void WriteNetworkTable(TGisNetwork* network, TCellData* cells, TCadDrawingData* drawing);
  // Deletes every row of the stored network, its option strings included.
  virtual void DeleteNetworkData(std::string name);
  virtual int getCode(std::string key, TTableWux* table, std::string condition);
  virtual bool SaveLinks(TGisNetwork* network);
  virtual TwuxDb* NetDb();
  virtual int DbVersion_int();
  virtual TSqlUtils* SqlUtils();
  virtual void StartUp(TMessenger0* messenger);
  // -1 when the file does not open, 0 without a Version table or row.
  virtual int getVersion_file(std::string path);
  virtual bool SetIndexes();
  virtual bool NetworkNameExists(std::string name);
  // Asks until the answer is empty, unused, or the name just refused again
  // (then empty).
  virtual std::string promptNetworkName(std::string suggestion);
  virtual int NetCode();
  virtual void ReadNodes(TGisNetwork* network);
  virtual void ReadLinks(TGisNetwork* network);
  virtual void ReadLinkGroups(TGisNetwork* network);
  // One query per call; ReadLinks finds nodes through the codes ReadNodes
  // read instead.
  virtual TGisNode* NodeFromCode(int code, TGisNetwork* network);
  // False for an unknown name, and when any query of the read failed (what
  // was read stays in network).
  virtual bool ReadNetwork(std::string name, TGisNetwork* network, TCellData* cells,
                           TCadDrawingData* drawing, bool reset);
  // Queries per point; ReadLinks reads the points of all links at once.
  virtual void readLinkPoints(int owner, TMultiLine0* line);
  virtual std::string getDescription(std::string name);
  virtual void FillNetworkList();
  // value is spliced into the statement as it stands (the caller quotes
  // texts): trusted code text only. field must be a column of the table.
  virtual void UpdateField(TTableWux* table, std::string key, std::string field, std::string value);
  virtual void saveDisplayOptions(std::string name, TTableWux* table, TGisNetwork* network,
                                  TvgData* view, TCadRect rect);
  virtual void updatePt(int owner, TPointXY0& point, int index);
  virtual void readDisplayOptions(std::string name, TTableWux* table, TvgData* view);
  virtual void writeRect(TCadRect rect, int& index, int owner);
  virtual TCadRect ReadRect(int owner, int& index);
  virtual void writeZoom(int owner, TvgData* view, int& index);
  virtual TPointXY ReadPt(int owner, int& index);
  virtual void readCellFields(Tsql_stmt& row, int owner, TCellData* cells, int& index);
  // The current network's destination projection; the first stored one
  // when no network is current.
  virtual std::string ProjectionDestination();
  // Deletes the rows of networks no longer stored, option strings and link
  // groups included.
  virtual void DeleteOrphans();
  virtual void Compress();

  // SaveNetwork of network's name, settings and groups with the nodes and
  // links of rows in place of its own.
  bool SaveNetworkRows(TGisNetwork* network, TGisNetworkRows& rows, TCellData* cells,
                       TCadDrawingData* drawing);

  // Set when an SQL failure abandoned a read or write; cleared when a save
  // starts.
  bool ErrorFlag() const { return error != 0; }

  static constexpr int kProgramVersion = 210927;

 private:
  struct WriteState;
  struct ReadState;

  static TwuxDb* NewDb();
  TTableWux* NewTable(const char* name, const char* key, bool listed);
  void Failed(bool setFlag);
  // The guard of an operation of the store: a failure it meets is noted
  // as Failed(setFlag) notes it.
  wuxstore::WriteOutcome Outcome(bool setFlag);
  void CreateIndexes(TMessenger0* reporter);
  void EnsureIndexes();
  // True once a failure has abandoned the write in progress.
  bool WriteAbandoned() const;
  // A save's refusal of a value it cannot store ("" for none): told to the
  // messenger with the error flag set; true when there was one.
  bool Refused(const std::string& refusal);
  int GroupIndex(TGisLink* link);
  // The insert of points of the write in progress, taken at its first use.
  // Its rows are stepped in batches: a writer of points finishes it before
  // its write ends.
  wuxstore::BatchedInsert& PointInsert();
  // Steps the point rows the insert of points still keeps.
  void FinishPoints();
  // Steps the rows links (when given) and the insert of points still keep,
  // unless a failure has abandoned the write.
  void FinishLinks(wuxstore::BatchedInsert* links);
  // The code of the next link of the current network; raises on failure.
  int NextLinkCode();
  // Writes the row of link through insert, then its points.
  void WriteLink(TGisLink* link, wuxstore::BatchedInsert& insert);
  // The link's intermediate points as point rows of owner, numbered from 0.
  void WriteLinkPoints(TGisLink* link, int owner);
  // The save of network with its own nodes and links, or those of rows.
  bool Save(TGisNetwork* network, TGisNetworkRows* rows, TCellData* cells,
            TCadDrawingData* drawing);
  void WriteNodeRows(TGisNetworkRows& rows);
  void WriteLinkRows(TGisNetworkRows& rows);
  void WriteLinkRowPoints(const TGisNetworkRows::Link& link, int owner);
  // The Code of the network of that name; raises on failure.
  int StoredNetworkCode(const std::string& name);
  void DeleteNetworkRows(int code, bool withOptions);
  void MoveOptions(int from, int to);
  void ReadAllLinkPoints();
  void LoadGroupCodes();
  void LoadNodeCodes();
  TGisNode* NodeOfCode(double storedCode, TGisNetwork* network);
  // Gives link the group of a stored group index: the group of that code
  // in the stored groups, the default group for any other.
  void SetGroupOfCode(TGisLink* link, double storedCode, TGisNetwork* network);

  // Owned, as are the selection record and the table descriptors: made by
  // the constructor and StartUp, freed by the destructor. Plain pointers,
  // since the inline constructor sees their classes only declared.
  TSqlUtils* sqlUtils = nullptr;
  TwuxDb* netDb = nullptr;
  std::int32_t programVersion = 0;
  std::int32_t netCode = 0;
  std::int32_t versionLastWrite = 0;
  std::uint8_t nodesWritten = 0;
  std::uint8_t error = 0;
  // Every failure counted, also those that do not set the flag, so that a
  // write sees whether a step of its own failed.
  std::uint32_t failures = 0;
  TSelectField* selection = nullptr;
  TMessenger0* messenger = nullptr;
  TTableWux* tableList = nullptr;
  TTableWux* pts = nullptr;
  TTableWux* queries = nullptr;
  TTableWux* layers = nullptr;
  TTableWux* nodes = nullptr;
  TTableWux* netLines = nullptr;
  TTableWux* networks = nullptr;
  TTableWux* version = nullptr;
  TTableWux* options = nullptr;

 public:
  // The view rectangle of the last network read.
  TCadRect ViewRect;
  // The stored network names, filled by FillNetworkList.
  std::vector<std::string> NetworkNames;

 private:
  // The statements and lookups of the write in progress, if any, owned by
  // the operation that began it.
  WriteState* writing = nullptr;
  // The node codes, group codes and points of the read in progress, owned
  // likewise.
  ReadState* reading = nullptr;
  // The connection the indexes were last made on.
  const void* indexedConnection = nullptr;
  std::string indexedPath;
};
