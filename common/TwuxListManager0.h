#pragma once

#include "TNavNotify0.h"
#include "TwuxKeys.h"
#include "TwuxQueueOrStack.h"
#include "WuxCommonExport.h"

template <class D, class K>
class TRecordsNav_wux;

// Holder of the navigation observers of a record cursor, in registration
// order. Observers still registered when it goes are released, not deleted.
// Most cursors are never observed: the observers' list is made when the
// first observer registers.
class WUXCOMMON_API TwuxListManager00 {
  TwuxQueueOrStackS<TNavNotify0>* navNotifications = nullptr;

 protected:
  // The observers' list; null while no observer has registered.
  TwuxQueueOrStackS<TNavNotify0>* NavNotifications() const { return navNotifications; }
  // The observers' list, made when missing.
  TwuxQueueOrStackS<TNavNotify0>* NavNotificationsMade();

 public:
  TwuxListManager00();
  TwuxListManager00(const TwuxListManager00&) = delete;
  TwuxListManager00& operator=(const TwuxListManager00&) = delete;
  virtual ~TwuxListManager00();

  virtual void AddNotify(TNavNotify0* observer) = 0;
  virtual void RemoveNotify(TNavNotify0* observer) = 0;
};

// The record cursor over a keyed list of records D under keys K: a current
// record, a default record standing in when there is none, navigation,
// keys, insertion and deletion. Record navigators forward to it.
template <class D, class K>
class TwuxListManager0 : public TwuxListManager00 {
  template <class DD, class KK>
  friend class TRecordsNav_wux;

 public:
  virtual void DeleteList() {}
  virtual bool DataExists() = 0;
  virtual bool GotoFirst() = 0;
  virtual bool GotoLast() = 0;
  virtual bool GotoNext() = 0;
  virtual bool GotoPrev() = 0;
  virtual bool GotoRec(K key) = 0;
  virtual bool GotoNear(K key) = 0;
  virtual bool AtFirst() = 0;
  virtual bool AtLast() = 0;
  virtual D* GetDataObj() = 0;
  virtual bool SetDataObj(D* record) = 0;
  virtual bool SearchKey(K key, D** found, D** before) = 0;
  virtual D* GetFirst() = 0;
  virtual D* GetNext(D* record) = 0;
  virtual D* GetLast() = 0;
  virtual D* GetPrev(D* record) = 0;
  virtual D* GetItem(unsigned long n) = 0;
  virtual K GetKey() = 0;
  virtual bool SetKey(K key, bool replace) = 0;
  virtual D* SetOrGetKey(K key) = 0;
  virtual keycomp_result KeyComp(K key) = 0;
  virtual bool KeyError() = 0;
  virtual bool KeyUsed(K key) = 0;
  virtual bool NewData(D* record, K key, bool replace) = 0;

 protected:
  virtual bool NewData_nokey(D* record) = 0;
  virtual D* get_UnUsedObj() = 0;

 public:
  virtual bool DeleteOne(K key, bool keep) = 0;
  virtual bool DeleteCount(unsigned start, unsigned count) = 0;
  virtual bool DeleteAll() = 0;
  virtual int get_RecNum() = 0;
  virtual int get_Count() = 0;
  virtual D* DefaultRec() = 0;
  virtual void set_DefaultRec(D* record) = 0;
  virtual D* CopyObj() { return DefaultRec(); }
  virtual void OnAdd(D*) {}
  virtual void OnDelete(D*) {}
  virtual unsigned GetPosition(D* record) = 0;
  virtual bool GotoPosition(unsigned n) = 0;
  virtual void set_Hide(bool) {}
  virtual bool Hide() { return false; }
  virtual bool Push(D*) { return false; }
  // What Pop returns is the caller's, so there is no stand-in record.
  virtual D* Pop() { return nullptr; }
  virtual bool Insert(D*, unsigned) { return false; }
  virtual bool InsertList(TwuxListManager0<D, K>*, unsigned) { return false; }
};
