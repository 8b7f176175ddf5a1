/*
 * Holds a fill pattern's settings, its protected layer and its surface handle.
 * SetPattern_FromDrawing and SetPattern_FromBitmap each start with DestroyPattern, so the old
 * handle and bitmap copy are released before a new handle is made. At most one handle and one
 * bitmap copy are held at a time. Copy moves the repeat settings and the layer's entities into
 * another pattern but leaves that pattern's handle as it was.
 */
#include "WuxPattern.h"

#include <algorithm>

#include "Tvgintf.h"
#include "WuxLayer.h"

WuxPattern::WuxPattern(Tvgintf* surface_, WuxLayer* layer_)
    : vgintf(surface_),
      pattern(nullptr),
      surface(nullptr),
      scale(1.05),
      angle(0.0),
      offset(0.0, 0.0),
      layer(layer_ != nullptr ? layer_ : new WuxLayer()),
      projFlag(false),
      boundRect(TPointXY(0, 0), TPointXY(100, 100)),
      imageData(nullptr) {
  // A protected layer is skipped when a layer list deletes by name or deletes all, so the layer
  // stays with the pattern that owns it.
  layer->set_noDelete(true);
}

WuxPattern::~WuxPattern() {
  DestroyPattern();
  // The layer is deleted here whether the caller passed it in or the constructor made it.
  delete layer;
}

void WuxPattern::set_Pattern(void* handle) {
  pattern = handle;
}

void** WuxPattern::SurfacePtr() {
  return &surface;
}

Tvgintf* WuxPattern::VgIntf() {
  return vgintf;
}

std::string WuxPattern::getID() {
  return KeyStr();
}

WuxPattern* WuxPattern::Copy(WuxPattern* target) {
  // A null target gets a new pattern on the same surface, and copying a pattern onto itself
  // changes nothing.
  if (target == nullptr) target = new WuxPattern(vgintf, nullptr);
  if (target == this) return target;
  target->scale = scale;
  target->angle = angle;
  // The target's layer is protected, which a copy's clearing respects:
  // its entities are cleared here so that the copied ones replace them.
  WuxLayer* into = target->layer;
  into->set_noDelete(false);
  into->deleteEnts(true);
  layer->Copy(into, true);
  into->set_noDelete(true);
  target->boundRect = boundRect;
  return target;
}

void* WuxPattern::Pattern() {
  return pattern;
}

void WuxPattern::DestroyPattern() {
  // The surface is given the handle's address to release it. The handle is set to null here as
  // well, which covers the case without a surface, so Pattern never hands out a released handle.
  if (pattern != nullptr && vgintf != nullptr) vgintf->destroy_pattern(&pattern);
  pattern = nullptr;
  delete[] imageData;
  imageData = nullptr;
}

void WuxPattern::SetPattern_FromDrawing() {
  DestroyPattern();
  // Without a surface the handle stays null after DestroyPattern.
  if (vgintf != nullptr) set_Pattern(vgintf->SetPattern(boundRect, offset));
}

bool WuxPattern::SetPattern_FromBitmap(const unsigned char* bytes, int size, int width,
                                       int height) {
  // Stored bitmaps come from outside: nothing is made from what cannot be one.
  if (bytes == nullptr || size <= 0 || width <= 0 || height <= 0) return false;
  DestroyPattern();
  // The surface is given this copy, not the caller's bytes, and the copy lives in imageData until
  // the next DestroyPattern. The cast cannot wrap because size was checked to be positive above.
  imageData = new unsigned char[static_cast<std::size_t>(size)];
  std::copy(bytes, bytes + size, imageData);
  if (vgintf != nullptr) {
    set_Pattern(vgintf->SetPatternFromBitmap(imageData, SurfacePtr(), width, height, offset));
  }
  // True even without a surface: the bytes are kept but Pattern stays null.
  return true;
}

unsigned char* WuxPattern::GetBitMap(int* width, int* height, int* stride) {
  if (vgintf == nullptr) return nullptr;
  return vgintf->get_PatternData(pattern, SurfacePtr(), width, height, stride);
}

TCadRect* WuxPattern::BoundRect() {
  return &boundRect;
}

WuxLayer* WuxPattern::Layer() {
  return layer;
}

double WuxPattern::Scale() {
  return scale;
}

void WuxPattern::set_Scale(double s) {
  scale = s;
}

double WuxPattern::Angle() {
  return angle;
}

void WuxPattern::set_Angle(double a) {
  angle = a;
}

TPointXY WuxPattern::Offset() {
  return offset;
}

void WuxPattern::set_Offset(const TPointXY0& p) {
  offset = TPointXY(p);
}

std::string WuxPattern::Description() {
  return layer->Description();
}

void WuxPattern::set_Description(std::string text) {
  layer->set_Description(std::move(text));
}

unsigned char* WuxPattern::ImageData() {
  return imageData;
}

TCadRect WuxPattern::GetExtents() {
  return layer->GetExtents2();
}

void WuxPattern::set_ProjFlag(bool on) {
  projFlag = on;
}

bool WuxPattern::ProjFlag() {
  return projFlag;
}

WuxPattern* WuxPattern::NextPattern() {
  // GetNext is used only while the pattern is in a list.
  return inList() ? static_cast<WuxPattern*>(GetNext()) : nullptr;
}
