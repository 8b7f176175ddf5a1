// The exchange library's start-up: as the library is loaded, before any
// translation driver can ask for an adapter, it fills the driver's table of
// adapter factories, one per file kind, in the order below.

#include "AdapterFactories.h"
#include "TWuxOGR_API.h"
#include "TWuxOGR_cad.h"
#include "TWuxOGR_gis.h"
#include "TWuxOGR_gisnet.h"
#include "TWuxOGR_osm.h"
#include "TWuxOGR_other.h"

namespace {

template <class Adapter>
TWuxOGR_target* Make(TWuxOGR* driver, TWuxOGR_API*) {
  return new Adapter(driver);
}

// Only a driver bound to a facade has in-memory groups to work on.
TWuxOGR_target* MakeInMemory(TWuxOGR* driver, TWuxOGR_API* facade) {
  if (facade == nullptr) return nullptr;
  return new TWuxOGR_gisAPI(driver, facade, &facade->InMemoryGroups());
}

struct Startup {
  Startup() {
    AddAdapterFactory(TWuxOGR_API0::ftCadStore, Make<TWuxOGR_cad>);
    AddAdapterFactory(TWuxOGR_API0::ftGisStore, Make<TWuxOGR_gis>);
    AddAdapterFactory(TWuxOGR_API0::ftNetworkStore, Make<TWuxOGR_gisnet>);
    AddAdapterFactory(TWuxOGR_API0::ftOgrFormat, Make<TWuxOGR_other>);
    AddAdapterFactory(TWuxOGR_API0::ftOsmFile, Make<TWuxOGR_osm>);
    AddAdapterFactory(TWuxOGR_API0::ftGroups, MakeInMemory);
  }
} startup;

}  // namespace
