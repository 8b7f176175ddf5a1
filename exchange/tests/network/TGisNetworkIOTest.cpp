/*
 * Exercises TGisNetworkIO against a copied structure file through the NetStoreTest fixture. Its
 * Save and Read helpers write and load a StoredNetwork, and its Dump, Rows and Reader inspect the
 * file with separate SQL. Round trips under each distance unit prove every field returns, and the
 * row tests pin the exact values, codes and storage classes written. Further tests cover replacing
 * a network, odd stored values, option strings, name prompts, link-only saves, point and display
 * records, deletion, orphan removal, and names holding quotes or SQL. Save and Read leave a
 * current network code that the option, point and projection calls then use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetStoreFixture.h"
#include "NetworkListRows.h"
#include "ScriptedUiUtils.h"
#include "StoreFailures.h"
#include "TSqlUtils.h"
#include "TTableWux.h"
#include "TvgOptions.h"

namespace {

using wuxtest::SqlValue;

// ---- Round trips

struct UnitSetting {
  int distUnit;
  bool longLat;
};

class NetStoreRoundTrip : public NetStoreTest, public ::testing::WithParamInterface<UnitSetting> {};

TEST_P(NetStoreRoundTrip, EveryFieldReadsBackIntoAFreshNetwork) {
  TPoint2D::setDistUnits(GetParam().distUnit);
  TPoint2D::set_longlat(GetParam().longLat);
  StoredNetwork saved;
  FillSample(saved, "Town");
  ASSERT_TRUE(Save(saved));
  EXPECT_FALSE(io.ErrorFlag());

  // Settings are flipped before reading, e.g. unit 0 becomes 1 and any other unit becomes 0, so
  // getting the saved values back proves Read restored them from the file.
  TPoint2D::setDistUnits(GetParam().distUnit == 0 ? 1 : 0);
  TPoint2D::set_longlat(!GetParam().longLat);
  StoredNetwork read;
  ASSERT_TRUE(Read("Town", read));
  ExpectSameNetwork(saved, read);
  // The stored unit and long-lat mode are back, miles and kilometres too.
  EXPECT_EQ(TPoint2D::getDistUnits(""), GetParam().distUnit);
  EXPECT_EQ(TPoint2D::get_longlat(), GetParam().longLat);
  // Each save records 210927 as Version_LastWrite in Options, as the row tests below show.
  EXPECT_EQ(io.readVersionLastWrite(), 210927);
  EXPECT_TRUE(messenger.records().empty()) << messenger.lastText();
}

// Units 0 to 4, with long-lat mode on only for units 2 and 4.
INSTANTIATE_TEST_SUITE_P(Units, NetStoreRoundTrip,
                         ::testing::Values(UnitSetting{0, false}, UnitSetting{1, false},
                                           UnitSetting{2, true}, UnitSetting{3, false},
                                           UnitSetting{4, true}));

TEST_F(NetStoreTest, SavedTwiceBesideAnotherNetworkWhichStaysUntouched) {
  StoredNetwork other;
  FillSample(other, "Other");
  // A value unique to Other, so a save of Mine that touched Other's row would show in the
  // comparison.
  other.net.storedValue1 = 99;
  ASSERT_TRUE(Save(other));
  io.writeOptionStr("Theme", "dark");
  // Collects Other's rows from the dump. Its Networks row is found because "Networks: " is 10
  // characters, so "Other|" starts at 10. Every other row is taken when it holds ": 1|", a first
  // column of 1, Other's code.
  const auto otherRows = [&] {
    std::vector<std::string> rows;
    for (const std::string& row : Dump()) {
      if (row.rfind("Networks: ", 0) == 0) {
        // The other network loses its selection flag, nothing else.
        if (row.find("Other|") == 10) rows.push_back(row);
        continue;
      }
      if (row.find(": 1|") != std::string::npos) rows.push_back(row);
    }
    return rows;
  };
  const std::vector<std::string> before = otherRows();

  StoredNetwork mine;
  FillSample(mine, "Mine");
  ASSERT_TRUE(Save(mine));
  // The second save of Mine replaces its rows; the five NetLines rows under code 2 below show they
  // were not doubled.
  ASSERT_TRUE(Save(mine));

  std::vector<std::string> after = otherRows();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    // Networks rows are skipped because Other's Selected_Flag falls from 1 to 0 once Mine is
    // saved.
    if (before[i].rfind("Networks: ", 0) == 0) continue;
    EXPECT_EQ(after[i], before[i]);
  }
  EXPECT_EQ(Rows("SELECT ID, Code, Selected_Flag FROM Networks Order By Code"),
            (std::vector<std::string>{"Other|1|0", "Mine|2|1"}));
  EXPECT_EQ(Reader().count("SELECT * FROM NetLines WHERE Network_Code = 2"), 5u);
  // Theme was written while Other was current, so it stays under code 1; each network gets its own
  // Version_LastWrite.
  EXPECT_EQ(Rows("SELECT Network_Code, Name, OptionStr FROM Options Order By Network_Code, Name"),
            (std::vector<std::string>{"1|Theme|dark", "1|Version_LastWrite|210927",
                                      "2|Version_LastWrite|210927"}));

  StoredNetwork readOther;
  ASSERT_TRUE(Read("Other", readOther));
  ExpectSameNetwork(other, readOther);
  StoredNetwork readMine;
  ASSERT_TRUE(Read("Mine", readMine));
  ExpectSameNetwork(mine, readMine);
}

// A network read back keeps its links' shape points as plain coordinates
// until they are asked for as poly-lines: saved again, it writes the same
// point rows. (Its group-less link reads back into the default group.)
TEST_F(NetStoreTest, ANetworkReadBackSavesTheSamePointRowsAgain) {
  const auto pointRows = [this] {
    std::vector<std::string> rows;
    for (const std::string& row : Dump()) {
      if (row.rfind("Pts: ", 0) == 0) rows.push_back(row);
    }
    return rows;
  };
  StoredNetwork mine;
  FillSample(mine, "Mine");
  ASSERT_TRUE(Save(mine));
  const std::vector<std::string> before = pointRows();
  StoredNetwork again;
  ASSERT_TRUE(Read("Mine", again));
  ASSERT_TRUE(Save(again));
  // Reading back and saving again writes identical Pts rows, so the shape points kept their stored
  // coordinates through the read.
  EXPECT_EQ(pointRows(), before);
  ExpectSameNetwork(mine, again);
}

// ---- The stored rows

TEST_F(NetStoreTest, NetworksRowHoldsItsThirtyOnePositions) {
  // Unit 2 and long-lat mode are set before the save so the unit and long-lat columns hold values
  // other than the defaults.
  TPoint2D::setDistUnits(2);
  TPoint2D::set_longlat(true);
  StoredNetwork s;
  FillSample(s, "Town");
  ASSERT_TRUE(Save(s));
  const std::vector<wuxtest::SqlRow> rows = Reader().rows("SELECT * FROM Networks");
  ASSERT_EQ(rows.size(), 1u);
  const wuxtest::SqlRow& r = rows[0];
  // Positions follow the table's column order, which SELECT * returns.
  ASSERT_EQ(r.size(), 31u);
  EXPECT_EQ(r[0].text, "Town");
  EXPECT_EQ(r[1].integer, 1);
  EXPECT_EQ(r[2].text, "Roads of the 'old' town");
  EXPECT_EQ(r[3].real, 12.5);
  EXPECT_EQ(r[4].real, -3.25);
  EXPECT_EQ(r[5].real, 1e-7);
  // The type checks pin the storage class as well as the value: positions 6, 7 and 29 must be
  // integers, 22 a real.
  EXPECT_EQ(r[6].type, SQLITE_INTEGER);
  EXPECT_EQ(r[6].integer, 2);  // the distance-unit code beside its text
  EXPECT_EQ(r[7].type, SQLITE_INTEGER);
  EXPECT_EQ(r[7].integer, 0);
  // Positions 8 and 12 are stored as NULL, not as empty text or zero.
  EXPECT_TRUE(r[8].isNull());
  EXPECT_EQ(r[9].integer, 1);
  EXPECT_EQ(r[10].text, "+proj=longlat +datum=WGS84");
  EXPECT_EQ(r[11].text, "EPSG:3857");
  EXPECT_TRUE(r[12].isNull());
  EXPECT_EQ(r[13].integer, 1);
  EXPECT_EQ(r[14].text, "");  // miles have no text
  EXPECT_EQ(r[15].integer, 1);
  EXPECT_EQ(r[16].text, "km / hour");
  EXPECT_EQ(r[17].real, 0.75);
  EXPECT_EQ(r[18].real, 42.5);
  EXPECT_EQ(r[19].integer, 2);
  EXPECT_EQ(r[20].text, "/data/cad");
  EXPECT_EQ(r[21].text, "Town 'plan'");
  EXPECT_EQ(r[22].type, SQLITE_FLOAT);
  EXPECT_EQ(r[22].real, 1.0);
  EXPECT_EQ(r[23].integer, 1);
  EXPECT_EQ(r[24].integer, 1);
  EXPECT_EQ(r[25].integer, 1);
  EXPECT_EQ(r[26].text, "x1,\"-\",y1");
  EXPECT_EQ(r[27].text, "A");
  EXPECT_EQ(r[28].text, "1");
  EXPECT_EQ(r[29].type, SQLITE_INTEGER);
  EXPECT_EQ(r[29].integer, 0);
  EXPECT_EQ(r[30].real, 0.25);
}

TEST_F(NetStoreTest, NodesLinksPointsGroupsAndOptionsRows) {
  StoredNetwork s;
  FillSample(s, "Town");
  // With drawing off, CadDrawFlag is stored as the real 0.0, checked at the end.
  s.drawing.set_DrawFlag(false);
  ASSERT_TRUE(Save(s));
  // Nodes rows hold the network code, the ID, a node code counted from 1 in list order, then the
  // coordinate columns; "C'1" keeps its quote.
  EXPECT_EQ(
      Rows("SELECT * FROM Nodes Order By rowid"),
      (std::vector<std::string>{
          "1|A|1|0.125|0.333333333333333|0.0|0.0", "1|B|2|100.125|-49.6666666666667|0.0|0.0",
          "1|C'1|3|200.125|-99.6666666666667|0.0|0.0", "1|D|4|300.125|-149.666666666667|0.0|0.0",
          "1|E|5|400.125|-199.666666666667|0.0|0.0", "1|F|6|500.125|-249.666666666667|0.0|0.0"}));
  // Group positions: default 0, Rail 1, roads 2, Zone 2 3; l4 has none.
  EXPECT_EQ(Rows("SELECT Network_Code, ID, Code, Node1, Node2, Direction, GroupIndex, Speed, "
                 "SpeedUnits FROM NetLines Order By rowid"),
            (std::vector<std::string>{"1|l1|1|1|2|1|1|12.3456792831421|1",
                                      "1|l2'x|2|2|3|-1|2|88.0|6", "1|l3|3|3|4|2|3|42.5|4",
                                      "1|l4|4|4|5|0|-1|42.5|2", "1|l5|5|5|1|0|0|42.5|2"}));
  // Rows owned by code 0 are the six network points with indexes 2 to 7. The other seven are shape
  // points under link codes 1, 3 and 4 (two, one and four of them), 13 rows in all.
  EXPECT_EQ(
      Rows("SELECT * FROM Pts Order By rowid"),
      (std::vector<std::string>{"1|0|2|0.0|0.0|0.0", "1|0|3|0.0|0.0|0.0", "1|0|4|3.5|4.5|0.0",
                                "1|0|5|25.0|30.0|0.0", "1|0|6|-10.0|-20.0|0.0",
                                "1|0|7|500.0|600.0|0.0", "1|1|0|10.0|1.0|0.0", "1|1|1|20.0|2.5|0.0",
                                "1|3|0|1.0|1.0|0.0", "1|4|0|5.0|5.0|0.0", "1|4|1|6.0|6.0|0.0",
                                "1|4|2|7.0|7.0|0.0", "1|4|3|5.0|5.0|0.0"}));
  // Layers rows: group name, its code 0 to 3, a colour value, and a last column of 1 only for
  // default.
  EXPECT_EQ(Rows("SELECT * FROM Layers Order By rowid"),
            (std::vector<std::string>{"1|default|0|-16777216|1", "1|Rail|1|-16777216|0",
                                      "1|roads|2|-2130741504|0", "1|Zone 2|3|-16777216|0"}));
  EXPECT_EQ(Rows("SELECT * FROM Options"),
            (std::vector<std::string>{"1|Version_LastWrite|210927"}));
  EXPECT_EQ(Reader().value("SELECT CadDrawFlag FROM Networks").real, 0.0);
  EXPECT_EQ(Reader().value("SELECT typeof(CadDrawFlag) FROM Networks").text, "real");
}

TEST_F(NetStoreTest, IndexesAreMadeOnTheFirstSave) {
  StoredNetwork s;
  FillSample(s, "Town");
  ASSERT_TRUE(Save(s));
  EXPECT_EQ(Rows("SELECT name FROM sqlite_master WHERE type = 'index' Order By name"),
            (std::vector<std::string>{"NetLinesCodeIndex", "NetPtsOwnerIndex", "NodeCodeIndex"}));
}

// Rows handed to a save in place of the network's lists are written as the
// lists are. Rows carry no link groups, so the links here have none.
TEST_F(NetStoreTest, RowsInPlaceOfTheListsAreWrittenAsTheListsAre) {
  StoredNetwork town;
  FillSample(town, "Town");
  TGisLinkList links = town.net.GisLinkList();
  // Groups are cleared because rows cannot carry them; with groups the two dumps would differ.
  for (TGisLink* link = links.GetFirst(); link != nullptr; link = links.GetNext(link))
    link->set_LinkGroupPtr(nullptr);
  wuxtest::NetworkListRows rows(&town.net);
  // A list save first, then a save of the same network from rows, mirroring the two list saves on
  // the second file.
  ASSERT_TRUE(Save(town));
  ASSERT_TRUE(io.SaveNetworkRows(&town.net, rows, &town.cells, &town.drawing));
  const std::vector<std::string> fromRows = Dump();
  // More than the six network points, so shape points came through the rows too.
  EXPECT_GT(Rows("SELECT * FROM Pts").size(), 7u);

  // The same two saves from the lists, on a new copy of the file.
  io.NetDb()->Close();
  wuxtest::TempDir second;
  path = wuxtest::CopyStructureFile(second, wuxtest::kNetworkStructure);
  ASSERT_EQ(io.NetDb()->set_Db(path), 1);
  ASSERT_TRUE(Save(town));
  ASSERT_TRUE(Save(town));
  EXPECT_EQ(Dump(), fromRows);
}

// ---- The edge cases of the format

TEST_F(NetStoreTest, SavingUnderAStoredNameReplacesItsRowsAndKeepsItsOptions) {
  StoredNetwork s;
  FillSample(s, "Town");
  ASSERT_TRUE(Save(s));
  io.writeOptionStr("Theme", "dark");
  // Dropping F leaves five nodes. F is in no link, so the counts of links, points and groups stay
  // as first saved.
  s.net.deleteNode(s.net.getNode("F", false));
  ASSERT_TRUE(Save(s));
  EXPECT_EQ(Reader().count("SELECT * FROM Networks"), 1u);
  EXPECT_EQ(Reader().count("SELECT * FROM Nodes"), 5u);
  EXPECT_EQ(Reader().count("SELECT * FROM NetLines"), 5u);
  EXPECT_EQ(Reader().count("SELECT * FROM Pts"), 13u);
  EXPECT_EQ(Reader().count("SELECT * FROM Layers"), 4u);
  // The Theme option written between the saves survives the replacement.
  EXPECT_EQ(Rows("SELECT * FROM Options Order By Name"),
            (std::vector<std::string>{"1|Theme|dark", "1|Version_LastWrite|210927"}));
  EXPECT_EQ(Reader().value("SELECT Selected_Flag FROM Networks").integer, 1);
}

TEST_F(NetStoreTest, StoredCodesAndIndexesAreReadAsTruncatedReals) {
  StoredNetwork s;
  FillSample(s, "Town");
  ASSERT_TRUE(Save(s));
  // l2 from node 3 (stored as 3.7) to node 1; its shape point index 0.0.
  Sql("UPDATE NetLines SET Node1 = 3.7, Node2 = 1 WHERE ID = 'l1'");
  Sql("UPDATE Networks SET CadDrawFlag = 0.5");
  // Node1 3.7 is read as code 3, node "C'1", and Node2 1 as "A"; the nonzero CadDrawFlag 0.5 reads
  // as drawing on.
  StoredNetwork r;
  ASSERT_TRUE(Read("Town", r));
  TGisLink* l1 = r.net.GisLinkList().Find("l1");
  ASSERT_NE(l1, nullptr);
  EXPECT_EQ(l1->get_node1()->nodeid(), "C'1");
  EXPECT_EQ(l1->get_node2()->nodeid(), "A");
  EXPECT_TRUE(r.drawing.DrawFlag());
}

TEST_F(NetStoreTest, LinkWithoutGroupOrWithAnUnknownGroupCodeReadsIntoDefault) {
  StoredNetwork s;
  FillSample(s, "Town");
  ASSERT_TRUE(Save(s));
  // 99 matches no stored group code and -5 is negative; l4 was already stored with -1.
  Sql("UPDATE NetLines SET GroupIndex = 99 WHERE ID = 'l1'");
  Sql("UPDATE NetLines SET GroupIndex = -5 WHERE ID = 'l3'");
  StoredNetwork r;
  ASSERT_TRUE(Read("Town", r));
  EXPECT_EQ(r.net.GisLinkList().Find("l1")->get_LinkGroupName(), "default");
  EXPECT_EQ(r.net.GisLinkList().Find("l3")->get_LinkGroupName(), "default");
  EXPECT_EQ(r.net.GisLinkList().Find("l4")->get_LinkGroupName(), "default");
  EXPECT_EQ(r.net.GisLinkList().Find("l2'x")->get_LinkGroupName(), "roads");
}

TEST_F(NetStoreTest, LinkGroupsAreFoundByTheirStoredCodeNotByListPosition) {
  // Saved without "default" and with groups sorting after it: a reset
  // network's "default" would shift every position.
  StoredNetwork s;
  s.net.set_id("Lines");
  AddGisLink(s.net, "a", "1", "2")->set_LinkGroup("Alpha", &s.net);
  AddGisLink(s.net, "b", "2", "3")->set_LinkGroup("Metro", &s.net);
  AddGisLink(s.net, "c", "3", "4")->set_LinkGroup("Zulu", &s.net);
  ASSERT_TRUE(Save(s));
  StoredNetwork r;
  ASSERT_TRUE(Read("Lines", r));
  EXPECT_EQ(r.net.GisLinkList().Find("a")->get_LinkGroupName(), "Alpha");
  EXPECT_EQ(r.net.GisLinkList().Find("b")->get_LinkGroupName(), "Metro");
  EXPECT_EQ(r.net.GisLinkList().Find("c")->get_LinkGroupName(), "Zulu");
}

TEST_F(NetStoreTest, LinkSpeedPassesThroughAFloat) {
  StoredNetwork s;
  FillSample(s, "Town");
  ASSERT_TRUE(Save(s));
  // A value with more digits than a float holds; the read link gets it rounded to float, as does
  // the stored l1 speed 12.3456792831421 in the row test.
  Sql("UPDATE NetLines SET Speed = 12.345678901 WHERE ID = 'l3'");
  StoredNetwork r;
  ASSERT_TRUE(Read("Town", r));
  EXPECT_EQ(r.net.GisLinkList().Find("l3")->speed, static_cast<float>(12.345678901));
}

TEST_F(NetStoreTest, OptionStringsOfTheCurrentNetwork) {
  StoredNetwork s;
  FillSample(s, "Town");
  ASSERT_TRUE(Save(s));
  EXPECT_EQ(io.readOptionStr("Missing"), "");
  // Writing the same name twice replaces the value; the count below, with the quoted name bound as
  // a parameter, finds one row.
  io.writeOptionStr("It's", "a 'quoted' value");
  io.writeOptionStr("It's", "replaced");
  EXPECT_EQ(io.readOptionStr("It's"), "replaced");
  EXPECT_EQ(Reader().count("SELECT * FROM Options WHERE Name = ?", {"It's"}), 1u);
  io.deleteOptionStr("It's");
  EXPECT_EQ(io.readOptionStr("It's"), "");
  // With every option gone, the version reads as 0 and no error is reported.
  Sql("DELETE FROM Options");
  EXPECT_EQ(io.readVersionLastWrite(), 0);
  EXPECT_TRUE(messenger.records().empty()) << messenger.lastText();
}

TEST_F(NetStoreTest, UnknownNetworkReadsAsFalseAndLeavesTheNetworkReset) {
  StoredNetwork s;
  FillSample(s, "Town");
  ASSERT_TRUE(Save(s));
  StoredNetwork r;
  FillSample(r, "Old");
  // Reading an unknown name fails, drops the current code to 0 and resets the network filled as
  // "Old": id "new", no links, one group.
  EXPECT_FALSE(Read("Nowhere", r));
  EXPECT_EQ(io.NetCode(), 0);
  EXPECT_EQ(r.net.get_id(), "new");
  EXPECT_EQ(r.net.LinkList()->GetCount(), 0u);
  EXPECT_EQ(r.net.linkGroups->GetCount(), 1u);
}

TEST_F(NetStoreTest, NamesDescriptionsAndTheirList) {
  for (const char* name : {"beta", "Alpha", "O'Neil", "alpha"}) {
    StoredNetwork s;
    FillSample(s, name);
    ASSERT_TRUE(Save(s));
  }
  io.FillNetworkList();
  // The list is ordered without regard to case, "Alpha" before "alpha", and "O'Neil" after "beta".
  EXPECT_EQ(io.NetworkNames, (std::vector<std::string>{"Alpha", "alpha", "beta", "O'Neil"}));
  EXPECT_TRUE(io.NetworkNameExists("O'Neil"));
  // The SQL in the text is only part of a name, and no such name exists.
  EXPECT_FALSE(io.NetworkNameExists("O'Neil' OR '1'='1"));
  EXPECT_EQ(io.getDescription("O'Neil"), "Roads of the 'old' town");
  EXPECT_EQ(io.getDescription("nobody"), "");
  EXPECT_EQ(io.getCode("beta", nullptr, ""), 0);
}

TEST_F(NetStoreTest, UnopenedDatabaseHasNoNamesAndPromptsNothing) {
  // A store whose database was never opened.
  TGisNetworkIO closed(&messenger);
  EXPECT_FALSE(closed.NetworkNameExists("x"));
  wuxtest::ScriptedUiUtils ui;
  ui.QueueText("x");
  // Prompting returns empty text without showing anything, leaving the queued answer unused.
  EXPECT_EQ(closed.promptNetworkName("x"), "");
  EXPECT_TRUE(ui.records().empty());
}

TEST_F(NetStoreTest, PromptAsksAgainAfterATakenNameAndStopsOnEmptyText) {
  StoredNetwork s;
  FillSample(s, "Town");
  ASSERT_TRUE(Save(s));
  {
    wuxtest::ScriptedUiUtils ui;
    // Town is refused, then Village accepted: three records, the prompt, the error and the second
    // prompt.
    ui.QueueText("Town");
    ui.QueueText("Village");
    EXPECT_EQ(io.promptNetworkName("Town"), "Village");
    ASSERT_EQ(ui.records().size(), 3u);
    EXPECT_EQ(ui.records()[0].text, "Enter new network name");
    EXPECT_EQ(ui.records()[0].caption, "Input Required");
    EXPECT_EQ(ui.records()[1].text, "Name already exists");
    EXPECT_EQ(ui.records()[1].caption, "Error");
  }
  {
    wuxtest::ScriptedUiUtils ui;
    ui.QueueText("Town");
    // Empty text ends the prompt with an empty result.
    ui.QueueText("");
    EXPECT_EQ(io.promptNetworkName("Town"), "");
  }
}

TEST_F(NetStoreTest, PromptStopsWhenTheRefusedNameComesBackUnderTheGenericInterface) {
  StoredNetwork s;
  FillSample(s, "Town");
  ASSERT_TRUE(Save(s));
  // The generic interface answers every question with its default text.
  wuxtest::ScriptedUiUtils ui;
  // No text is queued, so the default answer brings back the refused name; the prompt shows one
  // error and stops with empty text instead of asking again.
  EXPECT_EQ(io.promptNetworkName("Town"), "");
  EXPECT_EQ(ui.textsOf(wuxtest::ScriptedUiUtils::Kind::Ok),
            (std::vector<std::string>{"Name already exists"}));
}

TEST_F(NetStoreTest, StructureVersionOfAFile) {
  // -1 for a file that cannot be opened, 0 for one with no Version row, then the inserted version
  // once the row exists.
  EXPECT_EQ(io.getVersion_file(dir.file("missing/none.sqlite")), -1);
  EXPECT_EQ(io.getVersion_file(path), 0);
  Sql("INSERT INTO Version VALUES (210927, 0)");
  EXPECT_EQ(io.getVersion_file(path), 210927);
  const std::string gis = wuxtest::CopyStructureFile(dir, wuxtest::kGisStructure);
  // The GIS structure file has no network version either.
  EXPECT_EQ(io.getVersion_file(gis), 0);
  // The open store reports the version inserted above.
  EXPECT_EQ(io.DbVersion_int(), 210927);
  EXPECT_TRUE(io.SetIndexes());
}

TEST_F(NetStoreTest, SaveLinksAddsTheLinksAgainUnderNewCodes) {
  StoredNetwork s;
  FillSample(s, "Town");
  // Before any save there is no stored network to add the links to.
  EXPECT_FALSE(io.SaveLinks(&s.net));  // not stored yet
  ASSERT_TRUE(Save(s));
  ASSERT_TRUE(io.SaveLinks(&s.net));
  ASSERT_TRUE(io.SaveLinks(&s.net));
  // Each SaveLinks adds all five links under new codes: 5 + 5 + 5 = 15 rows. So l2'x gets codes 2,
  // 7 and 12, and code 14 is l4's third copy with its four shape points.
  EXPECT_EQ(Reader().count("SELECT * FROM NetLines"), 15u);
  EXPECT_EQ(Rows("SELECT Code, Node1, Node2 FROM NetLines WHERE ID = 'l2''x' Order By Code"),
            (std::vector<std::string>{"2|2|3", "7|2|3", "12|2|3"}));
  EXPECT_EQ(Reader().count("SELECT * FROM Pts WHERE OwnerCode = 14"), 4u);
}

TEST_F(NetStoreTest, SaveOneLinkAddsALinkWithNodeCodesFromTheFile) {
  StoredNetwork s;
  FillSample(s, "Town");
  ASSERT_TRUE(Save(s));
  TGisLink* extra = AddGisLink(s.net, "extra", "F", "B", {TPointXY(9, 9)});
  io.SaveOneLink(extra, "Town");
  EXPECT_EQ(Rows("SELECT Code, Node1, Node2, GroupIndex FROM NetLines WHERE ID = 'extra'"),
            (std::vector<std::string>{"6|6|2|-1"}));
  EXPECT_EQ(Rows("SELECT PtIndex, xcord FROM Pts WHERE OwnerCode = 6"),
            (std::vector<std::string>{"0|9.0"}));
  // Under an unknown network name the current code drops to 0 and no link row is added.
  io.SaveOneLink(extra, "Nowhere");
  EXPECT_EQ(io.NetCode(), 0);
  EXPECT_EQ(Reader().count("SELECT * FROM NetLines"), 6u);
}

// ---- Points and display settings

TEST_F(NetStoreTest, PointsRectanglesAndZoomOfTheCurrentNetwork) {
  StoredNetwork s;
  FillSample(s, "Town");
  ASSERT_TRUE(Save(s));
  TPointXY p(1.23456789012345, -9.87654321098765);
  // Writes point index 2 of owner 0; ReadPt then reads it and moves the index on by one.
  io.updatePt(0, p, 2);
  int index = 2;
  const TPointXY q = io.ReadPt(0, index);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(q.getX(), 1.23456789012345);
  EXPECT_EQ(q.getY(), -9.87654321098765);
  EXPECT_EQ(Reader().value("SELECT xcord FROM Pts WHERE OwnerCode = 0 AND PtIndex = 2").real,
            1.23456789012345);

  TvgData view;
  view.get_imageData()->setExtents(1, 2, 3, 4);
  index = 20;
  // A zoom takes two points, 20 and 21, so the index ends at 22; ReadRect reads both back starting
  // from 20.
  io.writeZoom(7, &view, index);
  EXPECT_EQ(index, 22);
  index = 20;
  const TCadRect zoom = io.ReadRect(7, index);
  EXPECT_EQ(zoom.MinX(), 1.0);
  EXPECT_EQ(zoom.MaxY(), 4.0);
  index = 50;
  EXPECT_EQ(io.ReadPt(7, index).getX(), 0.0);  // no such point
}

class DisplayTableTest : public NetStoreTest {
 protected:
  void SetUp() override {
    NetStoreTest::SetUp();
    // The Displays table is made with one row whose name holds quotes, doubled inside the SQL
    // literal.
    Sql("CREATE TABLE Displays (Type integer, Name text, DisplayFlag integer, SelectFill integer, "
        "SnapOn integer, SnapValue real, WhiteBackground integer, WhiteToBlack integer, "
        "FlipY integer)");
    Sql("INSERT INTO Displays (Type, Name) VALUES (0, 'Main ''view''')");
  }
  // Display rows are looked up by Name through the store's own connection.
  TTableWux displays{"Displays", nullptr, "Name", io.NetDb()};
};

TEST_F(DisplayTableTest, DisplaySettingsAndViewRectangleRoundTrip) {
  StoredNetwork s;
  FillSample(s, "Town");
  ASSERT_TRUE(Save(s));
  TvgData view;
  TvgOptions* o = view.get_vgOptions();
  o->SnapOn = true;
  o->SnapValue = 2.5;
  o->SelectFill = false;
  // 0xFF102030 is stored in WhiteBackground as the unsigned 4279246896.
  o->set_BackgrndColor(0xFF102030u);
  o->WhiteToBlack = false;
  o->set_FlipY(false);
  TCadRect rect;
  rect.MinPt()->CopyXY(TPointXY(-1, -2));
  rect.MaxPt()->CopyXY(TPointXY(7, 8));
  io.set_NetCode(0);
  // The rectangle saved here is read back into ViewRect by the later Read of Town.
  io.saveDisplayOptions("Main 'view'", &displays, &s.net, &view, rect);
  EXPECT_EQ(Rows("SELECT SelectFill, SnapOn, SnapValue, WhiteBackground, WhiteToBlack, FlipY "
                 "FROM Displays"),
            (std::vector<std::string>{"0|1|2.5|4279246896|0|0"}));

  TvgData back;
  // FlipY starts true, so reading false proves the stored value was applied.
  back.get_vgOptions()->set_FlipY(true);
  io.readDisplayOptions("Main 'view'", &displays, &back);
  EXPECT_TRUE(back.get_vgOptions()->SnapOn);
  EXPECT_EQ(back.get_vgOptions()->SnapValue, 2.5);
  EXPECT_FALSE(back.get_vgOptions()->SelectFill);
  EXPECT_EQ(back.get_vgOptions()->get_BackgrndColor(), 0xFF102030u);
  EXPECT_FALSE(back.get_vgOptions()->WhiteToBlack);
  EXPECT_FALSE(back.get_vgOptions()->get_FlipY());

  StoredNetwork r;
  ASSERT_TRUE(Read("Town", r));
  EXPECT_EQ(io.ViewRect.MinX(), -1.0);
  EXPECT_EQ(io.ViewRect.MaxY(), 8.0);
}

TEST_F(DisplayTableTest, StoredBackgroundOneMeansOpaqueWhite) {
  Sql("UPDATE Displays SET WhiteBackground = 1");
  TvgData view;
  io.readDisplayOptions("Main 'view'", &displays, &view);
  // A stored 1 reads as opaque white; a stored 2 reads as 0xFF000002, the stored value under an
  // alpha byte of 0xFF.
  EXPECT_EQ(view.get_vgOptions()->get_BackgrndColor(), 0xFFFFFFFFu);
  Sql("UPDATE Displays SET WhiteBackground = 2");
  io.readDisplayOptions("Main 'view'", &displays, &view);
  EXPECT_EQ(view.get_vgOptions()->get_BackgrndColor(), 0xFF000002u);
}

TEST_F(DisplayTableTest, UpdateFieldChecksTheFieldAndBindsTheKey) {
  io.UpdateField(&displays, "Main 'view'", "SnapValue", "7.5");
  EXPECT_EQ(Reader().value("SELECT SnapValue FROM Displays").real, 7.5);
  // A key that would end the statement is only a key.
  io.UpdateField(&displays, "x' OR '1'='1", "SnapValue", "1");
  EXPECT_EQ(Reader().value("SELECT SnapValue FROM Displays").real, 7.5);
  // A field that is no column is refused like an SQL error.
  io.UpdateField(&displays, "Main 'view'", "SnapValue = 3, Type", "9");
  EXPECT_EQ(messenger.lastText(), "no such column: SnapValue = 3, Type");
  EXPECT_TRUE(io.ErrorFlag());
  // The refused update leaves Type at 0.
  EXPECT_EQ(Reader().value("SELECT Type FROM Displays").integer, 0);
}

// ---- Deleting, orphans, projections

TEST_F(NetStoreTest, DeletingANetworkDeletesItsRowsOnly) {
  StoredNetwork a;
  FillSample(a, "A");
  ASSERT_TRUE(Save(a));
  io.writeOptionStr("Theme", "dark");
  StoredNetwork b;
  FillSample(b, "B");
  ASSERT_TRUE(Save(b));
  io.DeleteNetworkData("A");
  EXPECT_EQ(Rows("SELECT DISTINCT Network_Code FROM Pts"), (std::vector<std::string>{"2"}));
  // The network's own points of the other network stay.
  EXPECT_EQ(Reader().count("SELECT * FROM Pts WHERE OwnerCode = 0"), 6u);
  for (const char* table : {"Nodes", "NetLines", "Layers", "Options"}) {
    // A's rows in every other table are gone too, the Theme option among them.
    EXPECT_EQ(Reader().count(std::string("SELECT * FROM ") + table + " WHERE Network_Code = 1"), 0u)
        << table;
  }
  EXPECT_EQ(Rows("SELECT ID FROM Networks"), (std::vector<std::string>{"B"}));
  StoredNetwork r;
  ASSERT_TRUE(Read("B", r));
  ExpectSameNetwork(b, r);
}

TEST_F(NetStoreTest, OptionsFollowTheirNetworkToItsNewCode) {
  StoredNetwork x;
  FillSample(x, "X");
  ASSERT_TRUE(Save(x));
  StoredNetwork a;
  FillSample(a, "A");
  ASSERT_TRUE(Save(a));
  io.writeOptionStr("Theme", "dark");
  io.DeleteNetworkData("X");
  // A row of a vanished network under code 1, as older files hold them.
  Sql("INSERT INTO Options VALUES (1, 'Stale', 'old')");
  // X took code 1 and A code 2. After X is deleted, saving A again gives it code 1, its Theme
  // option follows, and the stale row under code 1 is gone.
  ASSERT_TRUE(Save(a));
  EXPECT_EQ(io.NetCode(), 1);
  EXPECT_EQ(Rows("SELECT * FROM Options Order By Name"),
            (std::vector<std::string>{"1|Theme|dark", "1|Version_LastWrite|210927"}));
  StoredNetwork r;
  ASSERT_TRUE(Read("A", r));
  EXPECT_EQ(io.readOptionStr("Theme"), "dark");
}

TEST_F(NetStoreTest, OrphansOfEveryTableGoAndTheFileIsCompacted) {
  StoredNetwork a;
  FillSample(a, "A");
  ASSERT_TRUE(Save(a));
  StoredNetwork b;
  FillSample(b, "B");
  ASSERT_TRUE(Save(b));
  // Removing only A's Networks row orphans its rows in every other table.
  Sql("DELETE FROM Networks WHERE ID = 'A'");
  // Compress removes those orphans in each table while B's rows under code 2 stay.
  io.Compress();
  for (const char* table : {"Nodes", "NetLines", "Pts", "Layers", "Options"}) {
    EXPECT_EQ(Reader().count(std::string("SELECT * FROM ") + table + " WHERE Network_Code = 1"), 0u)
        << table;
    EXPECT_GT(Reader().count(std::string("SELECT * FROM ") + table + " WHERE Network_Code = 2"), 0u)
        << table;
  }
  EXPECT_FALSE(io.ErrorFlag());
}

TEST_F(NetStoreTest, ProjectionOfTheCurrentNetwork) {
  StoredNetwork a;
  FillSample(a, "A");
  a.net.set_CRS("EPSG:1");
  ASSERT_TRUE(Save(a));
  StoredNetwork b;
  FillSample(b, "B");
  b.net.set_CRS("EPSG:2");
  ASSERT_TRUE(Save(b));
  // After a save the current network is the last one saved, B.
  EXPECT_EQ(io.ProjectionDestination(), "EPSG:2");
  StoredNetwork r;
  ASSERT_TRUE(Read("A", r));
  EXPECT_EQ(io.ProjectionDestination(), "EPSG:1");
  io.set_NetCode(0);
  EXPECT_EQ(io.ProjectionDestination(), "EPSG:1");  // the first row
}

// ---- Duplicates and names from outside

TEST_F(NetStoreTest, DuplicateRowsAreReadOnceAndTheRefusedObjectsFreed) {
  StoredNetwork s;
  FillSample(s, "Town");
  ASSERT_TRUE(Save(s));
  // Nodes match by name without regard to case, so the first "A" is kept with its x of 0.125.
  Sql("INSERT INTO Nodes VALUES (1, 'a', 7, 9, 9, 0, 0)");  // "A" again
  Sql("INSERT INTO NetLines SELECT * FROM NetLines WHERE ID = 'l4'");
  // 'L1' duplicates l1 apart from case and would join F to itself; refusing it leaves F with no
  // links.
  Sql("INSERT INTO NetLines VALUES (1, 'L1', 40, 6, 6, 0, 1, 0, 1, 1)");
  // 'RAIL' duplicates Rail apart from case, so the group count stays at four.
  Sql("INSERT INTO Layers VALUES (1, 'RAIL', 9, 0, 0)");
  StoredNetwork r;
  ASSERT_TRUE(Read("Town", r));
  EXPECT_EQ(r.net.NodeList()->GetCount(), 6u);
  EXPECT_EQ(r.net.GisNodeList().Find("A")->get_pt().getX(), 0.125);
  EXPECT_EQ(r.net.LinkList()->GetCount(), 5u);
  EXPECT_EQ(r.net.GisLinkList().Find("l1")->get_node1()->nodeid(), "A");
  EXPECT_EQ(r.net.linkGroups->GetCount(), 4u);
  // Node F, the refused link's only end, stays.
  EXPECT_NE(r.net.GisNodeList().Find("F"), nullptr);
  EXPECT_EQ(r.net.GisNodeList().Find("F")->get_linkcount(), 0u);
}

TEST_F(NetStoreTest, NamesWithQuotesAndSqlAreStoredAsTheyStand) {
  // Quotes and SQL in network, node, link, group and option names are stored as text; none of it
  // runs, so no table is dropped or emptied.
  const std::string name = "O'Brien'); DROP TABLE Nodes; --";
  StoredNetwork s;
  FillSample(s, name);
  s.net.addNode("n'); DELETE FROM Pts; --", false);
  AddGisLink(s.net, "x' OR '1'='1", "A", "B")->set_LinkGroup("g'; --", &s.net);
  ASSERT_TRUE(Save(s));
  io.writeOptionStr("o'); DELETE FROM Options; --", "v'");
  EXPECT_TRUE(io.NetworkNameExists(name));
  StoredNetwork r;
  ASSERT_TRUE(Read(name, r));
  ExpectSameNetwork(s, r);
  EXPECT_EQ(io.readOptionStr("o'); DELETE FROM Options; --"), "v'");
  // Deleting the network removes its option rows as well, leaving both tables empty.
  io.DeleteNetworkData(name);
  EXPECT_EQ(Reader().count("SELECT * FROM Networks"), 0u);
  EXPECT_EQ(Reader().count("SELECT * FROM Options"), 0u);
  EXPECT_TRUE(messenger.records().empty()) << messenger.lastText();
}

}  // namespace
