#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "TwuxKeys.h"
#include "WuxPathExport.h"

class TNetLink;
class TNetNode;

// One end of a link as seen from a node: listed in that node's connection
// chain under the link's ID, it leads to the far node. The two connections
// of a link are each other's opposite. Use flag: 0 free, 1 used by the
// current traversal, 2 closed for the rest of a minimum-path search.
//
// A connection its node refused (the second end of a link whose ends are
// one node) is kept by its listed opposite and deleted with it.
class WUXPATH_API TNetConn : public TwuxStdStrKey_nocase {
 public:
  explicit TNetConn(TNetLink* link);
  TNetConn(const TNetConn&) = delete;
  TNetConn& operator=(const TNetConn&) = delete;
  // Leaves its opposite without an opposite, deleting it when no node
  // lists it.
  ~TNetConn() override;

  // Storage from the network object pools, for this class and every class
  // derived from it; a class aligned beyond 16 bytes gets the global heap's.
  static void* operator new(std::size_t size);
  static void operator delete(void* block, std::size_t size) noexcept;
  static void* operator new(std::size_t size, std::align_val_t align);
  static void operator delete(void* block, std::size_t size, std::align_val_t align) noexcept;

  virtual TNetLink* get_Link();
  virtual void set_useflag(std::uint8_t flag);
  virtual std::uint8_t get_useflag();
  // The far node.
  virtual TNetNode* conNode();
  // The far node, and the opposite connection when opp is not null.
  virtual void set_conNode(TNetNode* node, TNetConn* opp);
  // Free and permitted: the use flag is 0 and the link may be travelled
  // from this connection's node to the far node.
  virtual bool get_status();
  virtual TNetConn* oppConn();
  // The far node's way back toward the root.
  virtual TNetConn* downConn();
  // +1 when this connection leads from node 1 to node 2, else -1.
  virtual int dir();
  virtual void set_nextUsed(TNetConn* conn);
  virtual TNetConn* nextUsed();
  // The next connection of the node's chain.
  virtual TNetConn* nextConn();

 private:
  // A node clears the state of its connections of this very class itself.
  friend class TNetNode;

  // Drops the nextUsed link, kept apart from the connection.
  void ClearNextUsed();

  // What each search clears first, side by side.
  std::uint8_t useflag = 0;
  // Whether nextUsed is set. The library's searches never set it, so the
  // link itself is kept apart, for the few connections that hold one.
  bool hasNextUsed = false;
  TNetLink* link;
  TNetNode* farNode = nullptr;
  TNetConn* opposite = nullptr;
};
