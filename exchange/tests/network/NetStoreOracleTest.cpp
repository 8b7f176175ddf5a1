#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "NetStoreFixture.h"

// ReadNetwork finds link ends through the node codes ReadNodes read and
// takes every shape point from one ordered read of the network's points.
// Here it is held to the plain walk: one NodeFromCode query per link end
// and one readLinkPoints (a query per point) per link, on random small
// files full of repeated codes, IDs and indexes.

namespace {

using wuxtest::SqlParam;
using wuxtest::SqlRow;

constexpr int kCode = 3;

// A stored code: mostly small whole numbers that repeat, sometimes a
// fraction, a NULL or a text.
std::string RandomCode(std::mt19937& random, int high) {
  const int draw = std::uniform_int_distribution<int>(0, 19)(random);
  if (draw == 0) return "NULL";
  if (draw == 1) return "'x'";
  if (draw == 2) return std::to_string(std::uniform_int_distribution<int>(0, high)(random)) + ".5";
  return std::to_string(std::uniform_int_distribution<int>(-1, high)(random));
}

std::string Pick(std::mt19937& random, const std::vector<std::string>& pool) {
  return pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(random)];
}

std::string Coord(std::mt19937& random) {
  return std::to_string(std::uniform_int_distribution<int>(-500, 500)(random) / 4.0);
}

// Fills the file with one network of random rows under kCode, and rows of
// another network beside them.
void FillRandomFile(std::mt19937& random, const std::function<void(const std::string&)>& sql) {
  sql("BEGIN");
  for (const char* table : {"Networks", "Nodes", "NetLines", "Pts", "Layers", "Options"})
    sql(std::string("DELETE FROM ") + table);
  sql("INSERT INTO Networks (ID, Code, PtCode, SpeedUnits, DistUnits) VALUES ('R', " +
      std::to_string(kCode) + ", 0, 'km / hour', 'meters')");
  const std::vector<std::string> nodeIds = {"n0", "n1", "N1", "n2", "n3", "n4", "n5", "n10"};
  const std::vector<std::string> linkIds = {"a", "b", "B", "c", "d", "e", "f", "g", "h"};
  const std::vector<std::string> groups = {"alpha", "Beta", "beta", "default", "zeta"};
  auto network = [&]() {
    return std::uniform_int_distribution<int>(0, 9)(random) == 0 ? 4 : kCode;
  };
  const int nodes = std::uniform_int_distribution<int>(0, 12)(random);
  for (int i = 0; i < nodes; ++i) {
    sql("INSERT INTO Nodes VALUES (" + std::to_string(network()) + ", '" + Pick(random, nodeIds) +
        "', " + RandomCode(random, 8) + ", " + Coord(random) + ", " + Coord(random) + ", 0, 0)");
  }
  const int layers = std::uniform_int_distribution<int>(0, 5)(random);
  for (int i = 0; i < layers; ++i) {
    sql("INSERT INTO Layers VALUES (" + std::to_string(network()) + ", '" + Pick(random, groups) +
        "', " + RandomCode(random, 4) + ", 0, 0)");
  }
  const int links = std::uniform_int_distribution<int>(0, 10)(random);
  for (int i = 0; i < links; ++i) {
    sql("INSERT INTO NetLines VALUES (" + std::to_string(network()) + ", '" +
        Pick(random, linkIds) + "', " + RandomCode(random, 6) + ", " + RandomCode(random, 9) +
        ", " + RandomCode(random, 9) + ", " + std::to_string(i % 4 - 1) + ", " + Coord(random) +
        ", " + RandomCode(random, 5) + ", " + Coord(random) + ", " + std::to_string(i % 7) + ")");
  }
  const int points = std::uniform_int_distribution<int>(0, 40)(random);
  for (int i = 0; i < points; ++i) {
    sql("INSERT INTO Pts VALUES (" + std::to_string(network()) + ", " + RandomCode(random, 6) +
        ", " + RandomCode(random, 4) + ", " + Coord(random) + ", " + Coord(random) + ", 0)");
  }
  sql("COMMIT");
}

// The links of the network read the plain way, in the order of the rows.
void ReadLinksByQueries(TGisNetworkIO& io, TGisNetwork& net, const wuxtest::StoreReader& reader) {
  // Group codes to names: the first row of each code, in code order.
  std::map<long long, std::string> groupOf;
  for (const SqlRow& row : reader.rows(
           "SELECT * FROM Layers WHERE Network_Code = ? Order by Layer_Code", {SqlParam(kCode)}))
    groupOf.emplace(static_cast<long long>(row[2].real), row[1].text);
  for (const SqlRow& row :
       reader.rows("SELECT * FROM NetLines WHERE Network_Code = ?", {SqlParam(kCode)})) {
    TGisLink* link = net.create_GisLink();
    const int code = static_cast<int>(row[2].real);
    link->set_node1(io.NodeFromCode(static_cast<int>(row[3].real), &net));
    link->set_node2(io.NodeFromCode(static_cast<int>(row[4].real), &net));
    link->set_Direction(static_cast<int>(row[5].integer));
    link->set_value(row[6].real);
    const int group = static_cast<int>(row[7].real);
    const auto found = groupOf.find(group);
    link->set_LinkGroup(group < 0 || found == groupOf.end() ? "default" : found->second, &net);
    link->speed = static_cast<float>(row[8].real);
    link->set_speedUnits(static_cast<int>(row[9].integer));
    if (!net.LinkList()->KeyIntoList(link, row[1].text, false)) {
      link->set_node(1, nullptr, true);
      link->set_node(2, nullptr, true);
      delete link;
      continue;
    }
    io.readLinkPoints(code, link->get_multiline());
  }
}

