/*
 * Builds contour lines from a Thiessen tessellation of the data points and trims them to a
 * boundary. MakeContours checks the input, loads the points into the Thiessen builder and calls
 * ProcessData, which walks every point's cell. There, AddContours3 pushes each triangle side's
 * level crossings onto ptList, and the start, boundary and radial routines thread them into lines
 * on a stack of open lines linked through stackPtr. Each finished line goes to AddLine, which
 * stores it in lineNav under a counter name and merges it with any same-level line whose end lies
 * within mindist, found through the EndIndex grid that exists only during ProcessData.
 * MakeContours then cuts every kept line with the trim engine and copies the pieces into
 * contourNav.
 */
#include "Contours.h"

#include <climits>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

#include "PointMeasures.h"
#include "PolyIntersect.h"
#include "TMessenger.h"
#include "TPoint2D.h"
#include "TwuxList_baseI.h"
#include "WuxNeverDestroyed.h"
#include "WuxNumberUtils.h"
#include "WuxPlane.h"
#include "WuxStrUtils.h"
#include "WuxVgCalcs.h"

namespace {

using ContourNavT = TRecordsNav0<TGisContour, std::string>;
using wuxspatial::ClockAngle;

// Both helpers read the end vertices through PtNavCW and expect a line with at least one vertex;
// every caller checks the count first.
TPointXY FirstPt(TGisContour* line) {
  return line->PtNavCW()->GetFirst()->getPtVal();
}

TPointXY LastPt(TGisContour* line) {
  return line->PtNavCW()->GetLast()->getPtVal();
}

double PlaneDist(const TPointXY0& a, const TPointXY0& b) {
  return PlaneDistance(a, b);
}

TPointXY Mid(const TPointXY0& a, const TPointXY0& b) {
  return TPointXY((a.getX() + b.getX()) * 0.5, (a.getY() + b.getY()) * 0.5);
}

// Which ends of a and b meet, in the order they are tried: 1 b's last and
// a's first, 2 a's last and b's first, 3 both firsts, 4 both lasts; 0 none.
int JoinCase(TGisContour* a, TGisContour* b, double tolerance) {
  // A line never joins itself, and an empty line joins nothing. The first match wins, so when b's
  // last is near a's first and b's first is near a's last, case 1 is taken.
  if (a == b || a->PtNavCW()->get_Count() == 0 || b->PtNavCW()->get_Count() == 0) return 0;
  const TPointXY fa = FirstPt(a), la = LastPt(a), fb = FirstPt(b), lb = LastPt(b);
  if (PlaneDist(lb, fa) < tolerance) return 1;
  if (PlaneDist(la, fb) < tolerance) return 2;
  if (PlaneDist(fb, fa) < tolerance) return 3;
  if (PlaneDist(lb, la) < tolerance) return 4;
  return 0;
}

// Line names are decimal counters: the navigator's natural order is their
// numeric order.
bool NameBefore(const std::string& a, const std::string& b) {
  // For counters without leading zeros a shorter string is a smaller number: "9" comes before
  // "10", which plain string order would put after it.
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

void DeleteFirstVertex(TGisContour* line) {
  if (line->PtNav()->GotoFirst()) line->DeleteCurrent();
}

void DeleteLastVertex(TGisContour* line) {
  if (line->PtNav()->GotoLast()) line->DeleteCurrent();
}

// Whether q's level number floor(q) + 1 fits an int.
bool LevelIndexFits(double q) {
  // One unit of room is kept at each end, so AddContours3 can form floor(q) + 1 and, for a falling
  // side, subtract one again without overflow; e.g. q = 2.5 gives 3. NaN and infinities fail
  // isfinite.
  const double n = std::floor(q) + 1.0;
  return std::isfinite(n) && n > static_cast<double>(INT_MIN) + 1 &&
         n < static_cast<double>(INT_MAX) - 1;
}

}  // namespace

// ---- Line ends by level and place ------------------------------------------

// The ends of the working lines, in square cells of the join distance per
// level, so that a finished line finds the lines it may join without a scan
// of all lines.
class TContour::EndIndex {
 public:
  // The cell is as wide as the join distance, so two ends closer than that lie in the same or
  // adjacent cells, which ForNear's 3x3 search relies on. A size that is not positive falls back
  // to 1e-3.
  explicit EndIndex(double cellSize) : cell(cellSize > 0.0 ? cellSize : 1e-3) {}

