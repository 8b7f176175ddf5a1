// Saving a road-like GIS network into the network database and reading it
// back, at 20,000, 66,667 and 200,000 nodes with 1.5 links per node and 10
// shape points per node (200,000 nodes: 300,000 links, 2,000,000 points).
// Each save writes the network twice into a file that already holds
// another network of the same size, as replacing a stored network does;
// each read reads it back into a fresh network. The baselines write the
// same rows with raw prepared inserts in one transaction (deleting the
// first copy's rows before the second) and read them with raw ordered
// selects into plain vectors. Both should grow linearly with the network.
// At 1,000 to 4,000 nodes the read is also set against reading with a query
// per link end and per shape point on a file without the network indexes.
// The reads also give the heap they hold per node once done (heap in use
// plus mapped blocks, as the C library counts them).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "HeapHeld.h"
#include "RoadGrid.h"
#include "TCellData.h"
#include "TGisNetwork.h"
#include "TGisNetworkIO.h"
#include "TMessenger.h"
#include "TMultiLine.h"
#include "TempDir.h"
#include "TvgData.h"
#include "TwuxDb.h"

namespace {

using wuxtest::RoadGrid;

// Builds a road-like network of each size, along with the flat rows a save of it writes, and keeps
// one such sample cached. The sample has a base file holding a network "Other" and a full file
// holding "Other" plus "Main". The save benchmarks copy the base file to a work file outside the
// timing, then write "Main" twice, through the library or through raw inserts. The read benchmarks
// read "Main" from the full file through the library, through raw selects, or through a query per
// link end and shape point on a copy without the network indexes. Heap growth is reported per
// node.
constexpr int kOtherCode = 1;
constexpr int kMainCode = 2;

// Each size runs three repetitions of a single iteration, timed by wall clock because the work is
// file input and output, and the repetitions are fitted to a linear curve.
void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(20000)->Arg(66667)->Arg(200000)->Unit(benchmark::kMillisecond);
  b->Iterations(1)->Repetitions(3)->Complexity(benchmark::oN)->UseRealTime();
}

// The rows one save of the network writes, for the raw baseline.
struct Rows {
  // One row of the Nodes table. Its code is not stored here because it is the node's 1-based
  // position in this vector.
  struct Node {
    std::string id;
    double x, y;
  };
  // One row of the NetLines table. node1 and node2 are node codes, the 1-based positions in the
  // node list that the codes map in Build gives. group is the link group's position in the
  // network's group list.
  struct Link {
    std::string id;
    int node1, node2, direction, group, speedUnits;
    double value, speed;
  };
  // One shape point. owner is the 1-based code of its link in list order, and index counts from 0
  // within that link.
  struct Point {
    int owner, index;
    double x, y;
  };
  std::vector<Node> nodes;
  std::vector<Link> links;
  std::vector<Point> points;
  std::vector<std::string> groups;
};

// The network of a size: the road grid's junctions, its first roads with
// shape points spread over them, four groups, speeds in two units.
struct Sample {
  TGisNetwork net;
  Rows rows;
  wuxtest::TempDir dir;
  std::string baseFile;  // holds the other network
  std::string fullFile;  // holds both
};

