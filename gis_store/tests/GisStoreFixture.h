#pragma once

#include <sqlite3.h>

#include <sstream>
#include <string>
#include <vector>

#include "GeometryTestUtils.h"
#include "GisGroups.h"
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

// The points of a group as text: "id x y;" each.
inline std::string Summary(TPtGroup& group) {
  std::ostringstream out;
  auto* nav = group.PtNav();
  for (TPtData0* p = nav->GetFirst(); p != nullptr; p = nav->GetNext(p))
    out << p->ID() << " " << p->getX() << " " << p->getY() << ";";
  return out.str();
}

// The vertices of a polygon and then of its holes as text: "id: x y ...;"
// each.
inline void Summarize(std::ostringstream& out, TGisPolygon0* polygon) {
  out << polygon->PolyID() << ":";
  for (const auto& [x, y] : wuxtest::Coords(*polygon)) out << " " << x << " " << y;
  out << ";";
  // Collected first: the hole navigator is shared by every polygon.
  std::vector<TGisPolygon0*> holes;
  auto* nav = polygon->ExcludePolys();
  for (TGisPolygon0* h = nav->GetFirst(); h != nullptr; h = nav->GetNext(h)) holes.push_back(h);
  for (TGisPolygon0* h : holes) Summarize(out, h);
}

// The polygons of a group, in the group's order, as Summarize gives them.
inline std::string Summary(TPolyGroup& group) {
  std::ostringstream out;
  auto* nav = group.PolyNav();
  for (TGisPolygon0* p = nav->GetFirst(); p != nullptr; p = nav->GetNext(p)) Summarize(out, p);
  return out.str();
}

}  // namespace gistest
