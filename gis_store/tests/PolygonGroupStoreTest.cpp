// Polygon, line and contour groups in the GIS store: the rows written, shared
// vertices, holes of holes, contours, reading stored rows, lookups,
// deleting, codes kept and renewed, one polygon written into a stored group,
// rollback of failed rewrites, and the codes and rows of random writes held
// to the step-by-step rule.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Contours.h"
#include "GeometryTestUtils.h"
#include "GisStoreFixture.h"
#include "StoreFailures.h"
#include "TSharedPt.h"
#include "TSqlUtils.h"
#include "WuxStrText.h"

namespace {

using wuxtest::Pts;
using wuxtest::SqlRow;

// The store with the polygon hooks in reach of the tests.
class PolyStore : public gistest::TestStore {
 public:
  using gistest::TestStore::TestStore;
  using TGisData::DeletePolyGroup;
  using TGisData::ReadPolyGroup;
  using TGisData::WriteOnePoly;
};

// Creates a GIS polygon with the given id and vertices; the caller owns it until a group or a hole
// list takes it.
TGisPolygon0* NewPolygon(const std::string& id, const Pts& pts) {
  TGisPolygon0* p = Create_GisPolygon(nullptr, true);
  p->set_PolyID(id);
  wuxtest::AddAll(*p, pts);
  return p;
}

// Finds a polygon by key in the group's list, or null when the key is not there.
TGisPolygon0* Polygon(TPolyGroup& group, const std::string& id) {
  TGisPolygon0* found = nullptr;
  group.PolyNav()->GetRec(id, &found);
  return found;
}

// Gives only the direct holes; holes of holes are reached by calling again on each one.
std::vector<TGisPolygon0*> Holes(TGisPolygon0* polygon) {
  std::vector<TGisPolygon0*> holes;
  auto* nav = polygon->ExcludePolys();
  for (TGisPolygon0* h = nav->GetFirst(); h != nullptr; h = nav->GetNext(h)) holes.push_back(h);
  return holes;
}

// Gives the point objects rather than coordinates, so a shared point (one object in two polygons)
// can be told from two equal copies.
std::vector<TPointXY0*> PointObjects(TGisPolygon0* polygon) {
  std::vector<TPointXY0*> points;
  auto* nav = polygon->PtNav();
  for (TVertex0* v = nav->GetFirst(); v != nullptr; v = nav->GetNext(v))
    points.push_back(v->getPt());
  return points;
}

// Shares the point of the vertex at position of from as a new last vertex
// of to.
void ShareVertex(TGisPolygon0* from, int position, TGisPolygon0* to) {
  // Position counts from 0: position 2 of kSquare is (10,10).
  TVertex0* v = from->PtNav()->GetItem(static_cast<unsigned>(position));
  ASSERT_NE(v, nullptr);
  // The point's address is shared rather than its coordinates copied, so both polygons hold the
  // same object.
  ASSERT_TRUE(to->AddPt_shared(v->getPtAddr()));
}

// kSquare has area 100 and perimeter 40. kRight repeats two of its corners as separate points, not
// shared ones.
const Pts kSquare = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
const Pts kRight = {{10, 0}, {10, 10}, {20, 10}};
const Pts kFar = {{100, 100}, {100, 110}, {110, 100}};

class PolygonGroupStore : public wuxtest::PointSettingsTest {
 protected:
  // Members are built in declaration order, so dir exists before path copies the structure file
  // into it, and messenger exists before the store takes its address.
  PolygonGroupStore()
      : path(wuxtest::CopyStructureFile(dir, wuxtest::kGisStructure)),
        store(&messenger),
        reader(path) {}

  // Each test body is stopped before it starts if the store cannot open the copy.
  void SetUp() override { ASSERT_TRUE(store.SetDb(path)); }

  // A nonzero result from sqlite3_get_autocommit means no transaction is open on the store's
  // connection.
  bool Autocommit() { return sqlite3_get_autocommit(store.GisDb()->get_Db()) != 0; }

  // "Parcels": A and B, which share the vertex (10,10), and C; every
  // setting of the group and of A set.
  std::unique_ptr<TPolyGroup_gis> Parcels() {
    // Every group setting is set so that each column of the group row can be checked.
    auto group = std::make_unique<TPolyGroup_gis>(gdtPolygons, nullptr, false);
    group->set_id("Parcels");
    group->set_Parent(1, "p1");
    group->set_Parent(2, "p2");
    group->set_CreateOp("union");
    group->set_Color(0xFF112233u);
    group->set_Fill(true);
    group->set_LabelSize(12.5);
    group->set_CRSstr("+proj=utm");
    group->add_CRSstr("UTM 33");
    // A gets every polygon setting, including Major, which a polygon group stores as 0.
    TGisPolygon0* a = NewPolygon("A", kSquare);
    a->set_Value(3.5);
    a->set_Parent("pa", 1);
    a->set_Parent("pb", 2);
    a->set_AllocateFactor(0.25, 1);
    a->set_AllocateFactor(0.75, 2);
    a->set_Color(0xFF445566u);
    a->set_ColorFlag(true);
    a->set_Width(1.5f);
    a->set_Major(1);
    // B gets two points of its own and then A's (10,10) as its third, so its vertices read (10,0),
    // (20,10), (10,10).
    TGisPolygon0* b = NewPolygon("B", {{10, 0}, {20, 10}});
    ShareVertex(a, 2, b);
    EXPECT_TRUE(group->AddPoly(a, "A"));
    EXPECT_TRUE(group->AddPoly(b, "B"));
    EXPECT_TRUE(group->AddPoly(NewPolygon("C", kFar), "C"));
    return group;
  }

