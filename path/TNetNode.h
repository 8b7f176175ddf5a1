#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "TwuxList.h"
#include "TwuxNode.h"
#include "TwuxOwner.h"
#include "WuxPathExport.h"

class TNetConn;
class TwuxNetwork;
struct ConnSnapshot;

// The connection chains of all nodes share one list-functions object.
using TNetConnList = TwuxListM<TNetConn, std::string>;

// A node of a traversable network: it owns the chain of its link-end
// connections, in ascending link-ID order, and the depth-first state of one
// node (the way back toward the root, a cursor over its connections, its
// place in the push and pop queues, the visit number and the loop balance).
class WUXPATH_API TNetNode : public TwuxNode {
 public:
  explicit TNetNode(TwuxNetwork* network);
  TNetNode(const TNetNode&) = delete;
  TNetNode& operator=(const TNetNode&) = delete;
  // Deletes its connections.
  ~TNetNode() override;

  // Storage from the network object pools, for this class and every class
  // derived from it; a class aligned beyond 16 bytes gets the global heap's.
  static void* operator new(std::size_t size);
  static void operator delete(void* block, std::size_t size) noexcept;
  static void* operator new(std::size_t size, std::align_val_t align);
  static void operator delete(void* block, std::size_t size, std::align_val_t align) noexcept;

  // The list functions every connection chain goes through; made on first
  // use, never destroyed.
  static TNetConnList* connList();

  virtual TwuxNetwork* get_network2();
  virtual TNetConnList* ConnList();
  // Deletes every connection of the node; the cursor and the way back,
  // which point into the chain, become null.
  virtual void DeleteConns();
  // Deletes the connection of that link; false when there is none.
  virtual bool DeleteOneConn(std::string linkId);
  virtual void set_segnum(std::uint32_t n);
  virtual std::uint32_t get_segnum();
  virtual void set_currused(TNetConn* conn);
  virtual TNetConn* get_currused();
  virtual TNetConn* get_connhead();
  // The chain anchor.
  virtual TwuxOwner<TNetConn>* FirstConn();
  virtual void setfirstused();
  // Deletes the connections and clears the path mark. While the network
  // keeps the connections it built (nothing they were built from changed),
  // they stay, as good as new: free, with no cursor or way back into them.
  virtual void InitForTraverse();
  // Clears the state of one walk: travel value, visit number, cursor (back
  // to the first connection), way back, push-queue link and use flags.
  virtual void ResetForTraverse();
  virtual void advanceconn();
  virtual void after_push();
  virtual void before_pop();
  virtual TNetConn* downtree();
  // The node one step back toward the root, or null.
  virtual TNetNode* downnode();
  virtual void set_downconn(TNetConn* conn);
  virtual TNetConn* downConn();
  // Lists conn in the chain under its link's ID unless the ID is there
  // already, then points it at the far node and its opposite. False when it
  // was not listed (it then stays the caller's).
  virtual bool addConn(TNetConn* conn, TNetNode* farNode, TNetConn* oppConn);
  virtual void set_pushQueue(TNetNode* node);
  virtual TNetNode* pushQueue();
  // No travel value here: a concrete node that carries one overrides both.
  virtual void set_travVal(double value);
  virtual double get_travVal();
  virtual void set_LoopIntsect(bool on);
  virtual bool get_LoopIntsect();
  virtual TNetNode* PopQueue();
  virtual void set_PopQueue(TNetNode* node);

  // The loop balance the traversal counts.
  std::int32_t get_loopcount();
  void set_loopcount(std::int32_t count);

 private:
  // f(conn, plain) on every connection of the chain, in order; plain when
  // the connection is known to be a TNetConn and nothing more.
  template <class F>
  void EachConn(F f);

  friend class TwuxNetwork;
  friend struct ConnSnapshot;
  friend class FastTravel;

  // The library's InitForTraverse (while the network keeps its
  // connections) and ResetForTraverse, for a node of network whose class
  // keeps the library's steps and whose connections are in s, network's
  // arrays, as the u-th node's, all of the library's own class: the same
  // state, set without calls but the travel value's setter.
  void InitInPlace(const ConnSnapshot& s, std::uint32_t u);
  void ResetInPlace(TwuxNetwork* network, const ConnSnapshot& s, std::uint32_t u);
  // ResetForTraverse after the travel value.
  void ResetAfterValue();

  TNetConn* downconn = nullptr;
  TNetConn* currused = nullptr;
  TwuxOwner<TNetConn> conns;
  TNetNode* pushNext = nullptr;
  TNetNode* popNext = nullptr;
  std::uint32_t segnum = 0;
  std::int32_t loopcount = 0;
  // The network's bookkeeping of its pop queue: the node before this one
  // and the queue it was appended to.
  TNetNode* popPrev = nullptr;
  std::uint32_t popQueueNumber = 0;
  // The node's number in the network's connection arrays.
  std::uint32_t netIndex = 0xffffffffu;
};
