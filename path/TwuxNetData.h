#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "TPointXY.h"
#include "TwuxList.h"
#include "WuxPathExport.h"

class TwuxNode;
class TwuxLink;

// The node and link lists of a network, keyed by case-insensitive ID.
using TwuxNodeList = TwuxListS<TwuxNode, std::string>;
using TwuxLinkList = TwuxListS<TwuxLink, std::string>;

// A named network of nodes and links. It owns its two lists and everything
// in them, and a default node that stands in for every unset link end: made
// on first request, never listed, deleted with the network. The class is
// abstract: the concrete network decides through create_Node and
// create_Link which node and link classes it holds, and a derived class
// makes the lists (this class leaves them null).
//
// Trap: a node is deleted automatically when its last link end leaves it
// (see TwuxLink::set_node), so a node pointer may die during a link change.
class WUXPATH_API TwuxNetData {
 public:
  TwuxNetData();
  TwuxNetData(const TwuxNetData&) = delete;
  TwuxNetData& operator=(const TwuxNetData&) = delete;

  // Stores create_Node() as the default node.
  virtual void create_defaultNode();
  // Resets the network, then deletes the lists and the default node. A node
  // still attached to a link (one kept outside the list) is deleted anyway,
  // with a warning.
  virtual ~TwuxNetData();
  virtual std::string get_id();
  virtual void set_id(std::string id);
  virtual TwuxNodeList* NodeList();
  virtual TwuxLinkList* LinkList();
  // The node with that ID; when there is none, a new node listed under the
  // ID if create is set, else null.
  virtual TwuxNode* getNode(std::string id, bool create);
  virtual TwuxNode* create_Node() = 0;
  virtual TwuxLink* create_Link() = 0;
  // A new node (link) listed under id, replacing a listed one when replace
  // is set. Null, and nothing made, when the ID is taken and not replaced
  // or the one listed refuses to go.
  virtual TwuxNode* addNode(std::string id, bool replace);
  virtual TwuxLink* addLink(std::string id, bool replace);
  // Deletes node from the node list. False, and nothing deleted, while
  // links are attached to it or when it is not the node listed under its ID
  // (the default node, or a node of no list).
  virtual bool deleteNode(TwuxNode* node);
  // The first link, in ID order, that has an end node whose ID is exactly
  // nodeId (case-sensitive), starting after afterLinkId (empty: at the
  // first link) whether or not a link has that ID. An unset end is the
  // default node. Null when none.
  virtual TwuxLink* FindConnectedLink(std::string nodeId, std::string afterLinkId);
  virtual TwuxNode* get_defaultNode();
  // Splits link at its point nearest pt through a new node and returns the
  // node. The node takes nodeId (the link's ID and ":0" when nodeId is empty
  // or taken), the halves linkId1 and linkId2 (the link's ID and ":1", ":2"
  // when empty). The split link leaves the list; it is deleted unless temp
  // is set, when it stays alive, unlisted, still holding its end nodes.
  // Null, and nothing changed, when link is not listed here or one of the
  // new IDs is taken.
  virtual TwuxNode* SplitLink(TwuxLink* link, std::string nodeId, const TPointXY0& pt, bool temp,
                              std::string linkId1, std::string linkId2);
  // The list SplitLink puts its new node in.
  virtual TwuxNodeList* NodeList_split();

  // Deletes every link, then every node that agrees to go, and names the
  // network "new". The description stays.
  void Reset();
  std::string get_description();
  void set_description(std::string text);
  // The default node if it has been made, else null; never makes it.
  TwuxNode* DefaultNodeIfMade();
  // Counts the changes to what the network is made of: nodes and links
  // listed, unlisted or renamed, link ends attached, the default node made
  // again, and whatever else calls NoteChange. Whatever is built from the
  // network stands while the count stays the same.
  std::uint64_t get_changeCount() const;
  void NoteChange();

 protected:
  // Hands the network its two lists, which it then owns. Called once, by
  // the constructor of the class that makes them.
  void set_Lists(TwuxNodeList* nodes, TwuxLinkList* links);

 private:
  std::string id = "new";
  TwuxNode* defaultNode = nullptr;
  TwuxNodeList* nodeList = nullptr;
  TwuxLinkList* linkList = nullptr;
  std::string description;
  std::uint64_t changeCount = 0;
  // The observers of the two lists that count their changes.
  struct ListWatch;
  std::unique_ptr<ListWatch> watch;
};
