#pragma once

#include <cstdint>
#include <string>

#include "WuxGISExport.h"

class TwuxDb;

// Describes one table of a database: its name, key column and field count.
// A descriptor made with a list head links itself at the front of that
// list, so descriptors made in order are walked in reverse order. It owns
// nothing but its texts and never unlinks itself: the owner of the list
// deletes its descriptors.
class WUXGIS_API TTableWux {
 public:
  TTableWux(std::string tableName, TTableWux** listHead, std::string keyField, TwuxDb* db);
  TTableWux(const TTableWux&) = delete;
  TTableWux& operator=(const TTableWux&) = delete;
  virtual ~TTableWux();

  virtual std::string TableName();
  virtual TTableWux* NextTable();
  virtual TwuxDb* get_Db();
  virtual std::string KeyField();
  // The number of the table's columns, counted on first use; 0 (counted
  // again next time) while the table is not in the database.
  virtual int FieldCount();

 private:
  std::string tableName;
  std::string keyField;
  TTableWux* next = nullptr;
  TwuxDb* db = nullptr;
  std::int32_t fieldCount = -1;

 public:
  // An extra condition beginning with " And ", added when one drawing's rows
  // are deleted from the table. Trusted code text only.
  std::string DeleteFilter;
};

// The table, flag column and key column the select-flag operations of
// TSqlUtils work on. Condition is trusted code text only.
struct WUXGIS_API TSelectField {
  TSelectField();
  TSelectField(TTableWux* table, std::string flagField, std::string keyField);

  TTableWux* Table = nullptr;
  std::string Condition;
  std::string FlagField;
  std::string KeyField;
};

// A descriptor with no database behind it ("NullTable", key "nokey", on
// Db_null()), in no list, and that database. Made on first use, freed when
// the library is unloaded.
WUXGIS_API TTableWux& TableWux_null();
WUXGIS_API TwuxDb& Db_null();