  void Add(TGisContour* line) {
    // An empty line is never indexed, so Remove finds nothing for it later.
    if (line->PtNavCW()->get_Count() == 0) return;
    const Key a = KeyOf(line->Value(), FirstPt(line));
    const Key b = KeyOf(line->Value(), LastPt(line));
    cells[a].push_back(line);
    if (!(b == a)) cells[b].push_back(line);
    // placed keeps the keys as they were at insertion, so a line whose ends move must be removed
    // before the change and added again after it, as AddLine does around Merge.
    placed[line] = {a, b};
  }

  void Remove(TGisContour* line) {
    auto it = placed.find(line);
    if (it == placed.end()) return;
    Drop(it->second.first, line);
    Drop(it->second.second, line);
    placed.erase(it);
  }

  // The lines of the level with an end in the cells about p.
  template <class F>
  void ForNear(double value, const TPointXY0& p, F&& f) {
    // Levels match only by exact equality of value. A line can be reported twice when both its
    // ends fall in the searched cells, which FirstJoinable tolerates.
    const Key k = KeyOf(value, p);
    for (long long dx = -1; dx <= 1; ++dx) {
      for (long long dy = -1; dy <= 1; ++dy) {
        auto it = cells.find(Key{k.value, k.ix + dx, k.iy + dy});
        if (it == cells.end()) continue;
        for (TGisContour* line : it->second) f(line);
      }
    }
  }

 private:
  struct Key {
    double value;
    long long ix, iy;
    bool operator==(const Key& o) const { return value == o.value && ix == o.ix && iy == o.iy; }
  };
  struct Hash {
    std::size_t operator()(const Key& k) const {
      const std::size_t h = std::hash<double>()(k.value);
      return h ^ (std::hash<long long>()(k.ix) * 31u) ^ (std::hash<long long>()(k.iy) * 1000003u);
    }
  };

  Key KeyOf(double value, const TPointXY0& p) const {
    return Key{value, static_cast<long long>(std::floor(p.getX() / cell)),
               static_cast<long long>(std::floor(p.getY() / cell))};
  }

  void Drop(const Key& k, TGisContour* line) {
    auto it = cells.find(k);
    if (it == cells.end()) return;
    auto& v = it->second;
    // Removes one occurrence by moving the last entry into its slot; order within a cell does not
    // matter because FirstJoinable ranks candidates by name.
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (v[i] != line) continue;
      v[i] = v.back();
      v.pop_back();
      break;
    }
    // Empty cells are erased, so the map holds only occupied cells.
    if (v.empty()) cells.erase(it);
  }

  double cell;
  std::unordered_map<Key, std::vector<TGisContour*>, Hash> cells;
  std::unordered_map<TGisContour*, std::pair<Key, Key>> placed;
};

// ---- TGisContour ------------------------------------------------------------

TGisContour::TGisContour() : TGisContour(Create_VertexNavCW()) {}

TGisContour::TGisContour(TRecordsNav0<TVertex_cw, TVertex_cw*>* nav)
    : TMultiLine(TGisPolygon::PlainNav(nav), false), TGisPolygon(nav, true) {
  set_Major(0);
  set_Closed(false);
}

void TGisContour::AddData(TContourData* d) {
  AddPt(d->pt);
}

void TGisContour::set_StackPtr(TGisContour* below) {
  stackPtr = below;
}

TGisContour* TGisContour::StackPtr() {
  return stackPtr;
}

TGisContour& gisContour_def() {
  static WuxNeverDestroyed<TGisContour> def;
  return def.get();
}

TGisPolygon0* Create_GisContour() {
  return new TGisContour();
}

