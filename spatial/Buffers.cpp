#include "Buffers.h"

#include <cmath>

#include "PointMeasures.h"
#include "PolygonFuncs.h"
#include "TPoint2D.h"
#include "VertexCW.h"
#include "WuxConstants.h"
#include "WuxPlane.h"
#include "WuxSpatial_Intf.h"
#include "WuxVgCalcs.h"

// Point polygons are made with their angle step, angles, sines and cosines
// held in single precision, and stores keep the vertices this gives to the
// last bit. This file is therefore compiled without floating contraction: a
// fused multiply-add would change those bits.

namespace {

using wux::kPi;
using wuxspatial::ClockAngle;
using wuxspatial::Dist;

using PointNav = TRecordsNav0<TPtData0, std::string>;
using PolygonNav = TRecordsNav0<TGisPolygon0, std::string>;

// The angle between the vertices of a point polygon, in single precision.
float AngleStep(int count) {
  return count > 0 ? static_cast<float>(2 * kPi / count) : 0.0f;
}

// The vertex radius of a point polygon for the radius of its circle: on the
// circle (mode 0 and any unknown mode), keeping the circle's area (mode 1),
// or enclosing the circle (mode 2, radius / cos of half the step, taken as
// the design does with tan in double precision).
double VertexRadius(double radius, int count, int mode) {
  if (count <= 0) return radius;
  const float step = AngleStep(count);
  if (mode == 1) return radius * std::sqrt(2 * kPi / (static_cast<double>(std::sin(step)) * count));
  if (mode != 2) return radius;
  const float half = step / 2;
  return radius * (std::cos(half) + std::sin(half) / std::tan(kPi / 2 - half));
}

// Marks the point allocated and appends id to its allocated-to text.
void AllotTo(TPtData0* point, const std::string& id) {
  point->set_Allocated(true);
  std::string to = point->AllocatedTo();
  if (!to.empty()) to += ";";
  point->set_AllocatedTo(to + id);
}

}  // namespace

TLineBuffer::TLineBuffer() : distance(0.0), endType(0), side(0) {}

TLineBuffer::~TLineBuffer() = default;

// ---- One segment ------------------------------------------------------------

bool TLineBuffer::InBuffer(TGisPolygon0* line, const TPointXY0& point) {
  if (line == nullptr) return false;
  TPolygon_utils utils(line);
  foot = VgCalcs()->ClosestLinePt(utils.SlopeCW(), *utils.CurrPt(), point);
  // A lone vertex or the end of an open line starts no segment.
  if (!utils.ValidSegCW(nullptr)) return false;
  if (Dist(foot, point) > distance) return false;
  switch (endType) {
    case 0:
      return InBuffer_square(line, foot, distance);
    case 1:
      return InBuffer_round(line, foot, point);
    case 2:
      return InBuffer_square(line, foot, 0.0);
    default:
      return true;
  }
}

bool TLineBuffer::InBuffer_square(TGisPolygon0* line, const TPointXY0& foot, double extension) {
  if (line == nullptr) return false;
  TPolygon_utils utils(line);
  if (!utils.ValidSegCW(nullptr)) return false;
  const double length = utils.SegDistanceCW();
  if (Dist(*utils.CurrPt(), foot) - length > extension) return false;
  return Dist(*utils.NextPtCW(nullptr)->getPt(), foot) - length <= extension;
}

bool TLineBuffer::InBuffer_round(TGisPolygon0* line, const TPointXY0& foot,
                                 const TPointXY0& point) {
  if (line == nullptr) return false;
  TPolygon_utils utils(line);
  if (!utils.ValidSegCW(nullptr)) return false;
  const double length = utils.SegDistanceCW();
  const TPointXY0& current = *utils.CurrPt();
  const TPointXY0& next = *utils.NextPtCW(nullptr)->getPt();
  if (Dist(current, foot) > length && Dist(point, next) > distance) return false;
  return !(Dist(next, foot) > length && Dist(point, current) > distance);
}

// ---- Sides ------------------------------------------------------------------

// The direction from a point on the segment's line to its foot is no
// direction at all, so the sweep would put such a point on one side or the
// other by the segment's heading alone; it is on both.
bool TLineBuffer::OnSegmentLine(const TPointXY0& point) const {
  return PlaneDistance(point, foot) < TPoint2D::get_distTolerance(true);
}

