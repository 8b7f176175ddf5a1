#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "TRecordsNav.h"
#include "TVertex.h"
#include "TwuxListManager000.h"
#include "TwuxQueueOrStack.h"

// The list functions of a vertex list: those of a queue, except that a node
// of the chain is found, and its predecessor read, through the node itself
// (its owner and its back link) instead of by a walk from the head. Deleting
// a vertex, stepping back and cleaning a long poly-line stay linear.
//
// It also remembers the last node it found or linked by position, with that
// position, and answers a later positional look-up at or after it by
// stepping on from there: inserting a run of vertices one position after the
// other (prepending or inserting a line) stays linear. Every other change of
// any chain of these functions forgets the position, as does a chain whose
// count or head is no longer the one remembered. Look-ups therefore change
// this object, so one chain is not read from two threads at once.
class TVertexListFuncs : public TwuxQueueOrStack_base<TVertex_wux> {
  using Base = TwuxQueueOrStack_base<TVertex_wux>;

 public:
  using Base::Base;

  TVertex_wux* GetPrev(TwuxOwner<TVertex_wux>* owner, TVertex_wux* node) override {
    if (!InChain(owner, node)) return nullptr;
    return static_cast<TVertex_wux*>(node->prev());
  }

  // The node at 0-based position n; the last node when n is beyond the end.
  TVertex_wux* GetItem(TwuxOwner<TVertex_wux>* owner, std::uint32_t n) override {
    const bool fromMemo = Remembered(owner) && n >= memo.pos;
    TVertex_wux* node = fromMemo ? memo.node : GetFirst(owner);
    std::uint32_t pos = fromMemo ? memo.pos : 0;
    for (; node != nullptr && pos < n; ++pos) {
      TVertex_wux* next = GetNext(node);
      if (next == nullptr) break;
      node = next;
    }
    Remember(owner, node, pos);
    return node;
  }

  // The splice changes two chains at once: no position is kept across it.
  bool InsertList(TwuxOwner<TVertex_wux>* owner, TwuxOwner<TVertex_wux>* other,
                  std::uint32_t pos) override {
    const bool moved = Base::InsertList(owner, other, pos);
    Forget();
    return moved;
  }

  void SetCount(TwuxOwner<TVertex_wux>* owner, int n) override {
    Forget();
    Base::SetCount(owner, n);
  }

  // Not found: false, cur null and prev the last node.
  bool FindNoKey(TwuxOwner<TVertex_wux>* owner, TwuxNoKey* key, TVertex_wux** cur,
                 TVertex_wux** prev) override {
    const bool found = key != nullptr && key->get_Owner() == owner;
    // A node whose owner is this chain is one of its vertex nodes.
    TVertex_wux* node = found ? static_cast<TVertex_wux*>(key) : nullptr;
    if (cur != nullptr) *cur = node;
    if (prev != nullptr) *prev = found ? static_cast<TVertex_wux*>(node->prev()) : GetLast(owner);
    return found;
  }

 protected:
  // A node linked right after the remembered one, or at the head, has a
  // known position: it becomes the remembered node.
  bool InsertObj2(TwuxOwner<TVertex_wux>* owner, TVertex_wux* node, TVertex_wux* prev) override {
    const bool known = prev == nullptr || (Remembered(owner) && prev == memo.node);
    const std::uint32_t pos = prev == nullptr ? 0 : memo.pos + 1;
    if (!Base::InsertObj2(owner, node, prev)) return false;
    if (known) Remember(owner, node, pos);
    return true;
  }

  // Every deletion (by node, by count, all, Pop) unlinks through here.
  bool DeleteObj2(TwuxOwner<TVertex_wux>* owner, TVertex_wux* node, TVertex_wux* prev,
                  bool keep) override {
    Forget();
    return Base::DeleteObj2(owner, node, prev, keep);
  }

  void SetFirst(TwuxOwner<TVertex_wux>* owner, TVertex_wux* node) override {
    Forget();
    Base::SetFirst(owner, node);
  }

  void SetLast(TwuxOwner<TVertex_wux>* owner, TVertex_wux* node) override {
    Forget();
    Base::SetLast(owner, node);
  }

  void IncrCountRec(TwuxOwner<TVertex_wux>* owner, std::uint32_t d) override {
    Forget();
    Base::IncrCountRec(owner, d);
  }

 private:
  // The last node found or linked by position. The chain's count and head
  // are kept too, so that a chain changed behind these functions' back (its
  // owner emptied directly) is never stepped through from a stale node.
  struct Memo {
    TwuxOwner<TVertex_wux>* owner = nullptr;
    TVertex_wux* node = nullptr;
    std::uint32_t pos = 0;
    std::uint32_t count = 0;
    TVertex_wux* head = nullptr;
  };

