// Values the network store cannot keep: a NaN or an infinity in a
// coordinate or a stored real, and a link without a node at both ends, are
// refused by every save before it writes anything; a stored coordinate that
// holds no number is read as damage, never as 0; a read missing a table or
// a column it needs fails whole.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "NetStoreFixture.h"
#include "NetworkListRows.h"
#include "TTableWux.h"
#include "TvgOptions.h"

namespace {

// The three values that every parameterised case here tries in turn: NaN, plus infinity and minus
// infinity.
constexpr double kInf = std::numeric_limits<double>::infinity();
const double kBadValues[] = {std::numeric_limits<double>::quiet_NaN(), kInf, -kInf};

// A file holding "Town" and "Other"; each case spoils a value of Town and
// expects the write refused, the file as before.
class NetBadValueTest : public NetStoreTest {
 protected:
  // Clearing the messenger after the setup save leaves only the refusal's message for
  // ExpectRefused to check. The dump is the baseline against which every refused write is
  // compared.
  void SetUp() override {
    NetStoreTest::SetUp();
    ASSERT_TRUE(SaveTownAndOther(town));
    before = Dump();
    messenger.clear();
  }

  // One message, the error flag, no transaction left open, the file as
  // before (read on a connection of its own).
  void ExpectRefused(const std::string& message) {
    // Exactly one message is expected; a second report of the same fault would fail the test.
    EXPECT_EQ(messenger.texts(), std::vector<std::string>{message});
    EXPECT_TRUE(io.ErrorFlag());
    EXPECT_TRUE(Autocommit());
    EXPECT_EQ(Dump(), before);
  }

  // Find gives a null pointer when Town has no link of that id.
  TGisLink* Link(const std::string& id) { return town.net.GisLinkList().Find(id); }

