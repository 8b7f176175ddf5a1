#pragma once

#include <cstdint>
#include <vector>

class WuxDrawEnt;

// A layer's displayed entities in the order a pick visits them, each with
// what its hit test would do with a point, read once from its fields: report
// false at once (a hidden entity), report false when its extents miss the
// point, or be asked. An entity of an application's class that may be
// answered from its fields is judged from them again at each pick (live). It holds while nothing an
// entity's hit test reads has changed anywhere: every such change moves the count of Changes(),
// every forgotten extents of a poly-line's own line move the line's count, and a rotated frame
// changes the angle.
struct WuxPickIndex {
  enum Test : unsigned char { ask, hidden, box, live };

  struct Entry {
    double minX, minY, maxX, maxY;
    WuxDrawEnt* entity;
    Test test;
  };

  // The counts this index was read at.
  struct Stamp {
    std::uint64_t changes = 0;
    std::uint64_t lineChanges = 0;
    double angle = 0.0;
    const WuxDrawEnt* head = nullptr;

    bool operator==(const Stamp& o) const {
      return changes == o.changes && lineChanges == o.lineChanges && angle == o.angle &&
             head == o.head;
    }
  };

  // The process-wide count of changes to what a hit test reads of an
  // entity: its extents and their validity, its visibility, its matrix, its
  // exclusions, and the displayed chains.
  static std::uint64_t Changes();
  static void NoteChange();

  std::vector<Entry> entries;
  Stamp stamp;
  // The stamp of the last pick that walked without the index: the index is
  // read on the second pick at the same stamp, so that a pick after each
  // change costs no more than the walk.
  Stamp walked;
  bool valid = false;
};
