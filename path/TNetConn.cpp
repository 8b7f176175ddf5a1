#include "TNetConn.h"

#include "TNetLink.h"
#include "TNetNode.h"

TNetConn::TNetConn(TNetLink* link) : link(link) {}

TNetConn::~TNetConn() {
  if (opposite == nullptr || opposite->opposite != this) return;
  opposite->opposite = nullptr;
  if (!opposite->inList()) delete opposite;
}

TNetLink* TNetConn::get_Link() {
  return link;
}

void TNetConn::set_useflag(std::uint8_t flag) {
  useflag = flag;
}

std::uint8_t TNetConn::get_useflag() {
  return useflag;
}

TNetNode* TNetConn::conNode() {
  return farNode;
}

void TNetConn::set_conNode(TNetNode* node, TNetConn* opp) {
  farNode = node;
  if (opp != nullptr) opposite = opp;
}

bool TNetConn::get_status() {
  if (useflag != 0) return false;
  return link->get_status(this == link->get_conna());
}

TNetConn* TNetConn::oppConn() {
  return opposite;
}

TNetConn* TNetConn::downConn() {
  return farNode != nullptr ? farNode->downConn() : nullptr;
}

int TNetConn::dir() {
  return this == link->get_conna() ? 1 : -1;
}

void TNetConn::set_nextUsed(TNetConn* conn) {
  nextUsedConn = conn;
}

TNetConn* TNetConn::nextUsed() {
  return nextUsedConn;
}

TNetConn* TNetConn::nextConn() {
  return static_cast<TNetConn*>(GetNext());
}
