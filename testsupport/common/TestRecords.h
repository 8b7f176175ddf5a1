#pragma once

#include <type_traits>

#include "TwuxKeys.h"

namespace wuxtest {

template <class KeyClass>
class TestRec;

// The node that wraps a TestRec. Deleting it deletes the record; a copy is a
// new record with its own node (keyed like this one where the key is a value).
template <class KeyClass>
class TestRecNode : public TwuxObj_wrap<TestRec<KeyClass>, KeyClass> {
 public:
  using TwuxObj_wrap<TestRec<KeyClass>, KeyClass>::TwuxObj_wrap;

  TwuxObj<typename KeyClass::key_type>* CopyObj() override;
};

// A record kept in a navigator: it creates its own node, answers WrapPtr()
// with it, and counts its destruction. A record in no list is disposed of
// through its node (Dispose), which deletes both.
template <class KeyClass>
class TestRec {
 public:
  using Node = TestRecNode<KeyClass>;

  explicit TestRec(int tag = 0, int* destroyed = nullptr)
      : tag(tag), destroyed(destroyed), node(new Node(this)) {}
  TestRec(const TestRec&) = delete;
  TestRec& operator=(const TestRec&) = delete;
  virtual ~TestRec() {
    if (destroyed != nullptr) ++*destroyed;
  }

  virtual Node* WrapPtr() { return node; }
  static void Dispose(TestRec* record) {
    if (record != nullptr) delete record->WrapPtr();
  }

  int tag;
  int* destroyed;

 private:
  Node* node;
};

template <class KeyClass>
TwuxObj<typename KeyClass::key_type>* TestRecNode<KeyClass>::CopyObj() {
  TestRec<KeyClass>* source = this->DataPtr();
  auto* copy = new TestRec<KeyClass>(source->tag, source->destroyed);
  if constexpr (!std::is_base_of_v<TwuxNoKey, KeyClass>) copy->WrapPtr()->SetKeyVal(this->getkey());
  return copy->WrapPtr();
}

// Records under int keys, in queue order and in stack order.
using KeyedRec = TestRec<TwuxNumericKey<int>>;
using QueRec = TestRec<TwuxQueObj>;
using StackRec = TestRec<TwuxStackObj>;

}  // namespace wuxtest
