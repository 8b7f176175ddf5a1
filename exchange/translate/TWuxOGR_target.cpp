/*
 * The base adapter's shared work: it builds GDAL geometries from the suite's points and vertex
 * lists, and it reads GDAL geometries back into the reading hooks in a fixed order. Geometries
 * already held by a reused feature are refilled in place. Rings taken out of a polygon wait in the
 * member polygon, which acts as a pool, until a later ring needs them. Every protocol operation
 * has a default answer: hooks do nothing, and questions return false or an empty string. The one
 * feature the base makes is owned by the adapter until the next one is made or the adapter is
 * destroyed.
 */
#include "TWuxOGR_target.h"

#include <cmath>
#include <string>

#include "TMultiLine.h"
#include "TWuxOGR.h"
#include "WuxNumberText.h"

namespace {

// Replaces the points of ring by the vertices, in their order, and closes
// it. The ring keeps its point buffer where it is large enough.
void FillRing(OGRSimpleCurve* ring, TMultiLine0* vertices) {
  auto* nav = vertices->PtNav();
  // The ring is sized to the vertex count without zeroing new points, since the loop below sets
  // each one; the ring is not closed here.
  ring->setNumPoints(static_cast<int>(nav->get_Count()), FALSE);
  int index = 0;
  for (TVertex0* vertex = nav->GetFirst(); vertex != nullptr; vertex = nav->GetNext(vertex)) {
    ring->setPoint(index++, vertex->getX(), vertex->getY());
  }
}

// The polygon the feature holds, made once when it holds none or another
// kind of geometry: features are reused, so are their geometries.
OGRPolygon* FeaturePolygon(OGRFeature* feature) {
  OGRGeometry* geometry = feature->GetGeometryRef();
  // wkbFlatten drops the 2.5D and measure flags, so a 2.5D polygon is reused as well.
  if (geometry != nullptr && wkbFlatten(geometry->getGeometryType()) == wkbPolygon) {
    return geometry->toPolygon();
  }
  auto* made = new OGRPolygon();
  // The feature takes ownership of the new polygon and releases the geometry it held before.
  feature->SetGeometryDirectly(made);
  return made;
}

// Moves every ring of polygon into spares, the last first.
void ParkRings(OGRPolygon* polygon, OGRPolygon& spares) {
  // Ring index 0 is the exterior and index i is interior i-1; going from the highest index down
  // keeps the lower indices valid. Two holes give i = 2, 1, 0: hole 1, hole 0, exterior.
  // removeRing(i, false) detaches a ring without deleting it, so spares takes it over.
  for (int i = polygon->getNumInteriorRings(); i >= 0; --i) {
    OGRLinearRing* ring = i == 0 ? polygon->getExteriorRing() : polygon->getInteriorRing(i - 1);
    if (ring == nullptr) continue;
    polygon->removeRing(i, false);
    spares.addRingDirectly(ring);
  }
}

// A ring from spares, or a new one when none is left.
OGRLinearRing* SpareRing(OGRPolygon& spares) {
  const int count = spares.getNumInteriorRings() + (spares.getExteriorRing() != nullptr ? 1 : 0);
  if (count == 0) return new OGRLinearRing();
  // Takes the ring with the highest index. With count 3 that is interior 1, whose ring index is 2;
  // with count 1 it is the exterior.
  OGRLinearRing* ring = count > 1 ? spares.getInteriorRing(count - 2) : spares.getExteriorRing();
  spares.removeRing(count - 1, false);
  return ring;
}

// The points of a ring to the vertex hook; a closing point equal to the
// first is not a vertex of its own.
void ReadRingPoints(TWuxOGR_target* adapter, OGRSimpleCurve* ring) {
  if (ring == nullptr) return;
  int count = ring->getNumPoints();
  // Exact equality decides the closing point, and count > 1 keeps a one-point ring at one vertex.
  // A closed square of 5 points gives 4 vertices.
  if (count > 1 && ring->getX(0) == ring->getX(count - 1) &&
      ring->getY(0) == ring->getY(count - 1)) {
    --count;
  }
  OGRPoint point;
  for (int i = 0; i < count; ++i) {
    ring->getPoint(i, &point);
    adapter->OnVertex(point);
  }
}

}  // namespace

