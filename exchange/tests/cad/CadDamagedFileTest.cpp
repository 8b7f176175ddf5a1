// Damaged CAD database files, opened through the CAD front and read whole:
// cut short, overwritten, a table dropped, short of a column or of another
// layout. Each ends in a failure reported to the user or the messenger,
// never in a crash, a hang or a read taken for good. Also the damaged
// layer trees a read must refuse without freeing what it still reads.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CadFileGenerator.h"
#include "CadStoreFixture.h"
#include "FileDamage.h"
#include "ScriptedUiUtils.h"
#include "StructureFiles.h"
#include "Tdbfuncs.h"
#include "TestConnection.h"
#include "WuxLayer.h"
#include "WuxSqlite_Cad.h"

namespace cadtest {
namespace {

using Conn = wuxtest::TestConnection;

std::string FileIn(const std::string& dir) {
  return dir + "/WuxCad.sqlite";
}

// A CAD file of the current version with two drawings of several layers,
// and a way to open and read the whole of a file.
class CadDamagedFile : public CadDataTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(sound);
    std::filesystem::copy_file(wuxtest::StructureFile(wuxtest::kCadStructure), FileIn(sound));
    {
      wuxtest::CadFileGenerator generator(FileIn(sound), 7);
      generator.AddDrawing(1, "Plan", {4, 3}, 3);
      generator.AddDrawing(2, "Detail", {3}, 2);
    }
    Conn(FileIn(sound), Conn::Mode::ReadWrite)
        .run(
            "INSERT INTO Version VALUES (210905, 0);"
            "INSERT INTO DashPatterns VALUES (1, 'dots', '1,2', 0, 'fine');");
    ASSERT_EQ(OpenAndReadAll(sound), "");
    ASSERT_EQ(Reports(), 0u) << messenger.lastText();
  }

  // Opens the file of dir through a front of its own and reads every
  // drawing, the dash patterns and the fill patterns: the first step that
  // went wrong, or "" when none did.
  std::string OpenAndReadAll(const std::string& dir) {
    WuxDrawing target(&surface, &NoMessenger);
    TwuxCadData data(&target, &vgData, &drawingData);
    TSqlUtils utils(&messenger);
    TWriteCad store(&data, &utils, &messenger);
    Tdbfuncs funcs(&utils, &messenger);
    TUpdateDB updater(&funcs, wuxtest::StructureDir());
    WuxSqlite_Cad front(&store, &updater, false);
    if (!front.SetDb2(dir, false)) return "open";
    std::string failed;
    const std::vector<std::string> names = store.getDrawingList();
    if (names != std::vector<std::string>{"Detail", "Plan"}) failed = "drawing list";
    for (const std::string& name : names) {
      if (!store.ReadDrawing(name, true) && failed.empty()) failed = "drawing " + name;
    }
    store.readDashes(true);
    store.ReadProjectPatterns();
    // "Layer1" of "Detail" replaces that of "Plan".
    if (failed.empty() && target.get_LayerCount() != 2) failed = "layers";
    if (failed.empty() && store.ErrorFlag()) failed = "error flag";
    front.CloseDb();
    return failed;
  }

  std::size_t Reports() const { return messenger.records().size() + ui.records().size(); }

  wuxtest::TempDir dir;
  std::string sound = dir.file("sound");
  wuxtest::ScriptedUiUtils ui;
  wuxtest::RecordingMessenger messenger;
};

TEST_F(CadDamagedFile, EveryDamageEndsInAReportedFailure) {
  const auto damages = wuxtest::FileDamages(
      {"Drawings", "Layers", "Entities", "Points", "Text", "OptionStrs", "DashPatterns"});
  int n = 0;
  for (const wuxtest::FileDamage& damage : damages) {
    SCOPED_TRACE(damage.name);
    const std::string damaged = dir.file("damaged" + std::to_string(++n));
    std::filesystem::create_directory(damaged);
    std::filesystem::copy_file(FileIn(sound), FileIn(damaged));
    damage.apply(FileIn(damaged));
    messenger.clear();
    ui.clear();
    const std::string failed = OpenAndReadAll(damaged);
    EXPECT_NE(failed, "");
    EXPECT_GT(Reports(), 0u) << failed;
  }
}

// Layer rows stored below a layer, or as its exclusion, under the name of
// that layer: added to the drawing, they would replace, and so delete, the
// layer whose entities are being read. They are left out, the read ends
// with the error flag set, and the layer keeps what it holds.
TEST_F(CadDamagedFile, LayerRowUnderALayerOfItsNameIsLeftOut) {
  const wuxtest::StoreReader reader(FileIn(sound));
  const long long code =
      reader.value("SELECT LayerCode FROM Layers WHERE DrawingCode = 1 AND LayerName = 'Layer2'")
          .integer;
  const long long children =
      reader.value("SELECT count(*) FROM Entities WHERE DrawingCode = 1 AND OwnerCode = ?", {code})
          .integer;
  ASSERT_GT(children, 0);
  for (const long long owner : {code, -code}) {
    SCOPED_TRACE(owner > 0 ? "a child of the layer" : "an exclusion of the layer");
    const std::string damaged = dir.file("nested" + std::to_string(owner));
    std::filesystem::create_directory(damaged);
    std::filesystem::copy_file(FileIn(sound), FileIn(damaged));
    Conn(FileIn(damaged), Conn::Mode::ReadWrite)
        .run("INSERT INTO Entities VALUES (1, 900, " + std::to_string(owner) +
             ", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1);"
             "INSERT INTO Layers VALUES (1, 900, 'Layer2', 0, '', 0, -1);"
             "INSERT INTO Entities VALUES (1, 901, 900, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1);");

    WuxDrawing target(&surface, &NoMessenger);
    TwuxCadData data(&target, &vgData, &drawingData);
    TSqlUtils utils(&messenger);
    TWriteCad store(&data, &utils, &messenger);
    ASSERT_EQ(store.CadDb()->OpenExisting(FileIn(damaged), false), 1);
    EXPECT_FALSE(store.ReadDrawing("Plan", false));
    WuxLayer* layer = target.get_LayerList()->FindLayer("Layer2");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->EntCode, code);
    EXPECT_EQ(layer->EntCount(), children);
    EXPECT_EQ(target.get_LayerCount(), 2);
  }
}

}  // namespace
}  // namespace cadtest
