#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "TNetConn.h"
#include "TNetLink.h"
#include "TNetNode.h"
#include "TNetTraverse.h"
#include "TwuxNetwork.h"

namespace wuxtest {

// A node's ID, "-" for none.
inline std::string NameOf(TNetNode* node) {
  return node != nullptr ? node->nodeid() : "-";
}

// A connection as its link's ID and the node it leads to ("L1>B"), "-" for
// none.
inline std::string NameOf(TNetConn* conn) {
  if (conn == nullptr) return "-";
  return conn->get_Link()->linkid() + ">" + NameOf(conn->conNode());
}

// A traversal over Base that records every hook call, in order, as text
// such as "pushnode(A,L1>B)" or "after_push(B)", then does what Base does;
// findconn, which calls no other hook, is recorded with its result
// ("findconn(A)=L1>B").
// With reenterFinished set, a finished node is made enterable again (visit
// number 0, its used connections free) as the travel-value search does.
template <class Base = TNetTraverse>
class RecordingTraverseOf : public Base {
 public:
  using Base::Base;

  std::vector<std::string> calls;
  bool reenterFinished = false;

  // The recorded calls of the named hooks only.
  std::vector<std::string> CallsOf(std::initializer_list<std::string> hooks) const {
    std::vector<std::string> kept;
    for (const std::string& call : calls) {
      const std::string hook = call.substr(0, call.find('('));
      for (const std::string& h : hooks) {
        if (h == hook) kept.push_back(call);
      }
    }
    return kept;
  }

  // The push queue from the root.
  std::vector<std::string> PushQueue() {
    std::vector<std::string> ids;
    for (TNetNode* n = this->Root(); n != nullptr; n = n->pushQueue()) ids.push_back(n->nodeid());
    return ids;
  }

  TNetNode* pushnode(TNetNode* node, TNetConn* conn) override {
    calls.push_back("pushnode(" + NameOf(node) + "," + NameOf(conn) + ")");
    return Base::pushnode(node, conn);
  }
  TNetNode* popnode(TNetNode* node) override {
    calls.push_back("popnode(" + NameOf(node) + ")");
    return Base::popnode(node);
  }
  TNetConn* findconn(TNetNode* node) override {
    TNetConn* conn = Base::findconn(node);
    calls.push_back("findconn(" + NameOf(node) + ")=" + NameOf(conn));
    return conn;
  }
  TNetNode* setdownconn(TNetConn* conn) override {
    calls.push_back("setdownconn(" + NameOf(conn) + ")");
    return Base::setdownconn(conn);
  }
  void loopfound(TNetConn* conn, TNetNode* farNode) override {
    calls.push_back("loopfound(" + NameOf(conn) + "," + NameOf(farNode) + ")");
    Base::loopfound(conn, farNode);
  }
  void fgnfound(TNetConn* conn) override {
    calls.push_back("fgnfound(" + NameOf(conn) + ")");
    Base::fgnfound(conn);
  }
  void before_push(TNetConn* conn) override {
    calls.push_back("before_push(" + NameOf(conn) + ")");
    Base::before_push(conn);
  }
  void after_push(TNetNode* node) override {
    calls.push_back("after_push(" + NameOf(node) + ")");
    Base::after_push(node);
  }
  void before_pop(TNetNode* node) override {
    calls.push_back("before_pop(" + NameOf(node) + ")");
    Base::before_pop(node);
    if (!reenterFinished) return;
    node->set_segnum(0);
    for (TNetConn* c = node->get_connhead(); c != nullptr; c = c->nextConn()) {
      if (c->get_useflag() == 1) c->set_useflag(0);
    }
    node->setfirstused();
  }
  std::uint32_t get_segNum() override {
    calls.push_back("get_segNum()");
    return Base::get_segNum();
  }
  void removePushQueue(TNetNode* node) override {
    calls.push_back("removePushQueue(" + NameOf(node) + ")");
    Base::removePushQueue(node);
  }
};

using RecordingTraverse = RecordingTraverseOf<>;

}  // namespace wuxtest