TWuxOGR_target::TWuxOGR_target(TWuxOGR* driver) : driver(driver) {}

TWuxOGR_target::~TWuxOGR_target() {
  if (madeFeature != nullptr) OGRFeature::DestroyFeature(madeFeature);
}

TWuxOGR* TWuxOGR_target::OGR() {
  return driver;
}

TOGRintf0* TWuxOGR_target::Intf() {
  // Null when there is no driver, rather than dereferencing it.
  return driver != nullptr ? driver->Intf() : nullptr;
}

void TWuxOGR_target::ShowNonFiniteSkipped(int count, const std::string& item,
                                          const std::string& where) {
  ShowSkipped(count, item, where, "a coordinate is not a finite number");
}

void TWuxOGR_target::ShowSkipped(int count, const std::string& item, const std::string& where,
                                 const std::string& reason) {
  TWuxOGR* ogr = OGR();
  // A zero or negative count, or a missing driver, shows nothing.
  if (count <= 0 || ogr == nullptr) return;
  // The item is pluralised by an "s" except for one: "1 feature of ..." but "3 features of ...".
  ogr->ShowMessage(stringify(count) + " " + item + (count == 1 ? "" : "s") + " of " + where +
                   " skipped: " + reason);
}

std::vector<std::string>* TWuxOGR_target::FieldNames(OGRFeatureDefn* definition) {
  // The member list is refilled on every call, so the returned pointer sees the new names after
  // each call.
  fieldNames.clear();
  if (definition == nullptr) return &fieldNames;
  const int count = definition->GetFieldCount();
  for (int i = 0; i < count; ++i)
    fieldNames.emplace_back(definition->GetFieldDefn(i)->GetNameRef());
  return &fieldNames;
}

void TWuxOGR_target::CheckShapefile(const std::string& driverName) {
  // A case-sensitive exact match, so any other spelling leaves the flag false.
  shapefile = driverName == "ESRI Shapefile";
}

bool TWuxOGR_target::AddStringField(OGRFeatureDefn* definition, const std::string& name,
                                    int width) {
  if (definition == nullptr) return false;
  OGRFieldDefn field(name.c_str(), OFTString);
  // A width below 1 becomes 32.
  if (shapefile) field.SetWidth(width < 1 ? 32 : width);
  definition->AddFieldDefn(&field);
  return true;
}

bool TWuxOGR_target::AddRealField(OGRFeatureDefn* definition, const std::string& name, int width,
                                  int precision) {
  if (definition == nullptr) return false;
  OGRFieldDefn field(name.c_str(), OFTReal);
  if (shapefile) {
    field.SetWidth(width < 1 ? 32 : width);
    // Only a negative precision becomes 12, so a precision of 0 is kept; width 0 with precision 0
    // gives 32 and 0.
    field.SetPrecision(precision < 0 ? 12 : precision);
  }
  definition->AddFieldDefn(&field);
  return true;
}

void TWuxOGR_target::SetPtGeometry(OGRFeature* feature, const TPointXY0& point) {
  if (feature == nullptr) return;
  OGRGeometry* geometry = feature->GetGeometryRef();
  // An existing point is overwritten in place; any other geometry is replaced below.
  if (geometry != nullptr && wkbFlatten(geometry->getGeometryType()) == wkbPoint) {
    MakeOGRPoint(point, *geometry->toPoint());
    return;
  }
  OGRPoint made;
  // SetGeometry stores its own copy, so the local point can end here.
  feature->SetGeometry(&MakeOGRPoint(point, made));
}

OGRPoint& TWuxOGR_target::MakeOGRPoint(const TPointXY0& point, OGRPoint& out) {
  const double x = point.getX();
  const double y = point.getY();
  // Only NaN empties the point; every other value is set as given.
  if (std::isnan(x) || std::isnan(y)) {
    out.empty();
  } else {
    out.setX(x);
    out.setY(y);
  }
  return out;
}