  wuxtest::TempDir dir;
  std::string path;
  wuxtest::RecordingMessenger messenger;
  PolyStore store;
  wuxtest::StoreReader reader;
};

TEST_F(PolygonGroupStore, WrittenRowsOnASecondConnection) {
  auto group = Parcels();
  ASSERT_TRUE(store.WritePolyGroup(group.get()));
  // The first group written into a fresh file gets code 1.
  EXPECT_EQ(group->GroupCode(), 1);

  const SqlRow g = reader.rows("SELECT * FROM PolygonGroups").at(0);
  EXPECT_EQ(g[0].text, "Parcels");
  EXPECT_EQ(g[1].integer, 1);
  // The history column holds the group's history, which includes the create operation.
  EXPECT_EQ(g[2].text, group->History());
  EXPECT_NE(g[2].text.find("union"), std::string::npos);
  EXPECT_EQ(g[3].text, "p1");
  EXPECT_EQ(g[4].text, "p2");
  EXPECT_EQ(g[5].integer, gdtPolygons);
  // Colours go in as signed 32-bit integers.
  EXPECT_EQ(g[6].integer, static_cast<std::int32_t>(0xFF112233u));
  EXPECT_EQ(g[7].text, "union");
  EXPECT_EQ(g[8].integer, 1);
  // The CRS column holds the last CRS string added, not the proj string.
  EXPECT_EQ(g[9].text, "UTM 33");
  EXPECT_EQ(g[10].real, 12.5);

  const std::vector<SqlRow> polys = reader.rows("SELECT * FROM Polygons ORDER BY rowid");
  ASSERT_EQ(polys.size(), 3u);
  const SqlRow& a = polys[0];
  EXPECT_EQ(a[0].text, "A");
  EXPECT_EQ(a[1].integer, 1);
  // Area and perimeter of the 10 by 10 square.
  EXPECT_DOUBLE_EQ(a[2].real, 100.0);
  EXPECT_DOUBLE_EQ(a[3].real, 40.0);
  EXPECT_EQ(a[4].real, 3.5);
  EXPECT_EQ(a[5].integer, 1);
  EXPECT_EQ(a[6].text, "pa");
  EXPECT_EQ(a[7].text, "pb");
  EXPECT_EQ(a[8].real, 0.25);
  EXPECT_EQ(a[9].integer, static_cast<std::int32_t>(0xFF445566u));
  // Width is stored in a float column holding 1.5.
  EXPECT_EQ(a[10].type, SQLITE_FLOAT);
  EXPECT_EQ(a[10].real, 1.5);
  EXPECT_EQ(a[11].integer, 1);
  EXPECT_EQ(a[12].real, 0.75);
  // The major flag is kept for contours only.
  EXPECT_EQ(a[13].integer, 0);
  EXPECT_EQ(polys[1][0].text, "B");
  EXPECT_EQ(polys[2][0].text, "C");

  // One row per vertex, numbered from 0; only the shared point has a code,
  // the same in both polygons.
  const std::vector<SqlRow> pts =
      reader.rows("SELECT OwnerCode, PtIndex, X, Y, Z, ShareCode FROM PolygonPt ORDER BY rowid");
  // Ten rows: A's 4 vertices, B's 3 including the shared one, and C's 3.
  ASSERT_EQ(pts.size(), 4u + 3u + 3u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(pts[i][0].integer, 1);
    EXPECT_EQ(pts[i][1].integer, static_cast<long long>(i));
    EXPECT_EQ(pts[i][2].real, kSquare[i].first);
    EXPECT_EQ(pts[i][3].real, kSquare[i].second);
    EXPECT_EQ(pts[i][4].type, SQLITE_FLOAT);
    EXPECT_EQ(pts[i][4].real, 0.0);
    // A's third vertex, the shared one, has share code 1; every other vertex of A has 0.
    EXPECT_EQ(pts[i][5].integer, i == 2 ? 1 : 0);
  }
  // Rows 4 to 6 are B, so row 6 is B's third vertex, the shared point, under owner 2 with the same
  // share code.
  EXPECT_EQ(pts[6][0].integer, 2);
  EXPECT_EQ(pts[6][1].integer, 2);
  EXPECT_EQ(pts[6][5].integer, 1);
  EXPECT_EQ(reader.count("SELECT 1 FROM PolygonPt WHERE ShareCode <> 0"), 2u);
  EXPECT_TRUE(Autocommit());
  EXPECT_FALSE(store.ErrorFlag());
}

TEST_F(PolygonGroupStore, SharedVerticesComeBackAsOneObjectOthersAsCopies) {
  auto written = Parcels();
  ASSERT_TRUE(store.WritePolyGroup(written.get()));
  // With nullptr the store creates the group and hands it over.
  std::unique_ptr<TPolyGroup_gis> read(store.ReadPolyGroup("Parcels", nullptr, false));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->DataType(), gdtPolygons);
  EXPECT_EQ(read->GroupCode(), 1);
  EXPECT_EQ(read->GroupID(), "Parcels");
  EXPECT_EQ(read->Parent(1), "p1");
  EXPECT_EQ(read->Parent(2), "p2");
  EXPECT_EQ(read->History(), written->History());
  EXPECT_EQ(read->get_CreateOp(), "union");
  EXPECT_EQ(read->Color(), 0xFF112233u);
  EXPECT_TRUE(read->Fill());
  EXPECT_EQ(read->LabelSize(), 12.5);
  EXPECT_EQ(read->get_CRSstr(), "UTM 33");
  ASSERT_EQ(read->PolyNav()->get_Count(), 3u);

  TGisPolygon0* a = Polygon(*read, "A");
  TGisPolygon0* b = Polygon(*read, "B");
  TGisPolygon0* c = Polygon(*read, "C");
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(wuxtest::Coords(*a), kSquare);
  // B's vertices come back in stored order, with the shared point last.
  EXPECT_EQ(wuxtest::Coords(*b), (Pts{{10, 0}, {20, 10}, {10, 10}}));
  EXPECT_EQ(wuxtest::Coords(*c), kFar);
  const auto pa = PointObjects(a), pb = PointObjects(b), pc = PointObjects(c);
  // The shared vertex comes back as one object in A and B and is marked shared.
  EXPECT_EQ(pa[2], pb[2]);
  EXPECT_TRUE(pa[2]->IsShared());
  std::set<TPointXY0*> all(pa.begin(), pa.end());
  all.insert(pb.begin(), pb.end());
  all.insert(pc.begin(), pc.end());
  // Ten vertex rows give nine point objects, because the shared one is counted once.
  EXPECT_EQ(all.size(), 4u + 3u + 3u - 1u);
  EXPECT_EQ(a->Value(), 3.5);
  EXPECT_EQ(a->Parent(1), "pa");
  EXPECT_EQ(a->Parent(2), "pb");
  EXPECT_EQ(a->AllocateFactor(1), 0.25);
  EXPECT_EQ(a->AllocateFactor(2), 0.75);
  EXPECT_EQ(a->Color(), 0xFF445566u);
  EXPECT_TRUE(a->ColorFlag());
  EXPECT_EQ(a->Width(), 1.5f);
  // Major comes back 0, since a polygon group stores it as 0.
  EXPECT_EQ(a->Major(), 0);
  EXPECT_TRUE(a->Closed());
  // The share bookkeeping is empty once the read is over.
  EXPECT_EQ(TSharedPt::shareCount(), 0u);
  EXPECT_FALSE(store.ErrorFlag());
}

TEST_F(PolygonGroupStore, ThreeLevelsOfHolesKeepTheirChainAndGoWithTheGroup) {
  TPolyGroup_gis group(gdtPolygons, nullptr, false);
  group.set_id("Nested");
  TGisPolygon0* outer = NewPolygon("P", {{0, 0}, {0, 100}, {100, 100}, {100, 0}});
  TGisPolygon0* hole = NewPolygon("H", {{10, 10}, {10, 90}, {90, 90}, {90, 10}});
  TGisPolygon0* island = NewPolygon("I", {{20, 20}, {20, 80}, {80, 80}, {80, 20}});
  TGisPolygon0* pond = NewPolygon("Q", {{30, 30}, {30, 70}, {70, 70}});
  island->AddExcludePoly(pond, "Q");
  hole->AddExcludePoly(island, "I");
  outer->AddExcludePoly(hole, "H");
  ASSERT_TRUE(group.AddPoly(outer, "P"));
  ASSERT_TRUE(group.AddPoly(NewPolygon("Plain", kFar), "Plain"));
  ASSERT_TRUE(store.WritePolyGroup(&group));

  const long long g = group.GroupCode();
  const auto codeOf = [&](const char* id) {
    return reader.value("SELECT Code FROM Polygons WHERE ID = ?", {id}).integer;
  };
  const auto groupOf = [&](const char* id) {
    return reader.value("SELECT Group_Code FROM Polygons WHERE ID = ?", {id}).integer;
  };
  EXPECT_EQ(groupOf("P"), g);
  // Each hole's Group_Code is minus its owner's polygon code, while top-level polygons carry the
  // group code.
  EXPECT_EQ(groupOf("H"), -codeOf("P"));
  EXPECT_EQ(groupOf("I"), -codeOf("H"));
  EXPECT_EQ(groupOf("Q"), -codeOf("I"));
  // A hole is written with Major 0.
  EXPECT_EQ(reader.value("SELECT Major FROM Polygons WHERE ID = 'H'").integer, 0);

  TPolyGroup_gis read(gdtPolygons, nullptr, false);
  // With a group passed, the same pointer comes back.
  ASSERT_EQ(store.ReadPolyGroup("Nested", &read, true), &read);
  TGisPolygon0* p = Polygon(read, "P");
  ASSERT_NE(p, nullptr);
  const auto h = Holes(p);
  ASSERT_EQ(h.size(), 1u);
  EXPECT_EQ(h[0]->PolyID(), "H");
  const auto i = Holes(h[0]);
  ASSERT_EQ(i.size(), 1u);
  EXPECT_EQ(i[0]->PolyID(), "I");
  EXPECT_EQ(wuxtest::Coords(*i[0]), (Pts{{20, 20}, {20, 80}, {80, 80}, {80, 20}}));
  const auto q = Holes(i[0]);
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(wuxtest::Coords(*q[0]), (Pts{{30, 30}, {30, 70}, {70, 70}}));
  EXPECT_TRUE(Holes(q[0]).empty());
  EXPECT_TRUE(Holes(Polygon(read, "Plain")).empty());

  // Deleting the group removes the holes at every level, the other polygon, all vertex rows and
  // the group row. The second delete then finds nothing.
  EXPECT_TRUE(store.DeletePolyGroup("Nested"));
  EXPECT_FALSE(store.DeletePolyGroup("Nested"));
  EXPECT_EQ(reader.count("SELECT 1 FROM Polygons"), 0u);
  EXPECT_EQ(reader.count("SELECT 1 FROM PolygonPt"), 0u);
  EXPECT_EQ(reader.count("SELECT 1 FROM PolygonGroups"), 0u);
  EXPECT_TRUE(Autocommit());
}

