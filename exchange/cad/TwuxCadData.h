#pragma once

#include <string>

#include "TCadRect.h"
#include "TwuxKeys.h"
#include "TwuxQueueOrStack.h"
#include "WuxDrawEnt.h"
#include "WuxOGRExport.h"

class TCadDrawingData;
class TLegendDialog;
class Tvgintf;
class TvgData;
class TvgOptions;
class WuxDrawParallel;
class WuxDrawing;

// The objects of one open CAD drawing: the drawing, its view data and its
// CAD-drawing data (directory, name, draw flag), with the drawing's
// coordinate-system text, default font family and saved view window. It is
// also the entity factory of the CAD store: CreateEnt turns a stored type
// code into a new entity of the right class.
//
// None of the three objects is owned: the application makes them before
// this object and deletes them after it. Copies share the same three
// objects.
class WUXOGR_API TwuxCadData {
 public:
  TwuxCadData(WuxDrawing* drawing, TvgData* vgData, TCadDrawingData* drawingData);
  TwuxCadData(const TwuxCadData&) = default;
  TwuxCadData& operator=(const TwuxCadData&) = default;

  virtual ~TwuxCadData();
  virtual WuxDrawing* Drawing();
  // View options to their defaults, then the drawing's own reset.
  virtual void Reset();
  // A new entity for a stored type code, in *created; it is not added to
  // owner, which only decides whether arrow parts may be made. True when an
  // entity of exactly that type code was made: code 20 gives a line (type
  // 2), unknown codes a plain group, both with false; code 15 sets *created
  // to null; an arrow head (17) without an arrow owner or an arrow-head line
  // (21) without an arrow-head owner makes nothing and leaves *created.
  virtual bool CreateEnt(int type, WuxDrawEnt* owner, WuxDrawEnt** created);
  virtual TCadDrawingData* DrawingData();
  virtual WuxDrawing* DrawingIntf();
  virtual void set_DrawingIntf(WuxDrawing* drawing);
  virtual TvgOptions* vgOptions();
  virtual TvgData* get_vgData();
  virtual Tvgintf* vgIntf();
  virtual std::string get_drawingName();
  virtual void set_drawingName(std::string name);
  virtual TCadDrawingData* get_drawingData();
  // The CAD database file "WuxCad.sqlite" is in dir.
  virtual bool DbExists(std::string dir);
  // Asks the user for the rectangle's dimensions "x, y" (the current ones
  // proposed) and makes the parallelogram the axis-parallel rectangle from
  // its point 0 over those dimensions, y following the flip-y setting. An
  // empty answer changes nothing.
  virtual void MakeRectangle(WuxDrawParallel* parallelogram);
  virtual std::string Coordinate_Info();
  virtual void set_Coordinate_Info(std::string info);

 private:
  TvgData* vgData;
  TCadDrawingData* drawingData;
  WuxDrawing* drawing;
  std::string coordinateInfo;

 public:
  // Saved and restored with the drawing by the CAD store.
  std::string fontFamily = "sans";
  // The saved view window, filled when the CAD store reads a drawing.
  TCadRect zoomRect;
};

// A note of a drawing, kept in the drawing's note list; an entity points to
// it through its note.
class WUXOGR_API TNote : public TwuxQueObj, public TEntNote {
 public:
  TNote() = default;
  explicit TNote(std::string noteText) { text = std::move(noteText); }
};

// The CAD data of the CAD application: adds the drawing's notes, which it
// owns, and the application's legend dialog, which it only hands out.
class WUXOGR_API TwuxCadData2 : public TwuxCadData {
 public:
  TwuxCadData2(WuxDrawing* drawing, TvgData* vgData, TCadDrawingData* drawingData,
               TLegendDialog* legendDialog);
  // Each would own the same notes.
  TwuxCadData2(const TwuxCadData2&) = delete;
  TwuxCadData2& operator=(const TwuxCadData2&) = delete;

  // Deletes every note and the list.
  ~TwuxCadData2() override;
  bool CreateEnt(int type, WuxDrawEnt* owner, WuxDrawEnt** created) override;
  virtual bool EntHasNote(WuxDrawEnt* ent);
  virtual TLegendDialog* LegendDialog();
  virtual TwuxQueueOrStackS<TNote>* NoteList();

 private:
  TLegendDialog* legendDialog;
  TwuxQueueOrStackS<TNote>* noteList;
};