namespace {

using PolygonNavT = TRecordsNav0<TGisPolygon0, std::string>;

// A navigator of contour lines over a polygon navigator of its own, whose
// default record is gisContour_def(): the list manager of this library's
// polygon nodes hands out TGisPolygon records, which this view turns back
// into the contours it alone puts in.
class TContourNav : public ContourNavT {
 public:
  TContourNav()
      : nav(Create_PolyNav2(
            create_TwuxListSI<TwuxGisPolygon, std::string>(nullptr, DefaultIndexCount), true)) {
    nav->set_DefaultRec(&gisContour_def());
  }
  TContourNav(const TContourNav&) = delete;
  TContourNav& operator=(const TContourNav&) = delete;
  ~TContourNav() override { nav->DeleteAll(); }

  bool AddRec(TGisContour* record, std::string key, bool replace) override {
    return nav->AddRec(record, key, replace);
  }
  bool DeleteAll() override { return nav->DeleteAll(); }
  bool DeleteOne(std::string key, bool keep) override { return nav->DeleteOne(key, keep); }
  bool DeleteCount(unsigned start, unsigned count) override {
    return nav->DeleteCount(start, count);
  }
  TGisContour* GetFirst() override { return Out(nav->GetFirst()); }
  TGisContour* GetNext(TGisContour* record) override { return Out(nav->GetNext(record)); }
  TGisContour* GetLast() override { return Out(nav->GetLast()); }
  TGisContour* GetPrev(TGisContour* record) override { return Out(nav->GetPrev(record)); }
  bool GetRec(std::string key, TGisContour** found) override {
    TGisPolygon0* p = nullptr;
    const bool hit = nav->GetRec(key, &p);
    if (found != nullptr) *found = Out(p);
    return hit;
  }
  TGisContour* GetItem(unsigned n) override { return Out(nav->GetItem(n)); }
  unsigned get_Count() override { return nav->get_Count(); }
  TGisContour* DefaultRec() override { return Out(nav->DefaultRec()); }
  void set_DefaultRec(TGisContour* record) override { nav->set_DefaultRec(record); }
  bool Push(TGisContour* record) override { return nav->Push(record); }
  TGisContour* Pop() override { return Out(nav->Pop()); }
  bool Insert(TGisContour* record, unsigned pos) override { return nav->Insert(record, pos); }
  bool InsertNav(TRecordsNav0_min<TGisContour, std::string>* other, unsigned pos) override {
    return InsertPopped<TGisContour, std::string>(this, other, pos);
  }
  bool DataExists() override { return nav->DataExists(); }
  bool GotoFirst() override { return nav->GotoFirst(); }
  bool GotoLast() override { return nav->GotoLast(); }
  bool GotoNext() override { return nav->GotoNext(); }
  bool GotoPrev() override { return nav->GotoPrev(); }
  bool GotoRec(std::string key) override { return nav->GotoRec(key); }
  bool GotoNear(std::string key) override { return nav->GotoNear(key); }
  bool AtFirst() override { return nav->AtFirst(); }
  bool AtLast() override { return nav->AtLast(); }
  unsigned get_RecNum() override { return nav->get_RecNum(); }
  std::string GetKey() override { return nav->GetKey(); }
  keycomp_result KeyComp(std::string key) override { return nav->KeyComp(key); }
  bool SetKey(std::string key, bool replace) override { return nav->SetKey(key, replace); }
  TGisContour* SetOrGetKey(std::string key) override { return Out(nav->SetOrGetKey(key)); }
  TGisContour* GetData() override { return Out(nav->GetData()); }
  bool SetData(TGisContour* record) override { return nav->SetData(record); }
  unsigned GetPosition(TGisContour* record) override { return nav->GetPosition(record); }
  bool GotoPosition(unsigned n) override { return nav->GotoPosition(n); }
  bool NewData_nokey(TGisContour* record) override { return nav->NewData_nokey(record); }
  bool KeyError() override { return nav->KeyError(); }
  bool KeyUsed(std::string key) override { return nav->KeyUsed(key); }
  void AddNotify(TNavNotify0* observer) override { nav->AddNotify(observer); }
  void RemoveNotify(TNavNotify0* observer) override { nav->RemoveNotify(observer); }

