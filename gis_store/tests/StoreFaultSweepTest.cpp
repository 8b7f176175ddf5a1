// Every multi-row write of the GIS store with each of its file accesses
// failing in turn: the write reports the failure and leaves the file as it
// was, with no transaction or statement left open on the store's
// connection.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include "FaultSweep.h"
#include "FaultVfs.h"
#include "GeometryTestUtils.h"
#include "PointSettingsTest.h"
#include "RecordingMessenger.h"
#include "StoreReader.h"
#include "StructureFiles.h"
#include "TGisData.h"
#include "TempDir.h"
#include "TestConnection.h"
#include "TvgData.h"
#include "TwuxDb.h"
#include "WuxSpatial_Intf.h"

namespace {

using wuxtest::Pts;

// The store with the hooks of the swept writes in reach.
class SweptStore : public TGisData {
 public:
  using TGisData::DeleteOrphans;
  using TGisData::TGisData;
  using TGisData::WriteOnePoly;

  // The project point at index, whatever the index the store came to.
  void WriteProjectPointAt(int index, TPointXY0& point) {
    projectPtIndex = index;
    WriteProjectPoint(point);
  }
};

TGisPolygon0* NewPolygon(const std::string& id, const Pts& pts) {
  TGisPolygon0* p = Create_GisPolygon(nullptr, true);
  p->set_PolyID(id);
  wuxtest::AddAll(*p, pts);
  return p;
}

// A group of points; code 0 makes a new group.
std::unique_ptr<TPtGroup_gis> PointGroup(const std::string& id, int code, const Pts& pts) {
  auto group = std::make_unique<TPtGroup_gis>();
  group->set_id(id);
  group->set_Description(id + " points");
  group->set_GroupCode(code);
  int n = 0;
  for (const auto& [x, y] : pts) group->AddPt(id + std::to_string(++n), TPointXY(x, y));
  return group;
}

// A polygon group: a square with a square hole and a triangle; code 0
// makes a new group.
std::unique_ptr<TPolyGroup_gis> PolygonGroup(const std::string& id, int code, double shift) {
  auto group = std::make_unique<TPolyGroup_gis>(gdtPolygons, nullptr, false);
  group->set_id(id);
  group->set_GroupCode(code);
  TGisPolygon0* square = NewPolygon("square", {{shift, 0}, {shift, 10}, {shift + 10, 10}});
  square->AddExcludePoly(NewPolygon("hole", {{shift + 2, 2}, {shift + 2, 4}, {shift + 4, 4}}),
                         "hole");
  group->AddPoly(square, "square");
  group->AddPoly(NewPolygon("triangle", {{shift, 20}, {shift + 5, 30}, {shift + 10, 20}}),
                 "triangle");
  return group;
}

// A copy of the GIS structure file holding the point group "Wells" (code
// 1) and the polygon group "Parcels" (code 1), open in a store; the
// operation under test runs once on it.
class GisRun : public wuxtest::FaultRun {
 public:
  using Operation = std::function<bool(GisRun&)>;

  GisRun(const Operation& operation, const Operation& written, bool inTwoSteps)
      : operation(operation),
        written(written),
        inTwoSteps(inTwoSteps),
        path(wuxtest::CopyStructureFile(dir, wuxtest::kGisStructure)) {
    if (!store.SetDb(path)) throw std::runtime_error("cannot open " + path);
    auto wells = PointGroup("Wells", 0, {{1, 2}, {3, 4}, {5, 6}});
    auto parcels = PolygonGroup("Parcels", 0, 0);
    if (!store.WritePts(wells.get()) || !store.WritePolyGroup(parcels.get()))
      throw std::runtime_error("cannot set up " + path);
  }

  std::string Path() const override { return path; }
  sqlite3* Connection() override { return store.GisDb()->get_Db(); }
  bool Run() override {
    messenger.clear();
    flagged = store.ErrorFlag();
    return operation(*this);
  }

  bool Succeeded(bool reported) override { return reported && (!written || written(*this)); }

  void ExpectUndone(const wuxtest::FileRows& before, const wuxtest::FileRows& after) override {
    const wuxtest::FileRows now = Rows();
    if (inTwoSteps && now == after) return;
    EXPECT_EQ(wuxtest::Differences(before, now), "") << "the failed operation changed the file";
  }

  // For operations without a result: nothing reported during the run, and
  // the error flag, which is never cleared, not set by it.
  bool Quiet() const { return messenger.records().empty() && store.ErrorFlag() == flagged; }
  void Sql(const std::string& sql) const {
    wuxtest::TestConnection(path, wuxtest::TestConnection::Mode::ReadWrite).run(sql);
  }