// The link count is the smaller of 1.5 times the node count and the number of roads the grid has.
// The nodes times 10 shape points are dealt out so that the counts add up exactly. For 10 points
// over 3 links, the per-link counts are 3-0, 6-3 and 10-6, which gives 3, 3 and 4.
void Build(Sample& s, std::uint32_t nodes) {
  const RoadGrid grid = wuxtest::MakeRoadGrid(nodes);
  const std::size_t linkCount = std::min<std::size_t>(nodes * 3 / 2, grid.roads.size());
  const std::size_t pointCount = static_cast<std::size_t>(nodes) * 10;
  s.net.Reset();
  s.net.set_speedUnits(2);
  std::vector<TwuxNode*> junctions;
  for (std::uint32_t j = 0; j < grid.junctions.size(); ++j) {
    TwuxNode* node = s.net.addNode(RoadGrid::NodeId(j), false);
    node->set_pt(grid.junctions[j]);
    junctions.push_back(node);
  }
  const char* groups[] = {"arterial", "local", "motorway", "service"};
  for (std::size_t r = 0; r < linkCount; ++r) {
    const RoadGrid::Road& road = grid.roads[r];
    auto* link = static_cast<TGisLink*>(s.net.addLink(RoadGrid::LinkId(r), false));
    link->set_node1(junctions[road.from]);
    link->set_node2(junctions[road.to]);
    link->set_Direction(road.restriction);
    link->set_LinkGroup(groups[r % 4], &s.net);
    // Speeds run from 30 to 79. Every third link (r = 0, 3, 6, …) uses unit 1, and the rest use
    // unit 2, so both units appear in the store.
    link->speed = static_cast<float>(30 + r % 50);
    link->set_speedUnits(r % 3 == 0 ? 1 : 2);
    const std::size_t shape = pointCount * (r + 1) / linkCount - pointCount * r / linkCount;
    const TPointXY a = grid.junctions[road.from];
    const TPointXY b = grid.junctions[road.to];
    for (std::size_t k = 1; k <= shape; ++k) {
      // The fraction k/(shape+1) keeps every shape point strictly between the two ends. For shape
      // 3, the fractions are 0.25, 0.5 and 0.75. The points are then offset by +0.5 in x and −0.5
      // in y.
      const double f = static_cast<double>(k) / static_cast<double>(shape + 1);
      link->get_multiline()->AddPt(TPointXY(a.getX() + f * (b.getX() - a.getX()) + 0.5,
                                            a.getY() + f * (b.getY() - a.getY()) - 0.5));
    }
  }
  // This call runs after all shape points are added and before the rows below copy get_value, so
  // the raw rows carry the values it sets.
  s.net.setAllLinkValues();

  // The same rows as the save writes them.
  std::map<TwuxNode*, int> codes;
  // The nodes are numbered in the order of the GIS node list, starting at 1, which is the order
  // RawInsert assigns their codes in.
  TGisNodeList nodeList = s.net.GisNodeList();
  for (TGisNode* n = nodeList.GetFirst(); n != nullptr; n = nodeList.GetNext(n)) {
    codes[n] = static_cast<int>(s.rows.nodes.size()) + 1;
    s.rows.nodes.push_back({n->nodeid(), n->get_pt().getX(), n->get_pt().getY()});
  }
  for (TLinkGroup* g = s.net.linkGroups->GetFirst(); g != nullptr; g = s.net.linkGroups->GetNext(g))
    s.rows.groups.push_back(g->get_id());
  TGisLinkList linkList = s.net.GisLinkList();
  // Link codes start at 1 in link list order, the same as the ++code in RawInsert. Each link's
  // points take that code as their owner.
  for (TGisLink* l = linkList.GetFirst(); l != nullptr; l = linkList.GetNext(l)) {
    const int code = static_cast<int>(s.rows.links.size()) + 1;
    s.rows.links.push_back({l->linkid(), codes[l->get_node1()], codes[l->get_node2()],
                            l->get_restrict(),
                            static_cast<int>(s.net.linkGroups->GetPosition(l->LinkGroup())),
                            l->get_speedUnits(), l->get_value(), static_cast<double>(l->speed)});
    auto* nav = l->get_multiline()->PtNav();
    int index = 0;
    for (bool more = nav->GotoFirst(); more; more = nav->GotoNext()) {
      const TPointXY p = nav->GetData()->getPtVal();
      s.rows.points.push_back({code, index++, p.getX(), p.getY()});
    }
  }
}

// The returned path is a fresh copy of the empty network structure file, overwriting any earlier
// file of that name.
std::string StructureCopy(const wuxtest::TempDir& dir, const std::string& name) {
  const std::string path = dir.file(name);
  std::filesystem::copy_file(std::string(WUX_STRUCTURE_DIR) + "/WuxGISnet_Data.sqlite", path,
                             std::filesystem::copy_options::overwrite_existing);
  return path;
}

// The id is set first so that the same network object can be saved under "Other" and then under
// "Main". A failure throws, because there is no benchmark state here to report to.
void SaveAs(Sample& s, const std::string& path, const std::string& name) {
  TGisNetworkIO io(&NoMessenger);
  io.NetDb()->set_Db(path);
  s.net.set_id(name);
  TCellData cells;
  TCadDrawingData drawing;
  if (!io.SaveNetwork(&s.net, &cells, &drawing)) throw std::runtime_error("save failed");
}