 private:
  static TGisContour* Out(TGisPolygon0* p) {
    // static_cast assumes each record's GisPolygon() is a TGisContour, as the class comment
    // requires; null stays null.
    return p != nullptr ? static_cast<TGisContour*>(p->GisPolygon()) : nullptr;
  }

  std::unique_ptr<PolygonNavT> nav;
};

}  // namespace

ContourNavT* Create_ContourNav() {
  return new TContourNav();
}

// ---- TContour: lifetime and settings ----------------------------------------

TContour0::~TContour0() = default;

double TContour::mindist = 0.001;

TContour::TContour()
    : lineNav(Create_ContourNav()),
      contourNav(Create_PolyNav()),
      trim(std::make_unique<TPolyTrim>()),
      ptList(create_TwuxQueueOrStackS<TContourData>(nullptr)),
      thiessen(std::make_unique<TThiessen>(&Messenger_Utils)) {
  mindist = 0.001;
}

TContour::~TContour() {
  // Each navigator is emptied before it is deleted; the Thiessen builder and trim engine go
  // afterwards with their unique_ptr members.
  ptList->DeleteAll();
  delete ptList;
  lineNav->DeleteAll();
  delete lineNav;
  contourNav->DeleteAll();
  delete contourNav;
}

TRecordsNav0<TGisPolygon0, std::string>* TContour::PolyNav() {
  return trim->PolyNav();
}

TPolyTrim* TContour::ContourIntersect() {
  return trim.get();
}

bool TContour::MakeIntsectLine(TGisPolygon0* line, TGisPolygon0* boundary, bool reset) {
  return trim->MakeIntsectLine(line, boundary, reset);
}

TRecordsNav0<TGisPolygon0, std::string>* TContour::ContourNav() {
  return contourNav;
}

void TContour::set_MajorStep(int step) {
  majorStep = step;
}

void TContour::set_MinSet(bool on) {
  minSet = on;
}

void TContour::set_MaxSet(bool on) {
  maxSet = on;
}

void TContour::set_Minimum(double v) {
  minimum = v;
}

void TContour::set_Maximum(double v) {
  maximum = v;
}

void TContour::set_CountLines(int n) {
  countLines = n;
}

TThiessen* TContour::Thiessen() {
  return thiessen.get();
}

ContourNavT* TContour::LineNav() {
  return lineNav;
}

TwuxQueueOrStackS<TContourData>* TContour::PtList() {
  return ptList;
}

void TContour::AddPt(TPtData0* data) {
  thiessen->AddPtData(data);
}

void TContour::Reset() {
  thiessen->Reset();
}

// ---- The run ----------------------------------------------------------------

// Each line is cut to the boundary, and each piece is offered under the
// trim engine's key for it (the line's name, "-" and the piece's number, or
// the name alone for a line wholly inside), so that every piece of a line
// is kept. Only a line kept whole stays closed.
void TContour::MakeContours(TRecordsNav0<TPtData0, std::string>* points, double step,
                            TGisPolygon0* boundary, unsigned color, bool reset) {
  // The reset comes before any check, so a call rejected for bad input still clears earlier
  // contours when reset is true.
  if (reset) contourNav->DeleteAll();
  // The negated comparison also rejects a NaN step.
  if (points == nullptr || !(step > 0.0) || !std::isfinite(step)) return;
  for (TPtData0* d = points->GetFirst(); d != nullptr; d = points->GetNext(d)) {
    // One value out of range ends the whole run before any point reaches the Thiessen builder;
    // e.g. a value of 1e12 with step 1e-3 gives level number 1e15, beyond int.
    if (!LevelIndexFits(d->Value() / step)) return;
  }
  thiessen->AddPtList(points, true);
  // The automatic boundary lives only for this call; the unique_ptr frees it on every return
  // below.
  std::unique_ptr<TGisPolygon0> automatic;
  if (boundary == nullptr) {
    automatic.reset(thiessen->AutoBoundary(nullptr));
    boundary = automatic.get();
  }
  // AutoBoundary can give null, and then nothing is traced.
  if (boundary == nullptr) return;
  // keep is false, so the working lines and their name counter start afresh each run.
  ProcessData(step, false);
  TGisContour* q = lineNav->GetFirst();
  while (q != nullptr) {
    // The next line is fetched before the current one is deleted from lineNav.
    TGisContour* next = lineNav->GetNext(q);
    // Filtered lines are dropped without being trimmed; minimum and maximum are compared only when
    // their flags are set.
    const bool filtered = (minSet && q->Value() < minimum) || (maxSet && q->Value() > maximum);
    if (!filtered) HandOut(q, boundary, color);
    // Deleted whether or not it was handed out, because HandOut stores copies of its pieces, not
    // the line.
    lineNav->DeleteOne(q->PolyID(), false);
    q = next;
  }
  lineNav->DeleteAll();
}

