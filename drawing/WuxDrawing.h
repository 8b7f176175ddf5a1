#pragma once

#include <string>

#include "TDashPattern.h"
#include "TMessenger.h"
#include "Tvgintf.h"
#include "TwuxColor.h"
#include "TwuxQueueOrStack.h"
#include "WuxDrawComposite.h"
#include "WuxLayer.h"
#include "WuxStrCode2ListS.h"

class TDrawCells;

// The root of what is drawn: named layers bound to one surface and one
// messenger (neither owned), the view (zoom factor and the surface's
// matrix) with conversions between device and drawing coordinates, three
// drawing passes by layer ztype, picking under a point, and the
// drawing-wide lists (dash patterns, fonts through the surface, the drill
// list of picks, basic colours) and the cell grid.
//
// Layers are not in the child chain: the drawing's first child is its first
// layer and each layer's next is the layer of the next name, so extents,
// transformations, hit tests and copies reach every layer in list order.
// Entities go into layers, never into the drawing itself.
class WUXCAIRO_API WuxDrawing : public WuxDrawComposite {
 public:
  using DashListType = WuxStrCode2ListS<TDashPattern>;

  WuxDrawing(Tvgintf* surface, TMessenger0* messenger);
  WuxDrawing(const WuxDrawing&) = delete;
  WuxDrawing& operator=(const WuxDrawing&) = delete;
  // Deletes every layer (protected ones too), the layer list, the dash
  // patterns and the grid; the surface and messenger stay the caller's.
  ~WuxDrawing() override;

 protected:
  WuxDrawEnt* CopyEnt() override;
  TMessenger0* MessProc() override;
  void ImplementColor() override;

 public:
  Tvgintf* get_vgintf() override;
  WuxLayer* get_layer() override;
  WuxDrawing* get_drawing() override;
  unsigned int get_color() override;
  void set_colorFlag(TColorFlag flag, bool all) override;
  bool IsDrawing() override;
  void deleteEnts(bool reset) override;
  WuxDrawEnt* get_firstEnt() override;
  // The number of layers.
  int EntCount() override;
  bool AddEntity(WuxDrawEnt* e) override;
  bool InsertEntity(WuxDrawEnt* e, WuxDrawEnt* before) override;
  // Picking with growing tolerance: up to three rounds of 1, 2 and 4 times
  // the pick width (a fill try in the second), then the extents.
  WuxDrawEnt* GetEntity_extents(const TPointXY0& p, WuxDrawEnt* start) override;

  // The topmost selectable entity under p. With start, start joins the
  // drill list so that the next entity below it is found; without, the
  // drill list is emptied.
  virtual WuxDrawEnt* GetEntity(const TPointXY0& p, bool fill, WuxDrawEnt* start);
  // 1.
  virtual TColorFlag get_colorFlag();
  virtual TLayerList* get_LayerList();
  virtual void set_LayerList(TLayerList* list);
  virtual TDrawCells* DrawCells();

 protected:
  virtual WuxLayer* CreateLayer();
  virtual void CompressLayer(WuxLayer* source, WuxLayer* target);
  virtual bool Draw2_drawing(TCadRect window);
  virtual bool Draw3(TCadRect window, int ztype);
  virtual void Calc_ContainsPt_tolerance();

