// The GIS store's project settings: the Options row, the display list and
// the project points that hold the saved extents.

#include <cstdint>
#include <string>
#include <vector>

#include "StatementCache.h"
#include "StoreSql.h"
#include "TAngleDisplayOptions.h"
#include "TCadRect.h"
#include "TGisData.h"
#include "TPoint2D.h"
#include "TSqlUtils.h"
#include "TTableWux.h"
#include "Tsql_stmt.h"
#include "TvgData.h"
#include "TvgOptions.h"
#include "TwuxDb.h"
#include "WriteOutcome.h"
#include "WuxConstants.h"
#include "WuxNumberText.h"
#include "WuxStrText.h"

using wuxstore::CachedStatement;

namespace {

// The Options row holds at least this many columns; the store reads it by
// position up to "Version_LastWrite".
constexpr unsigned kOptionsColumns = 30;

// Project-point slots: the image extents take 0 and 1, the current zoom 2
// and 3, whatever was read or written before.
constexpr int kImageExtentsIndex = 0;
constexpr int kCurrZoomIndex = 2;

// Option reals as stored: "0" below 1e-20, else six significant digits.
std::string RealText(double value) {
  return stringify(value, wux::kTextZero);
}

std::string FlagText(bool on) {
  return on ? "1" : "0";
}

std::string UnsignedText(std::uint32_t value) {
  return stringify2(static_cast<unsigned int>(value));
}

// Runs sql on db with the values bound in order as texts; the columns'
// affinity stores number texts as the numbers a literal gave. Raises.
void RunBound(TwuxDb* db, const std::string& sql, const std::vector<std::string>& values,
              TMessenger0* messenger) {
  CachedStatement(nullptr, db, messenger, sql).Row([&](Tsql_stmt& stmt) {
    for (std::size_t i = 0; i < values.size(); ++i)
      stmt.writeText(static_cast<short>(i + 1), values[i]);
  });
}

// The distance unit stored beside its name, applied after the name: the name
// alone cannot carry miles, kilometres or no unit. An empty (NULL) column or
// a code outside 0-4 leaves what the name set.
void ApplyUnitCode(const std::string& stored) {
  if (stored.empty()) return;
  const long code = StrToI(stored, 10);
  if (code >= 0 && code <= 4) TPoint2D::setDistUnits(static_cast<int>(code));
}

}  // namespace

void TGisData::SaveOptions(std::string path, TvgData_gis* view, TCadDrawingData* cad) {
  if (view == nullptr) return;
  if (path.empty()) path = db->get_Path();
  TwuxDb side;
  if (path.empty() || side.OpenExisting(path, false) == 0) return;
  TgisOptions* options = view->get_gisOptions();
  TAngleDisplayOptions* angles = view->AngleOptions();
  const std::string update = "Update " + Options->TableName() + " Set";
  // On the side connection: the store's own may be inside a write.
  wuxstore::WriteOutcome(&side, messenger, &errorFlag).Write("SaveOptions", [&] {
    if (!CheckOptionsRec(&side)) return false;
    RunBound(
        &side,
        update +
            " SnapOn = ?, SnapValue = ?, SelectFill = ?, WhiteBackground = ?, "
            "WhiteToBlack = ?, FlipY = ?, PtRadius = ?, Image_File = 'AngOpts', "
            "ImageSuppress = ?, ImageScale = ?, Image_Rotation = ?, Image_Alpha = ?",
        {FlagText(options->SnapOn), RealText(options->SnapValue), FlagText(options->SelectFill),
         UnsignedText(options->get_BackgrndColor()), UnsignedText(options->WhiteToBlackColor()),
         FlagText(options->get_FlipY()), RealText(options->PtRadius()),
         FlagText(options->ImageSuppress), stringify2(angles->AngleMode),
         RealText(angles->get_Origin()), stringify2(static_cast<int>(angles->get_Format()))},
        messenger);
    RunBound(&side,
             update +
                 " Distance_Units = ?, Coordinate_Info = ?, DistTolerance = ?, "
                 "DistTolerance_lonlat = ?, LongLat = ?, DistUnitCode = ?",
             {TPoint2D::getDistStr(), RemoveApostrophes(projectCRS),
              RealText(TPoint2D::get_distTolerance(true)), RealText(view->MaxHeight()),
              FlagText(options->get_lonlat()), stringify2(TPoint2D::getDistUnits(""))},
             messenger);
    if (cad != nullptr) {
      RunBound(
          &side,
          update + " CadDbDir = ?, CadDrawing = ?, CadDisplayFlag = ?, Version_LastWrite = ?",
          {cad->CadDir(), cad->DrawingName(), FlagText(cad->DrawFlag()), UnsignedText(dataVersion)},
          messenger);
    } else {
      RunBound(&side, update + " Version_LastWrite = ?", {UnsignedText(dataVersion)}, messenger);
    }
    return true;
  });
}