// The network R read the plain way into plain: its record, groups and nodes
// through the store's own reads, its links by queries.
void ReadByQueries(TGisNetworkIO& io, StoredNetwork& plain, const wuxtest::StoreReader& reader) {
  plain.net.Reset();
  io.set_NetCode(0);
  io.ReadNetworkRec("R", &plain.net, &plain.cells, &plain.drawing);
  io.ReadLinkGroups(&plain.net);
  io.ReadNodes(&plain.net);
  ReadLinksByQueries(io, plain.net, reader);
}

TEST_F(NetStoreTest, ReadNetworkGivesWhatQueriesPerLinkEndAndPerPointGive) {
  std::mt19937 random(20261212);
  auto sql = [this](const std::string& text) { Sql(text); };
  int linksWithNode = 0;
  int linksWithPoints = 0;
  int linksInGroups = 0;
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    FillRandomFile(random, sql);
    StoredNetwork fast;
    ASSERT_TRUE(Read("R", fast));

    StoredNetwork plain;
    ReadByQueries(io, plain, Reader());
    ASSERT_EQ(io.NetCode(), kCode);

    ExpectSameNetwork(plain, fast);
    TGisLinkList fl0 = fast.net.GisLinkList();
    for (TGisLink* f = fl0.GetFirst(); f != nullptr; f = fl0.GetNext(f)) {
      if (f->get_node1Ptr() != nullptr) ++linksWithNode;
      if (f->get_multiline()->PtNav()->get_Count() > 1) ++linksWithPoints;
      if (f->get_LinkGroupName() != "default") ++linksInGroups;
    }
    TGisLinkList pl = plain.net.GisLinkList();
    TGisLinkList fl = fast.net.GisLinkList();
    for (TGisLink *p = pl.GetFirst(), *f = fl.GetFirst(); p != nullptr && f != nullptr;
         p = pl.GetNext(p), f = fl.GetNext(f)) {
      EXPECT_EQ(p->get_node1Ptr() == nullptr, f->get_node1Ptr() == nullptr) << p->linkid();
      EXPECT_EQ(p->get_node2Ptr() == nullptr, f->get_node2Ptr() == nullptr) << p->linkid();
    }
    if (HasFailure()) return;
  }
  // The random files reach the cases the reads differ in.
  EXPECT_GT(linksWithNode, 100);
  EXPECT_GT(linksWithPoints, 100);
  EXPECT_GT(linksInGroups, 100);
  EXPECT_FALSE(io.ErrorFlag());
  EXPECT_TRUE(messenger.records().empty()) << messenger.lastText();
}

// Stored values of every storage class, as a coordinate or as a code.
const char* const kStoredValues[] = {"NULL",
                                     "'x'",
                                     "'5abc'",
                                     "' 3'",
                                     "X'03'",
                                     "3",
                                     "-2",
                                     "0",
                                     "3.0",
                                     "3.5",
                                     "-0.0",
                                     "1e300",
                                     "9e999",
                                     "-9e999",
                                     "'3'",
                                     "4503599627370497.0",
                                     "0.49999999999999994"};

// Whether the stored value is a number beyond an int's range.
bool Huge(const std::string& value) {
  return value.find("e300") != std::string::npos || value.find("e999") != std::string::npos ||
         value.find("4503599627370497") != std::string::npos;
}

