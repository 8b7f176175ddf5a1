#pragma once

#include <sqlite3.h>

#include <string>

#include "PointSettingsTest.h"
#include "RecordingMessenger.h"
#include "StoreReader.h"
#include "StructureFiles.h"
#include "TGisData.h"
#include "TempDir.h"
#include "TestConnection.h"
#include "TwuxDb.h"

namespace gistest {

// The store with the project-setting and upkeep hooks and the table
// descriptors in reach of the tests.
class ProjectStore : public TGisData {
 public:
  using TGisData::CheckOptionsRec;
  using TGisData::DeleteOrphans;
  using TGisData::DeleteProjectPoint;
  using TGisData::PolygonGroups;
  using TGisData::PtOwner;
  using TGisData::ReadProjectPoint;
  using TGisData::saveCurrZoom;
  using TGisData::TGisData;
  using TGisData::UpdateField;
  using TGisData::WriteExtents;
  using TGisData::WriteImageExtents;
  using TGisData::WriteProjectPoint;

  std::string ProjectCRS() const { return projectCRS; }
  int LastReadVersion() const { return lastReadVersion; }
};

// A store over a fresh copy of the GIS structure file, the point settings
// guarded, a reader of the file and a writer for rows set up with plain SQL,
// each on a connection of its own.
class ProjectStoreTest : public wuxtest::PointSettingsTest {
 protected:
  ProjectStoreTest()
      : path(wuxtest::CopyStructureFile(dir, wuxtest::kGisStructure)),
        store(&messenger),
        reader(path) {}

  void SetUp() override { ASSERT_TRUE(store.SetDb(path)); }

  // Runs sql on a connection of the test's own, closed again at once.
  void Sql(const std::string& sql) const {
    wuxtest::TestConnection(path, wuxtest::TestConnection::Mode::ReadWrite).run(sql);
  }

  bool Autocommit() { return sqlite3_get_autocommit(store.GisDb()->get_Db()) != 0; }

  wuxtest::TempDir dir;
  std::string path;
  wuxtest::RecordingMessenger messenger;
  ProjectStore store;
  wuxtest::StoreReader reader;
};

}  // namespace gistest
