// Every multi-row write of the network and CAD stores, and the upgrade of
// an application database, with each of their file accesses failing in
// turn: the write reports the failure and leaves the file as it was, with
// no transaction or statement left open on the store's connection.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "DrawingStaticsGuard.h"
#include "FaultSweep.h"
#include "FaultVfs.h"
#include "NetStoreFixture.h"
#include "NetworkListRows.h"
#include "RecordingMessenger.h"
#include "RecordingSurface.h"
#include "ScriptedUiUtils.h"
#include "StructureFiles.h"
#include "TDashPattern.h"
#include "TSqlUtils.h"
#include "TWriteCad.h"
#include "Tdbfuncs.h"
#include "TempDir.h"
#include "TestConnection.h"
#include "TvgData.h"
#include "TwuxCadData.h"
#include "TwuxDb.h"
#include "UpgradeFixture.h"
#include "WuxDrawLine.h"
#include "WuxDrawing.h"

namespace {

using wuxtest::FileRows;
using wuxtest::SweepCase;

// A table of operations of one kind of run, each swept with every failure.
template <typename Run>
struct Operation {
  const char* name;
  std::function<bool(Run&)> run;
  // Set up before each run, after the run's common rows; may be empty.
  std::function<void(Run&)> prepare = nullptr;
  // False for an operation that only reads when nothing fails.
  bool writes = true;
};

// Sweeps the case's operation with its failure; every run of the sweep is
// set up afresh.
template <typename Run>
void Sweep(const SweepCase<Operation<Run>>& c) {
  const Operation<Run>& operation = *c.operation;
  const wuxtest::SweepCount count = wuxtest::SweepFaults(
      [&] {
        auto run = std::make_unique<Run>(operation.run);
        if (operation.prepare) operation.prepare(*run);
        return run;
      },
      c.failure->kinds, c.failure->code, 1500);
  // Every write commits, and so syncs, through the swept accesses.
  if (operation.writes) {
    EXPECT_GT(count.failedRuns - count.recovered, 0);
    if ((c.failure->kinds & wuxtest::kFaultSync) != 0) {
      EXPECT_GT(count.syncs, 0);
    }
  }
  ::testing::Test::RecordProperty("accesses", count.accesses);
  ::testing::Test::RecordProperty("syncs", count.syncs);
  ::testing::Test::RecordProperty("failedRuns", count.failedRuns);
  ::testing::Test::RecordProperty("recovered", count.recovered);
}

// Runs sql on a connection of its own, closed again at once.
void Sql(const std::string& path, const std::string& sql) {
  wuxtest::TestConnection(path, wuxtest::TestConnection::Mode::ReadWrite).run(sql);
}

// ---- The network store -----------------------------------------------------------------------

// A copy of the network structure file holding the networks "Town" and
// "Other" and an option string of "Other", open in a network store.
class NetRun : public wuxtest::FaultRun {
 public:
  using Op = std::function<bool(NetRun&)>;

  explicit NetRun(const Op& operation)
      : operation(operation), path(wuxtest::CopyStructureFile(dir, wuxtest::kNetworkStructure)) {
    if (io.NetDb()->set_Db(path) != 1) throw std::runtime_error("cannot open " + path);
    FillSample(town, "Town");
    StoredNetwork other;
    FillSample(other, "Other");
    if (!Save(town) || !Save(other)) throw std::runtime_error("cannot set up " + path);
    io.writeOptionStr("Theme", "dark");
  }

  std::string Path() const override { return path; }
  sqlite3* Connection() override { return io.NetDb()->get_Db(); }
  bool Run() override {
    messenger.clear();
    return operation(*this);
  }

  bool Save(StoredNetwork& s) { return io.SaveNetwork(&s.net, &s.cells, &s.drawing); }
  // For operations without a result: nothing reported during the run.
  bool Quiet() const { return messenger.records().empty(); }

