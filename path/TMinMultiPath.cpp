/*
 * Finds the cheapest order to visit a start and a list of targets, optionally ending at a given
 * node. findMinMultiPath lists the start and the targets as stops. LoadPathArray then fills an n
 * by n table with the least value from each stop to the others, one network search per row, and
 * column 0 holds the way to the end. FindBestOrder tries orders depth first over the table and
 * cuts partial orders that cannot win. CreateMinPath then joins single-pair paths along the best
 * order. loading switches targetFound between filling the table and plain single-path behaviour.
 */
#include "TMinMultiPath.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

#include "FastTravel.h"
#include "TNetNode.h"
#include "WuxStrFields.h"

namespace {

const char* const kNone = "[None]";

}  // namespace

TPathSegList::TPathSegList()
    : TwuxQueueOrStackS<TPathSeg>(new TwuxQueueOrStack_base<TPathSeg>(nullptr)) {}

TPathSegList::~TPathSegList() {
  deleteAll();
}

bool TPathSegList::Push(TPathSeg* stop) {
  if (stop == nullptr) return false;
  // index is the stop's place in the list, counted only when the push succeeds: the start gets 0
  // and target k gets k + 1.
  stop->index = count;
  if (!TwuxQueueOrStackS<TPathSeg>::Push(stop)) return false;
  ++count;
  return true;
}

void TPathSegList::deleteAll() {
  count = 0;
  DeleteAll();
}

std::int32_t TPathSegList::get_count() {
  return count;
}

TMinMultiPath::~TMinMultiPath() = default;

TNetNode* TMinMultiPath::targetFound(TtargetNode* target, TNetNode* node) {
  if (!loading) return TMinPath2::targetFound(target, node);
  // Nothing below a target may be closed to its parent: a cheaper way
  // there must still lower its value.
  node->set_pathMark(true);
  TTargetList* targets = TargetList();
  bool all = true;
  double largest = 0.0;
  std::int32_t position = 0;
  for (TtargetNode* t = targets->GetFirst(); t != nullptr; t = targets->GetNext(t), ++position) {
    if (t->node == node && !t->done) Record(position, t, cur);
    all = all && t->found;
    largest = std::max(largest, t->best);
  }
  if (all) {
    // No target lies beyond its best value so far.
    set_maxFlag(largest);
    maxOn = true;
  }
  return node;
}

bool TMinMultiPath::findMinPath(std::string from, std::string to, std::vector<std::string>* targets,
                                bool ordered) {
  // With loading off, targetFound behaves as in a plain search.
  loading = false;
  return TMinPath2::findMinPath(std::move(from), std::move(to), targets, ordered);
}

void TMinMultiPath::findMinMultiPath(std::string from, std::string to,
                                     std::vector<std::string> targets) {
  // A search that fails leaves no earlier path behind.
  ClearMinPath();
  loading = true;
  AddTempNodes(&from, &to, &targets);
  if (populateTargetList(targets)) {
    TNetNode* start = getNode(from);
    setPathSegs(start);
    if (start == nullptr) {
      TargetsNotFound();
    } else {
      LoadPathArray(to);
      FindBestOrder();
      CreateMinPath(to);
    }
    // The table and the stops last for one call only; afterwards PathArray returns null and get_n
    // returns 0.
    cells.reset();
    stops->deleteAll();
    n = 0;
    bestEnd = nullptr;
    reached = nullptr;
  }
  loading = false;
}

TMinMultiPath* TMinMultiPath::MinPath() {
  return this;
}

void TMinMultiPath::LoadPathArray(std::string to) {
  row = 0;
  TPathSeg* first = stops->GetFirst();
  if (first == nullptr) return;
  loading = true;
  Prepare();
  // The library's own class computes each row's least values at once; a
  // subclass may hook into the walk.
  const bool computed = typeid(*this) == typeid(TMinMultiPath) && FastTravel(Network()).Usable();
  auto searchRow = [this, computed](TNetNode* node) {
    StartRow(node);
    if (computed) {
      ComputeRow(node);
    } else {
      findPath(node);
      RecordWalk();
    }
    EndRow(node);
  };
  searchRow(first->node);
  if (to != kNone) {
    if (TNetNode* end = getNode(to)) {
      // The end is listed only after row 0, behind every target, so Column sends its values to
      // column 0 and the start's row never has one. With a start and three targets, positions 0 to
      // 2 fill columns 1 to 3, and the end, at position 3, fills column 0.
      TargetList()->Push(new TtargetNode(end));
      endListed = true;
    }
  }
  for (TPathSeg* s = stops->GetNext(first); s != nullptr; s = stops->GetNext(s)) {
    // row matches the stop's index, since the stops are walked in list order.
    ++row;
    searchRow(s->node);
  }
  loading = false;
}

