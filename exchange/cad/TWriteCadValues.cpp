// The reals a CAD save would store, checked before it writes anything. SQLite
// stores a bound NaN as NULL, which reads back as 0, and a number text "nan"
// or "inf" is no better: a value that is not a finite number refuses the
// save, naming the drawing and the item that holds it.

#include <cmath>
#include <string>

#include "StoreSql.h"
#include "TAngleDisplayOptions.h"
#include "TCellData.h"
#include "TColorGradient.h"
#include "TDashPattern.h"
#include "TDrawCells.h"
#include "TMessenger.h"
#include "TWriteCad.h"
#include "TvgData.h"
#include "TvgOptions.h"
#include "TwuxCadData.h"
#include "WuxDrawHeart.h"
#include "WuxDrawing.h"
#include "WuxLayer.h"
#include "WuxPattern.h"

namespace {

// Whether the save writes the entity's points (writeEntExtras): every type
// but layers, groups, the cell grid and those it stores children only for.
bool PointsWritten(CadEntTypes type) {
  switch (type) {
    case cetLine:
    case cetParallel:
    case cetEllipse:
    case cetCurve:
    case cetArrowLine:
    case cetCircle:
    case cetRegPolygon:
    case cetStar:
    case cetText:
    case cetMultiLine:
    case cetPolygon:
    case cetCone:
    case cetPath:
    case cetRectRound:
    case cetArrow:
    case cetArrowHead:
    case cetArrowHeadLine:
    case cetHeart:
      return true;
    default:
      return false;
  }
}

// Whether the save writes the entity's children (writeEntExtras): the
// types that hold entities, and any other composite it has no writer for.
bool ChildrenWritten(WuxDrawEnt* ent) {
  switch (ent->TypeCode()) {
    case cetLayer:
    case cetGroup:
    case cetDuoGroup:
    case cetPath:
    case cetArrow:
    case cetArrowHead:
      return true;
    case cetGrid:
    case cetHeart:
      return false;
    default:
      return !PointsWritten(ent->TypeCode()) && ent->IsComposite2();
  }
}

// Walks what a save stores and keeps the first value that is not a finite
// number, with the item holding it. Entities below a layer are numbered
// depth first from 1, exclusions after the children of their entity.
class FiniteCheck {
 public:
  bool Failed() const { return !item.empty(); }

  std::string Message(const std::string& drawing) const {
    return wuxstore::NotFiniteText(item + " of drawing " + drawing, what);
  }

  void Value(double value, const std::string& name, const char* kind = "value") {
    if (Failed() || std::isfinite(value)) return;
    item = name;
    what = kind;
  }

  void Point(const TPointXY& pt, const std::string& name) {
    Value(pt.getX(), name, "coordinate");
    Value(pt.getY(), name, "coordinate");
  }

  // The entity named name and everything the save writes under it.
  void Tree(WuxDrawEnt* top, const std::string& name) {
    int number = 0;
    Entity(top, name, name, &number);
  }

  void Dash(TDashPattern* dash) {
    const std::string name = "Dash pattern " + dash->KeyStr();
    Value(dash->Offset(), name, "offset");
    for (const double length : dash->Lengths()) Value(length, name, "length");
  }

  void Pattern(WuxPattern* pattern) {
    if (pattern->Layer() == nullptr) return;
    const std::string name = "fill pattern " + pattern->KeyStr();
    Value(pattern->Scale(), "Scale of " + name);
    Value(pattern->Angle(), "Angle of " + name);
    Point(pattern->Offset(), "Offset of " + name);
    Point(*pattern->BoundRect()->MinPt(), "Bounds of " + name);
    Point(*pattern->BoundRect()->MaxPt(), "Bounds of " + name);
    Tree(pattern->Layer(), name);
  }