  static bool InChain(TwuxOwner<TVertex_wux>* owner, TVertex_wux* node) {
    return node != nullptr && node->get_Owner() == owner;
  }

  bool Remembered(TwuxOwner<TVertex_wux>* owner) {
    return memo.node != nullptr && memo.owner == owner && memo.count == GetCount(owner) &&
           memo.head == GetFirst(owner);
  }
  void Remember(TwuxOwner<TVertex_wux>* owner, TVertex_wux* node, std::uint32_t pos) {
    memo = node != nullptr ? Memo{owner, node, pos, GetCount(owner), GetFirst(owner)} : Memo{};
  }
  void Forget() { memo = Memo{}; }

  Memo memo;
};

// The list holds the vertex nodes as the vertex navigators make it: a plain
// queue handle over these list functions, which step from a node to the
// node's own next node.
inline bool PlainVertexList(TwuxListM<TVertex_wux, TwuxNoKey*>* list) {
  if (list == nullptr) return false;
  TwuxList_base0<TVertex_wux, TwuxNoKey*>* funcs =
      list->TwuxList0<TVertex_wux, TwuxNoKey*>::ListFuncs();
  return funcs != nullptr && TVertexReader::PlainList(list, funcs);
}

// The vertex collection passed between libraries: a record navigator of
// vertices V over a queue of vertex nodes, its manager and list owned. A
// vertex is its own key (GetKey is the current vertex, DeleteOne takes a
// vertex). Destroying the collection deletes the vertices still in it.
//
// The record navigator it holds is a plain TRecordsNav_wux of its own,
// which only forwards to the manager: the operations that walks, builds and
// cleanings repeat go to the manager directly.
template <class V>
class TVertexNav : public TRecordsNav0<V, V*> {
  static_assert(std::is_base_of_v<TVertex0, V>, "a vertex navigator holds vertices");

 public:
  using Manager = TwuxListManager_wrap<TVertex, TwuxNoKey*, TVertex_wux>;

  // Takes man over; its records are converted to V on the way out.
  explicit TVertexNav(Manager* man)
      : manager(man), nav(new TRecordsNav_wux<TVertex, TwuxNoKey*>(man, true)) {}
  TVertexNav(const TVertexNav&) = delete;
  TVertexNav& operator=(const TVertexNav&) = delete;
  ~TVertexNav() override { nav->DeleteAll(); }

  bool AddRec(V* record, V*, bool replace) override {
    TVertex* v = Rec(record);
    return v != nullptr && nav->AddRec(v, v->WrapPtr(), replace);
  }
  bool DeleteAll() override { return nav->DeleteAll(); }
  bool DeleteOne(V* key, bool keep) override { return manager->DeleteOne(Node(key), keep); }
  bool DeleteCount(unsigned start, unsigned count) override {
    return nav->DeleteCount(start, count);
  }
  V* GetFirst() override { return Out(manager->GetFirst()); }
  V* GetNext(V* record) override { return Out(manager->GetNext(Rec(record))); }
  V* GetLast() override { return Out(manager->GetLast()); }
  V* GetPrev(V* record) override { return Out(manager->GetPrev(Rec(record))); }
  bool GetRec(V* key, V** found) override {
    const bool hit = InList(key);
    if (found != nullptr) *found = hit ? key : nullptr;
    return hit;
  }
  V* GetItem(unsigned n) override { return Out(nav->GetItem(n)); }
  unsigned get_Count() override { return nav->get_Count(); }
  V* DefaultRec() override { return Out(manager->DefaultRec()); }
  void set_DefaultRec(V* record) override { nav->set_DefaultRec(Rec(record)); }
  bool Push(V* record) override { return manager->Push(Rec(record)); }
  V* Pop() override { return Out(nav->Pop()); }
  bool Insert(V* record, unsigned pos) override { return manager->Insert(Rec(record), pos); }

  bool InsertNav(TRecordsNav0_min<V, V*>* other, unsigned pos) override {
    return InsertPopped(this, other, pos);
  }