double TLineBuffer::SideSweep(TGisPolygon0* line, const TPointXY0& point) const {
  TPolygon_utils utils(line);
  return VgCalcs()->ClockDiff(ClockAngle(point, foot), utils.AngleCW(nullptr));
}

bool TLineBuffer::InOutsideBuffer(TGisPolygon0* line, const TPointXY0& point) {
  if (!InBuffer(line, point)) return false;
  return OnSegmentLine(point) || SideSweep(line, point) >= kPi;
}

bool TLineBuffer::InInsideBuffer(TGisPolygon0* line, const TPointXY0& point) {
  if (!InBuffer(line, point)) return false;
  return OnSegmentLine(point) || SideSweep(line, point) <= kPi;
}

// ---- Whole line -------------------------------------------------------------

bool TLineBuffer::InMultiLineBuffer(const TPointXY0& point, TGisPolygon0* line) {
  if (line == nullptr) return false;
  TPolygon_utils utils(line);
  utils.MakeClockwise();
  utils.ResetUsed();
  if (!utils.GotoFirst_CW()) return false;
  do {
    utils.CurrVertex()->set_Used(true);
    if (!utils.ValidSegCW(nullptr)) continue;
    switch (side) {
      case 0:
        if (InBuffer(line, point)) return true;
        break;
      case 1:
        if (InInsideBuffer(line, point)) return true;
        break;
      case 2:
        if (InOutsideBuffer(line, point)) return true;
        break;
      default:
        break;
    }
  } while (utils.GotoNext_CW());
  return false;
}

// ---- Allocation -------------------------------------------------------------

void TLineBuffer::ReseTPtNav(PointNav* points) {
  if (points == nullptr) return;
  for (TPtData0* p = points->GetFirst(); p != nullptr; p = points->GetNext(p)) {
    p->set_Allocated(false);
    p->set_AllocatedTo("");
  }
}

void TLineBuffer::Allocate(PointNav* points, PolygonNav* lines, bool reset) {
  if (points == nullptr || lines == nullptr) return;
  if (reset) ReseTPtNav(points);
  if (!lines->GotoFirst()) return;
  do {
    TGisPolygon0* line = lines->GetData();
    if (reset) line->set_Value(0.0);
    for (TPtData0* p = points->GetFirst(); p != nullptr; p = points->GetNext(p)) {
      if (!InMultiLineBuffer(*p->Pt(), line)) continue;
      line->incr_Value(p->Value());
      AllotTo(p, line->PolyID());
    }
  } while (lines->GotoNext());
}

void TLineBuffer::AllocateToPts(PointNav* points, PointNav* centres, bool reset) {
  if (points == nullptr || centres == nullptr) return;
  if (reset) ReseTPtNav(points);
  const double tolerance = TPoint2D::get_distTolerance(false);
  for (TPtData0* c = centres->GetFirst(); c != nullptr; c = centres->GetNext(c)) {
    if (reset) c->set_Value(0.0);
    for (TPtData0* p = points->GetFirst(); p != nullptr; p = points->GetNext(p)) {
      if (Dist(*c->Pt(), *p->Pt()) - distance >= tolerance) continue;
      c->incr_Value(p->Value());
      AllotTo(p, c->ID());
    }
  }
}

// ---- Point polygons ---------------------------------------------------------

bool TLineBuffer::MakePtPolygon(PolygonNav* polys, TPtData0* centre, double radius, int count) {
  if (polys == nullptr || centre == nullptr) return false;
  TGisPolygon0* polygon = Create_GisPolygon(nullptr, true);
  if (!polys->AddRec(polygon, centre->ID(), false)) {
    // The refused polygon became the navigator's current record.
    polys->SetData(nullptr);
    delete polygon;
    return false;
  }
  const double x = centre->getX();
  const double y = centre->getY();
  const float step = AngleStep(count);
  float angle = 0.0f;
  for (int i = 0; i < count; ++i) {
    polygon->AddPt(x + std::cos(angle) * radius, y + std::sin(angle) * radius);
    angle += step;
  }
  return true;
}

void TLineBuffer::MakePtPolyGroup(PointNav* points, double radius, int count, PolygonNav* polys,
                                  int mode) {
  if (points == nullptr || polys == nullptr) return;
  const double r = VertexRadius(radius, count, mode);
  for (TPtData0* c = points->GetFirst(); c != nullptr; c = points->GetNext(c)) {
    MakePtPolygon(polys, c, r, count);
  }
}