// A node and a link with one shape point, each coordinate a stored value
// in turn: the node is listed and the point read when the SQL type test the
// read used to make (typeof of both columns a number) passes and the value
// is finite.
TEST_F(NetStoreTest, ReadTakesAStoredCoordinateAsTheSqlTypeTestDoes) {
  for (const char* value : kStoredValues) {
    for (const bool asX : {true, false}) {
      SCOPED_TRACE(std::string(value) + (asX ? " as x" : " as y"));
      const std::string x = asX ? value : "1.5";
      const std::string y = asX ? "2.5" : value;
      for (const char* table : {"Networks", "Nodes", "NetLines", "Pts", "Layers", "Options"})
        Sql(std::string("DELETE FROM ") + table);
      Sql("INSERT INTO Networks (ID, Code, PtCode) VALUES ('R', " + std::to_string(kCode) + ", 0)");
      Sql("INSERT INTO Nodes VALUES (" + std::to_string(kCode) + ", 'n', 1, " + x + ", " + y +
          ", 0, 0)");
      Sql("INSERT INTO Nodes VALUES (" + std::to_string(kCode) + ", 'm', 2, 0, 0, 0, 0)");
      Sql("INSERT INTO NetLines VALUES (" + std::to_string(kCode) +
          ", 'a', 1, 2, 2, 0, 0, -1, 0, 0)");
      Sql("INSERT INTO Pts VALUES (" + std::to_string(kCode) + ", 1, 0, " + x + ", " + y + ", 0)");
      const SqlRow stored = Reader().rows(
          "SELECT typeof(X) In ('integer', 'real') And typeof(Y) In ('integer', 'real'), X, Y "
          "FROM Nodes WHERE ID = 'n'")[0];
      const bool usable =
          stored[0].integer != 0 && std::isfinite(stored[1].real) && std::isfinite(stored[2].real);

      StoredNetwork read;
      EXPECT_EQ(Read("R", read), usable);
      TGisNode* node = read.net.GisNodeList().Find("n");
      ASSERT_EQ(node != nullptr, usable);
      TGisLink* link = read.net.GisLinkList().Find("a");
      ASSERT_NE(link, nullptr);
      const std::vector<TPointXY> shape = ShapeOf(link);
      ASSERT_EQ(shape.size(), usable ? 1u : 0u);
      if (!usable) continue;
      EXPECT_EQ(node->get_pt().getX(), stored[1].real);
      EXPECT_EQ(node->get_pt().getY(), stored[2].real);
      EXPECT_EQ(shape[0].getX(), stored[1].real);
      EXPECT_EQ(shape[0].getY(), stored[2].real);
    }
  }
}

// Node codes, link ends, owner codes and point indexes of every storage
// class: ReadNetwork finds what the queries comparing them with whole
// numbers find.
TEST_F(NetStoreTest, ReadTakesAStoredCodeAsQueriesComparingItFindIt) {
  int linksWithNode = 0;
  int linksWithPoints = 0;
  for (const char* value : kStoredValues) {
    for (int role = 0; role < 4; ++role) {
      // The queries' side takes a link end as an int, which a number
      // beyond one cannot be made.
      if (role == 1 && Huge(value)) continue;
      SCOPED_TRACE(std::string(value) + " in role " + std::to_string(role));
      const std::string nodeCode = role == 0 ? value : "3";
      const std::string linkEnd = role == 1 ? value : "3";
      const std::string owner = role == 2 ? value : "3";
      const std::string index = role == 3 ? value : "1";
      for (const char* table : {"Networks", "Nodes", "NetLines", "Pts", "Layers", "Options"})
        Sql(std::string("DELETE FROM ") + table);
      const std::string net = std::to_string(kCode);
      Sql("INSERT INTO Networks (ID, Code, PtCode) VALUES ('R', " + net + ", 0)");
      Sql("INSERT INTO Nodes VALUES (" + net + ", 'n', " + nodeCode + ", 1, 2, 0, 0)");
      Sql("INSERT INTO Nodes VALUES (" + net + ", 'm', 4, 5, 6, 0, 0)");
      Sql("INSERT INTO NetLines VALUES (" + net + ", 'a', 3, " + linkEnd + ", 4, 0, 0, 0, 0, 0)");
      Sql("INSERT INTO Pts VALUES (" + net + ", " + owner + ", 0, 7, 8, 0)");
      Sql("INSERT INTO Pts VALUES (" + net + ", " + owner + ", " + index + ", 9, 10, 0)");
      Sql("INSERT INTO Pts VALUES (" + net + ", 3, 2, 11, 12, 0)");
      StoredNetwork fast;
      ASSERT_TRUE(Read("R", fast));

      StoredNetwork plain;
      ReadByQueries(io, plain, Reader());
      ExpectSameNetwork(plain, fast);
      TGisLink* link = fast.net.GisLinkList().Find("a");
      ASSERT_NE(link, nullptr);
      if (link->get_node1Ptr() != nullptr) ++linksWithNode;
      if (!ShapeOf(link).empty()) ++linksWithPoints;
      if (HasFailure()) return;
    }
  }
  // Both sides of each test are reached.
  EXPECT_GT(linksWithNode, 10);
  EXPECT_LT(linksWithNode, 4 * static_cast<int>(std::size(kStoredValues)));
  EXPECT_GT(linksWithPoints, 10);
  EXPECT_FALSE(io.ErrorFlag());
}

// ReadLinks on its own, without ReadNetwork around it, finds the same.
TEST_F(NetStoreTest, ReadLinksOnItsOwnFindsNodesAndGroupsByTheirCodes) {
  std::mt19937 random(7);
  auto sql = [this](const std::string& text) { Sql(text); };
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    FillRandomFile(random, sql);
    StoredNetwork whole;
    ASSERT_TRUE(Read("R", whole));

    StoredNetwork steps;
    steps.net.Reset();
    io.set_NetCode(kCode);
    io.ReadLinkGroups(&steps.net);
    io.ReadNodes(&steps.net);
    io.ReadLinks(&steps.net);
    ExpectSameContent(whole.net, steps.net);
    if (HasFailure()) return;
  }
}

}  // namespace