void TMinMultiPath::TravPathArray(TPathSeg* stop) {
  stop->inPath = true;
  // Reachability is the first row's, wherever the recursion stands.
  if (stop->index == 0) {
    for (TPathSeg* s = stops->GetFirst(); s != nullptr; s = stops->GetNext(s))
      s->reachable = Cell(0, s->index).set;
  }
  for (TPathSeg* s = stops->GetFirst(); s != nullptr; s = stops->GetNext(s)) {
    // A stop the start cannot reach is left out of every order, and an order ends when no stop is
    // left to add.
    if (s->inPath || !s->reachable) continue;
    addPathSeg(stop, s);
    popPathVect(stop, s);
  }
}

void TMinMultiPath::addPathSeg(TPathSeg* from, TPathSeg* s) {
  const TPathArrayData& leg = Cell(from->index, s->index);
  runningTotal += leg.value;
  // A leg with no value counts as missing; orders are compared by missing legs before totals.
  if (!leg.set) ++runningMissing;
  s->total = runningTotal;
  missingAt[s->index] = runningMissing;
  s->prev = from;
  // Every order that goes on from here weighs at least as much.
  if (canCut && bestFound && !Better(runningMissing, runningTotal)) {
    leaf = false;
    return;
  }
  // leaf stays true only if the recursion below s adds no further stop, since every popPathVect
  // resets it; s then ends a complete order.
  leaf = true;
  TravPathArray(s);
}

void TMinMultiPath::popPathVect(TPathSeg* from, TPathSeg* s) {
  if (leaf) {
    double total = runningTotal;
    std::int32_t missing = runningMissing;
    if (endListed) {
      const TPathArrayData& leg = Cell(s->index, 0);
      total += leg.value;
      if (!leg.set) ++missing;
    }
    if (Better(missing, total)) {
      bestTotal = total;
      bestMissing = missing;
      bestFound = true;
      SavePath(s);
    }
  }
  leaf = false;
  s->inPath = false;
  // Restores the running values as they stood at from, so the next stop tried after s starts from
  // the same partial order.
  runningTotal = from->total;
  runningMissing = missingAt[from->index];
}

void TMinMultiPath::setPathSegs(TNetNode* start) {
  stops->deleteAll();
  bestEnd = nullptr;
  reached = nullptr;
  endListed = false;
  if (start != nullptr) {
    stops->Push(new TPathSeg(start));
    TTargetList* targets = TargetList();
    for (TtargetNode* t = targets->GetFirst(); t != nullptr; t = targets->GetNext(t))
      stops->Push(new TPathSeg(t->node));
  }
  n = stops->get_count();
  // The table is value-initialized, so every cell starts unset.
  cells.reset(n > 0 ? new TPathArrayData[static_cast<std::size_t>(n) * n]() : nullptr);
  missingAt.assign(static_cast<std::size_t>(n), 0);
  leaf = false;
}

TPathSeg* TMinMultiPath::findPathSeg(TNetNode* node) {
  for (TPathSeg* s = stops->GetFirst(); s != nullptr; s = stops->GetNext(s)) {
    if (s->node == node) return s;
  }
  return stops->GetFirst();
}

void TMinMultiPath::SavePath(TPathSeg* s) {
  bestEnd = s;
  // prev is overwritten as the search goes on, so the best order is copied into next, which leads
  // from s back to the start.
  for (TPathSeg* p = s; p != nullptr; p = p->prev) p->next = p->prev;
}

void TMinMultiPath::addSegToPath() {
  // The stop after the start side, on the way from the best end.
  TPathSeg* successor = bestEnd;
  while (successor->next->next != nullptr) successor = successor->next;
  // reached moves on only when the leg is found, so after a failed leg the next one starts from
  // the same stop.
  if (findOnePath(reached->node->nodeid(), successor->node->nodeid())) reached = successor;
  saveMinPath();
  successor->next = nullptr;
}

void TMinMultiPath::CreateMinPath(std::string to) {
  ClearMinPath();
  std::string unreachable;
  TPathSeg* first = stops->GetFirst();
  for (TPathSeg* s = first != nullptr ? stops->GetNext(first) : nullptr; s != nullptr;
       s = stops->GetNext(s)) {
    if (!s->reachable) AddStrField(&unreachable, s->node->nodeid(), ", ");
  }
  set_status(unreachable);
  // With no stop besides the start, or none reachable, no order is found and no path is made, not
  // even to the end.
  if (bestEnd == nullptr) return;
  loading = false;
  reached = first;
  while (bestEnd->next != nullptr) addSegToPath();
  if (to != kNone) {
    findOnePath(reached->node->nodeid(), to);
    saveMinPath();
  }
}

