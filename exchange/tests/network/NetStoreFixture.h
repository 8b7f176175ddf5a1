#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "PointSettingsTest.h"
#include "RecordingMessenger.h"
#include "StoreReader.h"
#include "StructureFiles.h"
#include "TCellData.h"
#include "TGisNetwork.h"
#include "TGisNetworkIO.h"
#include "TMultiLine.h"
#include "TPoint2D.h"
#include "TempDir.h"
#include "TestConnection.h"
#include "TvgData.h"
#include "TwuxDb.h"

// A network, its cell grid and its CAD-drawing link: what one save stores
// and one read gives back.
struct StoredNetwork {
  TGisNetwork net;
  TCellData cells;
  TCadDrawingData drawing;
};

// A link from node id1 to node id2 (made when missing) with shape points.
inline TGisLink* AddGisLink(TGisNetwork& net, const std::string& id, const std::string& id1,
                            const std::string& id2, const std::vector<TPointXY>& shape = {}) {
  auto* link = static_cast<TGisLink*>(net.addLink(id, false));
  link->set_NodeByKey(1, id1);
  link->set_NodeByKey(2, id2);
  for (const TPointXY& p : shape) link->get_multiline()->AddPt(p);
  return link;
}

// A network with every stored field set: three groups besides the default,
// one-way, closed and group-less links, speeds in several units, shape
// points, a cell grid and a CAD link. Node and link IDs carry apostrophes.
inline void FillSample(StoredNetwork& s, const std::string& name) {
  TGisNetwork& net = s.net;
  net.Reset();
  net.set_id(name);
  net.set_description("Roads of the 'old' town");
  net.storedValue1 = 12.5;
  net.storedValue2 = -3.25;
  net.storedValue3 = 1e-7;
  net.Proj4SourceStr = "+proj=longlat +datum=WGS84";
  net.set_CRS("EPSG:3857");
  net.travTimeFlag = 1;
  net.set_speedUnits(2);
  net.set_unitSpeed(0.75);
  net.set_defaultSpeed(42.5);
  net.set_timeUnits(2);
  const char* ids[] = {"A", "B", "C'1", "D", "E", "F"};
  for (int i = 0; i < 6; ++i) {
    TwuxNode* node = net.addNode(ids[i], false);
    node->set_pt(TPointXY(100.0 * i + 0.125, -50.0 * i + 1.0 / 3.0));
  }
  TGisLink* l1 = AddGisLink(net, "l1", "A", "B", {TPointXY(10, 1), TPointXY(20, 2.5)});
  l1->set_LinkGroup("Rail", &net);
  l1->set_Direction(1);
  l1->speed = 12.345678901f;
  l1->set_speedUnits(1);
  TGisLink* l2 = AddGisLink(net, "l2'x", "B", "C'1");
  l2->set_LinkGroup("roads", &net);
  l2->set_Direction(-1);
  l2->speed = 88.0f;
  l2->set_speedUnits(6);
  TGisLink* l3 = AddGisLink(net, "l3", "C'1", "D", {TPointXY(1, 1)});
  l3->set_LinkGroup("Zone 2", &net);
  l3->set_Direction(2);
  l3->set_speedUnits(4);
  TGisLink* l4 = AddGisLink(net, "l4", "D", "E",
                            {TPointXY(5, 5), TPointXY(6, 6), TPointXY(7, 7), TPointXY(5, 5)});
  l4->set_LinkGroup("", &net);
  AddGisLink(net, "l5", "E", "A")->set_LinkGroup("default", &net);
  net.linkGroups->GetFirst()->set_status(1);
  TLinkGroup* roads = nullptr;
  net.linkGroups->SearchList("roads", &roads, nullptr);
  roads->color.set_byint(0x80FF7700u, false);
  net.setAllLinkValues();

  s.cells.GridFlag = true;
  s.cells.InteriorLabels = true;
  s.cells.CellFlag = true;
  s.cells.set_CellDescript("x1,\"-\",y1");
  s.cells.ColDescript = "A";
  s.cells.RowDescript = "1";
  s.cells.set_angle(0.25, false);
  s.cells.SetOrigin(TPointXY(3.5, 4.5));
  s.cells.set_Dimensions(TPointXY(25, 30));
  TCadRect extents;
  extents.MinPt()->CopyXY(TPointXY(-10, -20));
  extents.MaxPt()->CopyXY(TPointXY(500, 600));
  s.cells.set_Extents(extents);
  s.drawing.set_CadDir("/data/cad");
  s.drawing.set_DrawingName("Town 'plan'");
  s.drawing.set_DrawFlag(true);
}

