#pragma once

#include <cstddef>
#include <cstdint>

#include "TPointXY.h"
#include "WuxCommonExport.h"

// Operations on point slots (a TPointXY0* owned by a vertex, a line or an
// entity) and the share-code registry that keeps sharing across a save and a
// reload.
//
// Saving: ClearShareCodes, then getShareCode for every point written (the
// code goes beside the coordinates, 0 for an unshared point), then
// ClearShareCodes. Loading: ClearShareCodes, then for every code above 0
// getFromShareList, handing the result to the holder's sharing operation
// (AssignPt from a temporary slot), then ClearShareCodes.
//
// A point made by getFromShareList carries one creation reference. The first
// holder that takes it through AssignPt or IncrRefCount adopts that reference
// instead of adding one, so a point loaded into n holders has count n and is
// freed when the last of them releases it; ClearShareCodes releases the
// creation reference of a point that no holder took. The registry is
// process-wide and unguarded: one save or load at a time.
class WUXCOMMON_API TSharedPt {
 public:
  TSharedPt() = delete;

  // A new TPointXY_share (count 1) when shared, else a new TPointXY; both at
  // (0,0) and held by the caller.
  static TPointXY0* CreatePt(bool shared);
  // Drops the slot's reference, deletes the point when its okToDelete allows
  // it, and empties the slot. A null slot, or an empty one, is left alone.
  static void DeletePt(TPointXY0** slot);
  // The caller takes one more reference to pt.
  static void IncrRefCount(TPointXY0* pt);
  // Afterwards both slots hold the point of from, made shareable first when
  // it was not (the plain point released); to's previous point is released
  // and to takes a reference. Nothing happens when both hold one point or
  // when from is empty.
  static void AssignPt(TPointXY0** from, TPointXY0** to);
  // Replaces a shareable point in the slot by a private plain copy, releasing
  // the slot's reference to the shared one.
  static void UnShare(TPointXY0** slot);

  // The share code to save beside pt: 0 for a point not shared; a shared
  // point met for the first time gets the next code (1, 2, ...), returned
  // when number is set and read as 0 otherwise; later calls return it.
  static std::uint32_t getShareCode(TPointXY0* pt, bool number);
  // The shared point registered for code, made at the coordinates of pt on
  // its first use (the list grows with empty entries up to the code). Null
  // for code 0, which no saved point carries.
  static TPointXY0* getFromShareList(std::uint32_t code, const TPointXY0& pt);
  // Appends pt to the list without giving it a code; a null pt appends an
  // empty entry.
  static void PushSharedList(TPointXY0* pt);
  // Gives every listed point code 0, empties the list and restarts the
  // numbering. No point a holder took is deleted.
  static void ClearShareCodes();

  // The registry as a list: entry i is the point with code i + 1, null where
  // no point was registered (or the point has since been deleted).
  static std::size_t sharedPtListSize();
  static TPointXY0* sharedPtListAt(std::size_t i);
  // The last share code handed out; 0 after ClearShareCodes.
  static std::uint32_t shareCount();
  // (0,0).
  static TPointXY& defaultPoint();
};
