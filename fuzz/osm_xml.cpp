// An OpenStreetMap XML file of any bytes, read through the converters, with
// the pass and the tag rows chosen by the input's first line:
//
//   <pass>|<row>|<row>|...
//   <the file's bytes>
//
// The pass is one letter: p points, a polygons from ways, l lines from ways,
// r polygons from relations, s lines from relations, n a network from ways;
// in capitals the polygons and lines keep only ways with every node read.
// Any other letter picks a pass by its code. Each row is a row text of the
// converter (key, value, then its further columns, comma-separated); a row
// written with a leading "!" is an excluding row.
#include <cstdint>
#include <string>
#include <vector>

#include "GisGroups.h"
#include "OsmCompactNet.h"
#include "TOsmConvert.h"
#include "TOsmRead.h"
#include "WuxStrFields.h"
#include "scratch_file.h"

namespace {

struct Rows {
  std::vector<std::string> included;
  std::vector<std::string> excluded;
};

Rows SplitRows(std::string header) {
  Rows rows;
  while (!header.empty()) {
    std::string row = GetStrField(&header, "|", 0, 0, false);
    if (!row.empty() && row[0] == '!') {
      rows.excluded.push_back(row.substr(1));
    } else {
      rows.included.push_back(row);
    }
  }
  return rows;
}

// The passes, in the order a letter of another kind picks them by its code.
constexpr const char kPasses[] = "palrsn";

// Walks what a read kept, so that every pointer the reader left is followed.
void Touch(TReadOsmWays* reader) {
  TOsmWayList* ways = reader->WayList();
  for (TOsmWay* way = ways->GetFirst(); way != nullptr; way = ways->GetNext(way)) {
    way->allNodesRead();
    for (Tnodeptr* p = way->get_firstNodePtr(); p != nullptr; p = p->Next()) p->PtVal();
  }
}

void Touch(TReadOsmRelations* reader) {
  TOsmRelationList* relations = reader->RelationList();
  for (TOsmRelation* r = relations->GetFirst(); r != nullptr; r = relations->GetNext(r))
    r->allNodesRead();
  Touch(static_cast<TReadOsmWays*>(reader));
}

void ReadPolys(TOsmToPolys& converter, const std::string& path, const Rows& rows, GisDataTypes type,
               bool allNodes) {
  if (!converter.ReadOsmData(path, &rows.included, &rows.excluded)) return;
  Touch(converter.ReadOsmWays());
  converter.OsmToPolys_Main(type, allNodes);
}

void ReadRelations(TOsmToPolys_Relations& converter, const std::string& path, const Rows& rows,
                   GisDataTypes type, bool allNodes) {
  if (!converter.ReadOsmData(path, &rows.included, &rows.excluded)) return;
  Touch(converter.ReadOsmRelations());
  converter.OsmToPolys_Main(type, allNodes);
}

// The network of the compact tables: its rows walked, then made objects.
void ReadCompactNetwork(const std::string& path, const Rows& rows) {
  OsmCompactToNet network;
  if (!network.ReadOsmData(path, &rows.included, &rows.excluded)) return;
  network.OsmToNet_Main();
  if (TGisNetworkRows* made = network.Rows()) {
    made->ForEachNode([](const TGisNetworkRows::Node&) { return true; });
    made->ForEachLink([](const TGisNetworkRows::Link&) { return true; });
  }
  network.Materialize();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static ScratchFile file("map.osm");
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t lineEnd = input.find('\n');
  if (input.empty() || lineEnd == std::string::npos) return 0;
  const char pass = input[0];
  std::string header = input.substr(1, lineEnd - 1);
  // The rows follow the "|" after the pass letter; taken as a row, it would
  // be an empty first row, which ends the converters' rows before any.
  if (!header.empty() && header[0] == '|') header.erase(0, 1);
  const Rows rows = SplitRows(header);
  const std::string body = input.substr(lineEnd + 1);
  if (!file.Write(reinterpret_cast<const std::uint8_t*>(body.data()), body.size())) return 0;

  const bool allNodes = pass >= 'A' && pass <= 'Z';
  char kind = static_cast<char>(allNodes ? pass + ('a' - 'A') : pass);
  if (std::string(kPasses).find(kind) == std::string::npos)
    kind = kPasses[static_cast<unsigned char>(pass) % (sizeof kPasses - 1)];
  switch (kind) {
    case 'p': {
      TOsmToPts points;
      if (points.ReadOsmData(file.Path(), &rows.included, &rows.excluded)) points.OsmToPts_Main();
      break;
    }
    case 'a': {
      TOsmToPolys polygons;
      ReadPolys(polygons, file.Path(), rows, gdtPolygons, allNodes);
      break;
    }
    case 'l': {
      TOsmToPolys lines;
      ReadPolys(lines, file.Path(), rows, gdtLines, allNodes);
      break;
    }
    case 'r': {
      TOsmToPolys_Relations polygons;
      ReadRelations(polygons, file.Path(), rows, gdtPolygons, allNodes);
      break;
    }
    case 's': {
      TOsmToPolys_Relations lines;
      ReadRelations(lines, file.Path(), rows, gdtLines, allNodes);
      break;
    }
    default: {
      TOsmToNet network;
      if (network.ReadOsmData(file.Path(), &rows.included, &rows.excluded)) {
        Touch(network.ReadOsmWays());
        network.OsmToNet_Main();
      }
      ReadCompactNetwork(file.Path(), rows);
      break;
    }
  }
  return 0;
}
