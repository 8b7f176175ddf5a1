/*
 * Indexes a link list's links by square grid cells, so that Near returns only the links in the
 * cells around a point, each once and in a fixed order. The grid is built lazily at the first Near
 * after construction or Rebuild. Links inserted after that wait in pending until the next Near. A
 * link being deleted leaves its cells at once, through the list's before-delete notification.
 * placed records each link's cell range, so Take empties exactly the cells Place filled, even when
 * the link's extents have changed since.
 */
#include "LinkGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "AlphanumComp.h"
#include "TCadRect.h"
#include "TwuxLink.h"

LinkGrid::LinkGrid(TwuxLinkList* links) : links(links) {
  links->AddListNotify(this);
}

LinkGrid::~LinkGrid() {
  links->RemoveListNotify(this);
}

void LinkGrid::Rebuild() {
  built = false;
}

void LinkGrid::NotifyMe_before(TwuxLink* link, ListNotify_types type) {
  if (type == lnDelete) Take(link);
}

void LinkGrid::NotifyMe_after(TwuxLink* link, ListNotify_types type) {
  // Before the first build nothing needs tracking, since Build walks the whole list.
  if (type == lnInsert && built) pending.insert(link);
}

std::uint64_t LinkGrid::Key(std::int32_t x, std::int32_t y) const {
  // Going through uint32 stops a negative cell number from sign-extending into the high half, so
  // (-1, 0) and (0, -1) get different keys.
  const std::uint64_t high = static_cast<std::uint32_t>(x);
  return (high << 32) | static_cast<std::uint32_t>(y);
}

std::int32_t LinkGrid::CellOf(double v) const {
  const double c = std::floor(v / cell);
  // Clamping to half the int32 range keeps the cast defined for huge coordinates and leaves room
  // for the ++ loops over cell ranges. With cell 10, v = -3 gives floor(-0.3) = -1.
  const double limit = std::numeric_limits<std::int32_t>::max() / 2;
  return static_cast<std::int32_t>(std::max(-limit, std::min(limit, c)));
}

void LinkGrid::Build() {
  cells.clear();
  placed.clear();
  pending.clear();
  bounds = {0, 0, -1, -1};
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  std::uint32_t count = 0;
  for (TwuxLink* link = links->GetFirst(); link != nullptr; link = links->GetNext(link)) {
    const TCadRect box = link->getExtents();
    if (count++ == 0) {
      minX = box.MinX(), minY = box.MinY(), maxX = box.MaxX(), maxY = box.MaxY();
      continue;
    }
    minX = std::min(minX, box.MinX()), minY = std::min(minY, box.MinY());
    maxX = std::max(maxX, box.MaxX()), maxY = std::max(maxY, box.MaxY());
  }
  // About one link a cell.
  const double side = std::max(maxX - minX, maxY - minY);
  // For example, 100 links spread over 1000 by 400 units give side 1000 and cells of 100. No
  // links, or a zero side, fall back to cells of 1.
  cell = count > 0 && side > 0 ? side / std::sqrt(static_cast<double>(count)) : 1.0;
  for (TwuxLink* link = links->GetFirst(); link != nullptr; link = links->GetNext(link))
    Place(link);
  built = true;
}

void LinkGrid::Place(TwuxLink* link) {
  const TCadRect box = link->getExtents();
  const std::array<std::int32_t, 4> range{CellOf(box.MinX()), CellOf(box.MinY()),
                                          CellOf(box.MaxX()), CellOf(box.MaxY())};
  for (std::int32_t x = range[0]; x <= range[2]; ++x) {
    for (std::int32_t y = range[1]; y <= range[3]; ++y) cells[Key(x, y)].push_back(link);
  }
  placed[link] = range;
  // bounds starts empty (max below min), so the first placed link sets it outright.
  if (bounds[2] < bounds[0]) {
    bounds = range;
    return;
  }
  bounds = {std::min(bounds[0], range[0]), std::min(bounds[1], range[1]),
            std::max(bounds[2], range[2]), std::max(bounds[3], range[3])};
}

void LinkGrid::Take(TwuxLink* link) {
  pending.erase(link);
  auto it = placed.find(link);
  if (it == placed.end()) return;
  const std::array<std::int32_t, 4> range = it->second;
  for (std::int32_t x = range[0]; x <= range[2]; ++x) {
    for (std::int32_t y = range[1]; y <= range[3]; ++y) {
      std::vector<TwuxLink*>& in = cells[Key(x, y)];
      in.erase(std::remove(in.begin(), in.end(), link), in.end());
    }
  }
  placed.erase(it);
}

std::vector<TwuxLink*> LinkGrid::Near(const TPointXY0& pt, double reach) {
  if (!built) Build();
  for (TwuxLink* link : pending) Place(link);
  pending.clear();
  std::vector<TwuxLink*> found;
  if (bounds[2] < bounds[0]) return found;
  // A little more than the reach, so that rounding never leaves out a link
  // whose extents the caller's test holds.
  const double x = pt.getX();
  const double y = pt.getY();
  const double r = reach + 1e-9 * (std::fabs(x) + std::fabs(y) + reach + 1.0);
  // The range is clipped to bounds, so cells that cannot hold links are not scanned. With cells of
  // 100, pt (250, 40) and reach 60, x cells 1 to 3 and y cells -1 to 1 are scanned.
  const std::int32_t x0 = std::max(bounds[0], CellOf(x - r));
  const std::int32_t x1 = std::min(bounds[2], CellOf(x + r));
  const std::int32_t y0 = std::max(bounds[1], CellOf(y - r));
  const std::int32_t y1 = std::min(bounds[3], CellOf(y + r));
  std::unordered_set<TwuxLink*> seen;
  for (std::int32_t cx = x0; cx <= x1; ++cx) {
    for (std::int32_t cy = y0; cy <= y1; ++cy) {
      auto it = cells.find(Key(cx, cy));
      if (it == cells.end()) continue;
      for (TwuxLink* link : it->second) {
        // A link spanning several cells sits in each of them, and seen lets it through once.
        if (seen.insert(link).second) found.push_back(link);
      }
    }
  }
  // Ordered with alphanumcomp_nocase on the link IDs, a ahead of b when it returns 1, so the
  // result does not follow hash order.
  std::sort(found.begin(), found.end(), [](TwuxLink* a, TwuxLink* b) {
    return alphanumcomp_nocase(a->linkid().c_str(), b->linkid().c_str()) == 1;
  });
  return found;
}