void TMinMultiPath::FindBestOrder() {
  bestFound = false;
  bestTotal = 0.0;
  bestMissing = 0;
  bestEnd = nullptr;
  runningTotal = 0.0;
  runningMissing = 0;
  leaf = false;
  TPathSeg* first = stops->GetFirst();
  if (first == nullptr) return;
  const std::size_t count = static_cast<std::size_t>(n) * n;
  // Cutting relies on totals never falling as legs are added, which holds only while no set value
  // is negative.
  canCut = std::all_of(cells.get(), cells.get() + count,
                       [](const TPathArrayData& c) { return !c.set || c.value >= 0.0; });
  for (TPathSeg* s = first; s != nullptr; s = stops->GetNext(s)) {
    s->inPath = false;
    s->next = nullptr;
  }
  first->prev = nullptr;
  first->total = 0.0;
  missingAt[0] = 0;
  TravPathArray(first);
}

TPathArrayData* TMinMultiPath::PathArray() {
  return cells.get();
}

std::int32_t TMinMultiPath::get_n() {
  return n;
}

TPathSegList* TMinMultiPath::PathSegs() {
  return stops.get();
}

TPathSeg* TMinMultiPath::BestEnd() {
  return bestEnd;
}

double TMinMultiPath::get_bestTotal() {
  return bestTotal;
}

TPathArrayData& TMinMultiPath::Cell(std::int32_t from, std::int32_t column) {
  // Rows follow one another, so with n = 4, Cell(2, 1) is element 9.
  return cells[static_cast<std::size_t>(from) * n + column];
}

void TMinMultiPath::StartRow(TNetNode* node) {
  TTargetList* targets = TargetList();
  std::int32_t position = 0;
  for (TtargetNode* t = targets->GetFirst(); t != nullptr; t = targets->GetNext(t), ++position) {
    t->found = false;
    t->best = 0.0;
    if (t->node != node) continue;
    Record(position, t, 0.0);
    // The walk never comes back to its start: it goes on from there.
    t->done = true;
  }
}

void TMinMultiPath::RecordWalk() {
  // A value lowered after its node was entered reaches no targetFound.
  TTargetList* targets = TargetList();
  for (TNetNode* node = Root(); node != nullptr; node = node->pushQueue()) {
    std::int32_t position = 0;
    for (TtargetNode* t = targets->GetFirst(); t != nullptr; t = targets->GetNext(t), ++position) {
      if (t->node == node && !t->done) Record(position, t, node->get_travVal());
    }
  }
}

void TMinMultiPath::ComputeRow(TNetNode* node) {
  ResetForTraverse();
  FastTravel fast(Network());
  StandAt(node);
  fast.Run(node, false, 0.0, {});
  fast.Apply(false);
  TTargetList* targets = TargetList();
  std::int32_t position = 0;
  for (TtargetNode* t = targets->GetFirst(); t != nullptr; t = targets->GetNext(t), ++position) {
    // Every reached node but the start has a positive value here.
    const double value = fast.Value(t->node);
    // done skips targets at the row's own node; a value not above 0, NaN included, is taken as
    // unreached.
    if (t->done || !(value > 0.0)) continue;
    Record(position, t, value);
    fast.MarkWayBack(t->node);
  }
}

void TMinMultiPath::EndRow(TNetNode* node) {
  TTargetList* targets = TargetList();
  for (TtargetNode* t = targets->GetFirst(); t != nullptr; t = targets->GetNext(t)) {
    // done is cleared so that later rows can record this node as a target again.
    if (t->node == node) t->done = false;
  }
}

std::int32_t TMinMultiPath::Column(std::int32_t position) {
  // The end joins the list after the targets and has no stop of its own.
  return position + 1 < n ? position + 1 : 0;
}

void TMinMultiPath::Record(std::int32_t position, TtargetNode* target, double value) {
  TPathArrayData& cell = Cell(row, Column(position));
  // Keeps the least value per cell and per target: recording 7 then 5 leaves 5.
  if (!cell.set || value < cell.value) cell.value = value;
  cell.set = true;
  if (!target->found || value < target->best) target->best = value;
  target->found = true;
}

bool TMinMultiPath::Better(std::int32_t missing, double total) {
  if (!bestFound) return true;
  if (missing != bestMissing) return missing < bestMissing;
  // Fewer missing legs wins outright. Equal counts need a total lower by more than
  // kValueTolerance, so near ties keep the order found first. For example, 0 missing at 90 beats 1
  // missing at 10.
  return total < bestTotal - kValueTolerance;
}
