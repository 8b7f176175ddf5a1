#pragma once

#include <cstdint>

// Entity type codes. The drawing store saves them as the entity type and
// rebuilds entities from them, so the numbers never change. Codes without a
// class of their own (15, 18, 20) are still valid codes.
enum CadEntTypes : std::int32_t {
  cetComposite = -2,
  cetUnknown = -1,
  cetDrawing = 0,
  cetLayer = 1,
  cetLine = 2,
  cetCircle = 3,
  cetRegPolygon = 4,
  cetText = 5,
  cetGroup = 6,
  cetMultiLine = 7,
  cetPolygon = 8,
  cetParallel = 9,
  cetCone = 10,
  cetEllipse = 11,
  cetCurve = 12,
  cetPath = 13,
  cetRectRound = 14,
  cetVirtualPoint = 15,
  cetArrow = 16,
  cetArrowHead = 17,
  cetOther = 18,  // matches every entity in typeOK
  cetStar = 19,
  cetArrowLine = 20,
  cetArrowHeadLine = 21,
  cetContour = 24,
  cetGrid = 28,
  cetHeart = 30,
  cetHeartGroup = 31,
  cetBoxText = 34,
  cetDuoGroup = 35,
  cetBoundBox = 36
};
