#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "WuxGISExport.h"
#include "WuxSpatial_Groups.h"

// A point group as the GIS store keeps it: also a colour and the code of its
// owner row in the store (-1 until it is stored). Not copyable: copy the
// points through Copy and the settings through CopyOptions_gis.
class WUXGIS_API TPtGroup_gis : public TPtGroup {
 public:
  TPtGroup_gis();

  virtual std::uint32_t Color();
  virtual void set_Color(std::uint32_t colour);
  // CopyOptions, then the colour; the group code stays the target's.
  virtual void CopyOptions_gis(TPtGroup_gis* target);
  virtual void set_GroupCode(int code);
  virtual int GroupCode();

 private:
  std::uint32_t color = 0xFF000000u;
  std::int32_t groupCode = -1;
};

// A polygon, line or contour group as the GIS store keeps it: also a colour,
// a fill flag, a label size and the code of its group row (-1 until it is
// stored).
//
// It also assembles multi-part features: between StartAdds_parts and
// FinishAdds_parts, the parts of one feature arrive one after another under
// its id through AddPoly_parts. The part with the largest extents area (the
// later of equal ones) is added under the id, every other one under the id
// followed by "_Part" and a number from 1. A part passed to AddPoly_parts is
// the group's from then on: one it cannot add (null, id in use) is deleted.
class WUXGIS_API TPolyGroup_gis : public TPolyGroup {
 protected:
  // One part of the feature id: kept pending while it is the largest so far,
  // else added under a derived id.
  virtual bool AddMultiPoly(TGisPolygon0* polygon, std::string id);

 public:
  TPolyGroup_gis(GisDataTypes type, TRecordsNav0<TGisPolygon0, std::string>* nav, bool own);
  // A part still pending is the group's.
  ~TPolyGroup_gis() override;

  virtual void StartAdds_parts();
  // Adds the pending part of the last feature and leaves parts mode.
  virtual void FinishAdds_parts();
  // Outside parts mode, AddPoly. False when the polygon was refused (and
  // deleted).
  virtual bool AddPoly_parts(TGisPolygon0* polygon, std::string id);
  virtual double LabelSize();
  virtual void set_LabelSize(double size);
  virtual std::uint32_t Color();
  virtual void set_Color(std::uint32_t colour);
  virtual bool Fill();
  virtual void set_Fill(bool on);
  virtual void set_GroupCode(int code);
  virtual int GroupCode();

  // The history text, which the GIS store keeps beside the group.
  std::string History() const { return history; }
  void set_History(std::string text) { history = std::move(text); }

 private:
  // AddPoly, deleting a polygon it refuses.
  bool AddOrDelete(TGisPolygon0* polygon, const std::string& id);
  void AddPendingPart();

  std::uint32_t color = 0xFF000000u;
  bool fill = false;
  double labelSize = 25.0;
  std::string partId;
  TGisPolygon0* mainPart = nullptr;
  double mainPartArea = 0.0;
  std::int32_t partCounter = -1;
  std::int32_t groupCode = -1;
};
