#pragma once

#include "TPointXY.h"

class Tvgintf;
class WuxDrawEnt;

// Every path step reads the current pass: where the compiler allows, it is
// read straight from the thread's block instead of through a call.
#if defined(__GNUC__)
#define WUX_PASS_TLS __attribute__((tls_model("initial-exec")))
#else
#define WUX_PASS_TLS
#endif

// A point the drawing steps rewrite in place, so that a path of many
// vertices reaches the surface without a point object made per vertex.
class WuxPlainPt final : public TPointXY {
 public:
  WuxPlainPt() = default;
  WuxPlainPt(double px, double py) : TPointXY(px, py) {}

  void Put(double px, double py) {
    x = px;
    y = py;
  }
};

// One entity's drawing pass (a draw or a hit test): the surface it draws on,
// asked of the entity once when the pass starts instead of through its
// owners at every path step, and the point its path steps hand the surface.
// The flip-y setting is read once too: it is not changed while drawing.
// Passes nest (a composite's pass holds its children's) and the innermost
// of the thread is current.
class WuxDrawPass {
 public:
  WuxDrawPass(WuxDrawEnt* entity, Tvgintf* surface, bool flipY)
      : surface(surface), flipY(flipY), entity(entity), outer(current) {
    current = this;
  }
  WuxDrawPass(const WuxDrawPass&) = delete;
  WuxDrawPass& operator=(const WuxDrawPass&) = delete;
  ~WuxDrawPass() { current = outer; }

  // The current pass when it is e's; null otherwise.
  static WuxDrawPass* Of(const WuxDrawEnt* e) {
    return current != nullptr && current->entity == e ? current : nullptr;
  }

  // p as the surface takes it (the flip-y setting read when the pass
  // started), in pt.
  const TPointXY0& OnSurface(const TPointXY0& p) {
    const double py = p.getY();
    pt.Put(p.getX(), flipY ? -py : py);
    return pt;
  }
  // The same for the point (px, py).
  const TPointXY0& OnSurface(double px, double py) {
    pt.Put(px, flipY ? -py : py);
    return pt;
  }

  Tvgintf* const surface;
  const bool flipY;
  WuxPlainPt pt;

 private:
  const WuxDrawEnt* const entity;
  WuxDrawPass* const outer;

  static WUX_PASS_TLS thread_local WuxDrawPass* current;
};