void TContour::HandOut(TGisContour* line, TGisPolygon0* boundary, unsigned color) {
  // Called with reset true for every line, so the loop below reads this line's pieces.
  trim->MakeIntsectLine(line, boundary, true);
  auto* pieces = trim->PolyNav();
  for (TGisPolygon0* r = pieces->GetFirst(); r != nullptr; r = pieces->GetNext(r)) {
    TGisPolygon0* c = Create_GisContour();
    // Each piece is copied into a fresh contour, so the result outlives the trim engine's next
    // run.
    r->CopyPts(c, 0, 0, 1);
    c->set_Value(line->Value());
    c->set_Color(color);
    c->set_ColorFlag(true);
    c->set_Major(line->Major());
    // A cut piece gets a key with a dash suffix that differs from the line's own key, so only a
    // closed line kept whole stays closed.
    c->set_Closed(line->Closed() && r->PolyID() == line->PolyID());
    // When contourNav refuses the key, the copy is deleted instead of stored.
    if (!contourNav->AddRec(c, r->PolyID(), false)) {
      contourNav->SetData(nullptr);
      delete c;
    }
  }
}

void TContour::CleanContours(double tolerance) {
  TGisContour* q = lineNav->GetFirst();
  while (q != nullptr) {
    TGisContour* next = lineNav->GetNext(q);
    // Lines left with fewer than two vertices after cleaning are removed.
    q->CleanVertices(tolerance);
    if (q->PtNavCW()->get_Count() < 2) lineNav->DeleteOne(q->PolyID(), false);
    q = next;
  }
}

// ---- Tracing ----------------------------------------------------------------

void TContour::ProcessData(double step, bool keep) {
  if (!keep) {
    lineNav->DeleteAll();
    countLines = 0;
  }
  interval = step;
  openTop = nullptr;
  // The end index exists only for this pass; with keep true it starts with the lines already held,
  // so new lines can join them.
  ends = std::make_unique<EndIndex>(mindist);
  for (TGisContour* l = lineNav->GetFirst(); l != nullptr; l = lineNav->GetNext(l)) ends->Add(l);
  // Neighbours are rebuilt before any cell is walked, since AddContours reads each point's ring of
  // neighbour entries.
  thiessen->ResetNeighbors();
  thiessen->SetNeighbors();
  for (TThiessenPt* p = thiessen->get_FirstPt(); p != nullptr; p = p->NextPt()) AddContours(p);
  // Freed afterwards, so FirstJoinable falls back to a plain scan outside this pass.
  ends.reset();
}

double TContour::calcIntval(double vp, double ve, double vf) {
  // The value at a cell vertex, taken as the mean of the three point values around it; e.g. 1, 2
  // and 6 give 3.
  return (vf + (ve + vp)) / 3.0;
}

