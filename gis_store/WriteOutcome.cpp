/*
 * The constructors fix where a failure is noted: an error flag, a hook, or neither. Failed sets
 * the flag and then calls the hook, each only when present.
 */
#include "WriteOutcome.h"

namespace wuxstore {

WriteOutcome::WriteOutcome(TwuxDb* db, TMessenger0* messenger, bool* errorFlag)
    : db(db), messenger(messenger), errorFlag(errorFlag) {}

WriteOutcome::WriteOutcome(TwuxDb* db, TMessenger0* messenger, std::function<void()> failed)
    : db(db), messenger(messenger), failed(std::move(failed)) {}

WriteOutcome::WriteOutcome(TwuxDb* db, TMessenger0* messenger) : db(db), messenger(messenger) {}

void WriteOutcome::Failed() const {
  if (errorFlag != nullptr) *errorFlag = true;
  if (failed) failed();
}

}  // namespace wuxstore
