#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "TMinPath2.h"
#include "TwuxKeys.h"
#include "TwuxQueueOrStack.h"
#include "WuxPathExport.h"

class TNetNode;

// One cell of the table of leg values: the least value found from a row's
// stop to a column's stop, once set.
struct TPathArrayData {
  double value = 0.0;
  bool set = false;
};

// One stop of a best-order search: the start (index 0) or a target.
class WUXPATH_API TPathSeg : public TwuxQueObj {
 public:
  explicit TPathSeg(TNetNode* node) : node(node) {}

  // In the order being tried.
  bool inPath = false;
  // Reached from the start.
  bool reachable = false;
  TNetNode* node;
  // Position in the stop list, 0 for the start.
  std::int32_t index = 0;
  // The running total when the stop joined the order being tried.
  double total = 0.0;
  // The stop before it in the best order (toward the start).
  TPathSeg* next = nullptr;
  // The stop before it in the order being tried.
  TPathSeg* prev = nullptr;
};

// The stops of a best-order search, in order; Push numbers them from 0. It
// owns its stops.
class WUXPATH_API TPathSegList : public TwuxQueueOrStackS<TPathSeg> {
 public:
  TPathSegList();
  ~TPathSegList() override;

  bool Push(TPathSeg* stop) override;
  // Deletes every stop; numbering starts again at 0.
  virtual void deleteAll();
  std::int32_t get_count();

 private:
  std::int32_t count = 0;
};

// Minimum paths through all targets in the best visiting order. One search
// from each stop (the start, then every target in list order) fills a table
// of the least leg values between stops; the searches from the targets also
// reach the end node, whose values fill column 0. Every visiting order of
// the targets reachable from the start is weighed on the table, and the
// path is then built leg by leg in the best one, ending at the end node
// unless the end is "[None]". Of orders of equal total the first in list
// order wins. A leg the table has no value for (a stop that cannot be
// reached from the one before it, as across one-way links) makes an order
// rank after every order without such a leg; building the path, such a
// leg fails, its stop is named in the status and the next leg starts where
// the path ended. Targets the start cannot reach are named in the status
// and left out.
//
// The orders are tried depth first, in list order; an order is cut once its
// running total can no longer beat the best (leg values are never
// negative), which finds the order the exhaustive search finds.
//
// This class computes the table's rows and the legs in O(m log n) each
// when every usable link value is above the tolerance, marking each target
// a row reaches and the nodes back to the row's stop; a subclass walks
// them.
//
// The table and the stops live only during findMinMultiPath.
class WUXPATH_API TMinMultiPath : public TMinPath2 {
 public:
  using TMinPath2::TMinPath2;

  // While the table is filled, records the value reached at every target
  // entry of the node and walks on; otherwise as the base.
  TNetNode* targetFound(TtargetNode* target, TNetNode* node) override;
  ~TMinMultiPath() override;
  // The search of the base: nearest first or in the given order.
  bool findMinPath(std::string from, std::string to, std::vector<std::string>* targets,
                   bool ordered) override;

  // The best-order search. Its outcome is in the path list, the status and
  // the report.
  virtual void findMinMultiPath(std::string from, std::string to, std::vector<std::string> targets);
  virtual TMinMultiPath* MinPath();
  // Fills the table: one search from each stop; the end joins the targets
  // after the start's search. The searches fill the table only while it
  // runs.
  virtual void LoadPathArray(std::string to);
  // Tries every order that extends the one ending at stop.
  virtual void TravPathArray(TPathSeg* stop);
  // Extends the order being tried from `from` by s and goes on from s.
  virtual void addPathSeg(TPathSeg* from, TPathSeg* s);
  // Weighs the order ending at s when it is complete, then takes s out of
  // it again.
  virtual void popPathVect(TPathSeg* from, TPathSeg* s);
  // A stop for the start and one per listed target; a new table with every
  // cell unset. No stops for a null start.
  virtual void setPathSegs(TNetNode* start);
  // The stop of node; the start's stop when there is none.
  virtual TPathSeg* findPathSeg(TNetNode* node);
  // Records the order ending at s as the best.
  virtual void SavePath(TPathSeg* s);
  // Searches the next leg of the best order and appends it to the path.
  virtual void addSegToPath();
  // Builds the path in the best order, then the end leg.
  virtual void CreateMinPath(std::string to);

  // The order search on the filled table, on its own: the best end and
  // best total it finds.
  void FindBestOrder();
  // The table, row by row (null outside a search), and its side.
  TPathArrayData* PathArray();
  std::int32_t get_n();
  TPathSegList* PathSegs();
  TPathSeg* BestEnd();
  double get_bestTotal();

 private:
  // The cell of row `from` and the column of s.
  TPathArrayData& Cell(std::int32_t from, std::int32_t column);
  // Before a row's search: found marks and best values cleared, the
  // targets on the row's own node recorded at 0 and set aside so that the
  // walk goes on from its start.
  void StartRow(TNetNode* node);
  // After a row's search: the values the walk left at the targets it
  // entered.
  void RecordWalk();
  // The row's least values computed instead of walked.
  void ComputeRow(TNetNode* node);
  void EndRow(TNetNode* node);
  // The column of the target entry at that position of the target list.
  std::int32_t Column(std::int32_t position);
  void Record(std::int32_t position, TtargetNode* target, double value);
  // Whether an order weighing `missing` legs without a value and `total`
  // ranks before the best one.
  bool Better(std::int32_t missing, double total);

  std::unique_ptr<TPathArrayData[]> cells;
  double runningTotal = 0.0;
  double bestTotal = 0.0;
  std::unique_ptr<TPathSegList> stops = std::make_unique<TPathSegList>();
  bool leaf = false;
  bool bestFound = false;
  bool loading = false;
  std::int32_t n = 0;
  std::int32_t row = 0;
  TPathSeg* bestEnd = nullptr;

  // Legs without a value in the order being tried, per stop as it joined,
  // and in the best order.
  std::int32_t runningMissing = 0;
  std::vector<std::int32_t> missingAt;
  std::int32_t bestMissing = 0;
  // The end's entry in the target list, when the end joined.
  bool endListed = false;
  // No negative leg value: an order can be cut.
  bool canCut = false;
  // The stop where the path built so far ends.
  TPathSeg* reached = nullptr;
};
