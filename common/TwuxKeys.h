#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "TwuxObj.h"
#include "WuxCommonExport.h"
#include "WuxConstants.h"
#include "WuxStrUtils.h"

// The ready-made key classes that list elements derive from. Each fixes the
// order of its lists through keycomp2. The comparisons of the classes that
// are not templates are compiled once into the common library, and with them
// the classes' virtual tables and type information, so every library shares
// one copy.

// A node with a numeric key (double, int or unsigned int) ordered by value.
template <class N>
class TwuxNumericKey : public TwuxKeyObj<N> {
  static_assert(std::is_arithmetic_v<N>, "a numeric key is a number");

 public:
  keycomp_result keycomp2(N a, N b) override {
    if (a > b) return kcGreater;
    if (b > a) return kcSmaller;
    return kcEqual;
  }
  std::string keytostr() override {
    if constexpr (std::is_floating_point_v<N>) {
      return stringify(static_cast<double>(this->getkey()), wux::kTextZero);
    } else {
      return stringify(this->getkey());
    }
  }
};

class TwuxNoKey;

// The key of a keyless node is its own address, which it need not store: it
// answers as the general form does, and a key other than its own address is
// refused.
template <>
class TwuxKeyObj<TwuxNoKey*> : public TwuxObj<TwuxNoKey*> {
 protected:
  bool setkey(TwuxNoKey* k) override {
    if (this->inList() || k != Self()) return false;
    SaveKey_local(k);
    return true;
  }

 public:
  TwuxNoKey* getkey() override { return Self(); }
  virtual bool SetKeyVal(TwuxNoKey* k) { return setkey(k); }
  // Called after every accepted key change.
  virtual void SaveKey_local(TwuxNoKey*) {}

 private:
  TwuxNoKey* Self();
};

// A keyless node: its key is its own address, and every comparison reports
// equal, so keyed insertion of a second bare node is refused. Bare nodes are
// placed by position; queue and stack nodes derive from it.
class WUXCOMMON_API TwuxNoKey : public TwuxKeyObj<TwuxNoKey*> {
 public:
  TwuxNoKey() { TwuxKeyObj<TwuxNoKey*>::setkey(this); }
  // A copy is a node of its own, keyed by its own address.
  TwuxNoKey(const TwuxNoKey& other) : TwuxKeyObj<TwuxNoKey*>(other) {
    TwuxKeyObj<TwuxNoKey*>::setkey(this);
  }
  TwuxNoKey& operator=(const TwuxNoKey&) { return *this; }

 protected:
  keycomp_result keycomp2(TwuxNoKey* a, TwuxNoKey* b) override;
};

inline TwuxNoKey* TwuxKeyObj<TwuxNoKey*>::Self() {
  return static_cast<TwuxNoKey*>(this);
}

// A keyless node that a keyed insertion appends after all others.
class WUXCOMMON_API TwuxQueObj : public TwuxNoKey {
 protected:
  keycomp_result keycomp2(TwuxNoKey* a, TwuxNoKey* b) override;
};

// A keyless node that a keyed insertion places before all others.
class WUXCOMMON_API TwuxStackObj : public TwuxNoKey {
 protected:
  keycomp_result keycomp2(TwuxNoKey* a, TwuxNoKey* b) override;
};

// A node keyed by a borrowed C string in byte order. The text is not copied:
// it must outlive the node's membership in a list.
class WUXCOMMON_API TwuxStringKey : public TwuxKeyObj<const char*> {
 protected:
  keycomp_result keycomp2(const char* a, const char* b) override;

 public:
  std::string keytostr() override;
};

// A borrowed C string key in case-sensitive natural order.
class WUXCOMMON_API TwuxAlphaKey : public TwuxStringKey {
 protected:
  keycomp_result keycomp2(const char* a, const char* b) override;
};

// A text key in case-insensitive natural order: "Parcel7" and " parcel7" are
// one key, "parcel10" follows "parcel9". The stored text keeps its case.
class WUXCOMMON_API TwuxStdStrKey : public TwuxKeyObj<std::string> {
 protected:
  keycomp_result keycomp2(std::string a, std::string b) override;

 public:
  // keycomp2(k, key), read against the stored key in place: a search step
  // copies no key. A class that orders its keys otherwise overrides both.
  keycomp_result keycomp(std::string k) override;
  std::string keytostr() override;
};

class WUXCOMMON_API TwuxStdStrKey_nocase : public TwuxStdStrKey {};

// A case-insensitive text key kept outside the node: the derived class
// supplies setkey and getkey.
class WUXCOMMON_API TwuxStrExKey_nocase : public TwuxObj<std::string> {
 protected:
  keycomp_result keycomp2(std::string a, std::string b) override;
};

// A named item with an integer code, -1 until set.
class WUXCOMMON_API WuxStrCode2 : public TwuxStdStrKey_nocase {
  int code = -1;

 public:
  virtual std::string KeyStr();
  virtual int Code();
  virtual void set_Code(int c);
};

// The process-wide default item of lists of named codes: no name, code -1.
// Built on first use and never destroyed.
WUXCOMMON_API WuxStrCode2* strcode2_default();

// A named item with a 16-bit data-type code, given by the derived class.
class WUXCOMMON_API TwuxDataObj : public TwuxStdStrKey_nocase {
  std::uint16_t dataTypeCode;

 public:
  explicit TwuxDataObj(std::uint16_t dataType = 0) : dataTypeCode(dataType) {}
  virtual std::uint16_t dataType();
};

// An int key with one text beside it.
class IntStrObj : public TwuxNumericKey<int> {
 public:
  std::string str;
};

// An untyped pointer key; addresses compare as unsigned numbers.
class WUXCOMMON_API WuxPtrKey : public TwuxKeyObj<void*> {
 public:
  keycomp_result keycomp2(void* a, void* b) override;
};

// Links an independent data object into a list under a key of KeyClass and
// owns it: deleting the node deletes the data object.
template <class D, class KeyClass>
class TwuxObj_wrap : public KeyClass {
  D* data;

 public:
  explicit TwuxObj_wrap(D* d) : data(d) {}
  TwuxObj_wrap(const TwuxObj_wrap&) = delete;
  TwuxObj_wrap& operator=(const TwuxObj_wrap&) = delete;
  ~TwuxObj_wrap() override { delete data; }

  virtual D* DataPtr() { return data; }
  // The data object of the next node; null on the last node.
  virtual D* GetNext_data() {
    auto* n = static_cast<TwuxObj_wrap*>(this->GetNext());
    return n != nullptr ? n->DataPtr() : nullptr;
  }

 protected:
  // The data object without a virtual call, and letting go of it without
  // deleting it, for a node class that keeps its data object's life itself.
  D* HeldData() const { return data; }
  void ReleaseData() { data = nullptr; }
};
