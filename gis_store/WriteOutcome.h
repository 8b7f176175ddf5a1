#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "SqlError.h"
#include "TSqlSavepoint.h"
#include "WuxGISExport.h"

class TMessenger0;
class TwuxDb;

namespace wuxstore {

// The one pattern of a store's operations, shared by the stores of this
// library and of the exchange library (exported for the stores' tests). It joins what every
// operation does with a failure: the savepoint of a write, the messenger
// that has been told (every TSqlError is reported by whoever raised it), the
// store's error flag and the operation's answer. A store makes one for each
// operation from its connection, its messenger and what it notes a failure
// in (its error flag, or a hook of its own).
//
//   return Outcome().Write("WritePolyGroup", [&] { return Params(g) && Polys(g); });
//   return Outcome().Read(-1, [&] { return ReadCode(id); });
class WUXGIS_API WriteOutcome {
 public:
  // A failure sets *errorFlag.
  WriteOutcome(TwuxDb* db, TMessenger0* messenger, bool* errorFlag);
  // A failure calls failed.
  WriteOutcome(TwuxDb* db, TMessenger0* messenger, std::function<void()> failed);
  // A failure is only reported (by whoever raised it); nothing notes it.
  WriteOutcome(TwuxDb* db, TMessenger0* messenger);

  // A write: body runs inside the savepoint "name" (trusted code text) and
  // answers whether the write stands (a body of no answer stands unless it
  // raises). Kept when it stands; undone when it does not, which is no
  // failure of its own, or when it raises TSqlError, which notes the
  // failure. The answer is whether the write was kept.
  template <class Body>
  bool Write(const std::string& name, Body&& body) const {
    try {
      TSqlSavepoint savepoint(db, name, messenger);
      if (!Stands(body)) return false;
      savepoint.Release();
      return true;
    } catch (const TSqlError&) {
      Failed();
      return false;
    }
  }

  // An operation without a savepoint (a read, a lookup, a single
  // statement): body's answer, or failedAnswer once a TSqlError raised in
  // body is noted.
  template <class Answer, class Body>
  Answer Read(Answer failedAnswer, Body&& body) const {
    try {
      return body();
    } catch (const TSqlError&) {
      Failed();
      return failedAnswer;
    }
  }

  // An operation without a savepoint and without an answer of its own:
  // true unless a TSqlError raised in body was noted.
  template <class Body>
  bool Run(Body&& body) const {
    return Read(false, [&] {
      body();
      return true;
    });
  }

  // Notes a failure found by the store itself, after it has reported it.
  void Failed() const;

 private:
  template <class Body>
  static bool Stands(Body& body) {
    if constexpr (std::is_void_v<std::invoke_result_t<Body&>>) {
      body();
      return true;
    } else {
      return body();
    }
  }

  TwuxDb* db;
  TMessenger0* messenger;
  bool* errorFlag = nullptr;
  std::function<void()> failed;
};

}  // namespace wuxstore