 private:
  void Entity(WuxDrawEnt* ent, const std::string& name, const std::string& root, int* number) {
    if (Failed() || ent == nullptr || !ent->okToUse()) return;
    Value(ent->get_width(), "Width of " + name);
    if (PointsWritten(ent->TypeCode())) {
      const unsigned count = ent->getPtCount();
      for (unsigned i = 0; i < count; ++i)
        Point(ent->getPoint(i), "Point " + std::to_string(i) + " of " + name);
    }
    if (auto* grid = dynamic_cast<TDrawCells*>(ent)) Grid(grid->CellData(), name);
    if (ent->ColorFlag() == cfGradient) Gradient(ent->get_gradient(), name);
    if (auto* heart = dynamic_cast<WuxDrawHeart*>(ent)) Below(heart->FirstHalf(), root, number);
    if (ChildrenWritten(ent)) {
      for (WuxDrawEnt* child = ent->get_firstEnt(); child != nullptr; child = child->NextEnt())
        Below(child, root, number);
    }
    for (WuxDrawEnt* e = ent->getExcludeFirst(); e != nullptr; e = e->getExcludeNext())
      Below(e, root, number);
  }

  void Below(WuxDrawEnt* ent, const std::string& root, int* number) {
    if (Failed() || ent == nullptr || !ent->okToUse()) return;
    Entity(ent, "entity " + std::to_string(++*number) + " of " + root, root, number);
  }

  void Gradient(TColorGradient* gradient, const std::string& name) {
    for (int i = 0; i < 3; ++i)
      Point(gradient->getPoint(i), "Gradient point " + std::to_string(i) + " of " + name);
    int n = 0;
    for (TColorStop* stop = gradient->firstStop(); stop != nullptr; stop = stop->NextStop())
      Value(stop->offset, "Gradient stop " + std::to_string(++n) + " of " + name, "position");
  }

  void Grid(TCellData* data, const std::string& name) {
    Point(data->Origin(), "Origin of " + name);
    Point(data->Dimensions(), "Cell size of " + name);
    Point(*data->GridExtents()->MinPt(), "Extents of " + name);
    Point(*data->GridExtents()->MaxPt(), "Extents of " + name);
    Value(data->get_angle(false), "Angle of " + name);
  }

  std::string item;
  std::string what;
};

}  // namespace

bool TWriteCad::RefuseValue(const std::string& message) {
  messenger->Message(message, "");
  errorFlag = true;
  return false;
}

bool TWriteCad::DrawingRowFinite(const std::string& name) {
  FiniteCheck check;
  check.Value(vgOptions()->SnapValue, "Snap");
  check.Value(VgData()->AngleOptions()->get_Origin(), "Angle origin");
  check.Value(DrawingIntf()->DefaultWidth(), "Default width");
  return !check.Failed() || RefuseValue(check.Message(name));
}

bool TWriteCad::DashesFinite(const std::string& name) {
  FiniteCheck check;
  if (WuxStrCode2ListS<TDashPattern>* list = DashList()) {
    for (TDashPattern* dash = list->GetFirst(); dash != nullptr; dash = list->GetNext(dash))
      check.Dash(dash);
  }
  return !check.Failed() || RefuseValue(check.Message(name));
}

bool TWriteCad::DrawingFinite(const std::string& name) {
  if (!DrawingRowFinite(name) || !DashesFinite(name)) return false;
  WuxDrawing* drawing = DrawingIntf();
  FiniteCheck check;
  for (WuxPattern* p = drawing->FirstPattern(); p != nullptr; p = p->NextPattern())
    check.Pattern(p);
  for (WuxLayer* layer = drawing->get_firstLayer(); layer != nullptr; layer = layer->next()) {
    if (!layer->get_temp()) check.Tree(layer, "layer " + layer->get_LayerID());
  }
  check.Tree(drawing->DrawCells(), "cell grid");
  return !check.Failed() || RefuseValue(check.Message(name));
}

bool TWriteCad::LayerFinite(const std::string& name, WuxLayer* layer) {
  if (!DashesFinite(name)) return false;
  FiniteCheck check;
  check.Tree(layer, "layer " + layer->get_LayerID());
  return !check.Failed() || RefuseValue(check.Message(name));
}

bool TWriteCad::PointFinite(const TPointXY& pt, const std::string& item) {
  FiniteCheck check;
  check.Point(pt, item);
  return !check.Failed() || RefuseValue(check.Message(cadData->get_drawingName()));
}
