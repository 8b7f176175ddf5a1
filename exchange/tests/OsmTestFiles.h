#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

}  // namespace wuxtest