int TGisData::getVersion(std::string path) {
  TwuxDb side;
  if (path.empty() || side.OpenExisting(path, false) == 0) return -1;
  return Outcome().Read(0, [&] {
    if (!wuxstore::HasTable(&side, Options->TableName(), messenger)) return 0;
    CachedStatement stmt(nullptr, &side, messenger, "Select version From " + Options->TableName());
    return stmt->Step() ? stmt->Column_Int(0) : 0;
  });
}

void TGisData::ReadOptions(TvgData_gis* view, TCadRect* extents, TCadDrawingData* cad,
                           TCellData* cells) {
  Outcome().Run([&] {
    CachedStatement query(nullptr, db, messenger, "Select * From " + Options->TableName());
    if (query->Step()) ReadOptions2(query.get(), view, extents, cad, cells);
  });
}

void TGisData::ReadOptions2(Tsql_stmt* query, TvgData_gis* view, TCadRect* extents,
                            TCadDrawingData* cad, TCellData*) {
  // A row without the columns of this format was not written by the store.
  if (query == nullptr || query->Column_Count() < kOptionsColumns) return;
  lastReadVersion = query->Column_Int(29);
  if (lastReadVersion <= 0) return;
  TgisOptions* options = view == nullptr ? nullptr : view->get_gisOptions();
  if (options != nullptr) {
    options->SnapOn = query->Column_Int(3) != 0;
    options->SnapValue = query->Column_Double(4);
    options->set_BackgrndColor(static_cast<std::uint32_t>(query->Column_Int(5)));
    options->set_WhiteToBlackColor(static_cast<std::uint32_t>(query->Column_Int(6)));
    options->set_FlipY(query->Column_Int(7) != 0);
    options->set_PtRadius(query->Column_Double(8));
  }
  TPoint2D::setDistUnitsStr(query->Column_Text(9));
  ApplyUnitCode(query->Column_Text(18));
  if (options != nullptr) {
    options->set_lonlat(query->Column_Int(14) != 0);
    options->ImageSuppress = query->Column_Int(16) != 0;
  }
  if (view != nullptr && query->Column_Text(10) == "AngOpts") {
    TAngleDisplayOptions* angles = view->AngleOptions();
    angles->set_Format(static_cast<angFormat>(query->Column_Int(11)));
    angles->set_Origin(query->Column_Double(12));
    angles->AngleMode = query->Column_Int(15);
  }
  projectCRS = query->Column_Text(13);
  // The column holds the tolerance of the mode it was saved in: in long-lat
  // mode the long-lat one, which the plane tolerance must not take.
  const double tolerance = query->Column_Double(17);
  if (tolerance > 0) {
    if (TPoint2D::get_longlat())
      TPoint2D::distTolerance_cordlonlat = tolerance;
    else
      TPoint2D::set_distTolerance(tolerance);
  }
  if (cad != nullptr) {
    cad->set_CadDir(query->Column_Text(26));
    cad->set_DrawingName(query->Column_Text(27));
    cad->set_DrawFlag(query->Column_Int(28) != 0);
  }
  projectPtIndex = kCurrZoomIndex;
  if (extents != nullptr) ReadExtents(extents);
}

void TGisData::Read_lonlat(TvgData_gis* view) {
  if (view == nullptr) return;
  Outcome().Run([&] {
    CachedStatement query(nullptr, db, messenger, "Select * From " + Options->TableName());
    if (query->Step() && query->Column_Count() > 14)
      view->get_gisOptions()->set_lonlat(query->Column_Int(14) != 0);
  });
}

void TGisData::UpdateOption(std::string field, std::string value, std::string condition) {
  if (value.empty()) return;
  Reported().Run([&] {
    if (!CheckOptionsRec(db)) return;
    const std::string name = Options->TableName();
    RunBound(db,
             "Update " + name + " Set " + wuxstore::CheckedField(db, name, field, messenger) +
                 " = ?" + condition,
             {value}, messenger);
  });
}

bool TGisData::CheckOptionsRec(TwuxDb* target) {
  if (target == nullptr || !wuxstore::HasTable(target, Options->TableName(), messenger))
    return false;
  sqlUtils->EnsureOneRec(target, Options->TableName());
  return true;
}

void TGisData::ClearDisplays() {
  Tsql_stmt2 stmt(db, messenger);
  stmt.Sql = "Delete From " + Displays->TableName();
  stmt.Execute2();
}

