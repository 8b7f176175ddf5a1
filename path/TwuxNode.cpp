/*
 * Implements the node base, keyed "default" until listed. A link-end counter refuses deletion
 * while it is non-zero and warns if the node is deleted anyway. Radius conversion goes between
 * coordinate and distance units through TPoint2D::UnitDistX. A file-wide counter is bumped
 * whenever a node is set temporary.
 */
#include "TwuxNode.h"

#include "TMessenger.h"
#include "TPoint2D.h"
#include "TempMarks.h"
#include "WuxChangeCount.h"

namespace {

WuxChangeCount tempMarks;

}  // namespace

// Two equal readings mean NoteTempMark was not called between them.
std::uint64_t TempMarkCount() {
  return tempMarks.Now();
}

void NoteTempMark() {
  tempMarks.Note();
}

TwuxNode::TwuxNode(TwuxNetData* network) : network(network) {
  SetKeyVal("default");
}

TwuxNode::~TwuxNode() {
  if (linkcount == 0) return;
  Messenger_Utils.Message("Warning: Node " + nodeid() + "deleted with a link count > 0",
                          "Information");
}

bool TwuxNode::okToDelete() {
  return linkcount == 0;
}

std::string TwuxNode::nodeid() {
  return getkey();
}

TwuxNetData* TwuxNode::get_network() {
  return network;
}

void TwuxNode::decr_linkcount() {
  // The count is clamped at 0, so an extra decrement cannot wrap the unsigned counter.
  if (linkcount > 0) --linkcount;
}

void TwuxNode::incr_linkcount() {
  ++linkcount;
}

std::uint32_t TwuxNode::get_linkcount() {
  return linkcount;
}

void TwuxNode::set_pt(const TPointXY0& p) {
  pt.CopyXY(p);
}

TPointXY TwuxNode::get_pt() {
  return pt;
}

void TwuxNode::set_temp(bool t) {
  temp = t;
  // Only setting the flag is counted, never clearing it.
  if (t) NoteTempMark();
}

bool TwuxNode::get_temp() {
  return temp;
}

void TwuxNode::set_AutoDelete(bool on) {
  autoDelete = on;
}

bool TwuxNode::AutoDelete() {
  return autoDelete;
}

TwuxNode* TwuxNode::NextNode() {
  return static_cast<TwuxNode*>(GetNext());
}

void TwuxNode::set_radius_cord(double radius) {
  // Example: radius 2 with UnitDistX 0.5 stores 1, and get_radius_cord divides that back to 2.
  set_radius(radius * TPoint2D::UnitDistX());
}

double TwuxNode::get_radius_cord() {
  return get_radius() / TPoint2D::UnitDistX();
}

bool TwuxNode::get_pathMark() {
  return pathMark;
}

void TwuxNode::set_pathMark(bool mark) {
  pathMark = mark;
}