// One sample at a time: the largest is big.
Sample& SampleOf(std::uint32_t nodes) {
  static std::unique_ptr<Sample> sample;
  static std::uint32_t built = 0;
  if (built != nodes) {
    // The old sample, including its temporary directory, is released before the next one is built.
    // This way two large networks never exist at once.
    sample.reset();
    sample = std::make_unique<Sample>();
    Build(*sample, nodes);
    sample->baseFile = StructureCopy(sample->dir, "base.sqlite");
    SaveAs(*sample, sample->baseFile, "Other");
    sample->fullFile = sample->dir.file("full.sqlite");
    // The full file starts as a copy of the base file, so after the save below it holds both
    // networks.
    std::filesystem::copy_file(sample->baseFile, sample->fullFile);
    SaveAs(*sample, sample->fullFile, "Main");
    sample->net.set_id("Main");
    built = nodes;
  }
  return *sample;
}

// The heap added since `before`, divided by the node count. Each iteration overwrites the counter,
// so the last iteration's value is the one reported.
void HeldPerNode(benchmark::State& state, std::int64_t before) {
  state.counters["heap_B_per_node"] =
      static_cast<double>(HeapHeld() - before) / static_cast<double>(state.range(0));
}

void Counters(benchmark::State& state, const Sample& s) {
  state.counters["links"] = static_cast<double>(s.rows.links.size());
  state.counters["points"] = static_cast<double>(s.rows.points.size());
  state.SetComplexityN(state.range(0));
}

// Every timed pair of saves starts from a fresh copy of the base file, which holds only "Other".
// The first save adds "Main", and the second replaces it.
void BM_NetStore_SaveTwice(benchmark::State& state) {
  Sample& s = SampleOf(static_cast<std::uint32_t>(state.range(0)));
  const std::string work = s.dir.file("work.sqlite");
  TCellData cells;
  TCadDrawingData drawing;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::copy_file(s.baseFile, work, std::filesystem::copy_options::overwrite_existing);
    TGisNetworkIO io(&NoMessenger);
    io.NetDb()->set_Db(work);
    state.ResumeTiming();
    const bool first = io.SaveNetwork(&s.net, &cells, &drawing);
    const bool second = io.SaveNetwork(&s.net, &cells, &drawing);
    if (!first || !second) state.SkipWithError("save failed");
  }
  Counters(state, s);
}

// sqlite3 calls of the baseline; any failure ends the benchmark run.
void Check(int rc, sqlite3* db) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
    throw std::runtime_error(sqlite3_errmsg(db));
}

void Exec(sqlite3* db, const std::string& sql) {
  Check(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), db);
}

sqlite3_stmt* Prepare(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  Check(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), db);
  return stmt;
}

// The reset leaves the bindings in place. Every loop below rebinds all columns on each row anyway.
void StepReset(sqlite3* db, sqlite3_stmt* stmt) {
  Check(sqlite3_step(stmt), db);
  sqlite3_reset(stmt);
}

