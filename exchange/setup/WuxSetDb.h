#pragma once

#include <cstdint>
#include <string>

#include "WuxOGRExport.h"

class TMessenger0;
class TUpdateDB;
class TwuxDb;

// Opens an application database file of a directory after checking the
// version stored in it against the version the program expects: a missing
// file is created when the caller allows it, an older one upgraded (both
// from the structure database through the updater) once the user agrees,
// and a newer one opened only when the user agrees. Messages and questions
// go through UiMessage and UiMessage_yes.
//
// The version check and the version update use connections of their own
// that never create a file; only SetDb's final open, on the caller's
// database object, may. The updater stays the caller's; without one nothing
// is created or upgraded. A subclass names the version, the version table
// and field, and the file.
class WUXOGR_API WuxSetDb {
 public:
  WuxSetDb(std::string appName, TUpdateDB* updater);
  WuxSetDb(const WuxSetDb&) = delete;
  WuxSetDb& operator=(const WuxSetDb&) = delete;

  virtual int Version() = 0;
  virtual std::string VersionTable() = 0;
  virtual std::string VersionField() = 0;
  virtual std::string FileStr() = 0;
  virtual std::string AppName();
  // "" when the version table has no date column.
  virtual std::string DateField();
  // Trusted code text appended to the version update; "" here.
  virtual std::string UpdateWhereStr();
  // -1 when the file is missing or cannot be opened, 0 without a version
  // table or row (or when reading it fails), else the stored version.
  // Opening or reading failing on an existing file makes SetDb refuse it.
  virtual int getVersion_file();
  // -1 no readable file, 1 older, 2 newer, 0 current.
  virtual int VersionCheck();
  // Writes Version() and the time into the version row, adding the row to
  // an empty table; true when a row was written.
  virtual bool UpdateVersion();
  // Adds a row of default values to an empty version table; false when
  // that failed.
  virtual bool CheckVersionRec(TwuxDb* db);
  // Creates or upgrades the file and writes the version; false when any
  // step failed.
  virtual bool UpdateDb();
  virtual bool CreateDb();
  virtual std::string getPathStr(std::string dir);
  virtual TMessenger0* Messenger();
  // Called after a successful create or upgrade.
  virtual void UpdateNotify();
  // 0 when nothing was opened, else set_Db's code (1 opened, 2 already open).
  // An existing file whose version cannot be read is neither created over
  // nor upgraded: "Unable to use database:" + path, and 0. So is a file that
  // is no database or whose schema is malformed, once opened on db: SQLite's
  // text goes to the messenger and db is closed.
  virtual std::uint8_t SetDb(TwuxDb* db, std::string dir, bool create);
  virtual bool DbExists(std::string dir);
  virtual TUpdateDB* UpdateDB();
  virtual int Version_File();

  std::string Path() const { return path; }
  std::string Directory() const { return directory; }

 protected:
  // Not deleted through this base.
  ~WuxSetDb() = default;

 private:
  TUpdateDB* updater;
  std::string appName;
  std::string path;
  std::string directory;
  std::int32_t fileVersion = 0;
  // Set by getVersion_file when an existing file could not be opened or
  // its version not read.
  bool versionUnread = false;
};