bool TContour::CheckLeg1(TThiessenPt* p, TNeighborData* e, TPointXY0* m1, double* v1) {
  const TPointXY0& P = *p->get_pt();
  const TPointXY& w = e->CW_neighbor()->vertexPt;
  *v1 = (p->get_value() + e->neighborPt->get_value()) / 2.0;
  // The leg value is the mean of p's and the neighbour's values. With a non-negative vertexDist
  // the leg point is the midpoint of e's vertex and the next vertex w; otherwise it is e's midPt,
  // usable only when AnglesWithinPI fails for the clock angles from p to w and from p to that
  // point.
  if (e->vertexDist >= 0.0) {
    m1->CopyXY(Mid(e->vertexPt, w));
    return true;
  }
  m1->CopyXY(e->midPt);
  return !VgCalcs()->AnglesWithinPI(ClockAngle(P, w), ClockAngle(P, *m1));
}

bool TContour::CheckLeg2(TThiessenPt* p, TNeighborData* e, TPointXY0* m2, double* v2) {
  const TPointXY0& P = *p->get_pt();
  TNeighborData* f = e->CW_neighbor();
  TNeighborData* g = f->CW_neighbor();
  const TPointXY& w = f->vertexPt;
  *v2 = (p->get_value() + f->neighborPt->get_value()) / 2.0;
  // Mirrors CheckLeg1 one entry further clockwise: f supplies the value, g's vertexDist decides,
  // and the two angles are tested in the opposite order.
  if (g->vertexDist >= 0.0) {
    m2->CopyXY(Mid(f->vertexPt, g->vertexPt));
    return true;
  }
  m2->CopyXY(f->midPt);
  return !VgCalcs()->AnglesWithinPI(ClockAngle(P, *m2), ClockAngle(P, w));
}

void TContour::AddContours(TThiessenPt* p) {
  TNeighborData* first = p->FirstNeighbor();
  if (first == nullptr) return;
  // Opens the lines of the first entry's leg up front when both it and its clockwise neighbour
  // have positive vertexDist; the loop opens them only for entries with a negative one.
  if (first->vertexDist > 0.0 && first->CW_neighbor()->vertexDist > 0.0) AddContours5(p, first);
  for (TNeighborData* e = first; e != nullptr; e = e->NextNeighbor()) {
    if (e->vertexDist < 0.0) AddContours5(p, e);
    // A triangle pair is traced only while the next vertex has a positive vertexDist; otherwise
    // every open line is finished and sent to AddLine before the next entry.
    if (e->CW_neighbor()->vertexDist > 0.0) {
      AddContours2(p, e);
    } else {
      FinishLines();
    }
  }
  // Lines still open after the last entry are finished, so the stack is empty between cells.
  FinishLines();
}

void TContour::AddContours5(TThiessenPt* p, TNeighborData* e) {
  TPointXY m1;
  double v1 = 0.0;
  TNeighborData* f = e->CW_neighbor();
  // When the leg is unusable, the side starts instead at the next vertex, with its three-point
  // mean.
  if (!CheckLeg1(p, e, &m1, &v1)) {
    m1.CopyXY(f->vertexPt);
    v1 = calcIntval(p->get_value(), e->neighborPt->get_value(), f->neighborPt->get_value());
  }
  // All crossings from m1 to p open new lines; the one nearest p is popped and started first, so
  // the line nearest m1 ends on top of the open stack.
  AddContours3(m1, v1, *p->get_pt(), p->get_value());
  pushPts();
}

void TContour::AddContours2(TThiessenPt* p, TNeighborData* e) {
  TNeighborData* f = e->CW_neighbor();
  const TPointXY& w = f->vertexPt;
  const double vp = p->get_value();
  const double vw = calcIntval(vp, e->neighborPt->get_value(), f->neighborPt->get_value());
  TPointXY m;
  double vm = 0.0;
  // Each triangle is traced in two steps: its outer side first, whose crossings close matching
  // open lines or open new ones, then the side from p to w, whose crossings extend the open lines
  // from the top down.
  if (CheckLeg1(p, e, &m, &vm)) {
    AddContours3(w, vw, m, vm);
    AddBoundaryPts();
    AddContours3(*p->get_pt(), vp, w, vw);
    AddRadialPts();
  }
  if (CheckLeg2(p, e, &m, &vm)) {
    AddContours3(m, vm, w, vw);
    AddBoundaryPts();
    AddContours3(*p->get_pt(), vp, m, vm);
    AddRadialPts();
  }
}

