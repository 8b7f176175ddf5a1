/*
 * Keeps a table descriptor's name, key field and database, and links the descriptor into a
 * caller's list when it is made. It counts the table's columns lazily through the field counter
 * and caches only a positive count.
 */
#include "TTableWux.h"

#include <utility>

#include "GisStoreStartup.h"
#include "TSqlUtils.h"

TTableWux::TTableWux(std::string name, TTableWux** listHead, std::string key, TwuxDb* database)
    : tableName(std::move(name)), keyField(std::move(key)), db(database) {
  // Without a list head the descriptor stays unlinked, with a null next.
  if (listHead == nullptr) return;
  next = *listHead;
  *listHead = this;
}

TTableWux::~TTableWux() = default;

std::string TTableWux::TableName() {
  return tableName;
}

TTableWux* TTableWux::NextTable() {
  return next;
}

TwuxDb* TTableWux::get_Db() {
  return db;
}

std::string TTableWux::KeyField() {
  return keyField;
}

int TTableWux::FieldCount() {
  // Only a positive count is cached: a table not yet created gives 0 and is counted again on the
  // next call, e.g. 0 now and 7 once the table exists.
  if (fieldCount > 0) return fieldCount;
  const int count = wuxstore::FieldCounter().CountFields(tableName, db);
  if (count > 0) fieldCount = count;
  return count;
}

TSelectField::TSelectField() = default;

TSelectField::TSelectField(TTableWux* table, std::string flagField, std::string keyField)
    : Table(table), FlagField(std::move(flagField)), KeyField(std::move(keyField)) {}
