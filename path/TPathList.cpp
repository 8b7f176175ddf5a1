/*
 * Implements the path element and the path queue. An element keeps the node or the link given to
 * its constructor, and type tells which. The list makes its own queue functions and deletes its
 * elements when it is destroyed.
 */
#include "TPathList.h"

#include <utility>

TPathData::TPathData(TNetNode* node) : node(node), type(0), dir(0) {}

// dir is stored as given, with no check against +1 or -1.
TPathData::TPathData(TNetLink* link, std::int32_t dir) : link(link), type(1), dir(dir) {}

std::uint8_t TPathData::get_type() {
  return type;
}

std::int32_t TPathData::get_dir() {
  return dir;
}

TNetNode* TPathData::get_node() {
  return node;
}

TNetLink* TPathData::get_link() {
  return link;
}

TPathList::TPathList()
    : TwuxQueueOrStackS<TPathData>(new TwuxQueueOrStack_base<TPathData>(nullptr)) {}

TPathList::~TPathList() {
  // Deletes the elements; the nodes and links they refer to stay.
  DeleteAll();
}

std::string TPathList::get_networkId() {
  return networkId;
}

void TPathList::set_networkId(std::string id) {
  networkId = std::move(id);
}

double TPathList::get_total() {
  return total;
}

void TPathList::set_total(double value) {
  total = value;
}
