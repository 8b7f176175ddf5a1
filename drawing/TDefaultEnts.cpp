#include "TDefaultEnts.h"

#include "WuxDrawing.h"

TDefaultEnts::TDefaultEnts() {
  // What is made on the default surface comes after it.
  surface = std::make_unique<Tvgintf>();
  defaultEnt = std::make_unique<WuxDrawEnt_default>();
  nullPattern = std::make_unique<WuxPattern>(surface.get(), nullptr);
  drawing = std::make_unique<WuxDrawing>(surface.get(), &NoMessenger);
}

TDefaultEnts::~TDefaultEnts() {
  drawing.reset();
  nullPattern.reset();
  defaultEnt.reset();
  gradient.deleteStops();
  surface.reset();
}

bool TDefaultEnts::IsDefaultEnt(WuxDrawEnt* e) {
  if (e == nullptr) return false;
  // Only entity members are listed; the dash pattern, gradient and font info are not entities.
  const WuxDrawEnt* embedded[] = {&layer,     &line,    &circle, &ellipse, &parallel, &rectRound,
                                  &multiLine, &polygon, &group,  &path,    &text,     &composite};
  for (const WuxDrawEnt* d : embedded) {
    if (e == d) return true;
  }
  return e == defaultEnt.get();
}
