#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "OsmGridWriter.h"
#include "TGisNetwork.h"
#include "TMultiLine.h"
#include "TOsmRead.h"
#include "TempDir.h"

namespace wuxtest {

// An OpenStreetMap file written from inline text in a temporary directory.
class OsmFile {
 public:
  explicit OsmFile(const std::string& text) : path(dir.file("map.osm")) {
    std::ofstream out(path, std::ios::binary);
    out << text;
  }

  TempDir dir;
  std::string path;
};

// An OpenStreetMap document around body.
inline std::string OsmXml(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<osm version=\"0.6\">\n" + body + "</osm>\n";
}

// The nodes of a way as their ids, comma-separated.
inline std::string NodeIds(TOsmWay* way) {
  std::string ids;
  for (Tnodeptr* p = way->get_firstNodePtr(); p != nullptr; p = p->Next()) {
    if (!ids.empty()) ids += ",";
    ids += p->node->getID();
  }
  return ids;
}

// Every way as "key=node ids", in list order, separated by ";".
inline std::string WaysText(TReadOsmWays& reader) {
  std::string text;
  TOsmWayList* ways = reader.WayList();
  for (TOsmWay* way = ways->GetFirst(); way != nullptr; way = ways->GetNext(way)) {
    if (!text.empty()) text += ";";
    text += way->getID() + "=" + NodeIds(way);
  }
  return text;
}

// Every node as "id@lon,lat", in list order, separated by ";".
inline std::string NodesText(TReadOsm_base& reader) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  TOsmNodeList* nodes = reader.NodeList();
  for (TOsmNode* node = nodes->GetFirst(); node != nullptr; node = nodes->GetNext(node)) {
    if (node != nodes->GetFirst()) text << ";";
    text << node->getID() << "@" << node->pt.getX() << "," << node->pt.getY();
  }
  return text.str();
}

// A ways reader that shows the tag lines it kept of the last way it read.
class TagLinesReader : public TReadOsmWays {
 public:
  const std::vector<std::string>& TagLines() const { return tagLines; }
};

// The network built from all the highway ways of a street grid holds what
// its writer predicts: a node per crossing, a link per block with the
// block's shape nodes, the one-way streets' blocks restricted and the
// "maxspeed" streets' blocks in the tag's unit.
inline void ExpectGridNetwork(TGisNetwork& net, const OsmGrid& grid) {
  EXPECT_EQ(net.NodeList()->GetCount(), grid.junctions);
  EXPECT_EQ(net.LinkList()->GetCount(), grid.links);
  std::size_t shapes = 0;
  std::size_t oneway = 0;
  std::size_t withUnits = 0;
  TGisLinkList links = net.GisLinkList();
  for (TGisLink* link = links.GetFirst(); link != nullptr; link = links.GetNext(link)) {
    shapes += link->get_multiline()->PtNav()->get_Count();
    if (link->get_restrict() != 0) ++oneway;
    if (link->get_speedUnits() == 1 || link->get_speedUnits() == 2) ++withUnits;
  }
  const std::size_t blocksPerStreet = static_cast<std::size_t>(grid.size) - 1;
  EXPECT_EQ(shapes, grid.shapeNodes);
  EXPECT_EQ(oneway, grid.onewayStreets * blocksPerStreet);
  EXPECT_EQ(withUnits, grid.maxspeedStreets * blocksPerStreet);
}

}  // namespace wuxtest
