#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "TwuxLink.h"
#include "WuxPathExport.h"

class TNetConn;
class TNetNode;
class TwuxLoop;
class TwuxNetwork;

// A link of a traversable network: it makes its two link-end connections,
// one at each end node, and gives the traversal its cost. It does not own
// its connections (the nodes do); conna is the one at node 1, leading to
// node 2. Length, value and loop pointer are stored by concrete classes:
// here the value is the length, and the length is not kept.
class WUXPATH_API TNetLink : public TwuxLink {
 public:
  explicit TNetLink(TwuxNetwork* network);

  // Storage from the network object pools, for this class and every class
  // derived from it; a class aligned beyond 16 bytes gets the global heap's.
  static void* operator new(std::size_t size);
  static void operator delete(void* block, std::size_t size) noexcept;
  static void* operator new(std::size_t size, std::align_val_t align);
  static void operator delete(void* block, std::size_t size, std::align_val_t align) noexcept;

  void set_Length(double length) override;
  double get_Length() override;
  // The halves also get f and 1 - f of this link's value, also when a
  // class keeps the value apart from the length.
  double SplitAttributes(TwuxLink* link1, TwuxLink* link2, const TPointXY0& pt, bool temp) override;

  virtual TwuxNetwork* get_network2();
  // The end nodes; an unset end is the default node.
  virtual TNetNode* get_node1Net();
  virtual TNetNode* get_node2Net();
  virtual void set_conna(TNetConn* conn);
  virtual TNetConn* get_conna();
  // Makes the two connections and hands one to each end node.
  virtual void setconns();
  virtual TNetConn* CreateConn();
  virtual void InitForTraverse();
  virtual void ResetForTraverse();
  // The traversal cost: the length here.
  virtual void set_value(double value);
  virtual double get_value();
  virtual void set_loopPtr(TwuxLoop* loop);
  virtual TwuxLoop* get_loopPtr();

 private:
  friend struct ConnSnapshot;

  // The link's number in the network's connection arrays; first, where it
  // fills the gap the base class leaves at its end.
  std::uint32_t netIndex = 0xffffffffu;
  TNetConn* conna = nullptr;
};
