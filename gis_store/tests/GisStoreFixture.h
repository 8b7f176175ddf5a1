#pragma once

#include <sqlite3.h>

#include <string>

#include "PointSettingsTest.h"
#include "RecordingMessenger.h"
#include "StoreReader.h"
#include "StructureFiles.h"
#include "TGisData.h"
#include "TempDir.h"
#include "TwuxDb.h"

namespace gistest {

// The store with its table descriptors in reach of the tests.
class TestStore : public TGisData {
 public:
  using TGisData::PtData;
  using TGisData::PtOwner;
  using TGisData::TGisData;
};

// A store over a fresh copy of the GIS structure file, the point settings
// guarded, and a reader of the file on a connection of its own.
class GisStoreTest : public wuxtest::PointSettingsTest {
 protected:
  GisStoreTest()
      : path(wuxtest::CopyStructureFile(dir, wuxtest::kGisStructure)),
        store(&messenger),
        reader(path) {}

  void SetUp() override { ASSERT_TRUE(store.SetDb(path)); }

  // True when the store's connection holds no transaction.
  bool Autocommit() { return sqlite3_get_autocommit(store.GisDb()->get_Db()) != 0; }

  wuxtest::TempDir dir;
  std::string path;
  wuxtest::RecordingMessenger messenger;
  TestStore store;
  wuxtest::StoreReader reader;
};

}  // namespace gistest
