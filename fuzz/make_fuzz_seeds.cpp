// Writes the seed databases of the database harnesses from the structure
// databases the build made, and the generated seeds of the OpenStreetMap
// harness:
//
//   make_fuzz_seeds <structure dir> <corpus dir>
//
// <corpus dir>/gis_store/ gets an empty GIS database, one with a point
// group, a polygon group and a line group, and that one again with a schema
// row claiming a payload of hundreds of megabytes; <corpus dir>/cad_store/ an empty
// CAD database and one with two drawings of layers, groups, shapes, text
// and a cell grid; <corpus dir>/network_store/ an empty network database and
// one holding a small network saved through the store. Every seed is compacted into pages of 512
// bytes, so that the fuzzer's mutations fall on few, small pages.
// <corpus dir>/osm_xml/ gets the multipolygon and closed-way files of the
// test doubles' area writer (OsmAreaSeeds), each as <name>.osm, so that
// the harness starts from areas that reach the area builder.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "CadFileGenerator.h"
#include "FileDamage.h"
#include "OsmAreaWriter.h"
#include "TCellData.h"
#include "TGisNetwork.h"
#include "TGisNetworkIO.h"
#include "TMessenger.h"
#include "TvgData.h"
#include "TwuxDb.h"

namespace fs = std::filesystem;