  StoredNetwork town;
  std::vector<std::string> before;
};

// ---- Values of the network's own row, its points and its nodes

struct NetworkValue {
  const char* item;
  // The spoil function writes the bad value into one field of the network, its grid or one of its
  // nodes.
  std::function<void(StoredNetwork&, double)> spoil;
  const char* message;
};

// The rectangle's min corner is (x1, y1) and its max corner is (x2, y2).
TCadRect Corners(double x1, double y1, double x2, double y2) {
  TCadRect rect;
  rect.MinPt()->CopyXY(TPointXY(x1, y1));
  rect.MaxPt()->CopyXY(TPointXY(x2, y2));
  return rect;
}

// Each entry spoils one value and keeps the others finite. GridOriginX and GridOriginY share one
// message, as do the two extents corners, so the message names the value but not which coordinate
// is bad.
const NetworkValue kNetworkValues[] = {
    {"Stored1", [](StoredNetwork& s, double v) { s.net.storedValue1 = v; },
     "Network Town: Stored1 is not a finite number"},
    {"Stored2", [](StoredNetwork& s, double v) { s.net.storedValue2 = v; },
     "Network Town: Stored2 is not a finite number"},
    {"Stored3", [](StoredNetwork& s, double v) { s.net.storedValue3 = v; },
     "Network Town: Stored3 is not a finite number"},
    {"UnitSpeed", [](StoredNetwork& s, double v) { s.net.set_unitSpeed(v); },
     "Network Town: UnitSpeed is not a finite number"},
    {"DefaultSpeed", [](StoredNetwork& s, double v) { s.net.set_defaultSpeed(v); },
     "Network Town: DefaultSpeed is not a finite number"},
    {"GridAngle", [](StoredNetwork& s, double v) { s.cells.set_angle(v, false); },
     "Network Town: GridAngle is not a finite number"},
    {"GridOriginX", [](StoredNetwork& s, double v) { s.cells.SetOrigin(TPointXY(v, 4.5)); },
     "Network Town: grid origin is not a finite number"},
    {"GridOriginY", [](StoredNetwork& s, double v) { s.cells.SetOrigin(TPointXY(3.5, v)); },
     "Network Town: grid origin is not a finite number"},
    {"GridDimensions", [](StoredNetwork& s, double v) { s.cells.set_Dimensions(TPointXY(v, 30)); },
     "Network Town: grid dimensions is not a finite number"},
    {"GridExtentsMin",
     [](StoredNetwork& s, double v) { s.cells.set_Extents(Corners(v, -20, 500, 600)); },
     "Network Town: grid extents is not a finite number"},
    {"GridExtentsMax",
     [](StoredNetwork& s, double v) { s.cells.set_Extents(Corners(-10, -20, 500, v)); },
     "Network Town: grid extents is not a finite number"},
    {"NodeX",
     [](StoredNetwork& s, double v) { s.net.getNode("C'1", false)->set_pt(TPointXY(v, 1)); },
     "Node C'1 of network Town: coordinate is not a finite number"},
    {"NodeY", [](StoredNetwork& s, double v) { s.net.getNode("F", false)->set_pt(TPointXY(1, v)); },
     "Node F of network Town: coordinate is not a finite number"},
};

class NetNetworkBadValue : public NetBadValueTest,
                           public ::testing::WithParamInterface<std::tuple<NetworkValue, double>> {
};

TEST_P(NetNetworkBadValue, SaveNetworkRefusesItAndKeepsTheStoredNetwork) {
  // The structured binding takes one entry of kNetworkValues and one of kBadValues from the
  // combined parameter.
  const auto& [value, bad] = GetParam();
  value.spoil(town, bad);
  EXPECT_FALSE(Save(town));
  ExpectRefused(value.message);
  // The current network is still the last one saved.
  EXPECT_EQ(io.NetCode(), 2);
}

// The same values refused when the nodes and links come as rows.
TEST_P(NetNetworkBadValue, SaveNetworkRowsRefusesItLikewise) {
  const auto& [value, bad] = GetParam();
  value.spoil(town, bad);
  // The rows are built from the spoiled network, so SaveNetworkRows meets the same bad value that
  // SaveNetwork refused.
  wuxtest::NetworkListRows rows(&town.net);
  EXPECT_FALSE(io.SaveNetworkRows(&town.net, rows, &town.cells, &town.drawing));
  ExpectRefused(value.message);
}

INSTANTIATE_TEST_SUITE_P(EachValue, NetNetworkBadValue,
                         ::testing::Combine(::testing::ValuesIn(kNetworkValues),
                                            ::testing::ValuesIn(kBadValues)),
                         [](const auto& info) {
                           // Combine varies its last generator fastest, so index % 3 is the
                           // position in kBadValues. For example, index 4 is Stored2 with plus
                           // infinity and is named "Stored2_1".
                           return std::string(std::get<0>(info.param).item) + "_" +
                                  std::to_string(info.index % 3);
                         });

// ---- Values of a link, through each save that writes links

enum class LinkSave { Network, Links, OneLink, Rows };

struct LinkValue {
  const char* item;
  // The spoil function sets the bad value on the link that LinkFor returns.
  std::function<void(TGisLink*, double)> spoil;
  // The message after "Link <id> of network Town", with what comes before.
  const char* prefix;
  const char* suffix;
};

// The link must have at least two shape points on its poly-line, as l1 and the extra link do; only
// the second vertex is overwritten.
void SpoilSecondPoint(TGisLink* link, double x, double y) {
  auto* nav = link->get_multiline()->PtNav();
  nav->GotoFirst();
  nav->GotoNext();
  nav->GetData()->SetXY(x, y);
}

// The point entries put "Point 2 of " before "Link". The Value and Speed entries add nothing
// there. Casting NaN or an infinity to float keeps it NaN or infinite, so Speed stays bad.
const LinkValue kLinkValues[] = {
    {"Value", [](TGisLink* l, double v) { l->set_value(v); }, "", ": Value is not a finite number"},
    {"Speed", [](TGisLink* l, double v) { l->speed = static_cast<float>(v); }, "",
     ": Speed is not a finite number"},
    {"PointX", [](TGisLink* l, double v) { SpoilSecondPoint(l, v, 2.5); }, "Point 2 of ",
     ": coordinate is not a finite number"},
    {"PointY", [](TGisLink* l, double v) { SpoilSecondPoint(l, 20, v); }, "Point 2 of ",
     ": coordinate is not a finite number"},
};

class NetLinkSaveTest : public NetBadValueTest {
 protected:
  // The link the save writes: l1 of Town for the saves of a whole network,
  // a new link of Town, with two shape points like l1, for SaveOneLink.
  TGisLink* LinkFor(LinkSave save) {
    // The saves of a whole network write l1, which already exists in Town.
    if (save != LinkSave::OneLink) return Link("l1");
    // SaveOneLink is given a link of its own with the same two shape points, so SpoilSecondPoint
    // works on it too.
    return AddGisLink(town.net, "extra", "A", "B", {TPointXY(10, 1), TPointXY(20, 2.5)});
  }