TEST_F(PolygonGroupStore, PolygonWithoutVerticesIsNotWritten) {
  TPolyGroup_gis group(gdtPolygons, nullptr, false);
  group.set_id("G");
  // A polygon with no vertices is skipped by the write, while the others still go in.
  ASSERT_TRUE(group.AddPoly(NewPolygon("empty", {}), "empty"));
  ASSERT_TRUE(group.AddPoly(NewPolygon("full", kFar), "full"));
  ASSERT_TRUE(store.WritePolyGroup(&group));
  EXPECT_EQ(reader.count("SELECT 1 FROM Polygons"), 1u);
  EXPECT_EQ(reader.value("SELECT ID FROM Polygons").text, "full");
}

TEST_F(PolygonGroupStore, ContourMajorByColumnAndByWidth) {
  // Fields are the data type, the major flag and width set, the Major column expected, and the
  // major flag expected on read.
  struct Case {
    GisDataTypes type;
    char major;
    float width;
    long long column;
    char readMajor;
  };
  // For contours the column holds the major flag. A contour with flag 0 and width -2.0 still reads
  // back as major, but one with -1.5 does not. Polygons and lines store and read 0 whatever is
  // set.
  const Case cases[] = {
      {gdtContours, 1, 1.0f, 1, 1}, {gdtContours, 0, -2.0f, 0, 1}, {gdtContours, 0, -1.5f, 0, 0},
      {gdtPolygons, 1, 1.0f, 0, 0}, {gdtLines, 1, -2.0f, 0, 0},
  };
  int n = 0;
  for (const Case& k : cases) {
    // G1 to G5, one group per case.
    const std::string id = "G" + std::to_string(++n);
    TPolyGroup_gis group(k.type, nullptr, false);
    group.set_id(id);
    // Contours are built as TGisContour so that they come back as that type.
    TGisPolygon0* line =
        k.type == gdtContours ? Create_GisContour() : Create_GisPolygon(nullptr, true);
    wuxtest::AddAll(*line, kRight);
    line->set_Major(k.major);
    line->set_Width(k.width);
    ASSERT_TRUE(group.AddPoly(line, "L"));
    ASSERT_TRUE(store.WritePolyGroup(&group));
    EXPECT_EQ(reader.value("SELECT Major FROM Polygons WHERE Group_Code = ?", {group.GroupCode()})
                  .integer,
              k.column)
        << id;
    // ReadLineGroup reads a group of any of the three types and keeps its stored data type.
    std::unique_ptr<TPolyGroup_gis> read(store.ReadLineGroup(id, nullptr, false));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->DataType(), k.type) << id;
    TGisPolygon0* back = Polygon(*read, "L");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Major(), k.readMajor) << id;
    EXPECT_EQ(dynamic_cast<TGisContour*>(back) != nullptr, k.type == gdtContours) << id;
    if (k.type == gdtContours) {
      // A contour reads back open.
      EXPECT_FALSE(back->Closed()) << id;
    }
  }
}