namespace {

void Exec(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  char* error = nullptr;
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  const std::string message = error != nullptr ? error : sqlite3_errmsg(db);
  sqlite3_free(error);
  sqlite3_close(db);
  if (rc != SQLITE_OK) throw std::runtime_error(path + ": " + message);
}

std::string Seed(const fs::path& structure, const fs::path& dir, const std::string& name) {
  fs::create_directories(dir);
  const fs::path seed = dir / name;
  fs::copy_file(structure, seed, fs::copy_options::overwrite_existing);
  fs::permissions(seed, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
  return seed.string();
}

void Compact(const std::string& path) {
  Exec(path, "PRAGMA page_size = 512; VACUUM;");
}

const char* const kGisGroups =
    "BEGIN;"
    "INSERT INTO Options (version) VALUES (1);"
    "INSERT INTO PtOwner VALUES ('Wells', 1, 'water wells', 255, '', '');"
    "INSERT INTO PtData VALUES (1, 'W1', 10.5, 20.25, 3, 1.5, '');"
    "INSERT INTO PtData VALUES (1, 'W2', -4, 7.75, 0, 0, NULL);"
    "INSERT INTO PtData VALUES (1, 'W''3', 1e6, -1e-3, NULL, 2, 'x');"
    "INSERT INTO PolygonGroups VALUES ('Parcels', 1, 'land', '', '', 1, 65280, '', 1, '', 2.5);"
    "INSERT INTO PolygonGroups VALUES ('Roads', 2, 'streets', '', '', 2, 0, '', 0, '', 1);"
    "INSERT INTO Polygons VALUES ('P1', 1, 100, 40, 5, 1, '', '', 0, 255, 1, 0, 0, 1);"
    "INSERT INTO Polygons VALUES ('P2', 3, 25, 20, 0, 1, 'P1', '', 0, 0, 0, 1, 0, 0);"
    "INSERT INTO Polygons VALUES ('R1', 2, 0, 30, 0, 2, '', '', 0, 0, 2, 0, 0, 0);"
    "INSERT INTO PolygonPt VALUES (1, 0, 0, 0, 0, 0);"
    "INSERT INTO PolygonPt VALUES (1, 1, 10, 0, 0, 1);"
    "INSERT INTO PolygonPt VALUES (1, 2, 10, 10, 0, 0);"
    "INSERT INTO PolygonPt VALUES (1, 3, 0, 10, 0, 0);"
    "INSERT INTO PolygonPt VALUES (3, 0, 10, 0, 0, 1);"
    "INSERT INTO PolygonPt VALUES (3, 1, 15, 0, 0, 0);"
    "INSERT INTO PolygonPt VALUES (3, 2, 15, 5, 0, 0);"
    "INSERT INTO PolygonPt VALUES (2, 0, -5, -5, 0, 0);"
    "INSERT INTO PolygonPt VALUES (2, 1, 20, 25, 1, 0);"
    "INSERT INTO PolygonPt VALUES (2, 2, 30, 25, 2, 0);"
    "INSERT INTO Displays VALUES (1, 'Parcels', 1);"
    "COMMIT;";

// Four nodes, a link in each of two groups with shape points, a one-way link
// without a group, a cell grid and a drawing link, saved as "Town".
void SaveNetwork(const std::string& path) {
  TGisNetwork net;
  net.set_id("Town");
  net.set_description("old town");
  net.set_defaultSpeed(30);
  const char* ids[] = {"A", "B", "C", "D"};
  for (int i = 0; i < 4; ++i) net.addNode(ids[i], false)->set_pt(TPointXY(10.0 * i, 5.0 * i));
  struct Link {
    const char* id;
    const char* from;
    const char* to;
    const char* group;
    int direction;
  };
  for (const Link& l : {Link{"l1", "A", "B", "roads", 0}, Link{"l2", "B", "C", "rail", 0},
                        Link{"l3", "C", "D", "", 1}}) {
    auto* link = static_cast<TGisLink*>(net.addLink(l.id, false));
    link->set_NodeByKey(1, l.from);
    link->set_NodeByKey(2, l.to);
    link->set_LinkGroup(l.group, &net);
    link->set_Direction(l.direction);
    link->get_multiline()->AddPt(TPointXY(1, 2));
  }
  net.setAllLinkValues();
  TCellData cells;
  cells.GridFlag = true;
  cells.set_Dimensions(TPointXY(5, 5));
  TCadDrawingData drawing;
  drawing.set_DrawingName("plan");
  TGisNetworkIO io(NoMessProc());
  if (io.NetDb()->set_Db(path) == 0 || !io.SaveNetwork(&net, &cells, &drawing))
    throw std::runtime_error(path + ": the network was not saved");
  io.writeOptionStr("Theme", "dark");
}

void WriteOsmSeeds(const fs::path& dir) {
  fs::create_directories(dir);
  for (const wuxtest::OsmAreaSeed& seed : wuxtest::OsmAreaSeeds()) {
    const fs::path path = dir / (seed.name + ".osm");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << seed.text;
    out.close();
    if (!out) throw std::runtime_error(path.string() + ": the seed was not written");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_fuzz_seeds <structure dir> <corpus dir>\n");
    return 2;
  }
  try {
    const fs::path structure = argv[1];
    const fs::path corpus = argv[2];
    const fs::path gis = structure / "WuxGIS_Data.sqlite";
    const fs::path cad = structure / "WuxCad.sqlite";

    Compact(Seed(gis, corpus / "gis_store", "empty.sqlite"));
    const std::string groups = Seed(gis, corpus / "gis_store", "groups.sqlite");
    Exec(groups, kGisGroups);
    Compact(groups);
    const std::string damaged = Seed(gis, corpus / "gis_store", "damaged_schema.sqlite");
    Exec(damaged, kGisGroups);
    Compact(damaged);
    wuxtest::DamageSchemaRow(damaged);

    Compact(Seed(cad, corpus / "cad_store", "empty.sqlite"));
    const std::string drawings = Seed(cad, corpus / "cad_store", "drawings.sqlite");
    {
      wuxtest::CadFileGenerator generator(drawings, 7);
      generator.AddDrawing(1, "Plan", {3, 2}, 3);
      generator.AddDrawing(40, "Detail", {2}, 2);
    }
    // The version the CAD front expects, so that the seed opens as it is.
    Exec(drawings, "INSERT INTO Version VALUES (210905, 0)");
    Compact(drawings);

    const fs::path net = structure / "WuxGISnet_Data.sqlite";
    Compact(Seed(net, corpus / "network_store", "empty.sqlite"));
    const std::string network = Seed(net, corpus / "network_store", "network.sqlite");
    SaveNetwork(network);
    Compact(network);

    WriteOsmSeeds(corpus / "osm_xml");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_fuzz_seeds: %s\n", e.what());
    return 1;
  }
  return 0;
}