  Operation operation;
  Operation written;
  bool inTwoSteps;
  wuxtest::TempDir dir;
  std::string path;
  wuxtest::RecordingMessenger messenger;
  SweptStore store{&messenger};
  bool flagged = false;
};

struct GisOperation {
  const char* name;
  GisRun::Operation run;
  // Set up before each run, after the common rows; may be empty.
  std::function<void(GisRun&)> prepare = nullptr;
  // What the run must have written besides reporting success; may be
  // empty.
  std::function<bool(GisRun&)> written = nullptr;
  // Commits a first step before a second that may fail: the file then
  // holds the rows before or the rows after.
  bool inTwoSteps = false;
};

const GisOperation kOperations[] = {
    {"WritePtsNewGroup",
     [](GisRun& r) {
       auto group = PointGroup("Springs", 0, {{7, 8}, {9, 10}, {11, 12}, {13, 14}});
       return r.store.WritePts(group.get());
     }},
    {"WritePtsReplacingAGroup",
     [](GisRun& r) {
       auto group = PointGroup("Wells", 1, {{20, 21}, {22, 23}});
       return r.store.WritePts(group.get());
     }},
    // Several pages of rows, so that failures also come between pages.
    {"WritePtsReplacingALargeGroup",
     [](GisRun& r) {
       Pts pts;
       for (int i = 0; i < 400; ++i) pts.emplace_back(i, -i);
       auto group = PointGroup("Wells", 1, pts);
       return r.store.WritePts(group.get());
     },
     [](GisRun& r) {
       Pts pts;
       for (int i = 0; i < 400; ++i) pts.emplace_back(-i, i);
       auto group = PointGroup("Wells", 1, pts);
       if (!r.store.WritePts(group.get())) throw std::runtime_error("cannot set up");
     }},
    {"WritePtData",
     [](GisRun& r) {
       auto group = PointGroup("Wells", 1, {{30, 31}, {32, 33}, {34, 35}});
       r.store.WritePtData(1, group->PtNav());
       return r.Quiet();
     }},
    {"DeletePtGroup", [](GisRun& r) { return r.store.DeletePtGroup("Wells"); }},
    {"WritePolyGroupNewGroup",
     [](GisRun& r) {
       auto group = PolygonGroup("Lots", 0, 100);
       return r.store.WritePolyGroup(group.get());
     }},
    {"WritePolyGroupReplacingAGroup",
     [](GisRun& r) {
       auto group = PolygonGroup("Parcels", 1, 50);
       return r.store.WritePolyGroup(group.get());
     }},
    {"WriteOnePolyIntoAStoredGroup",
     [](GisRun& r) {
       std::unique_ptr<TGisPolygon0> polygon(NewPolygon("extra", {{0, 50}, {5, 60}, {10, 50}}));
       r.store.WriteOnePoly(polygon.get(), "Parcels", gdtPolygons);
       return r.Quiet();
     }},
    {"DeletePolyGroup", [](GisRun& r) { return r.store.DeletePolyGroup("Parcels"); }},
    {"SaveOptions",
     [](GisRun& r) {
       TvgData_gis view;
       TCadDrawingData cad;
       cad.set_CadDir("/data/cad");
       cad.set_DrawingName("plan");
       r.store.SaveOptions("", &view, &cad);
       return r.Quiet();
     },
     nullptr,
     // A file its second connection cannot open is left alone without a
     // word: the save counts as done only when the row holds it.
     [](GisRun& r) {
       return wuxtest::StoreReader(r.path).count(
                  "Select 1 From Options Where CadDrawing = 'plan'") == 1;
     }},
    {"WriteProjectPointReplacingOne",
     [](GisRun& r) {
       TPointXY point(70, 80);
       r.store.WriteProjectPointAt(0, point);
       return r.Quiet();
     },
     [](GisRun& r) { r.Sql("Insert Into PolygonPt Values (0, 0, 1, 2, 0, 0)"); }},
    {"ClearDisplays",
     [](GisRun& r) {
       r.store.ClearDisplays();
       return r.Quiet();
     },
     [](GisRun& r) {
       r.Sql("Insert Into Displays Values (0, 'Wells', 1), (1, 'Parcels', 1), (5, 'x', 0)");
     }},
    {"DeleteOrphans",
     [](GisRun& r) {
       r.store.DeleteOrphans();
       return r.Quiet();
     },
     [](GisRun& r) { r.Sql("Delete From PolygonGroups; Delete From PtOwner"); }},
    {"Compress",
     [](GisRun& r) {
       r.store.Compress();
       return r.Quiet();
     },
     [](GisRun& r) { r.Sql("Delete From PtOwner"); }, nullptr,
     // The orphans go in one transaction, the vacuum follows.
     true},
};

class GisStoreFaultSweep : public wuxtest::PointSettingsTest,
                           public ::testing::WithParamInterface<wuxtest::SweepCase<GisOperation>> {
};

TEST_P(GisStoreFaultSweep, EveryFailingAccessLeavesTheFileAsItWas) {
  const GisOperation& operation = *GetParam().operation;
  const wuxtest::SweepFailure& failure = *GetParam().failure;
  const wuxtest::SweepCount count = wuxtest::SweepFaults(
      [&] {
        auto run = std::make_unique<GisRun>(operation.run, operation.written, operation.inTwoSteps);
        if (operation.prepare) operation.prepare(*run);
        return run;
      },
      failure.kinds, failure.code, 400);
  EXPECT_GT(count.failedRuns - count.recovered, 0);
  // Every write commits, and so syncs, through the swept accesses.
  if ((failure.kinds & wuxtest::kFaultSync) != 0) {
    EXPECT_GT(count.syncs, 0);
  }
  RecordProperty("accesses", count.accesses);
  RecordProperty("syncs", count.syncs);
  RecordProperty("failedRuns", count.failedRuns);
  RecordProperty("recovered", count.recovered);
}

INSTANTIATE_TEST_SUITE_P(Operations, GisStoreFaultSweep,
                         ::testing::ValuesIn(wuxtest::SweepCases(kOperations)),
                         wuxtest::SweepCaseName<GisOperation>);

}  // namespace
