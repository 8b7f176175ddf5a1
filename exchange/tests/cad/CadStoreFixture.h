#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "DrawingStaticsGuard.h"
#include "PointSettingsTest.h"
#include "RecordingMessenger.h"
#include "RecordingSurface.h"
#include "StoreReader.h"
#include "StructureFiles.h"
#include "TSqlUtils.h"
#include "TWriteCad.h"
#include "TempDir.h"
#include "TvgData.h"
#include "TwuxCadData.h"
#include "TwuxDb.h"
#include "WuxDrawing.h"

namespace cadtest {

// The store with its protected operations in reach of the tests.
class TestWriteCad : public TWriteCad {
 public:
  using TWriteCad::TWriteCad;

  using TWriteCad::ClearSelected;
  using TWriteCad::DeleteDrawing2;
  using TWriteCad::DeleteEntities;
  using TWriteCad::DeleteOrphans;
  using TWriteCad::FindEntFromCode;
  using TWriteCad::get_BackGrndColor;
  using TWriteCad::getLayerCode;
  using TWriteCad::MaxEntCode;
  using TWriteCad::set_BackGrndColor;
  using TWriteCad::SetSelected;
  using TWriteCad::tableList;
};

// The objects of one open drawing on a recording surface, the point and pick
// settings guarded.
class CadDataTest : public wuxtest::PointSettingsTest {
 protected:
  wuxtest::DrawingStaticsGuard statics;
  wuxtest::RecordingSurface surface;
  WuxDrawing drawing{&surface, &NoMessenger};
  TvgData vgData;
  TCadDrawingData drawingData;
  TwuxCadData cadData{&drawing, &vgData, &drawingData};
};

// A CAD store over a fresh copy of the CAD structure file, and a reader of
// the file on a connection of its own.
class CadStoreTest : public CadDataTest {
 protected:
  CadStoreTest() : path(wuxtest::CopyStructureFile(dir, wuxtest::kCadStructure)), reader(path) {}

  void SetUp() override { ASSERT_EQ(store.CadDb()->OpenExisting(path, false), 1); }

  // True when the store's connection holds no transaction.
  bool Autocommit() { return sqlite3_get_autocommit(store.CadDb()->get_Db()) != 0; }

  // Every row of the table, in rowid order.
  std::vector<wuxtest::SqlRow> Rows(const std::string& table) const {
    return reader.rows("SELECT * FROM " + table + " ORDER BY rowid");
  }

  wuxtest::TempDir dir;
  std::string path;
  wuxtest::RecordingMessenger messenger;
  TSqlUtils utils{&messenger};
  TestWriteCad store{&cadData, &utils, &messenger};
  wuxtest::StoreReader reader;
};

}  // namespace cadtest