 public:
  virtual void set_vgintf(Tvgintf* surface);
  virtual void Reset();
  // Window in drawing coordinates.
  virtual bool Draw_drawing(TCadRect window);
  virtual void DrawOneLayer(WuxLayer* layer, TCadRect window);
  // 0 gives the default width; a negative width is in device units.
  virtual void SetLineWidth(float w);
  virtual float getGreaterWidth(float a, float b);
  virtual bool BlackBkgrnd();
  virtual unsigned int BackgrndColor();
  virtual float DefaultWidth();
  virtual void set_DefaultWidth(float w);
  virtual float DefaultWidth2();
  virtual void ZoomRect(TCadRect r);
  virtual void ZoomTo(double factor, const TPointXY0& centre);
  virtual void PanBy(const TPointXY0& d);
  virtual void ZoomByFactor(double f);
  virtual void PanTo(const TPointXY0& p);
  // Drawing units per device unit.
  virtual double ZoomFactor();
  virtual void set_ZoomFactor(double z);
  virtual void ZoomReset();
  virtual void ZoomExtents();
  virtual TPointXY MidPt();
  virtual TCadRect CurrentWindow();
  virtual TPointXY ConvertToMapCords(const TPointXY0& p);
  virtual TPointXY ConvertToMapDistance(const TPointXY0& p);
  virtual TPointXY ConvertToDeviceCords(const TPointXY0& p);
  virtual TPointXY ConvertToDeviceDistance(const TPointXY0& p);
  virtual bool get_FlipY();
  virtual void set_FlipY(bool on);
  virtual void SetFillRule(char rule);
  virtual double get_tolerance();
  virtual void SetColors();
  virtual void SetBasicColors();
  virtual bool AddLayer2(WuxLayer* layer, std::string name, bool replace);
  // The list's answer: false for an unknown or protected layer.
  virtual bool DeleteLayer(std::string name, bool keep);
  virtual void DeleteAllLayers();
  virtual void ClearAllLayers();
  virtual WuxLayer* get_firstLayer();
  // Without the name and create, the default layer, which is no part of
  // any drawing.
  virtual WuxLayer* get_Layer(std::string name, bool create);
  virtual int get_LayerCount();
  virtual void CompressLayers(WuxLayer* target, bool viaCopy);
  virtual Tvgintf::FontList* FontList();
  virtual int get_FontCodeFromStr(std::string name);
  virtual std::string get_FontStrFromCode(int code);
  virtual bool DeleteFont(std::string name);
  virtual void Refresh();
  virtual TCadRect GetDisplayRect();
  // Hooks for the application; nothing here.
  virtual bool writeSurface(std::string fileName);
  virtual void BeforeDraw(TCadRect window);
  virtual void AfterDraw();
  virtual void CaptureDrawing();
  virtual void RestoreCapture();
  virtual WuxDrawEnt* GetEntity2(const TPointXY0& p, bool fill, WuxDrawEnt* start);
  virtual WuxDrawEnt* GetEntity_extents2(const TPointXY0& p, WuxDrawEnt* start);
  virtual TObjQueueS<WuxDrawEnt>* DrillList();
  virtual void PreviousZoom();
  virtual void RedoZoom();
  virtual DashListType* DashList();
  virtual TDashPattern* GetDashFromName(std::string name);
  virtual TDashPattern* GetDashFromCode(int code);
  // The plain drawing keeps no fill patterns: the pattern drawing does.
  virtual WuxPattern* CreatePattern(WuxLayer* layer);
  virtual bool AddPattern(WuxPattern* p, std::string name, bool makeUnique);
  virtual WuxPattern* FirstPattern();
  virtual WuxPattern* get_PatternFromStr(std::string name);
  virtual WuxPattern* get_PatternFromCode(int code);
  virtual void DeletePatterns(bool all);
  virtual bool DeletePattern(std::string name, bool keep);
  virtual int MinPatternCode();
  virtual int GetPatternCode();
  // The drawing's own parameters, then each layer (not temporary, not
  // hidden with skipHidden) into the target's layer of that name; the
  // target's other layers stay unless deleteFirst.
  virtual bool CopyDrawing(WuxDrawing* target, bool deleteFirst, bool skipHidden);
  virtual void set_NoSmall(bool on);
  virtual bool NoSmall();

  const std::string& DrawingText() const { return drawingText; }
  void set_DrawingText(std::string text) { drawingText = std::move(text); }
  bool Drawn() const { return drawn; }

  // The process-wide list of named colours SetBasicColors fills: the same
  // list as the free BasicColors(), made on first use.
  static TwuxListS<TwuxColorName, std::string>* BasicColors();
  bool RefreshNeeded() const { return refreshNeeded; }

 private:
  TLayerList* layerList;
  DashListType* dashList;
  Tvgintf* vgintf;
  TDrawCells* drawCells;
  double zoomFactor;
  float defaultWidth;
  float defaultWidth2;
  TObjQueueS<WuxDrawEnt> drillList;
  TMessenger0* messenger;
  std::string drawingText;
  bool drawn;
  bool refreshNeeded;
  bool noSmall;
  TwuxListS<TwuxColorName, std::string>* basicColors;

  // Puts a layer in front of the displayed chain of layers.
  void PushDisplayedLayer(WuxLayer* layer);
  // Calls f for each layer in list order; f may delete or add layers.
  template <class F>
  void ForEachLayer(F f);

  friend class WuxLayer;
};
