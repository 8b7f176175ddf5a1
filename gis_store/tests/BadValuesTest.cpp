// Values the GIS store cannot keep: a coordinate or stored real that is NaN
// or infinite refuses the whole write with one message naming the item,
// the file as it was; a coordinate read back NULL is damage, reported and
// left out, the rest of the group read, the read answered as failed.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Contours.h"
#include "FaultSweep.h"
#include "GeometryTestUtils.h"
#include "GisStoreFixture.h"
#include "TSharedPt.h"
#include "TestConnection.h"

namespace {

using gistest::Summary;
using wuxtest::Pts;

// The store with the polygon and project-point hooks in reach.
class Store : public gistest::TestStore {
 public:
  using gistest::TestStore::TestStore;
  using TGisData::ReadProjectPoint;
  using TGisData::WriteOnePoly;
  using TGisData::WriteProjectPoint;
};

// Contours come from Create_GisContour and every other type from Create_GisPolygon. The points are
// added in order, so the first pair is vertex 1 in the messages.
TGisPolygon0* NewPolygon(const std::string& id, const Pts& pts, GisDataTypes type = gdtPolygons) {
  TGisPolygon0* p = type == gdtContours ? Create_GisContour() : Create_GisPolygon(nullptr, true);
  p->set_PolyID(id);
  wuxtest::AddAll(*p, pts);
  return p;
}

// Points are named id plus a count from 1, so in Springs the pair {bad, 2} becomes Springs2, the
// name the message gives. Every point gets the same value.
std::unique_ptr<TPtGroup_gis> PointGroup(const std::string& id, const Pts& pts, double value = 1) {
  auto group = std::make_unique<TPtGroup_gis>();
  group->set_id(id);
  int n = 0;
  for (const auto& [x, y] : pts) {
    TPtData0* p = group->AddPt(id + std::to_string(++n), TPointXY(x, y));
    // A point that AddPt did not hand back is skipped rather than given a value.
    if (p != nullptr) p->set_Value(value);
  }
  return group;
}

// A group of the type: A, a square whose third vertex is at (thirdX, 10),
// with the hole H in a polygon group, and the triangle B.
std::unique_ptr<TPolyGroup_gis> PolygonGroup(const std::string& id, GisDataTypes type,
                                             double thirdX = 10,
                                             const Pts& hole = {{2, 2}, {2, 4}, {4, 4}}) {
  auto group = std::make_unique<TPolyGroup_gis>(type, nullptr, false);
  group->set_id(id);
  // Vertex 3 of A is (thirdX, 10), so a bad thirdX yields "Vertex 3 of polygon A".
  TGisPolygon0* a = NewPolygon("A", {{0, 0}, {0, 10}, {thirdX, 10}, {10, 0}}, type);
  // Only polygon groups get the hole H, so line and contour groups hold A and B alone, as the
  // Roads null case expects.
  if (type == gdtPolygons) a->AddExcludePoly(NewPolygon("H", hole), "H");
  group->AddPoly(a, "A");
  group->AddPoly(NewPolygon("B", {{20, 0}, {20, 5}, {25, 5}}, type), "B");
  return group;
}

TGisPolygon0* PolygonOf(TPolyGroup_gis& group, const std::string& id) {
  TGisPolygon0* found = nullptr;
  // found stays null when the group holds no polygon of that id.
  group.PolyNav()->GetRec(id, &found);
  return found;
}

// ---- Writes -----------------------------------------------------------------

struct WriteCase {
  const char* name;
  // Makes the write with bad as the value under test; true when the write
  // answered success (for writes without an answer: did not set the error
  // flag).
  std::function<bool(Store&, double bad)> write;
  // The one message the refusal gives.
  const char* message;
};

// For writes with no answer, success means the error flag is still unset. This holds only because
// each case starts from a fresh store whose setup writes succeeded.
bool Quiet(Store& store) {
  return !store.ErrorFlag();
}

// The messages count vertices from 1 and name holes by their id, then the owning polygon and
// group.
const WriteCase kWrites[] = {
    {"NewPointGroupX",
     [](Store& s, double bad) {
       return s.WritePts(PointGroup("Springs", {{1, 1}, {bad, 2}}).get());
     },
     "Point Springs2 of group Springs: coordinate is not a finite number"},
    {"StoredPointGroupY",
     [](Store& s, double bad) {
       auto group = PointGroup("Wells", {{1, bad}});
       group->set_GroupCode(1);
       // Group code 1 is the code of the Wells already in the file, so this write goes to a stored
       // group, while the case above writes a new one.
       return s.WritePts(group.get());
     },
     "Point Wells1 of group Wells: coordinate is not a finite number"},
    {"PointValue",
     [](Store& s, double bad) {
       return s.WritePts(PointGroup("Wells", {{1, 2}}, bad).get());
     },
     "Point Wells1 of group Wells: value is not a finite number"},
    {"PointDataX",
     [](Store& s, double bad) {
       // WritePtData takes the group code (1, Wells) and gives no answer, so the refusal shows
       // only in the error flag; the message names the group by that code.
       s.WritePtData(1, PointGroup("d", {{0, 0}, {bad, 0}})->PtNav());
       return Quiet(s);
     },
     "Point d2 of the group of code 1: coordinate is not a finite number"},
    {"PointDataValue",
     [](Store& s, double bad) {
       s.WritePtData(1, PointGroup("d", {{0, 0}}, bad)->PtNav());
       return Quiet(s);
     },
     "Point d1 of the group of code 1: value is not a finite number"},
    {"StoredPolygonGroupVertexX",
     [](Store& s, double bad) {
       return s.WritePolyGroup(PolygonGroup("Parcels", gdtPolygons, bad).get());
     },
     "Vertex 3 of polygon A of group Parcels: coordinate is not a finite number"},
    {"NewPolygonGroupVertexY",
     [](Store& s, double bad) {
       auto group = PolygonGroup("Lots", gdtPolygons);
       // C has two bad coordinates, (bad, 0) and (0, bad), yet the expected single message names
       // only vertex 1.
       group->AddPoly(NewPolygon("C", {{bad, 0}, {0, bad}, {5, 5}}), "C");
       return s.WritePolyGroup(group.get());
     },
     "Vertex 1 of polygon C of group Lots: coordinate is not a finite number"},
    {"HoleVertex",
     [](Store& s, double bad) {
       return s.WritePolyGroup(PolygonGroup("Parcels", gdtPolygons, 10, {{2, 2}, {2, bad}}).get());
     },
     "Vertex 2 of hole H of polygon A of group Parcels: coordinate is not a finite number"},
    {"PolygonValue",
     [](Store& s, double bad) {
       auto group = PolygonGroup("Parcels", gdtPolygons);
       PolygonOf(*group, "B")->set_Value(bad);
       return s.WritePolyGroup(group.get());
     },
     "Polygon B of group Parcels: value is not a finite number"},
    {"AllocationFactors",
     [](Store& s, double bad) {
       auto group = PolygonGroup("Parcels", gdtPolygons);
       PolygonOf(*group, "B")->set_AllocateFactor(bad, 2);
       return s.WritePolyGroup(group.get());
     },
     "Polygon B of group Parcels: allocation factor 2 is not a finite number"},
    {"HoleAllocationFactor",
     [](Store& s, double bad) {
       auto group = PolygonGroup("Parcels", gdtPolygons);
       // The first exclude polygon of A is the hole H that PolygonGroup added.
       PolygonOf(*group, "A")->ExcludePolys()->GetFirst()->set_AllocateFactor(bad, 1);
       return s.WritePolyGroup(group.get());
     },
     "Hole H of polygon A of group Parcels: allocation factor 1 is not a finite number"},
    {"PolygonWidth",
     [](Store& s, double bad) {
       auto group = PolygonGroup("Parcels", gdtPolygons);
       // The cast to float keeps NaN and both infinities, so width is tried with all three bad
       // values.
       PolygonOf(*group, "A")->set_Width(static_cast<float>(bad));
       return s.WritePolyGroup(group.get());
     },
     "Polygon A of group Parcels: width is not a finite number"},
    {"LabelSize",
     [](Store& s, double bad) {
       auto group = PolygonGroup("Parcels", gdtPolygons);
       group->set_LabelSize(bad);
       return s.WritePolyGroup(group.get());
     },
     "Group Parcels: label size is not a finite number"},
    {"GroupParamsLabelSize",
     [](Store& s, double bad) {
       auto group = PolygonGroup("Parcels", gdtPolygons);
       group->set_GroupCode(1);
       // The parameters-only write refuses the label size with the same message as WritePolyGroup.
       group->set_LabelSize(bad);
       return s.WritePolyGroupParams(group.get());
     },
     "Group Parcels: label size is not a finite number"},
    {"LineVertex",
     [](Store& s, double bad) {
       return s.WriteLineGroup(PolygonGroup("Roads", gdtLines, bad).get());
     },
     "Vertex 3 of line A of group Roads: coordinate is not a finite number"},
    {"ContourValue",
     [](Store& s, double bad) {
       auto group = PolygonGroup("Levels", gdtContours);
       PolygonOf(*group, "B")->set_Value(bad);
       return s.WritePolyGroup(group.get());
     },
     "Contour B of group Levels: value is not a finite number"},
    {"OnePolygonVertex",
     [](Store& s, double bad) {
       // WriteOnePoly gives no answer, so its refusal of E, named as a polygon of Parcels, shows
       // only in the error flag.
       std::unique_ptr<TGisPolygon0> e(NewPolygon("E", {{50, 50}, {50, bad}, {60, 60}}));
       s.WriteOnePoly(e.get(), "Parcels", gdtPolygons);
       return Quiet(s);
     },
     "Vertex 2 of polygon E of group Parcels: coordinate is not a finite number"},
    {"OnePolygonValue",
     [](Store& s, double bad) {
       std::unique_ptr<TGisPolygon0> e(NewPolygon("E", {{50, 50}, {50, 60}, {60, 60}}));
       e->set_Value(bad);
       s.WriteOnePoly(e.get(), "Parcels", gdtPolygons);
       return Quiet(s);
     },
     "Polygon E of group Parcels: value is not a finite number"},
    {"ProjectPoint",
     [](Store& s, double bad) {
       TPointXY point(bad, 1);
       s.WriteProjectPoint(point);
       return Quiet(s);
     },
     "Project point 0: coordinate is not a finite number"},
};

// NaN and both infinities; each write case runs once with each of them.
const double kBadValues[] = {std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};

using WriteParam = std::tuple<WriteCase, double>;

class RefusedWrite : public wuxtest::PointSettingsTestP<WriteParam> {};

// A file holding the point group Wells, the polygon group Parcels and the
// line group Roads (each code 1, 1 and 2), a write with the bad value: false
// or the error flag, the one message, no transaction left and every row as
// it was.
TEST_P(RefusedWrite, LeavesTheFileAsItWas) {
  const auto& [write, bad] = GetParam();
  wuxtest::TempDir dir;
  // Each case writes into its own copy of the structure file, so one case's rows cannot reach
  // another.
  const std::string path = wuxtest::CopyStructureFile(dir, wuxtest::kGisStructure);
  wuxtest::RecordingMessenger messenger;
  Store store(&messenger);
  ASSERT_TRUE(store.SetDb(path));
  ASSERT_TRUE(store.WritePts(PointGroup("Wells", {{1, 2}, {3, 4}}).get()));
  ASSERT_TRUE(store.WritePolyGroup(PolygonGroup("Parcels", gdtPolygons).get()));
  ASSERT_TRUE(store.WriteLineGroup(PolygonGroup("Roads", gdtLines).get()));
  // Every row before the bad write, compared with the rows after it; Differences gives "" when
  // nothing changed.
  const wuxtest::FileRows before = wuxtest::ReadFileRows(path);
  // The setup writes must have said nothing, so the refusal's message is the only text counted
  // below.
  ASSERT_TRUE(messenger.records().empty()) << messenger.lastText();

  EXPECT_FALSE(write.write(store, bad));
  EXPECT_TRUE(store.ErrorFlag());
  EXPECT_EQ(messenger.texts(), std::vector<std::string>{write.message});
  // A nonzero autocommit means no transaction or savepoint is left open on the store's connection
  // after the refusal.
  EXPECT_NE(sqlite3_get_autocommit(store.GisDb()->get_Db()), 0);
  EXPECT_EQ(TSharedPt::shareCount(), 0u);
  EXPECT_EQ(wuxtest::Differences(before, wuxtest::ReadFileRows(path)), "");
}

// NaN is tested first because NaN > 0 is false and would otherwise be named MinusInfinity.
std::string BadValueName(double value) {
  if (std::isnan(value)) return "NaN";
  return value > 0 ? "PlusInfinity" : "MinusInfinity";
}

// 19 writes times 3 values give 57 tests, each named from the write and the value, such as
// PointValue_NaN, which keeps the names unique as gtest requires.
INSTANTIATE_TEST_SUITE_P(GisStore, RefusedWrite,
                         ::testing::Combine(::testing::ValuesIn(kWrites),
                                            ::testing::ValuesIn(kBadValues)),
                         [](const ::testing::TestParamInfo<WriteParam>& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  BadValueName(std::get<1>(info.param));
                         });

class BadValues : public gistest::GisStoreTest {};

// Finite vertices so far apart that their perimeter is no finite number:
// the stored real is refused like a coordinate.
TEST_F(BadValues, AMeasureBeyondTheRealsIsRefused) {
  TPolyGroup_gis group(gdtPolygons, nullptr, false);
  group.set_id("Huge");
  // Every vertex is finite; the refusal comes from the perimeter the store works out from them.
  ASSERT_TRUE(
      group.AddPoly(NewPolygon("A", {{-1e200, -1e200}, {-1e200, 1e200}, {1e200, 1e200}}), "A"));
  EXPECT_FALSE(store.WritePolyGroup(&group));
  EXPECT_TRUE(store.ErrorFlag());
  EXPECT_EQ(messenger.texts(),
            std::vector<std::string>{"Polygon A of group Huge: perimeter is not a finite number"});
  // No group row was written, and the caller's group still has code -1, so the failed write handed
  // back no code.
  EXPECT_EQ(reader.count("SELECT 1 FROM PolygonGroups"), 0u);
  EXPECT_EQ(group.GroupCode(), -1);
}

TEST_F(BadValues, ARefusedWriteLeavesTheStoreWriting) {
  // The same group, refused for NaN and then fixed in place to (1, 2), is written again on the
  // same store; reading Y back as 2.0 shows the second write stood.
  auto group = PointGroup("Wells", {{1, std::nan("")}});
  ASSERT_FALSE(store.WritePts(group.get()));
  group->PtNav()->GetFirst()->SetXY(1, 2);
  EXPECT_TRUE(store.WritePts(group.get()));
  EXPECT_EQ(reader.value("SELECT Y FROM PtData").real, 2.0);
}

// ---- Reads ------------------------------------------------------------------

struct NullCase {
  const char* name;
  // Sets the coordinate to NULL on a connection of its own.
  const char* sql;
  // Reads the group the row belongs to; the summary of what came back into
  // the caller's group, and whether the read answered it as read.
  std::function<std::pair<std::string, bool>(Store&)> read;
  const char* message;
  const char* kept;
};

// The read's answer is the group pointer, null when the read failed; the caller's group is
// summarised either way, holding whatever was read.
std::pair<std::string, bool> ReadPoints(Store& store) {
  TPtGroup_gis group;
  const bool read = store.ReadPtGroup("Wells", &group, true) != nullptr;
  return {Summary(group), read};
}

std::pair<std::string, bool> ReadPolygons(Store& store, const std::string& id) {
  TPolyGroup_gis group(gdtPolygons, nullptr, false);
  const bool read = store.ReadPolyGroup(id, &group, true) != nullptr;
  return {Summary(group), read};
}

// The SQL picks rows by how the writes stored them: A, H, B and the line A are owners 1 to 4, and
// PtIndex counts from 0. So PtIndex 1 of A is the message's vertex 2, (0, 10), which is missing
// from the kept text. The inserted centroid row of B, index -1, is reported but leaves every
// vertex whole.
const NullCase kNulls[] = {
    {"PointX", "UPDATE PtData SET X = NULL WHERE User_ID = 'Wells2'", ReadPoints,
     "Point Wells2 of group Wells: stored coordinate is missing", "Wells1 1 2;Wells3 5 6;"},
    {"PointY", "UPDATE PtData SET Y = NULL WHERE User_ID = 'Wells1'", ReadPoints,
     "Point Wells1 of group Wells: stored coordinate is missing", "Wells2 3 4;Wells3 5 6;"},
    {"PolygonVertex", "UPDATE PolygonPt SET X = NULL WHERE OwnerCode = 1 AND PtIndex = 1",
     [](Store& s) { return ReadPolygons(s, "Parcels"); },
     "Vertex 2 of polygon A of group Parcels: stored coordinate is missing",
     "A: 0 0 10 10 10 0;H: 2 2 2 4 4 4;B: 20 0 20 5 25 5;"},
    {"HoleVertex", "UPDATE PolygonPt SET Y = NULL WHERE OwnerCode = 2 AND PtIndex = 0",
     [](Store& s) { return ReadPolygons(s, "Parcels"); },
     "Vertex 1 of hole H of group Parcels: stored coordinate is missing",
     "A: 0 0 0 10 10 10 10 0;H: 2 4 4 4;B: 20 0 20 5 25 5;"},
    {"Centroid", "INSERT INTO PolygonPt VALUES (3, -1, NULL, 1, 0, 0)",
     [](Store& s) { return ReadPolygons(s, "Parcels"); },
     "Centroid of polygon B of group Parcels: stored coordinate is missing",
     "A: 0 0 0 10 10 10 10 0;H: 2 2 2 4 4 4;B: 20 0 20 5 25 5;"},
    {"LineVertex", "UPDATE PolygonPt SET X = NULL WHERE OwnerCode = 4 AND PtIndex = 3",
     [](Store& s) { return ReadPolygons(s, "Roads"); },
     "Vertex 4 of line A of group Roads: stored coordinate is missing",
     "A: 0 0 0 10 10 10;B: 20 0 20 5 25 5;"},
};

class NullCoordinate : public wuxtest::PointSettingsTestP<NullCase> {};

// The groups written whole, one coordinate made NULL behind the store: the
// read reports the item, sets the error flag and answers null, and the
// caller's group holds everything else, nothing at the origin.
TEST_P(NullCoordinate, IsReportedAndLeftOut) {
  const NullCase& k = GetParam();
  wuxtest::TempDir dir;
  const std::string path = wuxtest::CopyStructureFile(dir, wuxtest::kGisStructure);
  wuxtest::RecordingMessenger messenger;
  Store store(&messenger);
  ASSERT_TRUE(store.SetDb(path));
  ASSERT_TRUE(store.WritePts(PointGroup("Wells", {{1, 2}, {3, 4}, {5, 6}}).get()));
  ASSERT_TRUE(store.WritePolyGroup(PolygonGroup("Parcels", gdtPolygons).get()));
  ASSERT_TRUE(store.WriteLineGroup(PolygonGroup("Roads", gdtLines).get()));
  // The SQL runs on a second, read-write connection, so the store's next read meets the NULL in
  // the file.
  wuxtest::TestConnection(path, wuxtest::TestConnection::Mode::ReadWrite).run(k.sql);

  // Binds the pair as kept, the summary of the caller's group, and read, the read's own answer.
  const auto [kept, read] = k.read(store);
  EXPECT_FALSE(read);
  EXPECT_EQ(kept, k.kept);
  EXPECT_TRUE(store.ErrorFlag());
  EXPECT_EQ(messenger.texts(), std::vector<std::string>{k.message});
}

INSTANTIATE_TEST_SUITE_P(GisStore, NullCoordinate, ::testing::ValuesIn(kNulls),
                         [](const ::testing::TestParamInfo<NullCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(BadValues, ANullProjectPointIsReportedAndNotRead) {
  // A project-point row of owner 0 and index 0 whose coordinate is NULL, read through a second
  // store opened after it was written.
  wuxtest::TestConnection(path, wuxtest::TestConnection::Mode::ReadWrite)
      .run("INSERT INTO PolygonPt VALUES (0, 0, 5, NULL, 0, 0)");
  Store other(&messenger);
  ASSERT_TRUE(other.SetDb(path));
  TPointXY point(7, 8);
  EXPECT_FALSE(other.ReadProjectPoint(&point));
  // The failed read leaves the caller's point at (7, 8) rather than filling in part of it.
  EXPECT_EQ(point.getX(), 7.0);
  EXPECT_EQ(point.getY(), 8.0);
  EXPECT_TRUE(other.ErrorFlag());
  EXPECT_EQ(messenger.texts(),
            std::vector<std::string>{"Project point 0: stored coordinate is missing"});
}

// A group the store makes for the read is not handed back read in part.
TEST_F(BadValues, AGroupTheStoreMadeIsNotHandedBackInPart) {
  ASSERT_TRUE(store.WritePts(PointGroup("Wells", {{1, 2}, {3, 4}}).get()));
  ASSERT_TRUE(store.WritePolyGroup(PolygonGroup("Parcels", gdtPolygons).get()));
  wuxtest::TestConnection(path, wuxtest::TestConnection::Mode::ReadWrite)
      .run("UPDATE PtData SET X = NULL; UPDATE PolygonPt SET Y = NULL");
  // Passing nullptr leaves making the group to the store; with every X or Y NULL, each read, the
  // line read of Parcels included, hands back null rather than a partly read group.
  EXPECT_EQ(store.ReadPtGroup("Wells", nullptr, false), nullptr);
  EXPECT_EQ(store.ReadPolyGroup("Parcels", nullptr, false), nullptr);
  EXPECT_EQ(store.ReadLineGroup("Parcels", nullptr, false), nullptr);
  EXPECT_TRUE(store.ErrorFlag());
}

}  // namespace