  Op operation;
  wuxtest::TempDir dir;
  std::string path;
  wuxtest::RecordingMessenger messenger;
  TGisNetworkIO io{&messenger};
  StoredNetwork town;
};

// The sample as "Town" with 151 more nodes in a chain of 150 links: rows
// over several pages.
void FillLarge(StoredNetwork& large) {
  FillSample(large, "Town");
  for (int i = 0; i <= 150; ++i)
    large.net.addNode("n" + std::to_string(i), false)->set_pt(TPointXY(i, 2 * i));
  for (int i = 0; i < 150; ++i) {
    AddGisLink(large.net, "x" + std::to_string(i), "n" + std::to_string(i),
               "n" + std::to_string(i + 1), {TPointXY(i, i), TPointXY(i, 0)});
  }
  large.net.setAllLinkValues();
}

const Operation<NetRun> kNetOperations[] = {
    {"SaveNetworkNew",
     [](NetRun& r) {
       StoredNetwork fresh;
       FillSample(fresh, "Fresh");
       return r.Save(fresh);
     }},
    {"SaveNetworkReplacing",
     [](NetRun& r) {
       StoredNetwork changed;
       FillSample(changed, "Town");
       changed.net.deleteNode(changed.net.getNode("F", false));
       AddGisLink(changed.net, "l9", "A", "D", {TPointXY(1, 2), TPointXY(3, 4)})
           ->set_LinkGroup("New", &changed.net);
       return r.Save(changed);
     }},
    // Several pages of rows, so that failures also come between pages.
    {"SaveNetworkLarge",
     [](NetRun& r) {
       StoredNetwork large;
       FillLarge(large);
       return r.Save(large);
     }},
    // The same rows handed over in place of the network's lists.
    {"SaveNetworkRowsLarge",
     [](NetRun& r) {
       StoredNetwork large;
       FillLarge(large);
       wuxtest::NetworkListRows rows(&large.net);
       return r.io.SaveNetworkRows(&large.net, rows, &large.cells, &large.drawing);
     }},
    {"SaveLinks", [](NetRun& r) { return r.io.SaveLinks(&r.town.net); }},
    {"SaveOneLink",
     [](NetRun& r) {
       TGisLink* extra =
           AddGisLink(r.town.net, "extra", "A", "B", {TPointXY(1, 1), TPointXY(2, 2)});
       r.io.SaveOneLink(extra, "Town");
       r.town.net.LinkList()->DeleteOne("extra", false);
       return r.Quiet();
     }},
    {"DeleteNetworkData",
     [](NetRun& r) {
       r.io.DeleteNetworkData("Town");
       return r.Quiet();
     }},
    {"DeleteOrphans",
     [](NetRun& r) {
       r.io.DeleteOrphans();
       return r.Quiet();
     },
     [](NetRun& r) { Sql(r.path, "DELETE FROM Networks WHERE ID = 'Other'"); }},
    {"WriteOptionStr",
     [](NetRun& r) {
       r.io.writeOptionStr("Theme", "light");
       return r.Quiet();
     }},
};

class NetStoreFaultSweep : public wuxtest::PointSettingsTest,
                           public ::testing::WithParamInterface<SweepCase<Operation<NetRun>>> {};

TEST_P(NetStoreFaultSweep, EveryFailingAccessLeavesTheFileAsItWas) {
  Sweep(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Operations, NetStoreFaultSweep,
                         ::testing::ValuesIn(wuxtest::SweepCases(kNetOperations)),
                         wuxtest::SweepCaseName<Operation<NetRun>>);

// ---- The CAD store ---------------------------------------------------------------------------

// The store with its orphan removal and layer save in reach.
class SweptCad : public TWriteCad {
 public:
  using TWriteCad::DeleteOrphans;
  using TWriteCad::SaveOneLayer;
  using TWriteCad::TWriteCad;
};

// A copy of the CAD structure file holding the drawing "plan" of the
// layers "Roads" (two lines) and "Rivers" (one line), open in a CAD store
// whose drawing objects hold that drawing.
class CadRun : public wuxtest::FaultRun {
 public:
  using Op = std::function<bool(CadRun&)>;

  explicit CadRun(const Op& operation)
      : operation(operation), path(wuxtest::CopyStructureFile(dir, wuxtest::kCadStructure)) {
    if (store.CadDb()->OpenExisting(path, false) != 1)
      throw std::runtime_error("cannot open " + path);
    AddLine("Roads", 1, 2, 3, 4);
    AddLine("Roads", 5, 6, 7, 8);
    AddLine("Rivers", 0, 0, 9, 9);
    if (!store.SaveDrawing("plan")) throw std::runtime_error("cannot set up " + path);
  }

  std::string Path() const override { return path; }
  sqlite3* Connection() override { return store.CadDb()->get_Db(); }
  bool Run() override {
    messenger.clear();
    flagged = store.ErrorFlag();
    return operation(*this);
  }

  // For operations without a result: nothing reported during the run, the
  // error flag not set by it.
  bool Quiet() const { return messenger.records().empty() && store.ErrorFlag() == flagged; }

  void AddLine(const std::string& layer, double x1, double y1, double x2, double y2) {
    auto* line = new WuxDrawLine();
    line->setPoint(0, TPointXY(x1, y1), 0);
    line->setPoint(1, TPointXY(x2, y2), 0);
    if (!drawing.get_Layer(layer, true)->AddEntity(line)) throw std::runtime_error("no line");
  }

  void AddDash(const std::string& name, int code, const std::string& lengths) {
    auto* dash = new TDashPattern();
    dash->setPattern(lengths);
    if (!drawing.DashList()->KeyIntoList(dash, name, false)) throw std::runtime_error("no dash");
    dash->set_Code(code);
  }

  Op operation;
  wuxtest::DrawingStaticsGuard statics;
  wuxtest::TempDir dir;
  std::string path;
  wuxtest::RecordingMessenger messenger;
  wuxtest::RecordingSurface surface;
  WuxDrawing drawing{&surface, &NoMessenger};
  TvgData vgData;
  TCadDrawingData drawingData;
  TwuxCadData cadData{&drawing, &vgData, &drawingData};
  TSqlUtils utils{&messenger};
  SweptCad store{&cadData, &utils, &messenger};
  bool flagged = false;
};

const Operation<CadRun> kCadOperations[] = {
    {"SaveDrawingReplacing", [](CadRun& r) { return r.store.SaveDrawing("plan"); },
     [](CadRun& r) { r.AddLine("Rivers", 10, 10, 20, 25); }},
    {"SaveDrawingNew", [](CadRun& r) { return r.store.SaveDrawing("copy"); }},
    // Several pages of rows, so that failures also come between pages.
    {"SaveDrawingLarge", [](CadRun& r) { return r.store.SaveDrawing("plan"); },
     [](CadRun& r) {
       for (int i = 0; i < 150; ++i) r.AddLine("Grid", i, 0, i, 100);
     }},
    {"SaveOneLayer",
     [](CadRun& r) {
       return r.store.SaveOneLayer(r.drawing.get_Layer("Roads", false), "Roads again");
     }},
    {"DeleteDrawing", [](CadRun& r) { return r.store.DeleteDrawing("plan", false); }},
    {"DeleteLayer", [](CadRun& r) { return r.store.DeleteLayer("plan", "Roads"); }},
    {"DeleteOrphans",
     [](CadRun& r) {
       r.store.DeleteOrphans();
       return r.Quiet();
     },
     [](CadRun& r) { Sql(r.path, "DELETE FROM Drawings"); }},
    {"WriteDashes",
     [](CadRun& r) {
       r.store.writeDashes();
       return r.Quiet();
     },
     [](CadRun& r) {
       Sql(r.path, "INSERT INTO DashPatterns VALUES (1, 'a', '1', 0, '')");
       r.AddDash("dotted", 1, "1, 1");
       r.AddDash("long", -1, "8, 2");
       r.AddDash("mixed", -1, "4, 1, 1, 1");
     }},
};

class CadStoreFaultSweep : public wuxtest::PointSettingsTest,
                           public ::testing::WithParamInterface<SweepCase<Operation<CadRun>>> {};

TEST_P(CadStoreFaultSweep, EveryFailingAccessLeavesTheFileAsItWas) {
  Sweep(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Operations, CadStoreFaultSweep,
                         ::testing::ValuesIn(wuxtest::SweepCases(kCadOperations)),
                         wuxtest::SweepCaseName<Operation<CadRun>>);

// ---- The upgrade -----------------------------------------------------------------------------

// A structure directory whose "App.sqlite" gives "Data" a third column
// and adds "Notes", and a data directory whose "App.sqlite" of version 3
// holds "Data" in its old layout with three rows; the user agrees to the
// upgrade, which opens the file on a database object of the run's own.
class UpgradeRun : public wuxtest::FaultRun {
 public:
  using Op = std::function<bool(UpgradeRun&)>;

  explicit UpgradeRun(const Op& operation) : operation(operation) {}

  std::string Path() const override { return dir.file("data/App.sqlite"); }
  sqlite3* Connection() override { return db.get_Db(); }
  bool Run() override { return operation(*this); }

  // The version row without its time stamp, which differs from run to
  // run.
  FileRows Rows() override {
    FileRows rows = wuxtest::ReadFileRows(Path());
    std::vector<std::string>& version = rows["Version"];
    for (std::string& row : version) row = row.substr(0, row.find('|'));
    return rows;
  }

  // The file upgraded whole, or each table in its old layout with its old
  // rows or in its new one with every row carried across (a table rebuilt
  // stays rebuilt) and the version the old one, so that the next open
  // upgrades again.
  void ExpectUndone(const FileRows& before, const FileRows& after) override {
    const FileRows now = Rows();
    // Done whole, and then the open after it failed.
    if (now == after) return;
    EXPECT_EQ(now.at("Version"), before.at("Version")) << "a failed upgrade wrote the version";
    for (const auto& [table, rows] : now) {
      if (table == "sqlite_master") continue;
      const bool old = before.count(table) != 0 && before.at(table) == rows;
      const bool upgraded = after.count(table) != 0 && after.at(table) == rows;
      EXPECT_TRUE(old || upgraded) << table << " is neither as before nor as upgraded";
    }
    EXPECT_EQ(now.size(), before.size()) << "a table was added or lost";
  }

  // The two directories and their files, made before the updater looks
  // for the structure directory.
  static bool MakeFiles(const wuxtest::TempDir& dir) {
    std::filesystem::create_directory(dir.file("structure"));
    std::filesystem::create_directory(dir.file("data"));
    upgradetest::MakeDb(dir.file("structure/App.sqlite"),
                        {"CREATE TABLE Data (Code integer, Name text, Extra real)",
                         "CREATE TABLE Version (Db_Version integer, Date integer)"});
    upgradetest::MakeDb(dir.file("data/App.sqlite"),
                        {"CREATE TABLE Data (Code integer, Name text)",
                         "CREATE TABLE Version (Db_Version integer, Date integer)",
                         "INSERT INTO Data VALUES (1, 'a'), (2, NULL), (3, 'c')",
                         "INSERT INTO Version VALUES (3, 0)"});
    return true;
  }

  Op operation;
  wuxtest::TempDir dir;
  bool made = MakeFiles(dir);
  wuxtest::ScriptedUiUtils ui;
  wuxtest::RecordingMessenger messenger;
  TSqlUtils utils{&messenger};
  Tdbfuncs funcs{&utils, &messenger};
  TUpdateDB updater{&funcs, dir.file("structure")};
  upgradetest::TestSetDb setDb{"App", &updater};
  TwuxDb db;
};

const Operation<UpgradeRun> kUpgradeOperations[] = {
    {"SetDbUpgrading",
     [](UpgradeRun& r) { return r.setDb.SetDb(&r.db, r.dir.file("data"), false) != 0; }},
    // A file of a later version, which the user agrees to open: a version
    // that cannot be read must not make it look older, or the upgrade
    // would take the later layout back and its column with it.
    {"SetDbOpeningALaterFile",
     [](UpgradeRun& r) {
       r.ui.QueueYesNo(true);
       return r.setDb.SetDb(&r.db, r.dir.file("data"), false) != 0;
     },
     [](UpgradeRun& r) {
       Sql(r.Path(),
           "DROP TABLE Data; CREATE TABLE Data (Code integer, Name text, Extra real, Later "
           "text); INSERT INTO Data VALUES (1, 'a', 0.5, 'kept'); UPDATE Version SET "
           "Db_Version = 9");
     },
     false},
};

class UpgradeFaultSweep : public ::testing::TestWithParam<SweepCase<Operation<UpgradeRun>>> {};

TEST_P(UpgradeFaultSweep, EveryFailingAccessLeavesEachTableOldOrUpgraded) {
  Sweep(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Operations, UpgradeFaultSweep,
                         ::testing::ValuesIn(wuxtest::SweepCases(kUpgradeOperations)),
                         wuxtest::SweepCaseName<Operation<UpgradeRun>>);

}  // namespace
