#include "LinkGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
  if (type == lnInsert && built) pending.insert(link);
}

std::uint64_t LinkGrid::Key(std::int32_t x, std::int32_t y) const {
  const std::uint64_t high = static_cast<std::uint32_t>(x);
  return (high << 32) | static_cast<std::uint32_t>(y);
}

std::int32_t LinkGrid::CellOf(double v) const {
  const double c = std::floor(v / cell);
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

TwuxLink* LinkGrid::Nearest(const TPointXY0& pt, const std::function<double(TwuxLink*)>& measure,
                            double* distance) {
  if (!built) Build();
  for (TwuxLink* link : pending) Place(link);
  pending.clear();
  if (bounds[2] < bounds[0]) return nullptr;

  TwuxLink* best = nullptr;
  double bestD = 0.0;
  std::unordered_set<TwuxLink*> seen;
  auto weigh = [&](std::int32_t x, std::int32_t y) {
    auto it = cells.find(Key(x, y));
    if (it == cells.end()) return;
    for (TwuxLink* link : it->second) {
      if (!seen.insert(link).second) continue;
      const double d = measure(link);
      if (d < 0) continue;
      const bool first = best != nullptr && d == bestD &&
                         alphanumcomp_nocase(link->linkid().c_str(), best->linkid().c_str()) == 1;
      if (best == nullptr || d < bestD || first) {
        best = link;
        bestD = d;
      }
    }
  };
  const std::int32_t cx = CellOf(pt.getX());
  const std::int32_t cy = CellOf(pt.getY());
  for (std::int64_t r = 0;; ++r) {
    // Every cell of ring r lies at least (r - 1) cells from the point.
    if (best != nullptr && (r - 1) * cell > bestD) break;
    if (cx - r < bounds[0] && cx + r > bounds[2] && cy - r < bounds[1] && cy + r > bounds[3]) break;
    const auto r32 = static_cast<std::int32_t>(r);
    for (std::int32_t x = cx - r32; x <= cx + r32; ++x) {
      weigh(x, cy - r32);
      if (r32 > 0) weigh(x, cy + r32);
    }
    for (std::int32_t y = cy - r32 + 1; y <= cy + r32 - 1; ++y) {
      weigh(cx - r32, y);
      weigh(cx + r32, y);
    }
  }
  if (distance != nullptr) *distance = bestD;
  return best;
}