TEST_F(PolygonGroupStore, StoredRowsReadAsTheyStand) {
  TPolyGroup_gis group(gdtPolygons, nullptr, false);
  group.set_id("G");
  ASSERT_TRUE(group.AddPoly(NewPolygon("A", kSquare), "A"));
  ASSERT_TRUE(store.WritePolyGroup(&group));
  {
    // Rows are changed on a connection of its own after the store's write.
    wuxtest::TestConnection writer(path, wuxtest::TestConnection::Mode::ReadWrite);
    // A centroid row, stored area and perimeter the vertices do not give, a
    // width a float cannot hold, NULL texts.
    writer.run(
        "INSERT INTO PolygonPt VALUES (1, -1, 5, 5, 0, 0);"
        "UPDATE Polygons SET Area = 77.5, Perimeter = 12.25, Width = 0.1, Parent1 = NULL;"
        "UPDATE PolygonGroups SET Parent1 = NULL, Parent2 = 'q'");
  }
  TPolyGroup_gis read(gdtPolygons, nullptr, false);
  ASSERT_NE(store.ReadPolyGroup("G", &read, true), nullptr);
  TGisPolygon0* a = Polygon(read, "A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(wuxtest::Coords(*a), kSquare);
  // The PtIndex -1 row is taken as the centroid and not as a vertex, so the coordinates stay those
  // of the square.
  EXPECT_TRUE(a->GisPolygon()->centroidOk());
  // Stored area and perimeter are returned as they stand, not worked out again from the vertices.
  EXPECT_EQ(a->CalcArea(), 77.5);
  EXPECT_EQ(a->CalcPerimeter(), 12.25);
  // A stored double 0.1 read into a float equals 0.1f, not 0.1.
  EXPECT_EQ(a->Width(), 0.1f);
  // NULL text reads back as empty.
  EXPECT_EQ(a->Parent(1), "");

  std::string p1 = "x", p2 = "y";
  // Both out-strings are set when the group code is found, with the NULL parent becoming empty.
  EXPECT_TRUE(store.getPolyParents(group.GroupCode(), &p1, &p2));
  EXPECT_EQ(p1, "");
  EXPECT_EQ(p2, "q");
  p1 = "keep";
  // An unknown code gives false and leaves the out-strings as they were.
  EXPECT_FALSE(store.getPolyParents(99, &p1, &p2));
  EXPECT_EQ(p1, "keep");
}

TEST_F(PolygonGroupStore, ParentsStayWhenTheQueryFails) {
  auto group = Parcels();
  ASSERT_TRUE(store.WritePolyGroup(group.get()));
  // While another connection holds the lock the query fails, and the out-strings keep their
  // values.
  wuxtest::ExclusiveLock lock(path);
  std::string p1 = "a", p2 = "b";
  EXPECT_FALSE(store.getPolyParents(1, &p1, &p2));
  EXPECT_EQ(p1, "a");
  EXPECT_EQ(p2, "b");
}

TEST_F(PolygonGroupStore, Lookups) {
  auto group = Parcels();
  ASSERT_TRUE(store.WritePolyGroup(group.get()));
  {
    wuxtest::TestConnection writer(path, wuxtest::TestConnection::Mode::ReadWrite);
    // Loose sits under group 0 in one row and under group 50 in the other. NoGroup holds code 50
    // but has no data type.
    writer.run(
        "INSERT INTO Polygons (ID, Code, Group_Code) VALUES ('Loose', 40, 0), ('Loose', 41, 50);"
        "INSERT INTO PolygonGroups (ID, Code) VALUES ('NoGroup', 50)");
  }
  TPtGroup_gis points;
  points.set_id("Wells");
  ASSERT_TRUE(store.WritePts(&points));

  // An unknown id gives 0. -1 comes back for NoGroup, whose row has no data type, whether it is
  // asked for as polygons or points, and for Parcels asked for as contours or network. A polygon
  // group answers for lines as well.
  EXPECT_EQ(store.getGroupCode("NoGroup", gdtPolygons), -1);
  EXPECT_EQ(store.getGroupCode("NoGroup", gdtPoints), -1);
  EXPECT_EQ(store.getGroupCode("Parcels", gdtPolygons), 1);
  EXPECT_EQ(store.getGroupCode("Parcels", gdtLines), 1);
  // The point group is looked up in its own table, under its own code 1.
  EXPECT_EQ(store.getGroupCode("Wells", gdtPoints), 1);
  EXPECT_EQ(store.getGroupCode("Parcels", gdtContours), -1);
  EXPECT_EQ(store.getGroupCode("Parcels", gdtNetwork), -1);
  EXPECT_EQ(store.getGroupCode("missing", gdtPolygons), 0);

  // B can be found by group id or by group code, and it is in group 1 only.
  EXPECT_EQ(store.getPolyCode("B", "Parcels"), 2);
  EXPECT_EQ(store.getPolyCode("B", 1), 2);
  EXPECT_EQ(store.getPolyCode("B", 2), 0);
  // For polygons, NoGroup finds Loose under group code 0, not 50, and Parcels holds no Loose.
  EXPECT_EQ(store.getPolyCode("Loose", "NoGroup"), 40);
  EXPECT_EQ(store.getPolyCode("Loose", "Parcels"), 0);
  EXPECT_EQ(store.getLineCode("C", "Parcels"), 3);
  EXPECT_EQ(store.getLineCode("C", 1), 3);
  // For lines "NoGroup" is a group id like any other.
  EXPECT_EQ(store.getLineCode("Loose", "NoGroup"), 41);
  // Apostrophes are taken out of both ids before the lookup.
  EXPECT_EQ(store.getPolyCode("B'", "Parcel's"), 2);
}

TEST_F(PolygonGroupStore, UnknownIdsFindNothingAndCreateNothing) {
  TPolyGroup_gis group(gdtPolygons, nullptr, false);
  ASSERT_TRUE(group.AddPoly(NewPolygon("kept", kFar), "kept"));
  // Here the passed group keeps its polygon when the id is unknown, even with true, unlike the
  // point read.
  EXPECT_EQ(store.ReadPolyGroup("missing", &group, true), nullptr);
  EXPECT_EQ(group.PolyNav()->get_Count(), 1u);
  EXPECT_EQ(store.ReadLineGroup("missing", nullptr, true), nullptr);
  EXPECT_FALSE(store.ReadPolyGroupParams("missing", &group));
  EXPECT_FALSE(store.DeleteLineGroup("missing"));
  // Writing one polygon into a group that is not stored writes nothing and sets no error.
  store.WriteOnePoly(group.PolyNav()->GetFirst(), "missing", gdtPolygons);
  EXPECT_EQ(reader.count("SELECT 1 FROM Polygons"), 0u);
  EXPECT_FALSE(store.ErrorFlag());
}

TEST(PolygonGroupStoreClosed, ReadsFindNothingAndWritesFailWithoutAFile) {
  wuxtest::RecordingMessenger messenger;
  PolyStore store(&messenger);
  TPolyGroup_gis group(gdtPolygons, nullptr, false);
  group.set_id("A");
  ASSERT_TRUE(group.AddPoly(NewPolygon("a", kFar), "a"));
  EXPECT_FALSE(store.WritePolyGroup(&group));
  // The group keeps code -1 when the write fails for want of a file.
  EXPECT_EQ(group.GroupCode(), -1);
  EXPECT_EQ(store.ReadPolyGroup("A", nullptr, false), nullptr);
  EXPECT_FALSE(store.DeletePolyGroup("A"));
  EXPECT_EQ(store.getPolyCode("a", "A"), 0);
  std::string p1;
  EXPECT_FALSE(store.getPolyParents(1, &p1, &p1));
}

TEST_F(PolygonGroupStore, RewriteReplacesPolygonsAndParams) {
  auto group = Parcels();
  ASSERT_TRUE(store.WritePolyGroup(group.get()));
  // C removed, D added and the label size changed, then the group is written through the
  // line-group call.
  group->PolyNav()->DeleteOne("C", false);
  ASSERT_TRUE(group->AddPoly(NewPolygon("D", kRight), "D"));
  group->set_LabelSize(3);
  ASSERT_TRUE(store.WriteLineGroup(group.get()));
  EXPECT_EQ(group->GroupCode(), 1);
  EXPECT_EQ(reader.count("SELECT 1 FROM PolygonGroups"), 1u);
  EXPECT_EQ(reader.value("SELECT LabelSize FROM PolygonGroups").real, 3.0);
  EXPECT_EQ(reader.count("SELECT 1 FROM Polygons WHERE ID = 'C'"), 0u);
  EXPECT_EQ(reader.count("SELECT 1 FROM Polygons"), 3u);
  // A's 4, B's 3 and D's 3 vertex rows remain; C's rows are gone.
  EXPECT_EQ(reader.count("SELECT 1 FROM PolygonPt"), 4u + 3u + 3u);
  TPolyGroup_gis read(gdtPolygons, nullptr, false);
  ASSERT_NE(store.ReadPolyGroup("Parcels", &read, true), nullptr);
  EXPECT_EQ(wuxtest::Coords(*Polygon(read, "D")), kRight);
  // The sharing between A and B survives the rewrite.
  EXPECT_EQ(PointObjects(Polygon(read, "A"))[2], PointObjects(Polygon(read, "B"))[2]);
}

TEST_F(PolygonGroupStore, AnIdStoredUnderAnotherCodeIsRefused) {
  auto parcels = Parcels();
  ASSERT_TRUE(store.WritePolyGroup(parcels.get()));
  TPolyGroup_gis other(gdtPolygons, nullptr, false);
  other.set_id("Other");
  ASSERT_TRUE(other.AddPoly(NewPolygon("X", kFar), "X"));
  ASSERT_TRUE(store.WritePolyGroup(&other));
  // -1 asks for a new code, the second value is Other's code, and 0 counts as none. All three are
  // refused because Parcels is stored under code 1.
  for (int code : {-1, other.GroupCode(), 0}) {
    TPolyGroup_gis impostor(gdtPolygons, nullptr, false);
    impostor.set_id("Parcels");
    impostor.set_GroupCode(code);
    ASSERT_TRUE(impostor.AddPoly(NewPolygon("Z", kFar), "Z"));
    EXPECT_FALSE(store.WritePolyGroup(&impostor)) << code;
    // A refused write leaves the group's code as it was.
    EXPECT_EQ(impostor.GroupCode(), code);
    // Writing only the group row is refused in the same way.
    EXPECT_FALSE(store.WritePolyGroupParams(&impostor)) << code;
    EXPECT_TRUE(Autocommit()) << code;
  }
  // A refusal sets no error, and the stored polygons of both groups stay.
  EXPECT_FALSE(store.ErrorFlag());
  EXPECT_EQ(reader.count("SELECT 1 FROM Polygons WHERE Group_Code = 1"), 3u);
  EXPECT_EQ(reader.count("SELECT 1 FROM Polygons WHERE Group_Code = 2"), 1u);
  EXPECT_EQ(reader.count("SELECT 1 FROM Polygons WHERE ID = 'Z'"), 0u);
}

TEST_F(PolygonGroupStore, KeptCodeHeldByAnotherGroupOfTheFileIsRenewed) {
  wuxtest::TempDir otherDir;
  const std::string second = wuxtest::CopyStructureFile(otherDir, wuxtest::kGisStructure);
  PolyStore secondStore(&messenger);
  ASSERT_TRUE(secondStore.SetDb(second));
  TPolyGroup_gis resident(gdtPolygons, nullptr, false);
  resident.set_id("Resident");
  ASSERT_TRUE(resident.AddPoly(NewPolygon("R", kRight), "R"));
  ASSERT_TRUE(secondStore.WritePolyGroup(&resident));
  ASSERT_EQ(resident.GroupCode(), 1);

  auto parcels = Parcels();
  ASSERT_TRUE(store.WritePolyGroup(parcels.get()));
  ASSERT_EQ(parcels->GroupCode(), 1);
  // Parcels carries code 1, which the second file's Resident holds, so the write renews it to 2
  // and sets that code on the group.
  ASSERT_TRUE(secondStore.WritePolyGroup(parcels.get()));
  EXPECT_EQ(parcels->GroupCode(), 2);

  TPolyGroup_gis read(gdtPolygons, nullptr, false);
  ASSERT_NE(secondStore.ReadPolyGroup("Resident", &read, true), nullptr);
  EXPECT_EQ(read.GroupCode(), 1);
  ASSERT_EQ(read.PolyNav()->get_Count(), 1u);
  EXPECT_EQ(wuxtest::Coords(*Polygon(read, "R")), kRight);
  ASSERT_NE(secondStore.ReadPolyGroup("Parcels", &read, true), nullptr);
  EXPECT_EQ(read.PolyNav()->get_Count(), 3u);

  // A kept code no group of the file holds stays.
  TPolyGroup_gis kept(gdtPolygons, nullptr, false);
  kept.set_id("Kept");
  kept.set_GroupCode(9);
  ASSERT_TRUE(secondStore.WritePolyGroup(&kept));
  EXPECT_EQ(kept.GroupCode(), 9);
}

TEST_F(PolygonGroupStore, OnePolygonIntoAStoredGroupSharesExactlyWhatItShared) {
  auto parcels = Parcels();
  ASSERT_TRUE(store.WritePolyGroup(parcels.get()));
  // E and its hole share (5,5); F shares nothing.
  std::unique_ptr<TGisPolygon0> e(NewPolygon("E", {{0, 0}, {0, 10}, {5, 5}}));
  // The hole gets (1,1) and (2,2), then E's (5,5) as its third vertex.
  TGisPolygon0* hole = NewPolygon("eh", {{1, 1}, {2, 2}});
  ShareVertex(e.get(), 2, hole);
  e->AddExcludePoly(hole, "eh");
  // E is written into the stored group Parcels as one more polygon, with its hole.
  store.WriteOnePoly(e.get(), "Parcels", gdtPolygons);
  EXPECT_FALSE(store.ErrorFlag());
  EXPECT_TRUE(Autocommit());
  // Above the group's own code 1.
  EXPECT_EQ(reader.count("SELECT 1 FROM PolygonPt WHERE ShareCode = 2"), 2u);
  // The share code 1 used by A and B is left as it was.
  EXPECT_EQ(reader.count("SELECT 1 FROM PolygonPt WHERE ShareCode = 1"), 2u);
  // Written again under its id and group it keeps its code.
  const long long code = reader.value("SELECT Code FROM Polygons WHERE ID = 'E'").integer;
  store.WriteOnePoly(e.get(), "Parcels", gdtPolygons);
  EXPECT_EQ(reader.value("SELECT Code FROM Polygons WHERE ID = 'E'").integer, code);
  // The hole's old row is replaced by the second write, not added to.
  EXPECT_EQ(reader.count("SELECT 1 FROM Polygons WHERE ID = 'eh'"), 1u);

  TPolyGroup_gis read(gdtPolygons, nullptr, false);
  ASSERT_NE(store.ReadPolyGroup("Parcels", &read, true), nullptr);
  // Parcels now holds A, B, C and E.
  ASSERT_EQ(read.PolyNav()->get_Count(), 4u);
  TGisPolygon0* re = Polygon(read, "E");
  const auto pe = PointObjects(re);
  const auto ph = PointObjects(Holes(re).at(0));
  const auto pa = PointObjects(Polygon(read, "A"));
  const auto pb = PointObjects(Polygon(read, "B"));
  // E and its hole share one object and A and B share another, and the two shares stay apart. E's
  // other vertices are copies.
  EXPECT_EQ(pe[2], ph[2]);
  EXPECT_EQ(pa[2], pb[2]);
  EXPECT_NE(pe[2], pa[2]);
  EXPECT_NE(pe[0], ph[0]);
  EXPECT_EQ(TSharedPt::shareCount(), 0u);
}

TEST_F(PolygonGroupStore, RepeatedStoredIdsKeepTheFirstRow) {
  TPolyGroup_gis group(gdtPolygons, nullptr, false);
  group.set_id("G");
  ASSERT_TRUE(store.WritePolyGroup(&group));
  {
    // Rows put in directly, past the store.
    wuxtest::TestConnection writer(path, wuxtest::TestConnection::Mode::ReadWrite);
    // p10 twice, then P10 (the same key), holes h twice under p2, keys out
    // of order.
    writer.run(
        "INSERT INTO Polygons (ID, Code, Group_Code, Value) VALUES ('p10', 5, 1, 1),"
        " ('p2', 6, 1, 2), ('p10', 7, 1, 3), ('P10', 8, 1, 4), ('h', 9, -6, 5), ('h', 10, -6, 6),"
        " ('p1', 11, 1, 7);"
        "INSERT INTO PolygonPt VALUES (5, 0, 1, 1, 0, 0), (7, 0, 2, 2, 0, 0), (8, 0, 3, 3, 0, 0),"
        " (6, 0, 4, 4, 0, 0), (9, 0, 5, 5, 0, 0), (10, 0, 6, 6, 0, 0), (11, 0, 7, 7, 0, 0)");
  }
  TPolyGroup_gis read(gdtPolygons, nullptr, false);
  ASSERT_NE(store.ReadPolyGroup("G", &read, true), nullptr);
  std::vector<std::string> ids;
  auto* nav = read.PolyNav();
  for (TGisPolygon0* p = nav->GetFirst(); p != nullptr; p = nav->GetNext(p))
    ids.push_back(p->PolyID());
  // Each key appears once, in the order p1, p2, p10, because P10 is the same key as p10.
  EXPECT_EQ(ids, (std::vector<std::string>{"p1", "p2", "p10"}));
  // p10 keeps its first row, code 5, with value 1 and vertex (1,1).
  EXPECT_EQ(Polygon(read, "p10")->Value(), 1.0);
  EXPECT_EQ(wuxtest::Coords(*Polygon(read, "p10")), (Pts{{1, 1}}));
  const auto holes = Holes(Polygon(read, "p2"));
  ASSERT_EQ(holes.size(), 1u);
  // Of the two holes keyed h under p2 (code 6), the first row, with value 5, is kept.
  EXPECT_EQ(holes[0]->Value(), 5.0);
}

TEST_F(PolygonGroupStore, AHoleChainLeadingBackIsReadOnce) {
  TPolyGroup_gis group(gdtPolygons, nullptr, false);
  group.set_id("G");
  ASSERT_TRUE(store.WritePolyGroup(&group));
  {
    wuxtest::TestConnection writer(path, wuxtest::TestConnection::Mode::ReadWrite);
    // K's code 5 is also P's code, so P's hole H holds K, and K in turn would lead back to H.
    writer.run(
        "INSERT INTO Polygons (ID, Code, Group_Code) VALUES ('P', 5, 1), ('H', 6, -5), ('K', 5, "
        "-6);"
        "INSERT INTO PolygonPt VALUES (5, 0, 1, 1, 0, 0), (6, 0, 2, 2, 0, 0)");
  }
  TPolyGroup_gis read(gdtPolygons, nullptr, false);
  ASSERT_NE(store.ReadPolyGroup("G", &read, true), nullptr);
  TGisPolygon0* p = Polygon(read, "P");
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(Holes(p).size(), 1u);
  // The chain is read once: H holds K, and the read still ends.
  EXPECT_EQ(Holes(Holes(p)[0]).size(), 1u);
  // Deleting still ends and clears every polygon row.
  EXPECT_TRUE(store.DeletePolyGroup("G"));
  EXPECT_EQ(reader.count("SELECT 1 FROM Polygons"), 0u);
}

TEST_F(PolygonGroupStore, IdsReachTheFileOnlyAsValues) {
  TPolyGroup_gis group(gdtPolygons, nullptr, false);
  // The group id and create operation are shaped like SQL statements.
  group.set_id("x'); DROP TABLE Polygons; --");
  group.set_CreateOp("'; DELETE FROM PolygonPt; --");
  ASSERT_TRUE(group.AddPoly(NewPolygon("a\"); --", kFar), "a\"); --"));
  ASSERT_TRUE(store.WritePolyGroup(&group));
  EXPECT_EQ(reader.value("SELECT ID FROM PolygonGroups").text, "x); DROP TABLE Polygons; --");
  EXPECT_EQ(reader.value("SELECT ID FROM Polygons").text, "a\"); --");
  TPolyGroup_gis read(gdtPolygons, nullptr, false);
  ASSERT_NE(store.ReadPolyGroup(group.GroupID(), &read, true), nullptr);
  // The apostrophe is taken out of the group id, but the create operation keeps its apostrophe.
  EXPECT_EQ(read.get_CreateOp(), "'; DELETE FROM PolygonPt; --");
  EXPECT_EQ(read.PolyNav()->get_Count(), 1u);
}

// ---- Failures ---------------------------------------------------------------

enum class Failure { Trigger, QueryOnly, Lock };

class FailedGroupRewrite : public wuxtest::PointSettingsTestP<Failure> {};

// A group written, then rewritten changed with the failure injected: false,
// the error flag, no transaction left, and the old group whole on file.
TEST_P(FailedGroupRewrite, LeavesTheOldGroupWhole) {
  const Failure failure = GetParam();
  wuxtest::TempDir dir;
  const std::string path = wuxtest::CopyStructureFile(dir, wuxtest::kGisStructure);
  wuxtest::RecordingMessenger messenger;
  PolyStore store(&messenger);
  ASSERT_TRUE(store.SetDb(path));
  TPolyGroup_gis group(gdtPolygons, nullptr, false);
  group.set_id("G");
  group.set_LabelSize(1);
  ASSERT_TRUE(group.AddPoly(NewPolygon("A", kSquare), "A"));
  ASSERT_TRUE(group.AddPoly(NewPolygon("B", kRight), "B"));
  ASSERT_TRUE(store.WritePolyGroup(&group));
  wuxtest::StoreReader reader(path);
  // Takes the whole contents of the three tables, so the state after the failure can be compared
  // with the state before.
  const auto snapshot = [&] {
    return std::make_tuple(reader.rows("SELECT * FROM PolygonGroups"),
                           reader.rows("SELECT * FROM Polygons ORDER BY rowid"),
                           reader.rows("SELECT * FROM PolygonPt ORDER BY rowid"));
  };
  const auto before = snapshot();

  group.set_LabelSize(2);
  group.PolyNav()->DeleteOne("A", false);
  ASSERT_TRUE(group.AddPoly(NewPolygon("C", kFar), "C"));
  sqlite3* db = store.GisDb()->get_Db();
  std::unique_ptr<wuxtest::ExclusiveLock> lock;
  switch (failure) {
    case Failure::Trigger:
      // A trigger raises on insert into PolygonPt during the rewrite.
      wuxtest::RaiseOnInsert(path, "PolygonPt", 5);
      break;
    case Failure::QueryOnly:
      wuxtest::SetQueryOnly(db, true);
      break;
    case Failure::Lock:
      lock = std::make_unique<wuxtest::ExclusiveLock>(path);
      break;
  }
  EXPECT_FALSE(store.WritePolyGroup(&group));
  EXPECT_TRUE(store.ErrorFlag());
  // The group keeps code 1.
  EXPECT_EQ(group.GroupCode(), 1);
  EXPECT_NE(sqlite3_get_autocommit(db), 0);
  EXPECT_FALSE(messenger.records().empty());
  // The share bookkeeping is cleared even when the write fails.
  EXPECT_EQ(TSharedPt::shareCount(), 0u);
  // The lock and query-only setting are lifted before reading back, else those reads would fail
  // too.
  if (lock) lock->release();
  if (failure == Failure::QueryOnly) wuxtest::SetQueryOnly(db, false);
  EXPECT_EQ(snapshot(), before);
  TPolyGroup_gis read(gdtPolygons, nullptr, false);
  ASSERT_NE(store.ReadPolyGroup("G", &read, true), nullptr);
  EXPECT_EQ(read.LabelSize(), 1.0);
  EXPECT_EQ(read.PolyNav()->get_Count(), 2u);
  EXPECT_EQ(wuxtest::Coords(*Polygon(read, "A")), kSquare);
}

INSTANTIATE_TEST_SUITE_P(PolygonGroupStore, FailedGroupRewrite,
                         ::testing::Values(Failure::Trigger, Failure::QueryOnly, Failure::Lock));

TEST_F(PolygonGroupStore, FailedDeleteAndFailedOnePolygonLeaveTheFileAsItWas) {
  auto parcels = Parcels();
  ASSERT_TRUE(store.WritePolyGroup(parcels.get()));
  // The store's connection becomes query-only, so the delete cannot change the file.
  wuxtest::SetQueryOnly(store.GisDb()->get_Db(), true);
  EXPECT_FALSE(store.DeletePolyGroup("Parcels"));
  EXPECT_TRUE(store.ErrorFlag());
  EXPECT_TRUE(Autocommit());
  wuxtest::SetQueryOnly(store.GisDb()->get_Db(), false);
  // All three polygons remain after the failed delete.
  EXPECT_EQ(reader.count("SELECT 1 FROM Polygons"), 3u);

  // A trigger on PolygonPt inserts then makes the one-polygon write fail partway.
  wuxtest::RaiseOnInsert(path, "PolygonPt", 3);
  std::unique_ptr<TGisPolygon0> e(NewPolygon("E", kSquare));
  store.WriteOnePoly(e.get(), "Parcels", gdtPolygons);
  EXPECT_TRUE(Autocommit());
  // Neither E's polygon row nor any of its vertex rows remain: only 3 polygons and the 10 vertex
  // rows of Parcels.
  EXPECT_EQ(reader.count("SELECT 1 FROM Polygons"), 3u);
  EXPECT_EQ(reader.count("SELECT 1 FROM PolygonPt"), 10u);
}

TEST_F(PolygonGroupStore, FailedReadSetsTheFlagAndAnswersNull) {
  auto parcels = Parcels();
  ASSERT_TRUE(store.WritePolyGroup(parcels.get()));
  wuxtest::ExclusiveLock lock(path);
  TPolyGroup_gis read(gdtPolygons, nullptr, false);
  // Reads by group code. The locked file makes the read fail, setting the flag and giving null.
  EXPECT_EQ(store.ReadPolyGroup(1, &read, true), nullptr);
  EXPECT_TRUE(store.ErrorFlag());
  EXPECT_TRUE(Autocommit());
}

// ---- Codes and rows held to the step-by-step rule ---------------------------

// The rows of a group write as the rule gives them step by step: each
// polygon's code looked up by id and group, else the next code of
// SqlUtils_GetNewCode over all Polygons; each polygon's old rows deleted
// one by one before it is written.
class LiteralWriter {
 public:
  // Opens its own connection on the file through TwuxDb.
  explicit LiteralWriter(const std::string& path) { db.set_Db(path); }

  // Writes the group, all in one transaction, under the code the store settled on. It removes the
  // group row and polygons stored under the id's old code, inserts the new group row, removes
  // polygons under the new code as well, then writes each polygon that has vertices.
  void WriteGroup(TPolyGroup_gis* group, int code) {
    Exec("BEGIN");
    const std::string id = RemoveApostrophes(group->GroupID());
    // Only the id is bound, since the group argument is unused when withGroup is false. An unknown
    // id gives 0.
    const int existing = Code("SELECT Code FROM PolygonGroups WHERE ID = ?", id, 0, false);
    // With no stored row, existing is 0, so the deletes run against code 0 and clear polygons
    // whose Group_Code is 0.
    Change("DELETE FROM PolygonGroups WHERE Code = ?", existing);
    DeletePolys(existing);
    sqlite3_stmt* insert = Prepare("INSERT INTO PolygonGroups VALUES (?,?,?,?,?,?,?,?,?,?,?)");
    sqlite3_bind_text(insert, 1, id.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 2, code);
    sqlite3_bind_text(insert, 3, group->History().c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 4, group->Parent(1).c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 5, group->Parent(2).c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 6, group->DataType());
    sqlite3_bind_int(insert, 7, static_cast<std::int32_t>(group->Color()));
    sqlite3_bind_text(insert, 8, group->get_CreateOp().c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 9, group->Fill() ? 1 : 0);
    sqlite3_bind_text(insert, 10, group->get_CRSstr().c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(insert, 11, group->LabelSize());
    Finish(insert);
    // Share codes are cleared before the polygons so numbering starts afresh for this group, and
    // cleared again after.
    TSharedPt::ClearShareCodes();
    // When the chosen code differs from the old one, rows already stored under the chosen code go
    // too.
    DeletePolys(code);
    auto* nav = group->PolyNav();
    // Only top-level polygons without vertices are skipped.
    for (TGisPolygon0* p = nav->GetFirst(); p != nullptr; p = nav->GetNext(p))
      if (p->PtNav()->GetFirst() != nullptr) WritePoly(p, code, group->DataType());
    TSharedPt::ClearShareCodes();
    Exec("COMMIT");
  }

 private:
  // Writes one polygon's row, then its vertex rows, then its holes, each hole under minus this
  // polygon's code.
  void WritePoly(TGisPolygon0* polygon, int groupCode, int type) {
    const std::string id = RemoveApostrophes(polygon->PolyID());
    // A polygon of the same id already in this group keeps its code. Otherwise SqlUtils_GetNewCode
    // gives a new code over the Code column of all Polygons, holes included.
    int code =
        Code("SELECT Code FROM Polygons WHERE ID = ? AND Group_Code = ?", id, groupCode, true);
    if (code == 0) code = SqlUtils_GetNewCode(&db, "Polygons", "Code", nullptr, "", false);
    // The polygon's old rows and all its holes are removed before the new rows go in.
    DeletePoly(code);
    sqlite3_stmt* insert = Prepare("INSERT INTO Polygons VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    sqlite3_bind_text(insert, 1, id.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 2, code);
    sqlite3_bind_double(insert, 3, polygon->CalcArea());
    sqlite3_bind_double(insert, 4, polygon->CalcPerimeter());
    sqlite3_bind_double(insert, 5, polygon->Value());
    sqlite3_bind_int(insert, 6, groupCode);
    sqlite3_bind_text(insert, 7, polygon->Parent(1).c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 8, polygon->Parent(2).c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(insert, 9, polygon->AllocateFactor(1));
    sqlite3_bind_int(insert, 10, static_cast<std::int32_t>(polygon->Color()));
    sqlite3_bind_double(insert, 11, polygon->Width());
    sqlite3_bind_int(insert, 12, polygon->ColorFlag() ? 1 : 0);
    sqlite3_bind_double(insert, 13, polygon->AllocateFactor(2));
    // Only contours keep the major flag; polygons, lines and holes store 0.
    sqlite3_bind_int(insert, 14, type == gdtContours ? polygon->Major() : 0);
    Finish(insert);
    // Vertex rows are numbered from 0, in list order.
    int index = 0;
    auto* nav = polygon->PtNav();
    for (TVertex0* v = nav->GetFirst(); v != nullptr; v = nav->GetNext(v)) {
      sqlite3_stmt* pt = Prepare("INSERT INTO PolygonPt VALUES (?,?,?,?,?,?)");
      sqlite3_bind_int(pt, 1, code);
      sqlite3_bind_int(pt, 2, index++);
      sqlite3_bind_double(pt, 3, v->getX());
      sqlite3_bind_double(pt, 4, v->getY());
      // Z is written as 0.0 for every vertex.
      sqlite3_bind_double(pt, 5, 0.0);
      // The share code is asked of TSharedPt for the point object, so a point shared by two
      // vertices gets one code in both rows.
      sqlite3_bind_int(pt, 6, static_cast<int>(TSharedPt::getShareCode(v->getPt(), true)));
      Finish(pt);
    }
    // Holes go in with data type gdtHoles, so their Major is 0, and they are written even when
    // they have no vertices.
    for (TGisPolygon0* hole : Holes(polygon)) WritePoly(hole, -code, gdtHoles);
  }

  void DeletePolys(int groupCode) {
    for (int code : Codes(groupCode)) DeletePoly(code);
  }

  // Deletes a polygon's vertex rows and its own row, then its holes (rows whose Group_Code is
  // minus its code), and their holes in turn.
  void DeletePoly(int code) {
    Change("DELETE FROM PolygonPt WHERE OwnerCode = ?", code);
    Change("DELETE FROM Polygons WHERE Code = ?", code);
    for (int hole : Codes(-code)) DeletePoly(hole);
  }

  // Gives the codes of every polygon whose Group_Code is the given one.
  std::vector<int> Codes(int groupCode) {
    std::vector<int> codes;
    sqlite3_stmt* s = Prepare("SELECT Code FROM Polygons WHERE Group_Code = ?");
    sqlite3_bind_int(s, 1, groupCode);
    while (sqlite3_step(s) == SQLITE_ROW) codes.push_back(sqlite3_column_int(s, 0));
    sqlite3_finalize(s);
    return codes;
  }

  int Code(const char* sql, const std::string& id, int group, bool withGroup) {
    sqlite3_stmt* s = Prepare(sql);
    sqlite3_bind_text(s, 1, id.c_str(), -1, SQLITE_TRANSIENT);
    if (withGroup) sqlite3_bind_int(s, 2, group);
    // Gives the first row's code, or 0 when there is none.
    const int code = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : 0;
    sqlite3_finalize(s);
    return code;
  }

  void Change(const char* sql, int value) {
    sqlite3_stmt* s = Prepare(sql);
    sqlite3_bind_int(s, 1, value);
    Finish(s);
  }

  // A failed prepare is reported against the SQL text.
  sqlite3_stmt* Prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db.get_Db(), sql, -1, &s, nullptr), SQLITE_OK) << sql;
    return s;
  }

  // Each statement must finish in one step.
  void Finish(sqlite3_stmt* s) {
    EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
    sqlite3_finalize(s);
  }

  void Exec(const char* sql) { wuxtest::RunSql(db.get_Db(), sql); }

  // The connection is also the one handed to SqlUtils_GetNewCode, so new codes see the rows this
  // writer has already put in.
  TwuxDb db;
};

// A random group: up to seven polygons of up to five vertices (some none),
// some with holes and holes of holes, some sharing a vertex with the polygon
// before.
std::unique_ptr<TPolyGroup_gis> RandomGroup(std::mt19937& rng, const std::string& id,
                                            GisDataTypes type) {
  auto group = std::make_unique<TPolyGroup_gis>(type, nullptr, false);
  group->set_id(id);
  // pick(n) gives a value from 0 to n-1.
  const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const auto fill = [&](TGisPolygon0* p) {
    // 0 to 5 vertices, so some polygons have none.
    const int n = pick(6);
    for (int k = 0; k < n; ++k) p->AddPt(TPointXY(pick(50), pick(50)));
  };
  TGisPolygon0* previous = nullptr;
  // 0 to 7 polygons.
  const int count = pick(8);
  for (int i = 0; i < count; ++i) {
    TGisPolygon0* p = Create_GisPolygon(nullptr, true);
    fill(p);
    // Half the time, when the previous polygon has a vertex, its first vertex is shared as this
    // polygon's new last one.
    if (previous != nullptr && previous->PtNav()->get_Count() > 0 && pick(2) == 0)
      ShareVertex(previous, 0, p);
    p->set_Value(pick(100));
    p->set_Major(static_cast<char>(pick(2)));
    // 0 to 2 holes per polygon.
    for (int h = pick(3); h > 0; --h) {
      TGisPolygon0* hole = Create_GisPolygon(nullptr, true);
      fill(hole);
      // A third of the holes get a hole of their own, which may share the polygon's first vertex.
      if (pick(3) == 0) {
        TGisPolygon0* inner = Create_GisPolygon(nullptr, true);
        fill(inner);
        if (p->PtNav()->get_Count() > 0 && pick(2) == 0) ShareVertex(p, 0, inner);
        hole->AddExcludePoly(inner, "i" + std::to_string(h));
      }
      // Hole keys are h0 to h2, so two holes of one polygon can draw the same key.
      p->AddExcludePoly(hole, "h" + std::to_string(pick(3)));
    }
    // Keys p0 to p11 mean some draws repeat; a polygon the group refuses is deleted.
    const std::string key = "p" + std::to_string(pick(12));
    if (!group->AddPoly(p, key)) delete p;
    previous = p;
    // previous stays only when the group holds p under key, so no later polygon shares from a
    // refused one.
    if (Polygon(*group, key) != p) previous = nullptr;
  }
  return group;
}

// Rows are sorted by the first six columns, so tables compare equal whatever order their rows were
// inserted in.
std::vector<SqlRow> AllRows(const std::string& path, const std::string& table) {
  return wuxtest::StoreReader(path).rows("SELECT * FROM " + table + " ORDER BY 1, 2, 3, 4, 5, 6");
}

class CodeRule : public wuxtest::PointSettingsTest {};

TEST_F(CodeRule, RandomWritesGiveTheRowsOfTheStepByStepRule) {
  // The fixed seed makes every run draw the same 100 rounds.
  std::mt19937 rng(1234);
  for (int round = 0; round < 100; ++round) {
    wuxtest::TempDir dir;
    const std::string base = wuxtest::CopyStructureFile(dir, wuxtest::kGisStructure);
    wuxtest::RecordingMessenger messenger;
    std::vector<std::unique_ptr<TPolyGroup_gis>> groups;
    {
      // The store and writer live in this block, so their connections are closed before the base
      // file is copied.
      PolyStore store(&messenger);
      ASSERT_TRUE(store.SetDb(base));
      // A file of a few groups, some deleted again, and stray rows a
      // half-written file may hold: a hole row and vertices of no polygon.
      const int n = static_cast<int>(rng() % 4);
      // 0 to 3 groups, g0 to g2.
      for (int g = 0; g < n; ++g) {
        groups.push_back(RandomGroup(rng, "g" + std::to_string(g), gdtPolygons));
        ASSERT_TRUE(store.WritePolyGroup(groups.back().get()));
      }
      // Half the time the first group is deleted again, so its codes are free in the file.
      if (n > 0 && rng() % 2 == 0) {
        ASSERT_TRUE(store.DeletePolyGroup(groups.front()->GroupID()));
        groups.erase(groups.begin());
      }
      wuxtest::TestConnection writer(base, wuxtest::TestConnection::Mode::ReadWrite);
      for (int k = static_cast<int>(rng() % 4); k > 0; --k) {
        // Stray hole rows with codes 1 to 40 under Group_Code -1 to -12, which may or may not
        // match a stored polygon.
        writer.run("INSERT INTO Polygons (ID, Code, Group_Code) VALUES ('stray', " +
                   std::to_string(1 + rng() % 40) + ", -" + std::to_string(1 + rng() % 12) + ")");
      }
      // A vertex row under owner 3, whatever polygon holds that code.
      if (rng() % 3 == 0) writer.run("INSERT INTO PolygonPt VALUES (3, 0, 9, 9, 0, 0)");
    }
    const std::string mine = dir.file("mine.sqlite");
    const std::string rule = dir.file("rule.sqlite");
    // Two equal copies: the store writes one and the rule writes the other.
    std::filesystem::copy_file(base, mine);
    std::filesystem::copy_file(base, rule);

    // A new group, or a stored one rewritten changed.
    std::unique_ptr<TPolyGroup_gis> group;
    // A rewrite reuses the last stored group's id and code but as contours, so both the code reuse
    // and the Major column are checked.
    const bool rewrite = !groups.empty() && rng() % 2 == 0;
    if (rewrite) {
      group = RandomGroup(rng, groups.back()->GroupID(), gdtContours);
      group->set_GroupCode(groups.back()->GroupCode());
    } else {
      group = RandomGroup(rng, "new", rng() % 2 == 0 ? gdtPolygons : gdtContours);
    }
    const int codeBefore = group->GroupCode();
    PolyStore store(&messenger);
    ASSERT_TRUE(store.SetDb(mine));
    ASSERT_TRUE(store.WritePolyGroup(group.get())) << round;
    if (rewrite) {
      // A rewrite keeps the group's code.
      EXPECT_EQ(group->GroupCode(), codeBefore);
    }
    // The rule writes its copy with the group code the store settled on, so the comparison covers
    // polygon codes, vertex rows and share codes.
    LiteralWriter(rule).WriteGroup(group.get(), group->GroupCode());
    // Every table must hold the same rows in both files.
    for (const char* table : {"PolygonGroups", "Polygons", "PolygonPt"})
      EXPECT_EQ(AllRows(mine, table), AllRows(rule, table)) << table << " round " << round;
  }
}

}  // namespace
