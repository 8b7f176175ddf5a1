#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "TwuxList_base2.h"
#include "TwuxNetData.h"

class TPointXY0;
class TwuxLink;

// Inside the library only: the links of a network by square cells of their
// extents, for finding the links near a point without going through every
// link. It watches the link list: a link listed is placed at the next
// search (its ends may still be set after it is listed), a link leaving
// the list leaves the cells at once. A link whose geometry changes while it
// stays listed (a node moved, points edited) keeps its old cells until
// Rebuild. Plane coordinates only.
class LinkGrid : public TwuxListNotify<TwuxLink> {
 public:
  explicit LinkGrid(TwuxLinkList* links);
  LinkGrid(const LinkGrid&) = delete;
  LinkGrid& operator=(const LinkGrid&) = delete;
  ~LinkGrid() override;

  // Every link whose extents may come within reach of pt (more may be
  // given, none is missed), each once, in ID order.
  std::vector<TwuxLink*> Near(const TPointXY0& pt, double reach);
  // Forgets the cells: every link is placed again at the next search.
  void Rebuild();

  void NotifyMe_before(TwuxLink* link, ListNotify_types type) override;
  void NotifyMe_after(TwuxLink* link, ListNotify_types type) override;

 private:
  void Build();
  void Place(TwuxLink* link);
  void Take(TwuxLink* link);
  std::uint64_t Key(std::int32_t x, std::int32_t y) const;
  std::int32_t CellOf(double v) const;

  TwuxLinkList* links;
  bool built = false;
  double cell = 1.0;
  std::unordered_map<std::uint64_t, std::vector<TwuxLink*>> cells;
  // Each placed link's cell range: min x, min y, max x, max y.
  std::unordered_map<TwuxLink*, std::array<std::int32_t, 4>> placed;
  std::unordered_set<TwuxLink*> pending;
  // The range of cells that hold links.
  std::array<std::int32_t, 4> bounds{0, 0, -1, -1};
};
