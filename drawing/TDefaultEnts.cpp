#include "TDefaultEnts.h"

#include "WuxDrawing.h"

TDefaultEnts::TDefaultEnts() {
  // What is made on the default surface comes after it.
  surface = std::make_unique<Tvgintf>();
  defaultEnt = std::make_unique<WuxDrawEnt_default>();
  drawing = std::make_unique<WuxDrawing>(surface.get(), &NoMessenger);
}

TDefaultEnts::~TDefaultEnts() {
  drawing.reset();
  defaultEnt.reset();
  gradient.deleteStops();
  surface.reset();
}

bool TDefaultEnts::IsDefaultEnt(WuxDrawEnt* e) {
  return e != nullptr &&
         (e == &layer || e == &group || e == &text || e == &composite || e == defaultEnt.get());
}