  void RunSave(LinkSave save, TGisLink* link) {
    switch (save) {
      case LinkSave::Network:
        EXPECT_FALSE(Save(town));
        break;
      case LinkSave::Links:
        EXPECT_FALSE(io.SaveLinks(&town.net));
        break;
      case LinkSave::OneLink:
        // The result of SaveOneLink is not checked here; the refusal shows only through
        // ExpectRefused.
        io.SaveOneLink(link, "Town");
        break;
      case LinkSave::Rows: {
        wuxtest::NetworkListRows rows(&town.net);
        EXPECT_FALSE(io.SaveNetworkRows(&town.net, rows, &town.cells, &town.drawing));
        break;
      }
    }
  }
};

// Gives the save's name for the generated test names.
const char* SaveName(LinkSave save) {
  switch (save) {
    case LinkSave::Network:
      return "SaveNetwork";
    case LinkSave::Links:
      return "SaveLinks";
    case LinkSave::OneLink:
      return "SaveOneLink";
    case LinkSave::Rows:
      return "SaveNetworkRows";
  }
  // Reached only for a value outside the four enumerators.
  return "";
}

class NetLinkBadValue
    : public NetLinkSaveTest,
      public ::testing::WithParamInterface<std::tuple<LinkSave, LinkValue, double>> {};

TEST_P(NetLinkBadValue, IsRefusedBeforeAnythingIsWritten) {
  const auto& [save, value, bad] = GetParam();
  TGisLink* link = LinkFor(save);
  value.spoil(link, bad);
  RunSave(save, link);
  // For PointX on l1 this builds "Point 2 of Link l1 of network Town: coordinate is not a finite
  // number".
  ExpectRefused(std::string(value.prefix) + "Link " + link->linkid() + " of network Town" +
                value.suffix);
}

// 4 saves, 4 values and 3 bad values give 48 cases, named for example "SaveLinks_PointY_0" for
// NaN.
INSTANTIATE_TEST_SUITE_P(EachSaveAndValue, NetLinkBadValue,
                         ::testing::Combine(::testing::Values(LinkSave::Network, LinkSave::Links,
                                                              LinkSave::OneLink, LinkSave::Rows),
                                            ::testing::ValuesIn(kLinkValues),
                                            ::testing::ValuesIn(kBadValues)),
                         [](const auto& info) {
                           return std::string(SaveName(std::get<0>(info.param))) + "_" +
                                  std::get<1>(info.param).item + "_" +
                                  std::to_string(info.index % 3);
                         });

// Shape points a link keeps as plain coordinates, never asked for as a
// poly-line, are checked as those of a poly-line.
class NetLinkPlainBadPoint : public NetLinkSaveTest,
                             public ::testing::WithParamInterface<std::tuple<LinkSave, double>> {};

TEST_P(NetLinkPlainBadPoint, IsRefusedBeforeAnythingIsWritten) {
  const auto& [save, bad] = GetParam();
  // The link starts with no shape points; both are added as plain coordinates, and only the second
  // has a bad y.
  TGisLink* link = AddGisLink(town.net, "plain", "A", "B");
  link->AddIntermediatePt(10, 1);
  link->AddIntermediatePt(20, bad);
  RunSave(save, link);
  // The plain point is reported under the same "Point 2 of" message as a poly-line point.
  ExpectRefused("Point 2 of Link plain of network Town: coordinate is not a finite number");
}

INSTANTIATE_TEST_SUITE_P(EachSave, NetLinkPlainBadPoint,
                         ::testing::Combine(::testing::Values(LinkSave::Network, LinkSave::Links,
                                                              LinkSave::OneLink, LinkSave::Rows),
                                            ::testing::ValuesIn(kBadValues)),
                         [](const auto& info) {
                           return std::string(SaveName(std::get<0>(info.param))) + "_" +
                                  std::to_string(info.index % 3);
                         });

// ---- Links without a node at an end

class NetLinkWithoutEnd : public NetLinkSaveTest,
                          public ::testing::WithParamInterface<std::tuple<LinkSave, int>> {};

TEST_P(NetLinkWithoutEnd, IsRefusedWithAMessageNamingIt) {
  const auto& [save, end] = GetParam();
  auto* loose = static_cast<TGisLink*>(town.net.addLink("loose", false));
  // Only the other end gets a node: for end 1, key 2 is set, so end 1 is the one reported.
  loose->set_NodeByKey(3 - end, "A");
  // One shape point gives the link geometry, so the only fault left is the missing node.
  loose->get_multiline()->AddPt(TPointXY(1, 1));
  RunSave(save, loose);
  ExpectRefused("Link loose of network Town: end " + std::to_string(end) + " has no node");
}

INSTANTIATE_TEST_SUITE_P(EachSaveAndEnd, NetLinkWithoutEnd,
                         ::testing::Combine(::testing::Values(LinkSave::Network, LinkSave::Links,
                                                              LinkSave::OneLink, LinkSave::Rows),
                                            ::testing::Values(1, 2)),
                         [](const auto& info) {
                           // Gives names such as "SaveOneLink_end2".
                           return std::string(SaveName(std::get<0>(info.param))) + "_end" +
                                  std::to_string(std::get<1>(info.param));
                         });

TEST_F(NetBadValueTest, NewNetworkWithALinkWithoutAnEndIsNotStored) {
  StoredNetwork fresh;
  FillSample(fresh, "Fresh");
  // Only end 1 has a node, so end 2 is the one reported.
  fresh.net.addLink("half", false)->set_NodeByKey(1, "A");
  EXPECT_FALSE(Save(fresh));
  ExpectRefused("Link half of network Fresh: end 2 has no node");
  // The refusal also keeps the new network's name out of the file.
  EXPECT_FALSE(io.NetworkNameExists("Fresh"));
}

// ---- Display options

class NetDisplayBadValue : public NetBadValueTest,
                           public ::testing::WithParamInterface<std::tuple<int, double>> {
 protected:
  void SetUp() override {
    NetBadValueTest::SetUp();
    // The Displays table is created in the store's file here and holds one row, Main, whose
    // SnapValue is 3.
    Sql("CREATE TABLE Displays (Type integer, Name text, DisplayFlag integer, SelectFill integer, "
        "SnapOn integer, SnapValue real, WhiteBackground integer, WhiteToBlack integer, "
        "FlipY integer)");
    Sql("INSERT INTO Displays (Type, Name, SnapValue) VALUES (0, 'Main', 3)");
    // The Displays rows are kept apart from the dump so that the test can compare them on their
    // own.
    displaysBefore = Rows("SELECT * FROM Displays");
  }

  // The table is keyed by Name and opened on the store's own database.
  TTableWux displays{"Displays", nullptr, "Name", io.NetDb()};
  std::vector<std::string> displaysBefore;
};

TEST_P(NetDisplayBadValue, IsRefusedBeforeAnythingIsWritten) {
  const auto& [item, bad] = GetParam();
  TvgData view;
  // Item 0 spoils SnapValue and keeps the finite rectangle. Item 1 spoils the min x and item 2 the
  // max y; both are reported as the view rectangle.
  TCadRect rect = Corners(-1, -2, 7, 8);
  const char* what = "view rectangle";
  if (item == 0) {
    view.get_vgOptions()->SnapValue = bad;
    what = "SnapValue";
  }
  if (item == 1) rect = Corners(bad, -2, 7, 8);
  if (item == 2) rect = Corners(-1, -2, 7, bad);
  io.saveDisplayOptions("Main", &displays, &town.net, &view, rect);
  ExpectRefused(std::string("Display options of network Town: ") + what +
                " is not a finite number");
  EXPECT_EQ(Rows("SELECT * FROM Displays"), displaysBefore);
}

// 3 items times 3 bad values make 9 cases, named by gtest's own numbering.
INSTANTIATE_TEST_SUITE_P(SnapValueAndCorners, NetDisplayBadValue,
                         ::testing::Combine(::testing::Values(0, 1, 2),
                                            ::testing::ValuesIn(kBadValues)));

// ---- Stored coordinates that hold no number

struct StoredDamage {
  const char* name;
  const char* sql;
  const char* message;
  // What the read keeps of Town besides the damaged item.
  std::function<void(StoredNetwork& read, StoredNetwork& town)> kept;
};

// ShapeOf is given a null pointer when the network has no link of that id.
std::vector<TPointXY> Shape(TGisNetwork& net, const std::string& id) {
  return ShapeOf(net.GisLinkList().Find(id));
}

void ExpectNodesBut(StoredNetwork& read, StoredNetwork& town, const std::string& missing) {
  TGisNodeList nodes = town.net.GisNodeList();
  // The read holds exactly one node fewer than Town.
  EXPECT_EQ(read.net.GisNodeList().GetCount() + 1, nodes.GetCount());
  for (TGisNode* node = nodes.GetFirst(); node != nullptr; node = nodes.GetNext(node)) {
    TGisNode* found = read.net.GisNodeList().Find(node->nodeid());
    if (node->nodeid() == missing) {
      EXPECT_EQ(found, nullptr);
      continue;
    }
    ASSERT_NE(found, nullptr) << node->nodeid();
    ExpectSamePoint(found->get_pt(), node->get_pt(), node->nodeid());
  }
  // Every link is still read, even those that end at the missing node.
  EXPECT_EQ(read.net.GisLinkList().GetCount(), town.net.GisLinkList().GetCount());
}

// l1 without its second shape point, every other shape as saved.
void ExpectShapesButL1Second(StoredNetwork& read, StoredNetwork& town) {
  const std::vector<TPointXY> l1 = Shape(read.net, "l1");
  // Only l1's first point, (10, 1), is left; its second was the damaged one.
  ASSERT_EQ(l1.size(), 1u);
  ExpectSamePoint(l1[0], TPointXY(10, 1), "l1");
  // Every other link must keep its shape, point for point, as saved.
  for (const char* id : {"l2'x", "l3", "l4", "l5"}) {
    const std::vector<TPointXY> read_ = Shape(read.net, id);
    const std::vector<TPointXY> saved = Shape(town.net, id);
    ASSERT_EQ(read_.size(), saved.size()) << id;
    for (std::size_t i = 0; i < saved.size(); ++i) ExpectSamePoint(read_[i], saved[i], id);
  }
  EXPECT_EQ(read.net.GisNodeList().GetCount(), town.net.GisNodeList().GetCount());
}

// Town is network 1; l1 is its link of code 1, its shape points owned by
// that code at indexes 0 and 1; the network's own points are owned by 0.
const StoredDamage kStoredDamages[] = {
    {"NodeXNull", "UPDATE Nodes SET X = NULL WHERE Network_Code = 1 AND ID = 'B'",
     "Node B of network Town: stored coordinate is not a number, not read",
     [](StoredNetwork& r, StoredNetwork& t) { ExpectNodesBut(r, t, "B"); }},
    {"NodeYNull", "UPDATE Nodes SET Y = NULL WHERE Network_Code = 1 AND ID = 'D'",
     "Node D of network Town: stored coordinate is not a number, not read",
     [](StoredNetwork& r, StoredNetwork& t) { ExpectNodesBut(r, t, "D"); }},
    {"NodeXInfinite", "UPDATE Nodes SET X = -1e999 WHERE Network_Code = 1 AND ID = 'B'",
     "Node B of network Town: stored coordinate is not a number, not read",
     [](StoredNetwork& r, StoredNetwork& t) { ExpectNodesBut(r, t, "B"); }},
    {"ShapeXNull",
     "UPDATE Pts SET xcord = NULL WHERE Network_Code = 1 AND OwnerCode = 1 AND PtIndex = 1",
     "Point 2 of link l1 of network Town: stored coordinate is not a number, not read",
     ExpectShapesButL1Second},
    {"ShapeYNull",
     "UPDATE Pts SET ycord = NULL WHERE Network_Code = 1 AND OwnerCode = 1 AND PtIndex = 1",
     "Point 2 of link l1 of network Town: stored coordinate is not a number, not read",
     ExpectShapesButL1Second},
    {"ShapeYEmptyText",
     "UPDATE Pts SET ycord = '' WHERE Network_Code = 1 AND OwnerCode = 1 AND PtIndex = 1",
     "Point 2 of link l1 of network Town: stored coordinate is not a number, not read",
     ExpectShapesButL1Second},
    {"GridOriginNull",
     "UPDATE Pts SET ycord = NULL WHERE Network_Code = 1 AND OwnerCode = 0 AND PtIndex = 4",
     "Stored point 4 of owner 0 of network Town: stored coordinate is not a number, not read",
     [](StoredNetwork& r, StoredNetwork& t) {
       // Damage to the grid origin leaves every node, link and shape, and the grid dimensions, as
       // saved.
       ExpectSameContent(t.net, r.net);
       ExpectSamePoint(r.cells.Dimensions(), t.cells.Dimensions(), "dimensions");
     }},
};

class NetStoredDamage : public NetBadValueTest,
                        public ::testing::WithParamInterface<StoredDamage> {};

TEST_P(NetStoredDamage, IsReportedAndTheRestIsRead) {
  Sql(GetParam().sql);
  StoredNetwork read;
  // The read returns false yet keeps the rest, which kept then checks.
  EXPECT_FALSE(Read("Town", read));
  EXPECT_EQ(messenger.texts(), std::vector<std::string>{GetParam().message});
  EXPECT_TRUE(io.ErrorFlag());
  GetParam().kept(read, town);
}

INSTANTIATE_TEST_SUITE_P(Columns, NetStoredDamage, ::testing::ValuesIn(kStoredDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetBadValueTest, SeveralDamagedRowsAreToldInOneMessage) {
  // Three nodes are damaged at once.
  Sql("UPDATE Nodes SET X = NULL WHERE Network_Code = 1 AND ID IN ('A', 'E', 'F')");
  StoredNetwork read;
  EXPECT_FALSE(Read("Town", read));
  EXPECT_EQ(messenger.texts(),
            std::vector<std::string>{
                "Node A of network Town and 2 more: stored coordinate is not a number, not read"});
  // Only the three undamaged nodes are read.
  EXPECT_EQ(read.net.GisNodeList().GetCount(), 3u);
}

TEST_F(NetBadValueTest, PointByPointReadLeavesADamagedPointOut) {
  Sql("UPDATE Pts SET xcord = NULL WHERE Network_Code = 1 AND OwnerCode = 1 AND PtIndex = 0");
  // The network code is set to 1 so that the point-by-point read looks at Town's rows.
  io.set_NetCode(1);
  TMultiLine line;
  io.readLinkPoints(1, &line);
  ASSERT_EQ(line.PtNav()->get_Count(), 1u);
  // PtIndex 0 is left out, so (20, 2.5), the second point, is the only one read.
  ExpectSamePoint(line.PtNav()->GetFirst()->getPtVal(), TPointXY(20, 2.5), "second point");
  // This read names the point by its owner and stored index, unlike the whole-network read's
  // "Point 2 of link l1".
  EXPECT_EQ(messenger.texts(),
            std::vector<std::string>{"Stored point 0 of owner 1 of network Town: stored "
                                     "coordinate is not a number, not read"});
  EXPECT_TRUE(io.ErrorFlag());
}

// ---- Tables and columns a read needs

struct MissingPart {
  const char* name;
  const char* sql;
};

// Each entry drops one table or one column that the read of Town needs.
const MissingPart kMissingParts[] = {
    {"Nodes", "DROP TABLE Nodes"},
    {"NetLines", "DROP TABLE NetLines"},
    {"Pts", "DROP TABLE Pts"},
    {"Layers", "DROP TABLE Layers"},
    {"Options", "DROP TABLE Options"},
    {"NodesX", "ALTER TABLE Nodes DROP COLUMN X"},
    {"NodesY", "ALTER TABLE Nodes DROP COLUMN Y"},
    {"NetLinesNode2", "ALTER TABLE NetLines DROP COLUMN Node2"},
    {"NetLinesValue", "ALTER TABLE NetLines DROP COLUMN Value"},
    {"PtsXcord", "ALTER TABLE Pts DROP COLUMN xcord"},
    {"PtsYcord", "ALTER TABLE Pts DROP COLUMN ycord"},
    {"LayersName", "ALTER TABLE Layers DROP COLUMN Name"},
    {"NetworksStored2", "ALTER TABLE Networks DROP COLUMN Stored2"},
};

class NetMissingPart : public NetBadValueTest, public ::testing::WithParamInterface<MissingPart> {};

TEST_P(NetMissingPart, FailsTheWholeReadWithAMessage) {
  // The store's connection is closed while a separate connection changes the file. It is reopened
  // afterwards, so the read meets the changed schema.
  io.NetDb()->Close();
  wuxtest::TestConnection(path, wuxtest::TestConnection::Mode::ReadWrite).run(GetParam().sql);
  ASSERT_EQ(io.NetDb()->set_Db(path), 1);
  StoredNetwork read;
  EXPECT_FALSE(Read("Town", read));
  // Only the presence of some message is checked, not its text.
  EXPECT_FALSE(messenger.records().empty());
}

INSTANTIATE_TEST_SUITE_P(TablesAndColumns, NetMissingPart, ::testing::ValuesIn(kMissingParts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
