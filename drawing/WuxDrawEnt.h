#pragma once

#include <cstdint>
#include <string>

#include "CadEntTypes.h"
#include "TCadRect.h"
#include "TColorGradient.h"
#include "TDashPattern.h"
#include "TLine.h"
#include "TMessenger.h"
#include "TPointXY.h"
#include "TvgMatrix.h"
#include "TwuxColor.h"
#include "TwuxKeys.h"
#include "TwuxOwner.h"
#include "TwuxQueueOrStack.h"
#include "WuxCairoExport.h"
#include "WuxFontInfo.h"

class Tvgintf;
class WuxDrawing;
class WuxLayer;
class WuxPattern;
class WuxDrawComposite;

// The kind of a transformation, passed down the transform chain so that a
// class can decide how its own extra data follows it.
enum transformTypes {
  ttMove = 1,
  ttRotate = 2,
  ttResize = 3,
  ttSkewX = 4,
  ttSkewY = 5,
  ttMirrorX = 6
};

// A note attached to an entity by whoever keeps notes (the drawing store);
// the entity reads its text and never owns it.
struct TEntNote {
  std::string text;
};

// The base of everything drawable: lines, circles, texts, groups, layers and
// the drawing itself. It carries what all entities share (type code, owner,
// point slots with sharing, cached extents, colour or gradient, width, fill,
// dashes, cap and join, fill pattern, font attributes, exclusions) and the
// geometric operations that work on any entity through its points. Nearly
// every operation is virtual, and the order of the virtual operations is part
// of the exported interface: applications subclass entities.
//
// Attributes an entity does not set itself (colour with colour flag 0, font
// code -1, negative weight or style) come from its owner when asked for; an
// entity without owner answers with the default entities. Every geometric
// change goes through TransformMatrix, which numbers shared points so that a
// point several entities hold moves once.
//
// Ownership: an entity owns its gradient, its exclusion chain with every
// exclusion in it, and the points it holds unless they are shared (shared
// points are counted and freed by their last holder). It owns neither its
// owner, its dash pattern, its fill pattern nor its note. Its drawing matrix
// may be shared with its copies and is freed by the last of them.
//
// Traps: the point slots belong to the concrete class, so a concrete class
// releases its points (DeletePts) in its own destructor: the base destructor
// no longer sees them. An entity destroyed while in a chain leaves the chain
// first.
class WUXCAIRO_API WuxDrawEnt : public TwuxQueObj {
  friend class WuxDrawComposite;

 public:
  explicit WuxDrawEnt(CadEntTypes type);
  // Copies every attribute. The gradient, the exclusions (each copied with
  // its own points) and the drawing matrix reference are the copy's own; the
  // copy is in no chain, and its owner pointer is the original's.
  WuxDrawEnt(const WuxDrawEnt& other);
  // The same, keeping this entity's place: its chain and its owner.
  WuxDrawEnt& operator=(const WuxDrawEnt& other);
  ~WuxDrawEnt() override;

 protected:
  // Stores a point object in a point slot.
  virtual bool setPointPtr(unsigned int index, TPointXY0* pt) = 0;
  // The class's path on the surface.
  virtual void DrawEnt();
  virtual void Draw_UsingMatrix();
  virtual void ApplyMatrix();
  virtual bool Matrix_Ok();
  virtual TPointXY0* getPointPtr_default();
  // Releases the point when the entity owns its points.
  virtual void DeletePt(TPointXY0* pt);
  virtual void DeletePts();
  virtual void startPath(const TPointXY0& p);
  virtual bool isSmall(TPointXY0* size, TPointXY0* deviceSize);
  virtual bool smallDraw();
  virtual short get_minPixels();
  // The box of the points with geoPt; false when there is none.
  virtual bool SetExtents2();
  // Points into a compatible target: shared points shared when share is set,
  // coordinates copied otherwise.
  virtual void CopyPts2(WuxDrawEnt* target, bool share);
  virtual void Stroke();
  virtual void SetStrokeParams();
  virtual void FlipPts();
  // A new default instance of the concrete class; null here.
  virtual WuxDrawEnt* CopyEnt();
  virtual bool Draw2();
  virtual void ExclusionExtents();
  virtual void ImplementColor();
  virtual void ImplementPattern();
  virtual bool FlipY();
  // Asks every exclusion; the last one that holds p becomes lastExcludeHit.
  virtual bool ContainsPt_exclude(const TPointXY0& p, bool fill);
  virtual void TransformMatrix2(TvgMatrix m, transformTypes kind);
  virtual TMessenger0* MessProc();
  virtual TwuxQueueOrStackM<WuxDrawEnt>* ExcludeList();

