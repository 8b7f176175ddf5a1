#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "WuxGISExport.h"

struct sqlite3;

// One SQLite connection and the path it was opened on. The connection is
// closed exactly once: by Close, by opening another path, or when the last
// object holding it goes (CopyDb lets two objects hold one connection).
// Statements still open on a closed connection keep it alive until they are
// finalized, so closing never leaks it. Beside the connection the objects
// holding it share the count of its open savepoints.
class WUXGIS_API TwuxDb {
 public:
  // The savepoints open on one connection, counted by their guards
  // (TSqlSavepoint).
  struct OpenSavepoints {
    int count = 0;
  };

  TwuxDb();
  TwuxDb(const TwuxDb&) = delete;
  TwuxDb& operator=(const TwuxDb&) = delete;
  virtual ~TwuxDb();

  // 2 when path is the open path (two empty paths are equal) and nothing
  // changes; otherwise closes, opens path read-write, creating a missing
  // file, and returns 1, or 0 when the open failed (path then empty).
  virtual std::uint8_t set_Db(std::string path);
  // SQLite's message for the connection, or for the last open's result code
  // when no connection is open.
  virtual std::string ErrorMsg();
  virtual sqlite3* get_Db();
  virtual std::string get_Path();
  // The result code of the last open.
  virtual int ErrorCode();
  virtual void Close();
  // Takes other's connection and path (path instead when not empty); a
  // closed other leaves this object closed.
  virtual void CopyDb(TwuxDb* other, std::string path);
  virtual bool DbOk();

  // set_Db for a file that must already exist: never creates one. Side
  // connections open read-write, structure databases read-only.
  std::uint8_t OpenExisting(std::string path, bool readOnly);
  // Whether the open database's schema can be read. SQLite reads the schema
  // at the first statement, not at the open, and reads it again at every
  // statement while it is damaged; a store asks this once after opening and
  // refuses a file that is no database or whose schema is malformed, with
  // ErrorMsg() telling why. False when no connection is open.
  bool SchemaReadable();
  // The open savepoints of the connection; null when none is open. A guard
  // or a statement keeps the count of the connection it began on.
  std::shared_ptr<OpenSavepoints> Savepoints() const { return savepoints; }

 private:
  std::uint8_t Open(std::string newPath, int flags);

  std::string path;
  std::shared_ptr<sqlite3> connection;
  std::shared_ptr<OpenSavepoints> savepoints;
  std::int32_t errorCode = 0;
};