bool TWuxOGR_target::SetPolyGeometry(OGRFeature* feature, TMultiLine0* vertices, bool addRing) {
  if (feature == nullptr || vertices == nullptr) return false;
  // The rings the feature held before wait in the reused polygon until they
  // are filled again.
  OGRPolygon* target = FeaturePolygon(feature);
  // With addRing false a new polygon begins and all held rings are parked. With addRing true the
  // ring is appended: the first ring becomes the exterior and later rings become holes. A call
  // with false followed by two with true gives one exterior and two holes.
  if (!addRing) ParkRings(target, polygon);
  OGRLinearRing* ring = SpareRing(polygon);
  FillRing(ring, vertices);
  // Appends the first point when the last point differs, since FillRing leaves the ring open.
  ring->closeRings();
  return target->addRingDirectly(ring) == OGRERR_NONE;
}

namespace {

// The line string the feature holds, made once when it holds none or
// another kind of geometry; null when it cannot take one.
OGRLineString* FeatureLine(OGRFeature* feature) {
  OGRGeometry* geometry = feature->GetGeometryRef();
  if (geometry == nullptr || wkbFlatten(geometry->getGeometryType()) != wkbLineString) {
    if (feature->SetGeometryDirectly(new OGRLineString()) != OGRERR_NONE) return nullptr;
    // Reads the geometry back from the feature, so the pointer returned is the one the feature
    // holds.
    geometry = feature->GetGeometryRef();
  }
  return geometry->toLineString();
}

}  // namespace

bool TWuxOGR_target::SetLineGeometry(OGRFeature* feature, TMultiLine0* vertices) {
  if (feature == nullptr || vertices == nullptr) return false;
  OGRLineString* line = FeatureLine(feature);
  if (line == nullptr) return false;
  // A line keeps exactly the vertices, with no closing point.
  FillRing(line, vertices);
  return true;
}

bool TWuxOGR_target::SetLinePtsGeometry(OGRFeature* feature, const std::vector<TPointXY>& points) {
  if (feature == nullptr) return false;
  OGRLineString* line = FeatureLine(feature);
  if (line == nullptr) return false;
  // An empty vector leaves a line of no points and still answers true.
  line->setNumPoints(static_cast<int>(points.size()), FALSE);
  int index = 0;
  for (const TPointXY& pt : points) line->setPoint(index++, pt.getX(), pt.getY());
  return true;
}

bool TWuxOGR_target::ReadFeatureGeometry(OGRFeature* feature) {
  if (feature == nullptr) return false;
  OGRGeometry* geometry = feature->GetGeometryRef();
  // A feature without a geometry answers false and calls no hook.
  return geometry != nullptr && ReadGeometry(geometry);
}

bool TWuxOGR_target::ReadGeometry(OGRGeometry* geometry) {
  if (geometry == nullptr) return false;
  // 2.5D and measured geometries read as their flat kind; the collections
  // of one kind member by member.
  switch (wkbFlatten(geometry->getGeometryType())) {
    case wkbPoint:
      ReadPoint(geometry->toPoint());
      return true;
    case wkbLineString:
      ReadLineString(geometry->toLineString());
      return true;
    case wkbPolygon:
      ReadPolygon(geometry->toPolygon());
      return true;
    case wkbMultiPolygon:
      ReadMultiPolygon(geometry->toMultiPolygon());
      return true;
    case wkbMultiLineString:
    case wkbMultiPoint: {
      OGRGeometryCollection* members = geometry->toGeometryCollection();
      bool read = true;
      for (int i = 0; i < members->getNumGeometries(); ++i) {
        // The call comes before && read so every member is read even after one fails; the result
        // is false if any member failed.
        read = ReadGeometry(members->getGeometryRef(i)) && read;
      }
      return read;
    }
    default:
      return false;
  }
}

void TWuxOGR_target::ReadPoint(OGRPoint* point) {
  OnPoint(point);
}