 public:
  // Stores the owner, unless it is the default owner.
  virtual void set_ownerEnt(WuxDrawEnt* owner);
  // The owner, or the default owner when there is no real one.
  virtual WuxDrawEnt* get_ownerEnt();
  // An owner is set and is not the entity itself.
  virtual bool ownerOk();
  virtual WuxDrawEnt* DefaultOwner();
  virtual Tvgintf* get_vgintf();
  // Null while there is no layer.
  virtual WuxLayer* get_layer();
  // Null while there is no drawing.
  virtual WuxDrawing* get_drawing();
  virtual bool Compatible(WuxDrawEnt* other);
  virtual unsigned int getPtCount();
  virtual TPointXY getPoint(unsigned int i);
  virtual TPointXY0* getPointPtr(unsigned int i);
  // Share code 0: copies p into slot i. Otherwise slot i shares the point
  // registered for the code (made from p on first use).
  virtual void setPoint(unsigned int i, const TPointXY0& p, unsigned long shareCode);
  virtual void setPoint_private(unsigned int i, TPointXY0* pt);
  virtual unsigned int getShareCode(unsigned int i);
  virtual bool IsPtSharable(unsigned int i);
  virtual bool IsPtShared(unsigned int i);
  // Slot i releases its point and shares the point of the slot *pt. When that
  // point is not shareable, *pt is first given a shareable copy and its plain
  // point is released: pass the other holder's own slot, or a shareable point.
  virtual void SharePt(unsigned int i, TPointXY0** pt);
  // Slot i gets a private copy of its shared point, which is returned.
  virtual TPointXY0* UnSharePt(unsigned int i);
  virtual void set_StartPt(const TPointXY0& p);
  virtual TPointXY get_StartPt();
  virtual void set_OnPath(bool on);
  virtual bool get_OnPath();
  virtual TPointXY get_CurrentDrawPt();
  // The point where a path through the entity ends.
  virtual TPointXY get_PathPt(const TPointXY0& p) = 0;
  virtual bool IsDuoEnt();
  virtual bool IsDuoGroup();
  virtual void reset_NewEntFlag();
  // Marks this entity and every owner above it changed.
  virtual void set_NewEntFlag();
  virtual bool NewEntFlag();
  virtual std::string getNote();
  virtual void SetExtents();
  // False for an entity that cannot be drawn; otherwise r (when given)
  // receives the extents, transformed by the drawing matrix when there is one.
  virtual bool GetExtents(TCadRect* r);
  virtual TCadRect GetExtents2();
  // Valid and taken under the current rectangle rotation angle.
  virtual bool get_ExtentsValid();
  virtual void set_ExtentsValid(bool valid);
  // Invalidates the extents of this entity and every owner above it; whether
  // they were valid.
  virtual bool ResetExtents();
  virtual void ResetExtents_components();
  virtual void MidPoint(TPointXY0* out);
  virtual void Refresh_Drawing();
  virtual bool okToDraw();
  virtual bool okToUse();
  virtual bool Draw();
  virtual void Draw4();
  virtual void DrawExclusions();
  virtual bool ContainsPt(const TPointXY0& p, bool fill);
  virtual bool ContainsPt_extents(const TPointXY0& p);
  virtual bool ZoomOn();
  // The index of the point nearest p; all bits set when there is none.
  virtual unsigned int NearestPt(const TPointXY0& p);
  virtual void Move(const TPointXY0& offset);
  virtual void Resize(const TPointXY0& origin, const TPointXY0& factors);
  // Positive angles turn counter-clockwise on the screen.
  virtual void Rotate(const TPointXY0& centre, double angle);
  virtual WuxDrawEnt* Copy(WuxDrawEnt* target, bool share);
  virtual void CopyParameters(WuxDrawEnt* target, bool share);
  virtual void CopyOptions(WuxDrawEnt* target);
  virtual void CopyPts(WuxDrawEnt* target, bool share);
  virtual void CopyGradient(WuxDrawEnt* target);
  virtual void CopyMatrix(WuxDrawEnt* target, bool byReference);
  // Mirrors the entity about the line.
  virtual void FlipEnt(const TLine& line);
  virtual void TransformMatrix(TvgMatrix m, transformTypes kind);
  virtual void TransformEnt(TvgMatrix m, transformTypes kind);
  virtual void TransformGradient(TvgMatrix m, transformTypes kind);
  virtual void TransformComponents(TvgMatrix m, transformTypes kind);
  virtual void TransformExcludes(TvgMatrix m, transformTypes kind);
  // Skews about the line at -y: moves by +y, skews, moves back.
  virtual void SkewX(double angle, double y);
  virtual void SkewY(double angle);
  virtual TvgMatrix Rotate_Matrix(const TPointXY0& centre, double angle);
  // Point i is shared and was transformed already in this transform call.
  virtual bool Shared_done(int index);
  // The drawing matrix, made as the identity on first use.
  virtual TvgMatrix* VgMatrix();
  // Stores the matrix. A matrix made by VgMatrix is counted and freed by
  // the last entity holding it; any other stays the caller's.
  virtual void set_VgMatrix(TvgMatrix* m);
  virtual void copy_color(TwuxColor c, bool all);
  virtual void set_color(unsigned int colour, bool all);
  virtual unsigned int get_color();
  virtual TwuxColor* wuxColor();
  // Takes g over and frees the gradient held before.
  virtual void set_gradient(TColorGradient* g);
  virtual TColorGradient* get_gradient();
  virtual bool gradientExists();
  virtual void set_colorFlag(TColorFlag flag, bool all);
  virtual TColorFlag ColorFlag();
  virtual void set_width(float w);
  virtual float get_width();
  virtual void set_fill(bool on);
  virtual bool get_fill();
  virtual void set_hide(bool on);
  virtual bool get_hide();
  virtual void set_noDelete(bool on);
  virtual bool get_noDelete();
  virtual void set_dashes(TDashPattern* p);
  virtual TDashPattern* Dashes();
  virtual bool dashes_use();
  virtual TDashPattern* DashDefault();
  virtual void set_capStyle(char cap);
  virtual char get_capStyle();
  virtual void set_joinStyle(char join);
  virtual char get_joinStyle();
  virtual void set_sides(short sides);
  virtual short get_sides();
  virtual void set_close(bool on);
  virtual bool get_close();
  // The entity's own font attributes for texts and composites, its owner's
  // for every other entity, the default ones without owner. The setters of a
  // plain entity therefore change its owner's attributes; a free plain entity
  // changes nothing, since the default attributes are everyone's.
  virtual WuxFontInfo* FontInfo();
  virtual void set_FontCode(int code, bool all);
  virtual int get_FontCode();
  virtual std::string get_FontFamily();
  virtual void set_FontCodeFromStr(std::string name, bool all);
  virtual void set_Weight(short w);
  virtual short get_Weight();
  virtual int get_WeightIndex();
  virtual void set_Style(FontStyle s);
  virtual FontStyle get_Style();
  virtual int get_StyleIndex();
  virtual void set_Stretch(char c);
  virtual char get_Stretch();
  virtual WuxPattern* Pattern();
  virtual int PatternCode();
  virtual void set_Pattern(WuxPattern* p);
  virtual void set_PatternFromCode(int code);
  virtual void set_PatternFromStr(std::string name);
  virtual bool PatternOK(WuxPattern* p);
  virtual bool Pattern_OKtoUse(WuxPattern* p);
  virtual WuxPattern* Pattern_Null();
  virtual bool IsComposite2();
  virtual bool IsGroup();
  virtual bool IsLayer();
  virtual bool IsDrawing();
  virtual bool canFill();
  virtual bool IsComponent();
  virtual bool IsPath();
  virtual bool IsPathEnt();
  virtual bool IsExclusion();
  virtual bool SearchExcludes(WuxDrawEnt* e);
  // e leaves its chain and becomes an exclusion of this entity. Refused,
  // with nothing changed, for e itself, a default entity, an entity that
  // cannot leave its chain, or when exclusions are not allowed.
  virtual bool addExclude(WuxDrawEnt* e);
  // e leaves the exclusions and is deleted, or with toLayer handed to the
  // layer the entity is in; without a layer that takes it, it stays an
  // exclusion.
  virtual void RemoveExclude(WuxDrawEnt* e, bool toLayer);
  virtual void deleteExcludes();
  virtual WuxDrawEnt* getExcludeFirst();
  virtual WuxDrawEnt* getExcludeNext();
  virtual bool typeOK(short code);
  virtual bool DeleteEntity(WuxDrawEnt* e, bool keep);
  virtual void deleteEnts(bool reset);
  virtual WuxDrawEnt* get_firstEnt();
  virtual int EntCount();
  virtual WuxDrawEnt* NextEnt();
  virtual bool AddEntity(WuxDrawEnt* e);
  virtual bool InsertEntity(WuxDrawEnt* e, WuxDrawEnt* before);
  // A dotted outline ("0,2") with round caps. The shared default pattern is
  // never rewritten: without a drawing to take a dot pattern from, nothing
  // changes.
  virtual void SetDotPattern(double size);
  virtual std::string typeString();
  // The point is geometry that transformations move.
  virtual bool geoPt(int index);
  virtual void line_to(const TPointXY0& p);
  virtual void draw_arc(const TPointXY0& centre, double radius, double angle1, double angle2,
                        bool negative);
  virtual void draw_translate(const TPointXY0& p);
  virtual void set_Selectable(bool on);
  virtual bool Selectable();