// The step factors are kept to single precision, as the lines have always
// been drawn.
void TContour::AddContours3(const TPointXY0& a, double va, const TPointXY0& b, double vb) {
  const double qa = va / interval, qb = vb / interval;
  // A value whose level number does not fit int skips this side.
  if (!LevelIndexFits(qa) || !LevelIndexFits(qb)) return;
  // Only levels above the lower value and up to the higher one count: with interval 2, 2.5 to 7.2
  // gives lo 2 and hi 4, levels 4 and 6; from 7.2 down to 2.5, lo 4 and hi 2 shift to 3 and 1,
  // giving 6 then 4.
  int lo = static_cast<int>(std::floor(qa)) + 1;
  int hi = static_cast<int>(std::floor(qb)) + 1;
  // Equal level numbers mean no level lies between the ends; this also keeps vb - va from being
  // zero below.
  if (lo == hi) return;
  int step = 1;
  if (hi < lo) {
    step = -1;
    --lo;
    --hi;
  }
  // Slopes per unit of value, rounded to float; each point lies at a plus (level - va) times them,
  // e.g. level 4 from 2.5 to 7.2 falls 1.5/4.7 of the way along.
  const double fx = static_cast<float>((b.getX() - a.getX()) / (vb - va));
  const double fy = static_cast<float>((b.getY() - a.getY()) / (vb - va));
  for (; lo != hi; lo += step) {
    const double level = lo * interval;
    auto* d = new TContourData(
        level, TPointXY(a.getX() + (level - va) * fx, a.getY() + (level - va) * fy));
    // Crossings are pushed in order from a to b, so the one nearest b is read first; a crossing
    // the list refuses is deleted at once.
    if (!ptList->Push(d)) delete d;
  }
}

// ---- The open-line stack ----------------------------------------------------

// The quotient of a level by the interval may miss a whole multiple of the
// major step by a rounding error on either side.
void TContour::StartLine(TContourData* d) {
  auto* line = new TGisContour();
  line->set_Value(d->value);
  if (majorStep > 0) {
    // With interval 2 and majorStep 5, level 10 gives quotient 5 and remainder 0, so the line is
    // major; a quotient of 4.9999999 gives a remainder near 5, caught by the second test.
    const double r = std::fmod(d->value / interval, majorStep);
    if (zero(r, 1e-8) || zero(std::fabs(r) - majorStep, 1e-8)) line->set_Major(1);
  }
  line->AddData(d);
  // The new line goes on top of the open stack, linked to the previous top through stackPtr.
  line->set_StackPtr(openTop);
  openTop = line;
}

void TContour::popLine() {
  TGisContour* line = openTop;
  if (line == nullptr) return;
  openTop = line->StackPtr();
  // The link is cleared before AddLine, which may merge the line into another and delete it.
  line->set_StackPtr(nullptr);
  AddLine(line);
}

void TContour::FinishLines() {
  while (openTop != nullptr) popLine();
}

void TContour::pushPts() {
  // AddData copies the point, so each crossing is freed as soon as its line has it.
  while (TContourData* d = ptList->Pop()) {
    StartLine(d);
    delete d;
  }
}

void TContour::AddBoundaryPts() {
  while (TContourData* d = ptList->Pop()) {
    // A crossing at the top line's exact level closes that line and sends it to AddLine; any other
    // crossing opens a new line on top.
    if (openTop == nullptr || openTop->Value() != d->value) {
      StartLine(d);
    } else {
      openTop->AddData(d);
      popLine();
    }
    delete d;
  }
}