void TWuxOGR_target::ReadPolygon(OGRPolygon* polygon) {
  if (polygon == nullptr) return;
  OnPolygon(polygon);
  // A null exterior still calls OnPolygon and EndPolygon, but with no vertices between them.
  ReadRingPoints(this, polygon->getExteriorRing());
  EndPolygon();
  for (int i = 0; i < polygon->getNumInteriorRings(); ++i) {
    OnHole();
    ReadRingPoints(this, polygon->getInteriorRing(i));
    EndHole();
  }
}

void TWuxOGR_target::ReadCurvePoints(OGRSimpleCurve* curve) {
  if (curve == nullptr) return;
  OGRPoint point;
  // Unlike ring reading, a repeated last point is passed on as a vertex.
  const int count = curve->getNumPoints();
  for (int i = 0; i < count; ++i) {
    curve->getPoint(i, &point);
    OnVertex(point);
  }
}

void TWuxOGR_target::ReadLineString(OGRLineString* line) {
  if (line == nullptr) return;
  OnLine(line);
  ReadCurvePoints(line);
  EndLine();
}

void TWuxOGR_target::ReadMultiPolygon(OGRMultiPolygon* multiPolygon) {
  if (multiPolygon == nullptr) return;
  for (int i = 0; i < multiPolygon->getNumGeometries(); ++i) {
    // The member results are not passed on, so a multipolygon always counts as read.
    ReadGeometry(multiPolygon->getGeometryRef(i));
  }
}

void TWuxOGR_target::OnPolygon(OGRPolygon*) {}

void TWuxOGR_target::OnHole() {}

void TWuxOGR_target::OnVertex(const OGRPoint&) {}

void TWuxOGR_target::EndPolygon() {}

void TWuxOGR_target::EndHole() {}

void TWuxOGR_target::OnLine(OGRLineString*) {}

void TWuxOGR_target::EndLine() {}

void TWuxOGR_target::OnPoint(OGRPoint*) {}

void TWuxOGR_target::SetValues(OGRFeature*) {}

std::string TWuxOGR_target::LayerName(const std::string&) {
  return std::string();
}

int TWuxOGR_target::Kind() {
  return kind;
}

void TWuxOGR_target::set_Driver(const std::string&) {}

std::string TWuxOGR_target::Driver() {
  return std::string();
}

// False here means the adapter does not act as a target.
bool TWuxOGR_target::OnTargetLayer(OGRFeatureDefn*) {
  return false;
}

void TWuxOGR_target::EndTargetLayer() {}

bool TWuxOGR_target::FinishTarget() {
  return false;
}

bool TWuxOGR_target::FirstFeature() {
  return false;
}

OGRFeature* TWuxOGR_target::OnNewFeature(OGRFeatureDefn* definition, int count) {
  // The previous feature is destroyed first, so a pointer from an earlier call is invalid
  // afterwards; a null definition leaves no feature at all.
  if (madeFeature != nullptr) {
    OGRFeature::DestroyFeature(madeFeature);
    madeFeature = nullptr;
  }
  if (definition == nullptr) return nullptr;
  madeFeature = OGRFeature::CreateFeature(definition);
  if (madeFeature == nullptr) return nullptr;
  // When the new feature has no identifier, count becomes its identifier: count 7 gives identifier
  // 7.
  if (madeFeature->GetFID() < 0) madeFeature->SetFID(count);
  // The SetValues hook fills the fields before the feature is handed back.
  SetValues(madeFeature);
  return madeFeature;
}

bool TWuxOGR_target::NextFeature() {
  return false;
}

bool TWuxOGR_target::BeforeTranslate() {
  return false;
}

bool TWuxOGR_target::SelectData() {
  return false;
}

bool TWuxOGR_target::OpenTarget() {
  return false;
}

bool TWuxOGR_target::ProcessData() {
  return false;
}

bool TWuxOGR_target::WriteFeature(OGRFeature*) {
  return false;
}

std::string TWuxOGR_target::SourceCRS() {
  return std::string();
}

void TWuxOGR_target::set_TargetCRSstr(const std::string&) {}

std::string TWuxOGR_target::TargetCRS() {
  return std::string();
}
