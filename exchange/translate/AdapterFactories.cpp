/*
 * Keeps the adapter factories in a function-local map, built on first use; a second add for a kind
 * replaces the first factory.
 */
#include "AdapterFactories.h"

#include <map>

namespace {

std::map<int, TAdapterFactory>& Factories() {
  static std::map<int, TAdapterFactory> factories;
  return factories;
}

}  // namespace

void AddAdapterFactory(int kind, TAdapterFactory factory) {
  Factories()[kind] = factory;
}

TWuxOGR_target* MakeAdapterOfKind(int kind, TWuxOGR* driver, TWuxOGR_API* facade) {
  const auto found = Factories().find(kind);
  return found != Factories().end() ? found->second(driver, facade) : nullptr;
}