  CadEntTypes TypeCode() const { return typeCode; }
  WuxDrawEnt* LastExcludeHit() const { return lastExcludeHit; }
  std::int16_t ReservedShort() const { return reservedShort; }
  void set_ReservedShort(std::int16_t v) { reservedShort = v; }
  const std::string& EntText() const { return entText; }
  void set_EntText(std::string text) { entText = std::move(text); }
  TEntNote* Note() const { return note; }
  void set_Note(TEntNote* n) { note = n; }

  // A new point object for a point slot, at (0,0).
  static TPointXY0* createPt();
  // (0,0), returned for missing points.
  static TPointXY& NullPt();
  // The list functions every exclusion chain is handled with.
  static TwuxQueueOrStackM<WuxDrawEnt>* excludeList();

  // Device size below which an entity counts as small.
  static short minPixels;
  // Pick width in device units, whether picking uses it instead of each
  // entity's width, and the pick tolerance in drawing units.
  static int containsPt_width;
  static bool use_containsPtWidth;
  static double containsPt_tolerance;

 protected:
  TCadRect extents;
  TwuxColor colour;
  TColorGradient* gradient;
  bool extentsValid;
  bool selectable;
  bool ownsPoints;
  double extentsAngle;
  TColorFlag colorFlag;
  float width;
  bool hide;
  bool fill;
  bool noDelete;
  bool newEntFlag;
  std::int8_t capStyle;
  std::int8_t joinStyle;
  TDashPattern* dashes;
  TvgMatrix* matrix;
  WuxDrawEnt* ownerEnt;
  TwuxOwner<WuxDrawEnt>* excludes;
  CadEntTypes typeCode;
  std::int16_t reservedShort;
  std::string entText;
  WuxDrawEnt* nextDisplayed;