void TGisData::writeOneLayer(TDisplayData layer) {
  // A layer whose insert cannot be made leaves the colours alone; one whose
  // insert fails still recolours its group.
  bool made = false;
  Outcome().Run([&] {
    CachedStatement insert(nullptr, db, messenger, wuxstore::InsertSql(Displays, messenger));
    made = true;
    insert.Row([&](Tsql_stmt& row) {
      row.Write_Int(1, layer.type);
      row.writeText(2, layer.name);
      row.Write_Int(3, layer.displayFlag);
    });
  });
  if (!made) return;
  const int color = static_cast<std::int32_t>(layer.color);
  if (layer.type == 0) {
    UpdatePtGroupColor(layer.name, color);
  } else if (layer.type == 1 || layer.type == 2) {
    UpdatePolyGroupColor(layer.name, color);
  }
}

void TGisData::ReadDisplays_start(Tsql_stmt* query) {
  if (query == nullptr) return;
  query->Sql = "SELECT * FROM " + Displays->TableName();
  // A failure leaves no statement: the first ReadDisplays_next finds no row.
  Reported().Run([&] { query->Prepare(db, query->Sql); });
}

bool TGisData::ReadDisplays_next(Tsql_stmt* query, std::string* name, int* flag, int* type) {
  if (query == nullptr) return false;
  // A failure ends the list as its last row does.
  const bool row = Reported().Read(false, [&] {
    if (!query->Step()) return false;
    if (name != nullptr) *name = query->Column_Text(1);
    if (flag != nullptr) *flag = query->Column_Int(2);
    if (type != nullptr) *type = query->Column_Int(0);
    return true;
  });
  if (!row) query->Finalize();
  return row;
}

namespace {

std::string DeleteProjectPointSql(const std::string& table, int index) {
  return "Delete FROM " + table + " WHERE OwnerCode = 0 And PtIndex = " + stringify(index);
}

}  // namespace

void TGisData::WriteProjectPoint(TPointXY0& point) {
  const int index = projectPtIndex++;
  // The old point goes only when the new one is in.
  Outcome().Write("ProjectPoint", [&] {
    if (!wuxstore::Finite({point.getX(), point.getY()}))
      wuxstore::RefuseNotFinite(messenger, "Project point " + std::to_string(index), "coordinate");
    wuxstore::Run(db, DeleteProjectPointSql(PolygonPt->TableName(), index), messenger);
    CachedStatement(nullptr, db, messenger, wuxstore::InsertSql(PolygonPt, messenger))
        .Row([&](Tsql_stmt& insert) {
          insert.Write_Int(1, 0);
          insert.Write_Int(2, index);
          insert.Write_Double(3, point.getX());
          insert.Write_Double(4, point.getY());
          insert.Write_Double(5, 0.0);
          insert.Write_Int(6, 0);
        });
  });
}

void TGisData::DeleteProjectPoint(int index) {
  Reported().Run(
      [&] { wuxstore::Run(db, DeleteProjectPointSql(PolygonPt->TableName(), index), messenger); });
}

bool TGisData::ReadProjectPoint(TPointXY0* point) {
  const int index = projectPtIndex++;
  if (point == nullptr) return false;
  const wuxstore::WriteOutcome outcome = Outcome();
  return outcome.Read(false, [&] {
    CachedStatement stmt(
        nullptr, db, messenger,
        "SELECT * FROM " + PolygonPt->TableName() + " WHERE OwnerCode = 0 and PtIndex = ?");
    stmt->Write_Int(1, index);
    if (!stmt->Step()) return false;
    if (stmt->Column_IsNull(2) || stmt->Column_IsNull(3)) {
      wuxstore::ReportNullCoordinate(messenger, "Project point " + std::to_string(index));
      outcome.Failed();
      return false;
    }
    point->setX(stmt->Column_Double(2));
    point->setY(stmt->Column_Double(3));
    return true;
  });
}

void TGisData::saveCurrZoom(TCadRect extents) {
  projectPtIndex = kCurrZoomIndex;
  WriteExtents(extents);
}

void TGisData::WriteExtents(TCadRect extents) {
  WriteProjectPoint(*extents.MinPt());
  WriteProjectPoint(*extents.MaxPt());
}

void TGisData::WriteImageExtents(Timagedata* image) {
  if (image == nullptr) return;
  projectPtIndex = kImageExtentsIndex;
  WriteExtents(image->Extents);
}

void TGisData::ReadExtents(TCadRect* extents) {
  if (extents == nullptr) return;
  ReadProjectPoint(extents->MinPt());
  ReadProjectPoint(extents->MaxPt());
}
