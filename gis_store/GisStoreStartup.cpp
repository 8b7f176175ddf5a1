// The library's process-wide objects, built together the first time any of
// them is asked for and freed when the library is unloaded.

#include "GisStoreStartup.h"

#include <memory>
#include <vector>

#include "TMessenger.h"
#include "TSqlUtils.h"
#include "TTableWux.h"
#include "TwuxDb.h"

namespace {

struct GisStoreStartup {
  TwuxDb dbNull;
  TTableWux tableNull{"NullTable", nullptr, "nokey", &dbNull};
  TSqlUtils fieldCounter{&NoMessenger};
  // Every object Init_SqlUtils made, the current one last: callers may
  // still hold the earlier ones.
  std::vector<std::unique_ptr<TSqlUtils>> made;
};

GisStoreStartup& Startup() {
  static GisStoreStartup startup;
  return startup;
}

}  // namespace

TwuxDb& Db_null() {
  return Startup().dbNull;
}

TTableWux& TableWux_null() {
  return Startup().tableNull;
}

void Init_SqlUtils(TMessenger0* messenger) {
  Startup().made.push_back(std::make_unique<TSqlUtils>(messenger));
}

TSqlUtils* SqlUtils() {
  const auto& made = Startup().made;
  return made.empty() ? nullptr : made.back().get();
}

namespace wuxstore {

TSqlUtils& FieldCounter() {
  return Startup().fieldCounter;
}

}  // namespace wuxstore
