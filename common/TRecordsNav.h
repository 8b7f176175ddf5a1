#pragma once

#include <cstdint>
#include <string>

#include "TNavNotify0.h"
#include "TwuxListManager0.h"
#include "TwuxObj.h"

// The smallest record navigator: the collection of records D under keys K
// that one library hands another. The receiver works through these
// operations only: reading, adding and deleting records, and the queue
// operations of keyless collections.
template <class D, class K>
class TRecordsNav0_min {
 public:
  enum TNavType : std::int32_t { navTypePlain = 0, navTypeWux = 1 };

 private:
  TNavType navType = navTypePlain;

 public:
  virtual ~TRecordsNav0_min() {}

  virtual TNavType NavType() { return navType; }
  virtual bool IsWuxNav() { return NavType() == navTypeWux; }
  virtual bool AddRec(D* record, K key, bool replace) = 0;
  virtual bool DeleteAll() = 0;
  virtual bool DeleteOne(K key, bool keep) = 0;
  virtual bool DeleteCount(unsigned start, unsigned count) = 0;
  virtual D* GetFirst() = 0;
  virtual D* GetNext(D* record) = 0;
  virtual D* GetLast() = 0;
  virtual D* GetPrev(D* record) = 0;
  virtual bool GetRec(K key, D** found) = 0;
  virtual D* GetItem(unsigned n) = 0;
  virtual unsigned get_Count() = 0;
  virtual D* DefaultRec() = 0;
  virtual void set_DefaultRec(D*) {}
  virtual bool Push(D*) { return false; }
  // What Pop returns is the caller's, so there is no stand-in record.
  virtual D* Pop() { return nullptr; }
  virtual bool Insert(D*, unsigned) { return false; }
  virtual bool InsertNav(TRecordsNav0_min<D, K>*, unsigned) { return false; }
};

// Moves every record of other, in its Pop order, into nav from pos on (a pos
// of 400000000 or more stands for the end): the InsertNav of queue and stack
// navigators (a keyed navigator pops nothing and takes nothing by position,
// so a move from or into one ends at once with false). A source that pops
// nothing while it holds records, or a record
// nav refuses (which goes back to the head of other), ends the move with
// false; records moved before stay moved. At most other's starting count is
// moved, so the move always ends.
template <class D, class K>
bool InsertPopped(TRecordsNav0_min<D, K>* nav, TRecordsNav0_min<D, K>* other, unsigned pos) {
  constexpr unsigned kEnd = 400000000u;
  if (other == nullptr || other == nav) return false;
  for (unsigned left = other->get_Count(); left > 0; --left) {
    D* record = other->Pop();
    if (record == nullptr) return false;
    if (!nav->Insert(record, pos)) {
      other->Insert(record, 0);
      return false;
    }
    if (pos < kEnd) ++pos;
  }
  return true;
}

// The record navigator with a current record: navigation, keys, positions
// and observers of the current record (TNavNotify0; an observer given to
// AddNotify is deleted by RemoveNotify).
template <class D, class K>
class TRecordsNav0 : public TRecordsNav0_min<D, K> {
 public:
  virtual bool DataExists() = 0;
  virtual bool GotoFirst() = 0;
  virtual bool GotoLast() = 0;
  virtual bool GotoNext() = 0;
  virtual bool GotoPrev() = 0;
  virtual bool GotoRec(K key) = 0;
  virtual bool GotoNear(K key) = 0;
  virtual bool AtFirst() = 0;
  virtual bool AtLast() = 0;
  virtual unsigned get_RecNum() { return 0; }
  virtual K GetKey() = 0;
  virtual keycomp_result KeyComp(K key) = 0;
  virtual bool SetKey(K, bool) { return false; }
  virtual D* SetOrGetKey(K key) = 0;
  virtual D* GetData() = 0;
  virtual bool SetData(D* record) = 0;
  virtual unsigned GetPosition(D* record) = 0;
  virtual bool GotoPosition(unsigned n) = 0;
  virtual bool NewData_nokey(D*) { return false; }
  virtual std::string KeyToStr() { return std::string(); }
  virtual bool KeyError() = 0;
  virtual bool KeyUsed(K key) = 0;
  virtual std::string GetNextAvailableKey(K) { return std::string(); }
  virtual void AddNotify(TNavNotify0*) {}
  virtual void RemoveNotify(TNavNotify0*) {}
  virtual void SetIDs() {}
  virtual void set_Hide(bool) {}
  virtual bool Hide() { return false; }
};

// The navigator used throughout the system: every operation goes to a list
// manager, which it deletes when it goes if it was built owning it.
template <class D, class K>
class TRecordsNav_wux : public TRecordsNav0<D, K> {
  bool ownsManager;
  TwuxListManager0<D, K>* manager;

