#pragma once

// The road from an OpenStreetMap file as it was before the file was read in
// blocks and the nodes found by number: the file read line by line through
// the delimited-text reader, the nodes made straight into the node list and
// found there by key, and a network reaching the network store through its
// "Nodes" and "Links" layers. The tests hold the fast road against it.

#include <memory>
#include <string>
#include <vector>

#include "TGisNetwork.h"
#include "TMessenger.h"
#include "TOGRintf0.h"
#include "TOsmConvert.h"
#include "TOsmRead.h"
#include "TOsmXml.h"
#include "TWuxOGR.h"
#include "TWuxOGR_gisnet.h"
#include "TwuxInFile.h"

namespace wuxtest {

// The lines of the file through TwuxInFile::getLine; every tag comes whole.
class LineByLineScanner : public TOsmXmlScanner {
 public:
  bool Open(const std::string& path) override {
    Close();
    if (!file.setreadfile(path, &NoMessenger, 0)) return false;
    file.set_fieldChars(" ", false);
    return true;
  }
  void Close() override {
    file.closefiles();
    RestartLines();
  }
  void set_WholeNames(std::vector<std::string>) override {}

 protected:
  bool NextLine(const char*& begin, const char*& end) override {
    if (file.endfile()) return false;
    line = file.getLine();
    begin = line.data();
    end = begin + line.size();
    return true;
  }

 private:
  TwuxInFile file;
  std::string line;
};

// A reader that scans line by line.
template <class Reader>
class LineByLineReader : public Reader {
 public:
  LineByLineReader() { this->set_Scanner(std::make_unique<LineByLineScanner>()); }
};

// A ways or relations reader that also keeps its nodes in the node list
// from the first reference on and finds them there.
template <class Reader>
class ListedNodesReader : public LineByLineReader<Reader> {
 public:
  TOsmNode* addNode(std::string id) override {
    TOsmNode* node = nullptr;
    if (!this->nodeList->SearchList(id, &node, nullptr)) {
      node = new TOsmNode();
      node->osmId = id;
      if (!this->nodeList->AddRec(node, id)) {
        delete node;
        return nullptr;
      }
    }
    ++node->useCount;
    return node;
  }
};

using OracleWaysReader = ListedNodesReader<TReadOsmWays>;
using OracleRelationsReader = ListedNodesReader<TReadOsmRelations>;
using OraclePointsReader = LineByLineReader<TReadOsmPts>;

// The converters over the oracle readers.
class OracleToNet : public TOsmToNet {
 public:
  OracleToNet() {
    delete waysReader;
    waysReader = new OracleWaysReader();
  }
};

class OracleToPolys : public TOsmToPolys {
 public:
  OracleToPolys() {
    delete waysReader;
    waysReader = new OracleWaysReader();
  }
};

class OracleToPolysOfRelations : public TOsmToPolys_Relations {
 public:
  OracleToPolysOfRelations() {
    delete relationsReader;
    relationsReader = new OracleRelationsReader();
  }
};

// The network store's adapter under another type: the network reaches it
// through the two layers.
class LayeredNetworkStore : public TWuxOGR_gisnet {
 public:
  using TWuxOGR_gisnet::TWuxOGR_gisnet;
};

// A network source that reads an OpenStreetMap file through the oracle
// converter when selected and emits its network as the two layers, as the
// OpenStreetMap adapter did.
class OracleNetworkSource : public TWuxOGR_gisnet {
 public:
  using TWuxOGR_gisnet::TWuxOGR_gisnet;

  bool SelectData() override {
    converter.Network()->Reset();
    if (!converter.ReadOsmData(Intf()->SourceFile("", ""), Intf()->IncludedRows(),
                               Intf()->ExcludedRows()) ||
        !converter.OsmToNet_Main()) {
      return false;
    }
    set_Network(converter.Network());
    return true;
  }
  std::string SourceCRS() override { return OsmProj4Str(); }

 private:
  OracleToNet converter;
};

// A driver that makes the oracle's source for the OpenStreetMap kind and
// the layered store for the network store's kind.
class OracleDriver : public TWuxOGR_api {
 public:
  using TWuxOGR_api::TWuxOGR_api;

  TWuxOGR_target* GetTargetFromFileType(int kind) override {
    if (kind == 5) return new OracleNetworkSource(this);
    if (kind == 2) return new LayeredNetworkStore(this);
    return TWuxOGR_api::GetTargetFromFileType(kind);
  }
};

}  // namespace wuxtest