void TContour::AddRadialPts() {
  TGisContour* line = openTop;
  // The i-th crossing popped extends the i-th open line from the top; crossings beyond the bottom
  // of the stack are deleted without joining any line.
  while (TContourData* d = ptList->Pop()) {
    if (line != nullptr) {
      line->AddData(d);
      line = line->StackPtr();
    }
    delete d;
  }
}

// ---- Finishing and joining --------------------------------------------------

TGisContour* TContour::FirstJoinable(TGisContour* line) {
  TGisContour* best = nullptr;
  auto consider = [&](TGisContour* o) {
    if (o == line || o->Value() != line->Value()) return;
    if (JoinCase(o, line, mindist) == 0) return;
    // With the index, best keeps the smallest name among all near candidates, which is the line a
    // plain scan would meet first.
    if (best == nullptr || NameBefore(o->PolyID(), best->PolyID())) best = o;
  };
  if (ends == nullptr) {
    // Outside ProcessData every line is scanned in navigator order and the first match is taken.
    for (TGisContour* o = lineNav->GetFirst(); o != nullptr; o = lineNav->GetNext(o)) {
      consider(o);
      if (best != nullptr) break;
    }
    return best;
  }
  if (line->PtNavCW()->get_Count() == 0) return nullptr;
  ends->ForNear(line->Value(), FirstPt(line), consider);
  ends->ForNear(line->Value(), LastPt(line), consider);
  return best;
}

void TContour::AddLine(TGisContour* line) {
  // The name takes the counter's next value even when AddRec refuses the line, which is then
  // deleted.
  if (!lineNav->AddRec(line, stringify(countLines++), false)) {
    lineNav->SetData(nullptr);
    delete line;
    return;
  }
  if (ends != nullptr) ends->Add(line);
  // The found line o absorbs line and is re-indexed, since its ends moved; line is then unindexed
  // and deleted, and the loop goes on with the grown o, which may now reach further lines.
  while (TGisContour* o = FirstJoinable(line)) {
    if (ends != nullptr) ends->Remove(o);
    const bool merged = Merge(o, line, mindist);
    if (ends != nullptr) ends->Add(o);
    if (!merged) break;
    if (ends != nullptr) ends->Remove(line);
    lineNav->DeleteOne(line->PolyID(), false);
    line = o;
  }
  // After all joins, a non-empty line whose first and last points pass minDistCheck is marked
  // closed.
  if (line->PtNavCW()->get_Count() > 0 &&
      TPoint2D(FirstPt(line)).minDistCheck(LastPt(line), -1.0)) {
    line->set_Closed(true);
  }
}

bool TContour::Merge(TGisContour* a, TGisContour* b, double tolerance) {
  // a keeps its identity and name and takes in b's points; in cases 3 and 4, b is reversed in
  // place first.
  switch (JoinCase(a, b, tolerance)) {
    case 1:
      PrependLine(a, b);
      return true;
    case 2:
      AddToQue(a, b);
      return true;
    case 3:
      AddAsStack(a, b);
      return true;
    case 4:
      ReverseAdd(a, b);
      return true;
    default:
      return false;
  }
}

void TContour::PrependLine(TGisContour* a, TGisContour* b) {
  // a's vertex at the join is dropped because b's matching end supplies that point; e.g. b = P, Q
  // and a = Q', R with Q' near Q give P, Q, R.
  DeleteFirstVertex(a);
  a->PrependMultiLine(b->PtNav());
}

void TContour::AddToQue(TGisContour* a, TGisContour* b) {
  DeleteLastVertex(a);
  a->AddendMultiLine(b->PtNav());
}

void TContour::AddAsStack(TGisContour* a, TGisContour* b) {
  DeleteFirstVertex(a);
  b->ReversePts();
  a->PrependMultiLine(b->PtNav());
}

void TContour::ReverseAdd(TGisContour* a, TGisContour* b) {
  DeleteLastVertex(a);
  b->ReversePts();
  a->AddendMultiLine(b->PtNav());
}

// ---- Factory ----------------------------------------------------------------

TContour0* Create_Contour() {
  return new TContour();
}
