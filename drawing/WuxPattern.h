#pragma once

#include <string>

#include "TCadRect.h"
#include "TPointXY.h"
#include "TwuxKeys.h"
#include "WuxCairoExport.h"

class Tvgintf;
class WuxLayer;

// A named, coded fill pattern: a repeating image that an entity paints with
// instead of a colour. It is made either from the entities of its own layer
// inside its bound rectangle or from a bitmap; the surface turns either into
// a pattern handle. The pattern owns that handle (released through the
// surface), its layer and the copy of the bitmap it was made from; the
// surface stays the caller's. A pattern drawing's list owns its patterns.
class WUXCAIRO_API WuxPattern : public WuxStrCode2 {
 public:
  // Without a layer the pattern makes one; the layer is protected either way.
  WuxPattern(Tvgintf* surface, WuxLayer* layer);
  WuxPattern(const WuxPattern&) = delete;
  WuxPattern& operator=(const WuxPattern&) = delete;
  // Releases the surface pattern and deletes the layer.
  ~WuxPattern() override;

 protected:
  virtual void set_Pattern(void* handle);
  // Where the surface may keep an object of its own for a bitmap pattern.
  virtual void** SurfacePtr();

 public:
  virtual Tvgintf* VgIntf();
  // The name, the same text as KeyStr.
  virtual std::string getID();
  // Scale, angle, the layer's entities and the bound rectangle into target
  // (a new pattern on the same surface when null); not the name, code,
  // offset, flags or surface pattern. Returns target.
  virtual WuxPattern* Copy(WuxPattern* target);
  // The surface pattern handle; null until made.
  virtual void* Pattern();
  virtual void DestroyPattern();
  virtual void SetPattern_FromDrawing();
  // Copies the bytes and makes the surface pattern from them. Refused, with
  // nothing changed, for null bytes, no bytes or a dimension below 1.
  virtual bool SetPattern_FromBitmap(const unsigned char* bytes, int size, int width, int height);
  // The surface's pixels of the pattern, which stay the surface's.
  virtual unsigned char* GetBitMap(int* width, int* height, int* stride);
  // The repeat rectangle, in drawing coordinates; callers may change it.
  virtual TCadRect* BoundRect();
  virtual WuxLayer* Layer();
  virtual double Scale();
  virtual void set_Scale(double s);
  virtual double Angle();
  virtual void set_Angle(double a);
  virtual TPointXY Offset();
  virtual void set_Offset(const TPointXY0& p);
  // The layer's description.
  virtual std::string Description();
  virtual void set_Description(std::string text);
  virtual unsigned char* ImageData();
  virtual TCadRect GetExtents();
  // A project pattern survives deleting the drawing's own patterns.
  virtual void set_ProjFlag(bool on);
  virtual bool ProjFlag();
  // The next pattern of the list; null at the end or outside a list.
  virtual WuxPattern* NextPattern();

 private:
  Tvgintf* vgintf;
  void* pattern;
  void* surface;
  double scale;
  double angle;
  TPointXY offset;
  WuxLayer* layer;
  bool projFlag;
  TCadRect boundRect;
  unsigned char* imageData;
};
