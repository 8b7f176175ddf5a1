#pragma once

#include "TGisGroupSet.h"

// The groups that translations read from and fill in memory: the exchange
// facade holds them and lends them to every in-memory adapter its driver
// makes, together with whether the facade is reading into them.
class TInMemoryGroups : public TGisGroupSet {
 public:
  // Whether the in-memory adapter empties the group of its data type at each
  // layer: not while the facade reads into the groups, which has emptied
  // them itself when asked.
  bool EmptiesAtLayer() const { return !reading; }
  void set_Reading(bool on) { reading = on; }

 private:
  bool reading = false;
};
