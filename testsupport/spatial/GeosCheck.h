#pragma once

// GEOS as an independent oracle of polygon results: only test programs that
// define WUX_HAVE_GEOS (and link GEOS's C library) include this header.

#include <geos_c.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GeometryTestUtils.h"
#include "SpatialTestUtils.h"
#include "WuxSpatial_Intf.h"

namespace wuxtest {

// A GEOS geometry destroyed with the context that made it.
using GeosPtr = std::unique_ptr<GEOSGeometry, std::function<void(GEOSGeometry*)>>;

// GEOS of one thread, released with the test. Every function that makes a
// geometry hands it to the caller (take it with Own); null stands for what
// GEOS could not make, and the queries take null as an invalid, empty
// geometry.
class Geos {
 public:
  Geos() : ctx(GEOS_init_r()) {}
  ~Geos() { GEOS_finish_r(ctx); }
  Geos(const Geos&) = delete;
  Geos& operator=(const Geos&) = delete;

  GeosPtr Own(GEOSGeometry* g) const {
    GEOSContextHandle_t c = ctx;
    return GeosPtr(g, [c](GEOSGeometry* p) { GEOSGeom_destroy_r(c, p); });
  }

  // The ring through r, closed when its last point is not its first; null
  // for fewer than four points once closed.
  GEOSGeometry* Ring(const Pts& r) const {
    const bool closed = !r.empty() && r.front() == r.back();
    const std::size_t count = closed ? r.size() : r.size() + 1;
    if (r.empty() || count < 4) return nullptr;
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx, static_cast<unsigned>(count), 2);
    for (std::size_t i = 0; i < count; ++i) {
      const auto& [x, y] = r[i % r.size()];
      GEOSCoordSeq_setXY_r(ctx, seq, static_cast<unsigned>(i), x, y);
    }
    return GEOSGeom_createLinearRing_r(ctx, seq);
  }
  GEOSGeometry* Polygon(const Pts& outer, const std::vector<Pts>& holes) const {
    GEOSGeometry* shell = Ring(outer);
    std::vector<GEOSGeometry*> inner;
    bool made = shell != nullptr;
    for (const Pts& h : holes) {
      inner.push_back(Ring(h));
      made = made && inner.back() != nullptr;
    }
    if (!made) {
      inner.push_back(shell);
      for (GEOSGeometry* g : inner) {
        if (g != nullptr) GEOSGeom_destroy_r(ctx, g);
      }
      return nullptr;
    }
    return GEOSGeom_createPolygon_r(ctx, shell, inner.data(), static_cast<unsigned>(inner.size()));
  }
  // A polygon's outline with its holes.
  GEOSGeometry* Polygon(TGisPolygon0* p) const {
    std::vector<Pts> holes;
    for (TGisPolygon0* h : HolesOf(*p)) holes.push_back(wuxtest::Coords(*h));
    return Polygon(wuxtest::Coords(*p), holes);
  }
  // Copies of parts (none null) as one multipolygon.
  GEOSGeometry* MultiPolygon(const std::vector<const GEOSGeometry*>& parts) const {
    return Collection(GEOS_MULTIPOLYGON, parts);
  }
  GEOSGeometry* FromWkt(const std::string& wkt) const {
    GEOSWKTReader* reader = GEOSWKTReader_create_r(ctx);
    GEOSGeometry* g = GEOSWKTReader_read_r(ctx, reader, wkt.c_str());
    GEOSWKTReader_destroy_r(ctx, reader);
    return g;
  }
  std::string Wkt(const GEOSGeometry* g) const {
    if (g == nullptr) return "(none)";
    GEOSWKTWriter* writer = GEOSWKTWriter_create_r(ctx);
    GEOSWKTWriter_setTrim_r(ctx, writer, 1);
    char* text = GEOSWKTWriter_write_r(ctx, writer, g);
    GEOSWKTWriter_destroy_r(ctx, writer);
    std::string out = text != nullptr ? text : "";
    GEOSFree_r(ctx, text);
    return out;
  }
  // The members of a collection, or g itself; owned by g.
  std::vector<const GEOSGeometry*> Parts(const GEOSGeometry* g) const {
    if (g == nullptr) return {};
    std::vector<const GEOSGeometry*> out;
    for (int i = 0; i < GEOSGetNumGeometries_r(ctx, g); ++i) {
      out.push_back(GEOSGetGeometryN_r(ctx, g, i));
    }
    return out;
  }
  // The area covered by parts, which may overlap or share sides.
  GEOSGeometry* UnionOf(const std::vector<const GEOSGeometry*>& parts) const {
    GeosPtr all = Own(Collection(GEOS_GEOMETRYCOLLECTION, parts));
    return GEOSUnaryUnion_r(ctx, all.get());
  }
  GEOSGeometry* SymDifference(const GEOSGeometry* a, const GEOSGeometry* b) const {
    if (a == nullptr || b == nullptr) return nullptr;
    return GEOSSymDifference_r(ctx, a, b);
  }

  bool Valid(const GEOSGeometry* g) const { return g != nullptr && GEOSisValid_r(ctx, g) == 1; }
  std::string Reason(const GEOSGeometry* g) const {
    if (g == nullptr) return "not a polygon (a ring of fewer than four points)";
    char* text = GEOSisValidReason_r(ctx, g);
    std::string out = text != nullptr ? text : "";
    GEOSFree_r(ctx, text);
    return out;
  }
  double Area(const GEOSGeometry* g) const {
    double a = 0.0;
    if (g != nullptr) GEOSArea_r(ctx, g, &a);
    return a;
  }
  // The length of boundary the two have in common.
  double SharedLength(const GEOSGeometry* a, const GEOSGeometry* b) const {
    GEOSGeometry* ba = GEOSBoundary_r(ctx, a);
    GEOSGeometry* bb = GEOSBoundary_r(ctx, b);
    GEOSGeometry* common = GEOSIntersection_r(ctx, ba, bb);
    double length = 0.0;
    GEOSLength_r(ctx, common, &length);
    for (GEOSGeometry* g : {ba, bb, common}) GEOSGeom_destroy_r(ctx, g);
    return length;
  }
  // The polygons of an overlay's result, lines and points left out.
  int PolygonCount(const GEOSGeometry* g) const {
    const int type = GEOSGeomTypeId_r(ctx, g);
    if (type == GEOS_POLYGON) return GEOSisEmpty_r(ctx, g) == 1 ? 0 : 1;
    if (type != GEOS_MULTIPOLYGON && type != GEOS_GEOMETRYCOLLECTION) return 0;
    int n = 0;
    for (int i = 0; i < GEOSGetNumGeometries_r(ctx, g); ++i) {
      n += PolygonCount(GEOSGetGeometryN_r(ctx, g, i));
    }
    return n;
  }

  GEOSContextHandle_t ctx;

 private:
  GEOSGeometry* Collection(int type, const std::vector<const GEOSGeometry*>& parts) const {
    std::vector<GEOSGeometry*> copies;
    for (const GEOSGeometry* g : parts) copies.push_back(GEOSGeom_clone_r(ctx, g));
    return GEOSGeom_createCollection_r(ctx, type, copies.data(),
                                       static_cast<unsigned>(copies.size()));
  }
};

}  // namespace wuxtest