inline std::vector<TPointXY> ShapeOf(TGisLink* link) {
  std::vector<TPointXY> points;
  auto* nav = link->get_multiline()->PtNav();
  for (bool more = nav->GotoFirst(); more; more = nav->GotoNext())
    points.push_back(nav->GetData()->getPtVal());
  return points;
}

inline void ExpectSamePoint(const TPointXY0& a, const TPointXY0& b, const std::string& what) {
  EXPECT_EQ(a.getX(), b.getX()) << what;
  EXPECT_EQ(a.getY(), b.getY()) << what;
}

// The same groups, nodes and links, every stored field of each equal.
inline void ExpectSameContent(TGisNetwork& a, TGisNetwork& b) {
  ASSERT_EQ(a.linkGroups->GetCount(), b.linkGroups->GetCount());
  for (TLinkGroup *g = a.linkGroups->GetFirst(), *h = b.linkGroups->GetFirst(); g != nullptr;
       g = a.linkGroups->GetNext(g), h = b.linkGroups->GetNext(h)) {
    EXPECT_EQ(g->get_id(), h->get_id());
    EXPECT_EQ(g->color.get_int(), h->color.get_int()) << g->get_id();
    EXPECT_EQ(g->get_status(), h->get_status()) << g->get_id();
  }

  TGisNodeList an = a.GisNodeList();
  TGisNodeList bn = b.GisNodeList();
  ASSERT_EQ(an.GetCount(), bn.GetCount());
  for (TGisNode *n = an.GetFirst(), *m = bn.GetFirst(); n != nullptr;
       n = an.GetNext(n), m = bn.GetNext(m)) {
    EXPECT_EQ(n->nodeid(), m->nodeid());
    ExpectSamePoint(n->get_pt(), m->get_pt(), n->nodeid());
  }

  TGisLinkList al = a.GisLinkList();
  TGisLinkList bl = b.GisLinkList();
  ASSERT_EQ(al.GetCount(), bl.GetCount());
  for (TGisLink *l = al.GetFirst(), *k = bl.GetFirst(); l != nullptr;
       l = al.GetNext(l), k = bl.GetNext(k)) {
    const std::string id = l->linkid();
    EXPECT_EQ(id, k->linkid());
    EXPECT_EQ(l->get_node1()->nodeid(), k->get_node1()->nodeid()) << id;
    EXPECT_EQ(l->get_node2()->nodeid(), k->get_node2()->nodeid()) << id;
    EXPECT_EQ(l->get_restrict(), k->get_restrict()) << id;
    EXPECT_EQ(l->get_value(), k->get_value()) << id;
    // A link saved without a group reads back in the default group.
    const std::string group = l->LinkGroup() == nullptr ? "default" : l->get_LinkGroupName();
    EXPECT_EQ(group, k->get_LinkGroupName()) << id;
    EXPECT_EQ(l->speed, k->speed) << id;
    EXPECT_EQ(l->get_speedUnits(), k->get_speedUnits()) << id;
    const std::vector<TPointXY> ls = ShapeOf(l);
    const std::vector<TPointXY> ks = ShapeOf(k);
    ASSERT_EQ(ls.size(), ks.size()) << id;
    for (std::size_t i = 0; i < ls.size(); ++i) ExpectSamePoint(ls[i], ks[i], id);
  }
}