  bool DataExists() override { return manager->DataExists(); }
  bool GotoFirst() override { return manager->GotoFirst(); }
  bool GotoLast() override { return manager->GotoLast(); }
  // Over the plain list the manager steps its cursor along the nodes
  // directly (see TVertexReader::PlainStep).
  bool GotoNext() override {
    return manager->GotoNextAlong([](auto* list, TVertex* v, TVertex** next) {
      return PlainVertexList(list) && TVertexReader::PlainStep(v, next);
    });
  }
  bool GotoPrev() override { return manager->GotoPrev(); }
  // The vertex key becomes current when it is in this collection.
  bool GotoRec(V* key) override { return InList(key) && nav->SetData(Rec(key)); }
  // The vertex key, else the first vertex.
  bool GotoNear(V* key) override { return GotoRec(key) || GotoFirst(); }
  bool AtFirst() override { return nav->AtFirst(); }
  bool AtLast() override { return nav->AtLast(); }
  unsigned get_RecNum() override { return nav->get_RecNum(); }
  // The current vertex, or the default vertex when there is none.
  V* GetKey() override { return GetData(); }
  keycomp_result KeyComp(V* key) override { return key == GetKey() ? kcEqual : kcGreater; }
  V* SetOrGetKey(V* key) override {
    GotoRec(key);
    return GetData();
  }
  V* GetData() override { return Out(manager->DataObjDirect()); }
  bool SetData(V* record) override { return manager->SetDataObj(Rec(record)); }
  unsigned GetPosition(V* record) override { return nav->GetPosition(Rec(record)); }
  bool GotoPosition(unsigned n) override { return nav->GotoPosition(n); }
  bool NewData_nokey(V* record) override { return nav->NewData_nokey(Rec(record)); }
  bool KeyError() override { return nav->KeyError(); }
  bool KeyUsed(V* key) override { return InList(key); }
  void AddNotify(TNavNotify0* observer) override { nav->AddNotify(observer); }
  void RemoveNotify(TNavNotify0* observer) override { nav->RemoveNotify(observer); }

  // The list manager, for a second navigator over the same vertices.
  virtual Manager* ListMan() { return manager; }

 private:
  // The vertex object of a record, found through its node.
  static TVertex* Rec(V* record) {
    TVertex_wux* node = record != nullptr ? record->WrapPtr() : nullptr;
    return node != nullptr ? node->DataPtr() : nullptr;
  }
  static TwuxNoKey* Node(V* record) { return record != nullptr ? record->WrapPtr() : nullptr; }
  static V* Out(TVertex* v) {
    if constexpr (std::is_base_of_v<V, TVertex>) {
      return v;
    } else {
      return dynamic_cast<V*>(v);
    }
  }
  bool InList(V* key) { return manager->ObjInList(Rec(key)); }

  Manager* manager;
  std::unique_ptr<TRecordsNav_wux<TVertex, TwuxNoKey*>> nav;
};

// The navigator is the plain vertex navigator over the plain manager of the
// plain list, whose step from a vertex to the next (GetNext) is the step
// along the node chain.
inline bool StepsAlongChain(TRecordsNav0<TVertex0, TVertex0*>* nav) {
  using Plain = TVertexNav<TVertex0>;
  if (nav == nullptr || typeid(*nav) != typeid(Plain)) return false;
  Plain::Manager* manager = static_cast<Plain*>(nav)->ListMan();
  return manager != nullptr && typeid(*manager) == typeid(Plain::Manager) &&
         PlainVertexList(manager->get_List());
}

// GetNext of such a navigator for its vertex v, taken along the node chain
// without the navigator's and the manager's conversions.
inline TVertex0* ChainNextVertex(TVertex0* v) {
  TVertex_wux* node = v->WrapPtr();
  auto* next = node != nullptr ? static_cast<TVertex_wux*>(node->GetNext()) : nullptr;
  return next != nullptr ? next->DataPtr() : nullptr;
}

inline TVertex0* TVertexReader::ChainNext(TVertex0* v) const {
  TVertex_wux* node = nullptr;
  return ChainNext(v, &node);
}

inline TVertex0* TVertexReader::ChainNext(TVertex0* v, TVertex_wux** node) const {
  TVertex_wux* at = *node;
  *node = nullptr;
  if (WuxTableOf(v) != vertexTable) return ChainNextVertex(v);
  // A node carried over is v's only while v still says so.
  if (at == nullptr || static_cast<TVertex*>(v)->Node() != at) {
    at = static_cast<TVertex*>(v)->Node();
    if (at == nullptr || WuxTableOf(at) != nodeTable) return ChainNextVertex(v);
  }
  // The plain node's own step, which its class keeps.
  auto* next = static_cast<TVertex_wux*>(at->TwuxObj<TwuxNoKey*>::GetNext());
  if (next == nullptr) return nullptr;
  if (WuxTableOf(next) != nodeTable) return next->DataPtr();
  *node = next;
  PrefetchAhead(next);
  return next->HeldData();
}
