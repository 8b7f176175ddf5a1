#pragma once

#include <string>

#include "WuxDrawing.h"
#include "WuxPattern.h"
#include "WuxStrCode2ListS.h"

class WuxDraw_BoundingBox;

// The drawing that keeps the fill patterns: a named, coded list of them
// (codes from 16000) that it owns, and a view in which one pattern's layer
// is shown for editing together with a bounding box of its repeat
// rectangle. While a pattern is shown the drawing works on a second layer
// list (the shown pattern's layer and the protected "BoundBox" layer); its
// own list is put back when the showing ends. The layers in the shown list
// belong to their patterns: leaving the list never deletes them.
class WUXCAIRO_API WuxDrawing_pattern : public WuxDrawing {
 public:
  using PatternListType = WuxStrCode2ListS<WuxPattern>;

  WuxDrawing_pattern(Tvgintf* surface, TMessenger0* messenger);
  WuxDrawing_pattern(const WuxDrawing_pattern&) = delete;
  WuxDrawing_pattern& operator=(const WuxDrawing_pattern&) = delete;
  // Ends a showing first, then deletes every pattern with its layer.
  ~WuxDrawing_pattern() override;

  // The layers, the view, the grid, the shown layers and every pattern
  // that does not belong to the project.
  void Reset() override;
  // A new pattern on this drawing's surface (with a new layer when null).
  WuxPattern* CreatePattern(WuxLayer* layer) override;
  // p under name; with makeUnique a taken name is tried again with 2, 3, ...
  // appended. The null pattern is never added.
  bool AddPattern(WuxPattern* p, std::string name, bool makeUnique) override;
  WuxPattern* FirstPattern() override;
  WuxPattern* get_PatternFromStr(std::string name) override;
  WuxPattern* get_PatternFromCode(int code) override;
  // Every pattern, or those that do not belong to the project.
  void DeletePatterns(bool all) override;
  bool DeletePattern(std::string name, bool keep) override;
  int MinPatternCode() override;
  int GetPatternCode() override;

  virtual PatternListType* PatternList();
  // While a pattern is shown: every layer but "BoundBox" leaves the shown
  // list, undeleted.
  virtual void DeletePatternLayers();
  // Shows the pattern's layer, zoomed on its repeat rectangle at its scale;
  // false when there is no such pattern (the drawing still shows the
  // pattern layers).
  virtual bool ShowPattern(std::string name);
  // Back to the drawing's own layers and the zoom from before the first
  // showing; nothing when no pattern is shown.
  virtual void UnShowPattern();
  virtual WuxDraw_BoundingBox* BoundBox();

  WuxPattern* ShownPattern() const { return shownPattern; }
  bool ShowingPatterns() { return get_LayerList() == patternLayers; }

 private:
  WuxPattern* shownPattern;
  std::string patternText;
  WuxLayer* boundBoxLayer;
  TLayerList* patternLayers;
  TLayerList* savedLayers;
  double savedZoom;
  PatternListType* patternList;
  WuxDraw_BoundingBox* boundBox;

  // Takes every layer but "BoundBox" out of the shown list, undeleted.
  void UnlinkPatternLayers();
  // Takes the layer out of the shown list when it is there.
  void UnlinkLayer(WuxLayer* layer);
};