// Every stored field of the two networks equal.
inline void ExpectSameNetwork(StoredNetwork& a, StoredNetwork& b) {
  EXPECT_EQ(a.net.get_id(), b.net.get_id());
  EXPECT_EQ(a.net.get_description(), b.net.get_description());
  EXPECT_EQ(a.net.storedValue1, b.net.storedValue1);
  EXPECT_EQ(a.net.storedValue2, b.net.storedValue2);
  EXPECT_EQ(a.net.storedValue3, b.net.storedValue3);
  EXPECT_EQ(a.net.Proj4SourceStr, b.net.Proj4SourceStr);
  EXPECT_EQ(a.net.get_CRS(), b.net.get_CRS());
  EXPECT_EQ(a.net.travTimeFlag, b.net.travTimeFlag);
  EXPECT_EQ(a.net.get_speedUnits(), b.net.get_speedUnits());
  EXPECT_EQ(a.net.get_unitSpeed(), b.net.get_unitSpeed());
  EXPECT_EQ(a.net.get_defaultSpeed(), b.net.get_defaultSpeed());
  EXPECT_EQ(a.net.get_timeUnits(), b.net.get_timeUnits());

  ExpectSameContent(a.net, b.net);

  EXPECT_EQ(a.cells.GridFlag, b.cells.GridFlag);
  EXPECT_EQ(a.cells.InteriorLabels, b.cells.InteriorLabels);
  EXPECT_EQ(a.cells.CellFlag, b.cells.CellFlag);
  EXPECT_EQ(a.cells.get_CellDescript(), b.cells.get_CellDescript());
  EXPECT_EQ(a.cells.ColDescript, b.cells.ColDescript);
  EXPECT_EQ(a.cells.RowDescript, b.cells.RowDescript);
  EXPECT_EQ(a.cells.get_angle(false), b.cells.get_angle(false));
  ExpectSamePoint(a.cells.Origin(), b.cells.Origin(), "origin");
  ExpectSamePoint(a.cells.Dimensions(), b.cells.Dimensions(), "dimensions");
  ExpectSamePoint(*a.cells.GridExtents()->MinPt(), *b.cells.GridExtents()->MinPt(), "extents");
  ExpectSamePoint(*a.cells.GridExtents()->MaxPt(), *b.cells.GridExtents()->MaxPt(), "extents");
  EXPECT_EQ(a.drawing.CadDir(), b.drawing.CadDir());
  EXPECT_EQ(a.drawing.DrawingName(), b.drawing.DrawingName());
  EXPECT_EQ(a.drawing.DrawFlag(), b.drawing.DrawFlag());
}

// A copy of the network structure file, open in a reader and writer that
// reports to a recording messenger. The point settings are put back after
// each test, since reading a network sets them.
class NetStoreTest : public wuxtest::PointSettingsTest {
 protected:
  void SetUp() override { ASSERT_EQ(io.NetDb()->set_Db(path), 1); }

  wuxtest::StoreReader Reader() const { return wuxtest::StoreReader(path); }
  // Every row of a query on the file, read on a connection of its own, as
  // text per row ("a|b|c", NULL as "NULL").
  std::vector<std::string> Rows(const std::string& sql) const {
    std::vector<std::string> rows;
    for (const wuxtest::SqlRow& row : Reader().rows(sql)) {
      std::string text;
      for (std::size_t i = 0; i < row.size(); ++i)
        text += (i == 0 ? "" : "|") + (row[i].isNull() ? std::string("NULL") : row[i].text);
      rows.push_back(text);
    }
    return rows;
  }
  // Every row of every network table, in file order.
  std::vector<std::string> Dump() const {
    std::vector<std::string> all;
    for (const char* table : {"Networks", "Nodes", "NetLines", "Pts", "Layers", "Options"}) {
      for (const std::string& row : Rows(std::string("SELECT * FROM ") + table + " Order By rowid"))
        all.push_back(std::string(table) + ": " + row);
    }
    return all;
  }
  void Sql(const std::string& sql) { wuxtest::RunSql(io.NetDb()->get_Db(), sql); }
  bool Autocommit() { return sqlite3_get_autocommit(io.NetDb()->get_Db()) != 0; }
  bool Save(StoredNetwork& s) { return io.SaveNetwork(&s.net, &s.cells, &s.drawing); }
  // Saves the sample as "Town" (filled into town) with its option "Theme",
  // then the sample as "Other"; false when a save failed.
  bool SaveTownAndOther(StoredNetwork& town) {
    FillSample(town, "Town");
    if (!Save(town)) return false;
    io.writeOptionStr("Theme", "dark");
    StoredNetwork other;
    FillSample(other, "Other");
    return Save(other);
  }
  bool Read(const std::string& name, StoredNetwork& s) {
    return io.ReadNetwork(name, &s.net, &s.cells, &s.drawing, true);
  }

  wuxtest::TempDir dir;
  std::string path = wuxtest::CopyStructureFile(dir, wuxtest::kNetworkStructure);
  wuxtest::RecordingMessenger messenger;
  TGisNetworkIO io{&messenger};
};
