#include "TDefaultEnts.h"

TDefaultEnts::TDefaultEnts() {
  // What is made on the default surface comes after it.
  surface = std::make_unique<Tvgintf>();
  defaultEnt = std::make_unique<WuxDrawEnt_default>();
}

TDefaultEnts::~TDefaultEnts() {
  defaultEnt.reset();
  gradient.deleteStops();
  surface.reset();
}

bool TDefaultEnts::IsDefaultEnt(WuxDrawEnt* e) {
  return e != nullptr && (e == &composite || e == defaultEnt.get());
}