 public:
  TRecordsNav_wux(TwuxListManager0<D, K>* man, bool owns) : ownsManager(owns), manager(man) {}
  TRecordsNav_wux(const TRecordsNav_wux&) = delete;
  TRecordsNav_wux& operator=(const TRecordsNav_wux&) = delete;
  ~TRecordsNav_wux() override {
    if (ownsManager) delete manager;
  }

  bool AddRec(D* record, K key, bool replace) override {
    return ListMan()->NewData(record, key, replace);
  }
  bool DeleteAll() override { return ListMan()->DeleteAll(); }
  bool DeleteOne(K key, bool keep) override { return ListMan()->DeleteOne(key, keep); }
  bool DeleteCount(unsigned start, unsigned count) override {
    return ListMan()->DeleteCount(start, count);
  }
  D* GetFirst() override { return ListMan()->GetFirst(); }
  D* GetNext(D* record) override { return ListMan()->GetNext(record); }
  D* GetLast() override { return ListMan()->GetLast(); }
  D* GetPrev(D* record) override { return ListMan()->GetPrev(record); }
  bool GetRec(K key, D** found) override { return ListMan()->SearchKey(key, found, nullptr); }
  D* GetItem(unsigned n) override { return ListMan()->GetItem(n); }
  unsigned get_Count() override { return static_cast<unsigned>(ListMan()->get_Count()); }
  D* DefaultRec() override { return ListMan()->DefaultRec(); }
  void set_DefaultRec(D* record) override { ListMan()->set_DefaultRec(record); }
  bool Push(D* record) override { return ListMan()->Push(record); }
  D* Pop() override { return ListMan()->Pop(); }
  bool Insert(D* record, unsigned pos) override { return ListMan()->Insert(record, pos); }

  bool InsertNav(TRecordsNav0_min<D, K>* other, unsigned pos) override {
    return InsertPopped(this, other, pos);
  }

  bool DataExists() override { return ListMan()->DataExists(); }
  bool GotoFirst() override { return ListMan()->GotoFirst(); }
  bool GotoLast() override { return ListMan()->GotoLast(); }
  bool GotoNext() override { return ListMan()->GotoNext(); }
  bool GotoPrev() override { return ListMan()->GotoPrev(); }
  bool GotoRec(K key) override { return ListMan()->GotoRec(key); }
  bool GotoNear(K key) override { return ListMan()->GotoNear(key); }
  bool AtFirst() override { return ListMan()->AtFirst(); }
  bool AtLast() override { return ListMan()->AtLast(); }
  unsigned get_RecNum() override { return static_cast<unsigned>(ListMan()->get_RecNum()); }
  K GetKey() override { return ListMan()->GetKey(); }
  keycomp_result KeyComp(K key) override { return ListMan()->KeyComp(key); }
  bool SetKey(K key, bool replace) override { return ListMan()->SetKey(key, replace); }
  D* SetOrGetKey(K key) override { return ListMan()->SetOrGetKey(key); }
  D* GetData() override { return ListMan()->GetDataObj(); }
  bool SetData(D* record) override { return ListMan()->SetDataObj(record); }
  unsigned GetPosition(D* record) override { return ListMan()->GetPosition(record); }
  bool GotoPosition(unsigned n) override { return ListMan()->GotoPosition(n); }
  bool NewData_nokey(D* record) override { return ListMan()->NewData_nokey(record); }
  bool KeyError() override { return ListMan()->KeyError(); }
  bool KeyUsed(K key) override { return ListMan()->KeyUsed(key); }
  void AddNotify(TNavNotify0* observer) override { ListMan()->AddNotify(observer); }
  void RemoveNotify(TNavNotify0* observer) override { ListMan()->RemoveNotify(observer); }
  void set_Hide(bool hide) override { ListMan()->set_Hide(hide); }
  bool Hide() override { return ListMan()->Hide(); }

  virtual TwuxListManager0<D, K>* ListMan() { return manager; }

  // Releases the collection now, once: the manager's list (which the
  // manager deletes only when it owns it, after unregistering its list
  // observer) and then the manager. A navigator that does not own its
  // manager releases nothing. Afterwards the navigator only accepts
  // destruction.
  virtual void Destroy() {
    if (!ownsManager || manager == nullptr) return;
    manager->DeleteList();
    delete manager;
    manager = nullptr;
    ownsManager = false;
  }

  virtual bool NewData(D* record, K key, bool replace) {
    return ListMan()->NewData(record, key, replace);
  }
  virtual D* CopyObj() { return ListMan()->CopyObj(); }
};
