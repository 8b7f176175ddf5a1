#pragma once

#include <cstdint>
#include <string>

#include "TPointXY.h"
#include "TRecordsNav.h"
#include "WuxSpatialExport.h"

class TGisPolygon0;
class TPtData0;

// Tests whether points lie within a distance of a line or of a polygon's
// boundary (the buffer), allocates data-point values to the lines or points
// whose buffers hold them, and makes regular polygons around data points.
// Buffers are tested, never drawn.
//
// The application makes the object itself and sets distance, endType and
// side before use. End types: 0 square ends (the buffer runs on past each
// segment end by the distance), 1 round ends (a disc about each end vertex),
// 2 flat ends (it stops at the segment ends), any other value no limit along
// the segment's line. Sides, for InMultiLineBuffer: 0 both, 1 the inside
// (right of the clockwise walk as drawn), 2 the outside, any other value
// none. A point within the distance tolerance of a segment's line is on both
// sides.
//
// Traps: InBuffer and the side tests work on the segment leaving the line's
// current vertex in clockwise order, so a direct caller settles the line's
// orientation and positions it first. InMultiLineBuffer does that itself: it
// settles the line's orientation for good, moves its current vertex and
// leaves used marks set on the vertices it walked. Sides follow the flip-y
// setting, as clock angles do. Not a base class (no virtual destructor).
class WUXSPATIAL_API TLineBuffer {
 public:
  // Distance 0, square ends, both sides.
  TLineBuffer();
  ~TLineBuffer();

  virtual bool InMultiLineBuffer(const TPointXY0& point, TGisPolygon0* line);
  // Adds the value of every point in a line's buffer to that line and marks
  // the point allocated to it, its allocated-to text listing the line ids
  // separated by ";". With reset the points are unmarked and the lines'
  // values set to 0 first; without it values and texts accumulate.
  virtual void Allocate(TRecordsNav0<TPtData0, std::string>* points,
                        TRecordsNav0<TGisPolygon0, std::string>* lines, bool reset);
  // Every point unmarked, its allocated-to text emptied.
  virtual void ReseTPtNav(TRecordsNav0<TPtData0, std::string>* points);
  // As Allocate, to the centres within the distance of each point.
  virtual void AllocateToPts(TRecordsNav0<TPtData0, std::string>* points,
                             TRecordsNav0<TPtData0, std::string>* centres, bool reset);
  // A polygon of count vertices about every point (see MakePtPolygon). The
  // vertices lie on the circle of the radius (mode 0), keep the circle's
  // area (mode 1) or enclose the circle, their sides touching it (mode 2).
  virtual void MakePtPolyGroup(TRecordsNav0<TPtData0, std::string>* points, double radius,
                               int count, TRecordsNav0<TGisPolygon0, std::string>* polys, int mode);
  // The segment leaving the current vertex; the foot of the point on the
  // segment's line is kept (Foot). False when there is no segment.
  virtual bool InBuffer(TGisPolygon0* line, const TPointXY0& point);
  // The foot lies within extension of the segment along its line.
  virtual bool InBuffer_square(TGisPolygon0* line, const TPointXY0& foot, double extension);
  // A foot beyond a segment end needs the point within the distance of that
  // end's vertex.
  virtual bool InBuffer_round(TGisPolygon0* line, const TPointXY0& foot, const TPointXY0& point);
  virtual bool InOutsideBuffer(TGisPolygon0* line, const TPointXY0& point);
  virtual bool InInsideBuffer(TGisPolygon0* line, const TPointXY0& point);
  // A polygon about the centre, added to polys under the centre's id, its
  // count vertices at radius from the centre, the first towards positive x,
  // counter-clockwise with y up; angles and their sines and cosines are held
  // in single precision. False, nothing added, when the id is taken; a count
  // of 0 or less gives a polygon without vertices.
  virtual bool MakePtPolygon(TRecordsNav0<TGisPolygon0, std::string>* polys, TPtData0* centre,
                             double radius, int count);

  // The foot of the point InBuffer tested last.
  const TPointXY& Foot() const { return foot; }

  double distance;
  std::int32_t endType;
  std::int32_t side;

 private:
  // True when the point lies within the distance tolerance of the segment's
  // line (its foot), so on both sides.
  bool OnSegmentLine(const TPointXY0& point) const;
  // The clockwise sweep from the direction of the point to its foot to the
  // current segment's direction: below pi inside, above pi outside.
  double SideSweep(TGisPolygon0* line, const TPointXY0& point) const;

  TPointXY foot;
};
