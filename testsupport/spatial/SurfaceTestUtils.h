#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "SpatialTestUtils.h"
#include "WuxSpatial_Intf.h"

namespace wuxtest {

// Data points for the surface builders: a location, a value and an id.
struct DataPt {
  double x, y, value;
  std::string id;
};

using PtNavPtr = std::unique_ptr<TRecordsNav0<TPtData0, std::string>, NavEmptier>;

// A point navigator holding the points, keyed by id; points without an id
// get "p1", "p2", ... by position unless keepEmpty leaves the id empty.
inline PtNavPtr MakePtNav(const std::vector<DataPt>& pts, bool keepEmpty = false) {
  PtNavPtr nav(Create_PtNav());
  int n = 0;
  for (const DataPt& p : pts) {
    ++n;
    TPtData0* d = Create_PtData(nullptr, true);
    d->SetXY(p.x, p.y);
    d->set_Value(p.value);
    std::string id = p.id.empty() && !keepEmpty ? "p" + std::to_string(n) : p.id;
    if (!nav->AddRec(d, id, false)) {
      nav->SetData(nullptr);
      delete d;
    }
  }
  return nav;
}

// n points drawn uniformly from the box, values from f (0 when f is empty).
inline std::vector<DataPt> RandomPts(int n, unsigned seed, double x0, double y0, double x1,
                                     double y1,
                                     const std::function<double(double, double)>& f = {}) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> ux(x0, x1), uy(y0, y1);
  std::vector<DataPt> out;
  for (int i = 0; i < n; ++i) {
    const double x = ux(gen), y = uy(gen);
    out.push_back({x, y, f ? f(x, y) : 0.0, ""});
  }
  return out;
}

// A grid of nx by ny points spaced d from (x0, y0), each moved by up to
// jitter in x and y; values from f.
inline std::vector<DataPt> GridPts(int nx, int ny, double x0, double y0, double d, double jitter,
                                   unsigned seed,
                                   const std::function<double(double, double)>& f = {}) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> j(-jitter, jitter);
  std::vector<DataPt> out;
  for (int i = 0; i < nx; ++i) {
    for (int k = 0; k < ny; ++k) {
      const double x = x0 + i * d + (jitter > 0 ? j(gen) : 0.0);
      const double y = y0 + k * d + (jitter > 0 ? j(gen) : 0.0);
      out.push_back({x, y, f ? f(x, y) : 0.0, ""});
    }
  }
  return out;
}

// The polygons of a navigator, in its order.
inline std::vector<TGisPolygon0*> PolygonsIn(TRecordsNav0<TGisPolygon0, std::string>* nav) {
  std::vector<TGisPolygon0*> out;
  for (TGisPolygon0* p = nav->GetFirst(); p != nullptr; p = nav->GetNext(p)) out.push_back(p);
  return out;
}

}  // namespace wuxtest
