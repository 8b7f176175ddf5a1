#pragma once

#include <string>
#include <vector>

#include "TMessenger.h"
#include "WuxOGRExport.h"
#include "WuxSpatial_Groups.h"

class TGisData;
class WuxSqlite_Cad;

// Every choice a translation needs and every message it issues: which kinds
// of source and target, which file, directory or driver, which coordinate
// systems, fields, tag rows, network or group. The translation driver and
// the adapters ask it and never ask the user themselves. Every operation has
// a base answer (silent, false, empty, null, -1 for the file kind), so an
// implementation overrides only what it needs; used as it stands, it makes
// every translation stop at the first question (no file kind).
//
// It is also the messenger of the store objects a translation builds; its
// owner keeps it alive as long as they use it. The virtual operations below
// are the exported interface: their order is fixed, after Message and
// Message_confirm, which come first from TMessenger_none.
class WUXOGR_API TOGRintf0 : public TMessenger_none {
 public:
  virtual ~TOGRintf0();
  virtual bool ConfirmCRS();
  virtual void ShowSourceCRS(const std::string& crs);
  virtual void ShowTargetCRS(const std::string& crs);
  virtual std::string SourceCRS();
  virtual std::string TargetCRS();
  virtual void ErrorMessage(const std::string& text, const std::string& caption);
  virtual bool TransformFlag();
  virtual void BeforeTransform();
  virtual void OnTransformResult(bool made);
  virtual bool ExtraQuestion();
  // Fills holder with the option texts to hand to GDAL and out with
  // pointers to them, followed by a null; returns the number of texts. out
  // has room for maximum pointers, the null included. The base writes only
  // the null (none when maximum is below 1).
  virtual int OptionStrings(std::vector<std::string>& holder, char** out, int maximum);
  virtual void OnCadStore(WuxSqlite_Cad* store);
  virtual std::string GroupName(bool forTarget);
  virtual bool NewDrawingWanted();
  virtual void OnGisStore(TGisData* store);
  virtual std::string Directory(const std::string& prompt, const std::string& storeFile);
  virtual std::string ChooseName(const std::string& prompt, const std::vector<std::string>& names,
                                 const std::string& defaultName, bool flag);
  virtual std::string GroupNameFor(GisDataTypes dataType);
  virtual int FileType(bool forSource);
  virtual std::string DriverName();
  virtual void ShowSourceName(const std::string& name);
  virtual void ShowTargetName(const std::string& name);
  virtual std::string TargetFile(const std::string& prompt, const std::string& defaultPath);
  virtual std::string SourceFile(const std::string& prompt, const std::string& defaultPath);
  // True: the coordinate system is read in traditional GIS order (x is
  // longitude or easting); false: in the order its authority defines.
  virtual bool SourceAxisOrder();
  virtual bool TargetAxisOrder();
  virtual std::string OnDriversRegistered();
  virtual void OnOsmAdapter();
  virtual void ShowOsmRowsTitle(const std::string& title, bool points);
  virtual std::string OsmSource();
  virtual std::vector<std::string>* IncludedRows();
  virtual std::vector<std::string>* ExcludedRows();
  virtual bool AllNodesRequired();
};