// Everything, including the deletes, runs in one transaction. On the first call the deletes find
// nothing; on the second they remove the first call's rows, as a replacing save does. Values are
// bound by column position, so they follow the column order of the structure file's tables.
void RawInsert(sqlite3* db, const Rows& rows) {
  Exec(db, "BEGIN");
  for (const char* table : {"Nodes", "NetLines", "Pts", "Layers", "Options"}) {
    Exec(db, std::string("DELETE FROM ") + table + " WHERE Network_Code = 2");
  }
  Exec(db, "DELETE FROM Networks WHERE Code = 2");
  Exec(db, "INSERT INTO Networks (ID, Code, PtCode, Selected_Flag) VALUES ('Main', 2, 0, 1)");
  sqlite3_stmt* nodes = Prepare(db, "INSERT INTO Nodes VALUES (?,?,?,?,?,?,?)");
  int code = 0;
  for (const Rows::Node& n : rows.nodes) {
    sqlite3_bind_int(nodes, 1, kMainCode);
    sqlite3_bind_text(nodes, 2, n.id.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(nodes, 3, ++code);
    sqlite3_bind_double(nodes, 4, n.x);
    sqlite3_bind_double(nodes, 5, n.y);
    sqlite3_bind_double(nodes, 6, 0.0);
    sqlite3_bind_double(nodes, 7, 0.0);
    StepReset(db, nodes);
  }
  sqlite3_finalize(nodes);
  sqlite3_stmt* links = Prepare(db, "INSERT INTO NetLines VALUES (?,?,?,?,?,?,?,?,?,?)");
  code = 0;
  for (const Rows::Link& l : rows.links) {
    sqlite3_bind_int(links, 1, kMainCode);
    sqlite3_bind_text(links, 2, l.id.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(links, 3, ++code);
    sqlite3_bind_int(links, 4, l.node1);
    sqlite3_bind_int(links, 5, l.node2);
    sqlite3_bind_int(links, 6, l.direction);
    sqlite3_bind_double(links, 7, l.value);
    sqlite3_bind_int(links, 8, l.group);
    sqlite3_bind_double(links, 9, l.speed);
    sqlite3_bind_int(links, 10, l.speedUnits);
    StepReset(db, links);
  }
  sqlite3_finalize(links);
  sqlite3_stmt* pts = Prepare(db, "INSERT INTO Pts VALUES (?,?,?,?,?,?)");
  for (const Rows::Point& p : rows.points) {
    sqlite3_bind_int(pts, 1, kMainCode);
    sqlite3_bind_int(pts, 2, p.owner);
    sqlite3_bind_int(pts, 3, p.index);
    sqlite3_bind_double(pts, 4, p.x);
    sqlite3_bind_double(pts, 5, p.y);
    sqlite3_bind_double(pts, 6, 0.0);
    StepReset(db, pts);
  }
  sqlite3_finalize(pts);
  sqlite3_stmt* layers = Prepare(db, "INSERT INTO Layers VALUES (?,?,?,?,?)");
  code = 0;
  // Layer codes count from 0 here, while node and link codes count from 1.
  for (const std::string& g : rows.groups) {
    sqlite3_bind_int(layers, 1, kMainCode);
    sqlite3_bind_text(layers, 2, g.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(layers, 3, code++);
    sqlite3_bind_int(layers, 4, 0);
    sqlite3_bind_int(layers, 5, 0);
    StepReset(db, layers);
  }
  sqlite3_finalize(layers);
  Exec(db, "INSERT INTO Options VALUES (2, 'Version_LastWrite', '210927')");
  Exec(db, "COMMIT");
}

// Copying, opening and closing the file happen outside the timing, so only the two transactions
// are measured.
void BM_RawInserts_SaveTwice(benchmark::State& state) {
  Sample& s = SampleOf(static_cast<std::uint32_t>(state.range(0)));
  const std::string work = s.dir.file("work.sqlite");
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::copy_file(s.baseFile, work, std::filesystem::copy_options::overwrite_existing);
    sqlite3* db = nullptr;
    sqlite3_open(work.c_str(), &db);
    state.ResumeTiming();
    RawInsert(db, s.rows);
    RawInsert(db, s.rows);
    state.PauseTiming();
    sqlite3_close(db);
    state.ResumeTiming();
  }
  Counters(state, s);
}

// The fresh network is made before `before` is taken, so the heap figure counts only what
// ReadNetwork adds. Destroying the network afterward is left out of the timing.
void BM_NetStore_Read(benchmark::State& state) {
  Sample& s = SampleOf(static_cast<std::uint32_t>(state.range(0)));
  TGisNetworkIO io(&NoMessenger);
  io.NetDb()->set_Db(s.fullFile);
  TCellData cells;
  TCadDrawingData drawing;
  for (auto _ : state) {
    state.PauseTiming();
    auto net = std::make_unique<TGisNetwork>();
    const std::int64_t before = HeapHeld();
    state.ResumeTiming();
    if (!io.ReadNetwork("Main", net.get(), &cells, &drawing, true))
      state.SkipWithError("read failed");
    state.PauseTiming();
    HeldPerNode(state, before);
    // A read that returns true but loses links still skips the run.
    if (net->LinkList()->GetCount() != s.rows.links.size()) state.SkipWithError("links lost");
    net.reset();
    state.ResumeTiming();
  }
  Counters(state, s);
}

// The statements are prepared inside the loop, so their preparation is timed along with the steps.
void BM_RawSelects_Read(benchmark::State& state) {
  Sample& s = SampleOf(static_cast<std::uint32_t>(state.range(0)));
  sqlite3* db = nullptr;
  sqlite3_open_v2(s.fullFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  for (auto _ : state) {
    const std::int64_t before = HeapHeld();
    Rows rows;
    // Code is selected but not kept, because a Node row's code is its position.
    sqlite3_stmt* nodes = Prepare(db, "SELECT ID, Code, X, Y FROM Nodes WHERE Network_Code = 2");
    while (sqlite3_step(nodes) == SQLITE_ROW) {
      rows.nodes.push_back({reinterpret_cast<const char*>(sqlite3_column_text(nodes, 0)),
                            sqlite3_column_double(nodes, 2), sqlite3_column_double(nodes, 3)});
    }
    sqlite3_finalize(nodes);
    sqlite3_stmt* links = Prepare(db, "SELECT * FROM NetLines WHERE Network_Code = 2");
    while (sqlite3_step(links) == SQLITE_ROW) {
      // The column indexes are the positions RawInsert binds to, less one: id 1, ends 3 and 4,
      // direction 5, value 6, group 7, speed 8, units 9.
      rows.links.push_back({reinterpret_cast<const char*>(sqlite3_column_text(links, 1)),
                            sqlite3_column_int(links, 3), sqlite3_column_int(links, 4),
                            sqlite3_column_int(links, 5), sqlite3_column_int(links, 7),
                            sqlite3_column_int(links, 9), sqlite3_column_double(links, 6),
                            sqlite3_column_double(links, 8)});
    }
    sqlite3_finalize(links);
    sqlite3_stmt* pts = Prepare(db,
                                "SELECT OwnerCode, PtIndex, xcord, ycord FROM Pts WHERE "
                                "Network_Code = 2 Order By OwnerCode, PtIndex");
    while (sqlite3_step(pts) == SQLITE_ROW) {
      rows.points.push_back({sqlite3_column_int(pts, 0), sqlite3_column_int(pts, 1),
                             sqlite3_column_double(pts, 2), sqlite3_column_double(pts, 3)});
    }
    sqlite3_finalize(pts);
    // The network's own six points come with the links' points.
    if (rows.points.size() != s.rows.points.size() + 6) state.SkipWithError("points lost");
    benchmark::DoNotOptimize(rows);
    state.PauseTiming();
    // rows is still alive at this point, so the heap figure includes the vectors just filled.
    HeldPerNode(state, before);
    state.ResumeTiming();
  }
  sqlite3_close(db);
  Counters(state, s);
}

// The read as a query per link end and per shape point, on a file with
// only the node-code index, as files were before the network indexes: it
// grows with the square of the network, so it runs on small ones only.
void BM_QueriesPerPoint_Read(benchmark::State& state) {
  // Dropping the indexes happens once, on a copy, outside the loop, so the full file keeps its
  // indexes for the other reads.
  Sample& s = SampleOf(static_cast<std::uint32_t>(state.range(0)));
  const std::string work = s.dir.file("plain.sqlite");
  std::filesystem::copy_file(s.fullFile, work, std::filesystem::copy_options::overwrite_existing);
  {
    sqlite3* db = nullptr;
    sqlite3_open(work.c_str(), &db);
    Exec(db, "DROP INDEX NetPtsOwnerIndex; DROP INDEX NetLinesCodeIndex");
    sqlite3_close(db);
  }
  TGisNetworkIO io(&NoMessenger);
  io.NetDb()->set_Db(work);
  TCellData cells;
  TCadDrawingData drawing;
  for (auto _ : state) {
    state.PauseTiming();
    auto net = std::make_unique<TGisNetwork>();
    net->Reset();
    io.set_NetCode(0);
    state.ResumeTiming();
    io.ReadNetworkRec("Main", net.get(), &cells, &drawing);
    io.ReadLinkGroups(net.get());
    io.ReadNodes(net.get());
    // The links are built from the sample rows rather than read from the file. Only each end's
    // node, looked up through NodeFromCode, goes to the database.
    for (const Rows::Link& l : s.rows.links) {
      TGisLink* link = net->create_GisLink();
      link->set_node1(io.NodeFromCode(l.node1, net.get()));
      link->set_node2(io.NodeFromCode(l.node2, net.get()));
      net->LinkList()->KeyIntoList(link, l.id, false);
    }
    int code = 0;
    TGisLinkList links = net->GisLinkList();
    // Codes are handed out as 1, 2, 3… in link list order. This relies on that order matching the
    // link codes the save assigned.
    for (TGisLink* link = links.GetFirst(); link != nullptr; link = links.GetNext(link))
      io.readLinkPoints(++code, link->get_multiline());
    state.PauseTiming();
    net.reset();
    state.ResumeTiming();
  }
  Counters(state, s);
}

BENCHMARK(BM_NetStore_SaveTwice)->Apply(Sizes);
BENCHMARK(BM_RawInserts_SaveTwice)->Apply(Sizes);
BENCHMARK(BM_NetStore_Read)->Apply(Sizes);
BENCHMARK(BM_RawSelects_Read)->Apply(Sizes);
// This read runs only at small sizes, and its times are fitted against n squared.
BENCHMARK(BM_QueriesPerPoint_Read)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Complexity(benchmark::oNSquared)
    ->UseRealTime();
// BM_NetStore_Read is registered again at the small sizes, so its times can be set beside the
// per-point reads.
BENCHMARK(BM_NetStore_Read)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
