/*
 * Tests of the resource tables: dash patterns, fonts, configuration text, and fill patterns with
 * their bitmaps. ResourceWriteCad exposes the protected TWriteCad operations and replaces the
 * option-text, rectangle and entity read and write steps with recorders. The pattern tests can
 * then check exactly what the store hands to those steps without real entity rows.
 * CadResourcesTest opens the store on the fixture's file and seeds or checks rows through separate
 * connections. CadPatternTest points the store at a pattern drawing for each test and back in
 * TearDown.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CadStoreFixture.h"
#include "SqlValues.h"
#include "StoreFailures.h"
#include "TDashPattern.h"
#include "TestConnection.h"
#include "Tsql_stmt.h"
#include "Tvgintf.h"
#include "WuxDrawing_pattern.h"
#include "WuxLayer.h"
#include "WuxPattern.h"

namespace cadtest {
namespace {

using wuxtest::SqlRow;
using wuxtest::SqlValue;

// The store with the resource operations in reach, and the pieces a
// pattern's layer is written and read through replaced by recorders.
class ResourceWriteCad : public TestWriteCad {
 public:
  using TestWriteCad::TestWriteCad;
  using TWriteCad::CopyPatterns;
  using TWriteCad::HandlePatternLayer;
  using TWriteCad::ReadPattern_Bitmap;
  using TWriteCad::ReadPatterns;
  using TWriteCad::SetPatternCodes;
  using TWriteCad::WriteOnePattern;
  using TWriteCad::WritePatterns;

  // Records the text with the owning code instead of writing an OptionStrs row.
  void writeEntOptionsStr(std::string text, long code) override {
    optionTexts.emplace_back(std::move(text), code);
  }
  // Records the rectangle and advances the caller's point index by two, as a written rectangle
  // would.
  void writeRect(TCadRect rect, int, int* index) override {
    rects.push_back(rect);
    *index += 2;
  }
  std::string readEntOptStr(long) override { return storedText; }
  // Records "entity <column 1> of <drawing code>" for each row the store hands over and builds
  // nothing, returning null.
  WuxDrawEnt* ReadOneEnt(Tsql_stmt* stmt, WuxDrawEnt*, WuxDrawEnt*) override {
    reads.push_back("entity " + std::to_string(stmt->Column_Int(1)) + " of " +
                    std::to_string(DrawCode()));
    return nullptr;
  }
  // Records the owner, the extra SQL condition the store appends, and the drawing code current at
  // that moment.
  void ReadEnts(WuxDrawComposite*, int owner, std::string extra) override {
    reads.push_back("owner " + std::to_string(owner) + extra + " of " + std::to_string(DrawCode()));
  }
  // Advances the index by two like writeRect and returns the rectangle a test stored in
  // storedRect.
  TCadRect ReadRect(long, int* index) override {
    *index += 2;
    return storedRect;
  }

  std::vector<std::pair<std::string, long>> optionTexts;
  std::vector<TCadRect> rects;
  std::vector<std::string> reads;
  std::string storedText;
  TCadRect storedRect;
};

class CadResourcesTest : public CadStoreTest {
 protected:
  // OpenExisting must return 1 for the file to be usable; synchronous OFF stops SQLite from
  // syncing to disk on each commit.
  void SetUp() override {
    ASSERT_EQ(res.CadDb()->OpenExisting(path, false), 1);
    wuxtest::RunSql(res.CadDb()->get_Db(), "PRAGMA synchronous = OFF");
  }

  // True when no transaction is open on the store's connection; tests use it to show a write ended
  // its transaction, even on failure.
  bool Autocommit() { return sqlite3_get_autocommit(res.CadDb()->get_Db()) != 0; }

  // A CAD store on the fixture's file, with recorders.
  ResourceWriteCad res{&cadData, &utils, &messenger};

  void Exec(const std::string& sql) {
    wuxtest::TestConnection(path, wuxtest::TestConnection::Mode::ReadWrite).run(sql);
  }

  // Keys the dash into the drawing's list first and sets its code after; code -1 stands for a dash
  // with no stored number.
  TDashPattern* AddDash(const std::string& name, int code, const std::string& lengths) {
    auto* dash = new TDashPattern();
    dash->setPattern(lengths);
    EXPECT_TRUE(drawing.DashList()->KeyIntoList(dash, name, false));
    dash->set_Code(code);
    return dash;
  }

  // Sorted by code, so tests can compare the whole table as one vector.
  std::vector<SqlRow> Dashes() const {
    return reader.rows("SELECT DashCode, Name, Dashes FROM DashPatterns ORDER BY DashCode");
  }

  static SqlRow DashRow(long long code, const std::string& name, const std::string& dashes) {
    return {wuxtest::Int(code), wuxtest::Text(name), wuxtest::Text(dashes)};
  }
};

// Stored codes are 1, 5 and 7, and only 5 is used by an entity of drawing 2. Writing drawing 1
// replaces row 1 with "one" and its note, numbers the two new dashes 8 and 9 after the largest
// stored code 7, and keeps 5. Row 7, used by no entity, is gone.
TEST_F(CadResourcesTest, NewDashCodesFollowTheLargestAndUsedRowsStay) {
  ASSERT_NO_FATAL_FAILURE(
      Exec("INSERT INTO DashPatterns VALUES (1, 'a', '1', 0, ''), (5, 'e', '5', 0, ''), "
           "(7, 'unused', '7', 0, '');"
           "INSERT INTO Entities (DrawingCode, EntCode, DashCode) VALUES (2, 10, 5)"));
  res.set_DrawCode(1);
  TDashPattern* one = AddDash("one", 1, "4, 2");
  TDashPattern* first = AddDash("new1", -1, "3");
  TDashPattern* second = AddDash("new2", -1, "0.5, -2");
  one->set_Note("kept note");

  res.writeDashes();

  EXPECT_FALSE(res.ErrorFlag());
  EXPECT_EQ(first->Code(), 8);
  EXPECT_EQ(second->Code(), 9);
  EXPECT_EQ(Dashes(),
            (std::vector<SqlRow>{DashRow(1, "one", "4, 2"), DashRow(5, "e", "5"),
                                 DashRow(8, "new1", "3"), DashRow(9, "new2", "0.5, -2")}));
  EXPECT_EQ(reader.value("SELECT Note FROM DashPatterns WHERE DashCode = 1").text, "kept note");
  EXPECT_TRUE(Autocommit());
}

TEST_F(CadResourcesTest, AFailedDashWriteLeavesTheRowsAsTheyWere) {
  ASSERT_NO_FATAL_FAILURE(
      Exec("INSERT INTO DashPatterns VALUES (1, 'a', '1', 0, ''), "
           "(7, 'unused', '7', 0, '')"));
  const auto before = Dashes();
  // The second insert into DashPatterns fails, after a first row may already have been written.
  wuxtest::RaiseOnInsert(path, "DashPatterns", 2);
  AddDash("one", 1, "4, 2");
  AddDash("two", 2, "3");

  res.writeDashes();

  EXPECT_TRUE(res.ErrorFlag());
  EXPECT_TRUE(Autocommit());
  // The whole write is rolled back: the table equals its earlier contents, and the messenger shows
  // the injected failure.
  EXPECT_EQ(Dashes(), before);
  EXPECT_EQ(messenger.lastText(), wuxtest::kInjectedFailure);
}

// Drawing 1's entities use codes 1 and 2, so drawing 2's save, whose list holds only "long", must
// keep both rows.
TEST_F(CadResourcesTest, AnotherDrawingsSaveKeepsTheDashesInUse) {
  res.set_DrawCode(1);
  AddDash("dot", 1, "1, 1");
  AddDash("dash", 2, "4, 2");
  res.writeDashes();
  ASSERT_NO_FATAL_FAILURE(
      Exec("INSERT INTO Entities (DrawingCode, EntCode, DashCode) VALUES (1, 10, 1), (1, 11, 2)"));

  drawing.DashList()->DeleteAll();
  res.set_DrawCode(2);
  AddDash("long", 3, "10, 2");
  res.writeDashes();

  EXPECT_EQ(Dashes(), (std::vector<SqlRow>{DashRow(1, "dot", "1, 1"), DashRow(2, "dash", "4, 2"),
                                           DashRow(3, "long", "10, 2")}));
}

// The file holds b (code 4, note "nb") and a (code 9, NULL note); each pass reads them into a list
// that already holds "A".
TEST_F(CadResourcesTest, ReadDashesWithAndWithoutCodes) {
  ASSERT_NO_FATAL_FAILURE(
      Exec("INSERT INTO DashPatterns VALUES (4, 'b', '2, 1', 0, 'nb'), (9, 'a', '1', 0, NULL)"));
  for (const bool readCodes : {true, false}) {
    SCOPED_TRACE(readCodes);
    drawing.DashList()->DeleteAll();
    AddDash("A", 2, "7");  // holds the name "a" already

    res.readDashes(readCodes);

    auto* list = drawing.DashList();
    ASSERT_EQ(list->GetCount(), 2u);
    TDashPattern* held = list->FindFromStr("a");
    // The lookup "a" finds the held "A", so the stored "a" is not read over it.
    EXPECT_EQ(held->GetDashStr(), "7") << "a held name stays as it was";
    TDashPattern* read = list->FindFromStr("b");
    EXPECT_EQ(read->Code(), readCodes ? 4 : -1);
    EXPECT_EQ(read->GetDashStr(), "2, 1");
    EXPECT_EQ(read->Note(), "nb");
  }
  // The read pattern without a code is numbered after the stored ones.
  res.writeDashes();
  // 10 is one past the largest stored code, 9.
  EXPECT_EQ(drawing.DashList()->FindFromStr("b")->Code(), 10);
}

// The file holds 7 Other and 2 Old, and the surface holds Serif 2, Mono 0 and an unnumbered
// "Loose". Writing replaces 2, adds 0, keeps 7 and stores no row for -1, leaving 3 rows.
TEST_F(CadResourcesTest, FontsAddedOrReplacedByCodeNeverDeleted) {
  ASSERT_NO_FATAL_FAILURE(Exec("INSERT INTO Fonts VALUES (7, 'Other'), (2, 'Old')"));
  surface.AddLocalFont("Serif", 2);
  surface.AddLocalFont("Mono", 0);
  auto* unnumbered = new WuxStrCode2();
  ASSERT_TRUE(surface.get_LocalFontList()->KeyIntoList(unnumbered, "Loose", false));
  unnumbered->set_Code(-1);

  res.writeFonts();

  EXPECT_EQ(reader.count("SELECT * FROM Fonts"), 3u);
  EXPECT_EQ(reader.value("SELECT Name FROM Fonts WHERE Code = 2").text, "Serif");
  EXPECT_EQ(reader.value("SELECT Name FROM Fonts WHERE Code = 0").text, "Mono");
  EXPECT_EQ(reader.value("SELECT Name FROM Fonts WHERE Code = 7").text, "Other");

  surface.DeleteLocalFonts();
  res.readFonts();
  EXPECT_EQ(surface.get_LocalFont(7), "Other");
  EXPECT_EQ(surface.get_LocalFont(2), "Serif");
}

// Configuration text lives in one row per drawing code, at EntCode 0 and TxtIndex 3; a second save
// replaces it.
TEST_F(CadResourcesTest, ConfigDataReplacesItsRow) {
  res.set_DrawCode(3);
  res.SaveConfigData("first");
  res.SaveConfigData("second");
  EXPECT_EQ(reader
                .rows("SELECT OptionStr FROM OptionStrs WHERE DrawingCode = 3 AND EntCode = 0 "
                      "AND TxtIndex = 3")
                .size(),
            1u);
  EXPECT_EQ(reader.value("SELECT OptionStr FROM OptionStrs WHERE TxtIndex = 3").text, "second");

  // With the connection query-only the third save fails: the error flag is set, no transaction
  // stays open, and the row still says "second".
  wuxtest::SetQueryOnly(res.CadDb()->get_Db(), true);
  res.SaveConfigData("third");
  wuxtest::SetQueryOnly(res.CadDb()->get_Db(), false);
  EXPECT_TRUE(res.ErrorFlag());
  EXPECT_TRUE(Autocommit());
  EXPECT_EQ(reader.value("SELECT OptionStr FROM OptionStrs WHERE TxtIndex = 3").text, "second");
}

// The store working on a pattern drawing on the fixture's surface.
class CadPatternTest : public CadResourcesTest {
 protected:
  void SetUp() override {
    CadResourcesTest::SetUp();
    res.set_DrawingIntf(&patterns);
  }
  // `patterns` belongs to this derived fixture and is destroyed before the base's `res`, so the
  // store is pointed back at the base drawing first.
  void TearDown() override { res.set_DrawingIntf(&drawing); }

  // The project flag is set before the pattern joins the drawing and the code after; -1 leaves it
  // unnumbered.
  WuxPattern* AddPattern(const std::string& name, bool project, int code = -1) {
    WuxPattern* p = patterns.CreatePattern(nullptr);
    p->set_ProjFlag(project);
    EXPECT_TRUE(patterns.AddPattern(p, name, false));
    p->set_Code(code);
    return p;
  }

  // A repeating but not constant byte run ((i * 37) % 256), so a read-back with moved or lost
  // bytes compares unequal.
  static std::string Bytes(int count) {
    std::string bytes(static_cast<std::size_t>(count), '\0');
    for (int i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 37) % 256);
    return bytes;
  }

  WuxDrawing_pattern patterns{&surface, &NoMessenger};
};

// Drawing patterns are renumbered 1 and 2 in list order, whatever they held (40 and -1). Project
// patterns get codes from 16000 up, and 16005 stays while 3 gets a different code. Each pattern's
// layer carries its pattern's code.
TEST_F(CadPatternTest, PatternCodes) {
  WuxPattern* d1 = AddPattern("a", false, 40);
  WuxPattern* p1 = AddPattern("b", true, 3);
  WuxPattern* d2 = AddPattern("c", false);
  WuxPattern* p2 = AddPattern("d", true, 16005);

  res.SetPatternCodes();

  EXPECT_EQ(d1->Code(), 1);
  EXPECT_EQ(d2->Code(), 2);
  EXPECT_GE(p1->Code(), 16000);
  EXPECT_NE(p1->Code(), p2->Code());
  EXPECT_EQ(p2->Code(), 16005);
  for (WuxPattern* p : {d1, p1, d2, p2}) EXPECT_EQ(p->Layer()->PatternCode(), p->Code());
}

// Writes one pattern with a bitmap and one without. The option text is "1.5, 0, 2, 0" from scale
// 1.5, angle 0 and offset (2, 1e-30), and the Images row is keyed by drawing code 4 and the name
// "it's".
TEST_F(CadPatternTest, PatternTextRectAndBitmap) {
  res.set_DrawCode(4);
  WuxPattern* p = AddPattern("it's", false, 1);
  p->set_Scale(1.5);
  p->set_Angle(0);
  p->set_Offset(TPointXY(2, 1e-30));
  p->BoundRect()->SetPoints(TPointXY(0, 0), TPointXY(3, 4));
  // 24 bytes: four per pixel for a 3 by 2 bitmap.
  const std::string bytes = Bytes(4 * 3 * 2);
  ASSERT_TRUE(p->SetPattern_FromBitmap(reinterpret_cast<const unsigned char*>(bytes.data()),
                                       static_cast<int>(bytes.size()), 3, 2));
  WuxPattern* plain = AddPattern("plain", false, 2);

  res.WriteOnePattern(p);
  res.WriteOnePattern(plain);

  ASSERT_EQ(res.optionTexts.size(), 2u);
  EXPECT_EQ(res.optionTexts[0].first, "1.5, 0, 2, 0");
  EXPECT_EQ(res.optionTexts[0].second, p->Layer()->EntCode);
  ASSERT_EQ(res.rects.size(), 2u);
  EXPECT_EQ(res.rects[0].MaxX(), 3);
  const auto rows = reader.rows(
      "SELECT DrawingCode, ImageID, ImageType, Width, Height, ImageData "
      "FROM Images");
  ASSERT_EQ(rows.size(), 1u) << "no row for a pattern without a surface pattern";
  EXPECT_EQ(rows[0][0].integer, 4);
  EXPECT_EQ(rows[0][1].text, "it's");
  EXPECT_EQ(rows[0][2].integer, 1);
  EXPECT_EQ(rows[0][3].integer, 3);
  EXPECT_EQ(rows[0][4].integer, 2);
  EXPECT_EQ(rows[0][5].type, SQLITE_BLOB);
  EXPECT_EQ(rows[0][5].text, bytes);

  // Read back into a new pattern of that name: the same bytes reach the
  // surface.
  patterns.DeletePatterns(true);
  WuxPattern* read = AddPattern("it's", false, 1);
  res.ReadPattern_Bitmap(read);
  int width = 0, height = 0, stride = 0;
  const unsigned char* got = read->GetBitMap(&width, &height, &stride);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 2);
  // height * stride bytes are compared with the 24 written.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(got), height * stride), bytes);
  EXPECT_FALSE(res.ErrorFlag());
}

// Of four rows named "p", only the two of drawing 4 with type 1 apply, and the later one is 2
// pixels wide. Its byte 7 is 8, while the type-2 row and the drawing-5 row are not read.
TEST_F(CadPatternTest, LastBitmapRowWins) {
  res.set_DrawCode(4);
  ASSERT_NO_FATAL_FAILURE(
      Exec("INSERT INTO Images VALUES (4, 'p', 1, 1, 1, x'01020304'), "
           "(4, 'p', 1, 2, 1, x'0102030405060708'), "
           "(4, 'p', 2, 1, 1, x'09090909'), (5, 'p', 1, 1, 1, x'0A0A0A0A')"));
  WuxPattern* p = AddPattern("p", false, 1);
  res.ReadPattern_Bitmap(p);
  int width = 0, height = 0, stride = 0;
  const unsigned char* got = p->GetBitMap(&width, &height, &stride);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(width, 2);
  EXPECT_EQ(got[7], 8);
}

// Project resources live under drawing code -1. Writing drops the type-1 image "old" and its
// layer, keeps the type-2 row "keep", writes "proj" under -1, leaves drawing 6's own row alone,
// and restores the drawing code to 6.
TEST_F(CadPatternTest, ProjectPatternsRewrittenUnderTheProjectCode) {
  ASSERT_NO_FATAL_FAILURE(
      Exec("INSERT INTO Images VALUES (-1, 'old', 1, 1, 1, x'00'), (-1, 'keep', 2, 1, 1, x'00'), "
           "(6, 'mine', 1, 1, 1, x'00');"
           "INSERT INTO Layers (DrawingCode, LayerCode, LayerName) VALUES (-1, 3, 'old')"));
  res.set_DrawCode(6);
  WuxPattern* project = AddPattern("proj", true, 16000);
  const std::string bytes = Bytes(4);
  ASSERT_TRUE(project->SetPattern_FromBitmap(reinterpret_cast<const unsigned char*>(bytes.data()),
                                             4, 1, 1));

  res.WritePatterns();

  EXPECT_EQ(res.DrawCode(), 6);
  EXPECT_FALSE(res.ErrorFlag());
  EXPECT_EQ(reader.rows("SELECT DrawingCode, ImageID, ImageType FROM Images ORDER BY rowid").size(),
            3u);
  EXPECT_EQ(reader.count("SELECT * FROM Images WHERE DrawingCode = -1 AND ImageID = 'old'"), 0u);
  EXPECT_EQ(reader.count("SELECT * FROM Images WHERE DrawingCode = -1 AND ImageType = 2"), 1u);
  EXPECT_EQ(reader.count("SELECT * FROM Images WHERE DrawingCode = -1 AND ImageID = 'proj'"), 1u);
  EXPECT_EQ(reader.count("SELECT * FROM Images WHERE DrawingCode = 6"), 1u);
  EXPECT_EQ(reader.count("SELECT * FROM Layers WHERE DrawingCode = -1 AND LayerName = 'old'"), 0u);
  EXPECT_EQ(reader.count("SELECT * FROM Layers WHERE DrawingCode = -1 AND LayerName = 'proj'"), 1u);
}

TEST_F(CadPatternTest, ReadPatternLayerBecomesAPattern) {
  ASSERT_NO_FATAL_FAILURE(Exec("INSERT INTO Images VALUES (-1, 'read', 1, 1, 1, x'05060708')"));
  // Read as scale 1.5, angle 0.25 and offset (2, 3), the order WriteOnePattern writes them in.
  res.storedText = "1.5, 0.25, 2, 3";
  res.storedRect = TCadRect(TPointXY(1, 1), TPointXY(5, 6));
  auto* layer = new WuxLayer();
  res.set_DrawCode(-1);

  // With code 16002 read under drawing -1, the layer becomes a project pattern of that name, its
  // rectangle coming from ReadRect and its bitmap from the Images row under -1.
  res.HandlePatternLayer(16002, layer, "read");
  res.set_DrawCode(0);

  WuxPattern* p = patterns.get_PatternFromStr("read");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Layer(), layer);
  EXPECT_EQ(p->Code(), 16002);
  EXPECT_TRUE(p->ProjFlag());
  EXPECT_DOUBLE_EQ(p->Scale(), 1.5);
  EXPECT_DOUBLE_EQ(p->Angle(), 0.25);
  EXPECT_DOUBLE_EQ(p->Offset().getX(), 2);
  EXPECT_DOUBLE_EQ(p->Offset().getY(), 3);
  EXPECT_DOUBLE_EQ(p->BoundRect()->MaxY(), 6);
  EXPECT_NE(p->Pattern(), nullptr) << "its bitmap was read";
}

// Entities under -1 are 20 and 23 with owner 0 and 21 under 20; 22 belongs to drawing 3. The
// existing patterns are cleared. Only the top-level rows of -1 go to ReadOneEnt, then drawing 3's
// owner-0 rows with a pattern code are read through ReadEnts. The drawing code ends at 3 again.
TEST_F(CadPatternTest, ReadPatternsReplacesEveryPatternProjectFirst) {
  ASSERT_NO_FATAL_FAILURE(
      Exec("INSERT INTO Entities (DrawingCode, EntCode, OwnerCode, EntType) "
           "VALUES (-1, 20, 0, 1), (-1, 21, 20, 2), (3, 22, 0, 1), "
           "(-1, 23, 0, 1)"));
  AddPattern("old", false, 1);
  AddPattern("oldProject", true, 16000);
  res.set_DrawCode(3);

  res.ReadPatterns();

  EXPECT_EQ(patterns.PatternList()->GetCount(), 0u);
  EXPECT_EQ(res.reads, (std::vector<std::string>{"entity 20 of -1", "entity 23 of -1",
                                                 "owner 0 And PatternCode > 0 of 3"}));
  EXPECT_EQ(res.DrawCode(), 3);
}

TEST_F(CadPatternTest, CopyPatternsKeepsEveryPattern) {
  AddPattern("x", false, 1);
  AddPattern("y", true, 16001);
  // Copying leaves both patterns in the list as separate objects, and the project flag survives.
  res.CopyPatterns();
  EXPECT_EQ(patterns.PatternList()->GetCount(), 2u);
  EXPECT_NE(patterns.get_PatternFromStr("x"), patterns.get_PatternFromStr("y"));
  EXPECT_TRUE(patterns.get_PatternFromStr("y")->ProjFlag());
}

}  // namespace
}  // namespace cadtest
