/*
 * Implements the base traversable link. In this class, length and loop pointer are no-ops, and the
 * traversal value is mapped onto the length, so the value reads 0 here. setconns makes the pair of
 * connections and offers one to each end node. Changing conna notes a network change.
 */
#include "TNetLink.h"

#include "NetObjectPool.h"
#include "TNetConn.h"
#include "TNetNode.h"
#include "TwuxNetwork.h"

TNetLink::TNetLink(TwuxNetwork* network) : TwuxLink(network) {}

void TNetLink::set_Length(double) {}

double TNetLink::get_Length() {
  return 0.0;
}

double TNetLink::SplitAttributes(TwuxLink* link1, TwuxLink* link2, const TPointXY0& pt, bool temp) {
  // The value is read before the base split, so the halves get shares of the value as it was
  // before splitting.
  const double value = get_value();
  const double f = TwuxLink::SplitAttributes(link1, link2, pt, temp);
  // Example: a value of 10 and f = 0.3 give the halves 3 and 7. A half that is not a TNetLink gets
  // no share.
  if (auto* half = dynamic_cast<TNetLink*>(link1)) half->set_value(value * f);
  if (auto* half = dynamic_cast<TNetLink*>(link2)) half->set_value(value * (1.0 - f));
  return f;
}

TwuxNetwork* TNetLink::get_network2() {
  return static_cast<TwuxNetwork*>(get_network());
}

TNetNode* TNetLink::get_node1Net() {
  return static_cast<TNetNode*>(get_node1());
}

TNetNode* TNetLink::get_node2Net() {
  return static_cast<TNetNode*>(get_node2());
}

void TNetLink::set_conna(TNetConn* conn) {
  conna = conn;
  if (TwuxNetData* net = get_network()) net->NoteChange();
}

TNetConn* TNetLink::get_conna() {
  return conna;
}

void TNetLink::setconns() {
  TNetConn* a = CreateConn();
  TNetConn* b = CreateConn();
  TNetNode* node1 = get_node1Net();
  TNetNode* node2 = get_node2Net();
  // Each end tries to list its connection under the link ID. When both ends are the same node, the
  // second addConn meets that ID in the chain and refuses b, while a, listed, keeps b as its
  // opposite.
  const bool aListed = node1->addConn(a, node2, b);
  const bool bListed = node2->addConn(b, node1, a);
  // Refused at both ends (connections already made and not yet deleted):
  // the pair goes, a taking b with it.
  if (!aListed && !bListed) {
    // a's destructor sees that b points back to it and that b is unlisted, so it deletes b as
    // well.
    delete a;
    return;
  }
  // conna is a even when only b was listed.
  set_conna(a);
}

TNetConn* TNetLink::CreateConn() {
  // Virtual, so a derived link can make its own connection class here.
  return new TNetConn(this);
}

void TNetLink::InitForTraverse() {}

void TNetLink::ResetForTraverse() {
  // The loop pointer is not stored in this class; the call only matters where a derived class
  // stores one.
  set_loopPtr(nullptr);
}

void TNetLink::set_value(double value) {
  set_Length(value);
}

double TNetLink::get_value() {
  return get_Length();
}

void TNetLink::set_loopPtr(TwuxLoop*) {}

TwuxLoop* TNetLink::get_loopPtr() {
  return nullptr;
}

void* TNetLink::operator new(std::size_t size) {
  return NetObjectAllocate(size);
}

void TNetLink::operator delete(void* block, std::size_t size) noexcept {
  NetObjectFree(block, size);
}

void* TNetLink::operator new(std::size_t size, std::align_val_t align) {
  return ::operator new(size, align);
}

void TNetLink::operator delete(void* block, std::size_t size, std::align_val_t align) noexcept {
  ::operator delete(block, size, align);
}
