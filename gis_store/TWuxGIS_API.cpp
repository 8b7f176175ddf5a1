/*
 * Implements the GIS facade by passing each read, write or delete to the owned TGisData store
 * after opening the directory's database. The current point, polygon and line groups are kept in a
 * group set, and the accessors and setters only forward to it. Every operation first calls
 * SetDb_gis, so a failed open returns false before any group is touched. The group type then picks
 * one of three store calls.
 */
#include "TWuxGIS_API.h"

#include <utility>

#include "TGisData.h"
#include "TMessenger.h"
#include "TuiUtils.h"

TWuxGIS_API0::~TWuxGIS_API0() = default;

// The store reports through Messenger_Utils; it is owned here and freed with the facade.
TWuxGIS_API::TWuxGIS_API() : store(std::make_unique<TGisData>(&Messenger_Utils)) {}

TWuxGIS_API::~TWuxGIS_API() = default;

TPtGroup_gis* TWuxGIS_API::PtGroup() {
  return groups.PtGroup();
}

TPolyGroup_gis* TWuxGIS_API::PolyGroup() {
  return groups.PolyGroup();
}

TPolyGroup_gis* TWuxGIS_API::LineGroup() {
  return groups.LineGroup();
}

void TWuxGIS_API::set_PtGroup(TPtGroup_gis* group) {
  groups.set_PtGroup(group);
}

void TWuxGIS_API::set_PolyGroup(TPolyGroup_gis* group) {
  groups.set_PolyGroup(group);
}

void TWuxGIS_API::set_LineGroup(TPolyGroup_gis* group) {
  groups.set_LineGroup(group);
}

bool TWuxGIS_API::ReadGroup(std::string directory, GisDataTypes type, std::string id, bool clear) {
  // The id is used only after the database opened; a type outside the three kinds still opens the
  // database and then returns false.
  if (!SetDb_gis(std::move(directory))) return false;
  switch (type) {
    case gdtPoints:
      // A null result from the store's read is the failure case, e.g. an id that is not stored.
      return store->ReadPtGroup(std::move(id), PtGroup(), clear) != nullptr;
    case gdtPolygons:
      return store->ReadPolyGroup(std::move(id), PolyGroup(), clear) != nullptr;
    case gdtLines:
      return store->ReadLineGroup(std::move(id), LineGroup(), clear) != nullptr;
    default:
      return false;
  }
}

bool TWuxGIS_API::WriteGroup(std::string directory, GisDataTypes type) {
  if (!SetDb_gis(std::move(directory))) return false;
  switch (type) {
    case gdtPoints:
      return store->WritePts(PtGroup());
    case gdtPolygons:
      return store->WritePolyGroup(PolyGroup());
    case gdtLines:
      return store->WriteLineGroup(LineGroup());
    default:
      return false;
  }
}

bool TWuxGIS_API::DeleteGroup(std::string directory, GisDataTypes type, std::string id) {
  if (!SetDb_gis(std::move(directory))) return false;
  switch (type) {
    case gdtPoints:
      return store->DeletePtGroup(std::move(id));
    case gdtPolygons:
      return store->DeletePolyGroup(std::move(id));
    case gdtLines:
      return store->DeleteLineGroup(std::move(id));
    default:
      return false;
  }
}

TGisData* TWuxGIS_API::GisData() {
  return store.get();
}

bool TWuxGIS_API::SetDb_gis(std::string directory) {
  // The file name is fixed, so each directory has one store file; the full path is built by the UI
  // utilities.
  return store->SetDb(UiUtils()->MakeFullPath(std::move(directory), "WuxGIS_Data.sqlite"));
}

// Returned through the interface, so callers delete it through TWuxGIS_API0's virtual destructor.
TWuxGIS_API0* Create_WuxGisApi() {
  return new TWuxGIS_API();
}