 public:
  // The entity's code in the drawing store.
  std::int32_t EntCode;

 protected:
  WuxDrawEnt* lastExcludeHit;
  bool excludesAllowed;
  TEntNote* note;

 private:
  // The font attributes a setter may change: null for the default ones,
  // which a free plain entity answers with but never changes.
  WuxFontInfo* WritableFontInfo();
  // The attributes are the entity's own, not its owner's or the defaults.
  bool OwnFontInfo();
  // Drops this entity's hold on its matrix and holds m instead.
  void HoldMatrix(TvgMatrix* m);
  // Copies the other entity's gradient, exclusions and matrix reference
  // into this one, which has none of them.
  void CopyOwnedFrom(const WuxDrawEnt& other);
  // Takes this entity out of the chain it is in, and out of its owner's
  // pick state.
  void LeaveChain();
  // A point slot that may be written and released: not a missing point.
  TPointXY0* SlotPt(unsigned int i);
  // The extents as drawn with the matrix: turned about their centre.
  TCadRect MatrixExtents();

 protected:
  // e is in a chain it cannot be taken out of: one without a real owner, an
  // exclusion chain, or e is protected (noDelete).
  static bool CannotLeaveChain(WuxDrawEnt* e);
  // The surface of this entity's drawing pass (Draw, ContainsPt), asked of
  // get_vgintf once when the pass started; get_vgintf outside a pass.
  Tvgintf* PassSurface();
};
