// A network's option strings and its display settings.

#include <cmath>
#include <cstdint>
#include <string>

#include "StoreSql.h"
#include "TGisNetwork.h"
#include "TGisNetworkIO.h"
#include "TGisNetworkIOInternal.h"
#include "TTableWux.h"
#include "Tsql_stmt.h"
#include "TvgData.h"
#include "TvgOptions.h"
#include "TwuxDb.h"
#include "WuxConstants.h"
#include "WuxStrUtils.h"

using wuxnet::Finite;
using wuxstore::NotFiniteText;

namespace {

// The option name under which the database version of the last write is kept.
constexpr const char* kVersionOption = "Version_LastWrite";

std::string Flag(bool on) {
  // Flags go into statements as the literals 1 and 0.
  return on ? "1" : "0";
}

}  // namespace

// ---- Option strings

void TGisNetworkIO::deleteOptionStr(std::string name) {
  // Removes every row of the name under the current network code, so duplicates go too.
  Outcome(false).Run([&] {
    Tsql_stmt stmt(messenger);
    stmt.Prepare(netDb,
                 "DELETE From " + options->TableName() + " WHERE Network_Code = ? And Name = ?");
    stmt.Write_Int(1, netCode);
    stmt.writeText(2, name);
    stmt.Step();
  });
}

void TGisNetworkIO::writeOptionStr(std::string name, std::string value) {
  Outcome(false).Write("writeoption", [&] {
    // The failure count taken before the delete shows whether the delete failed. In that case
    // nothing is inserted, so the old row is never left beside a new one.
    const std::uint32_t before = failures;
    deleteOptionStr(name);
    if (failures != before) return false;
    Tsql_stmt stmt(messenger);
    // Bound by position: network code, name, value, which follows the column order of the options
    // table.
    stmt.Insert(options);
    stmt.Write_Int(1, netCode);
    stmt.writeText(2, name);
    stmt.writeText(3, value);
    stmt.Step();
    stmt.Finalize();
    return true;
  });
}

void TGisNetworkIO::writeVersionLastWrite() {
  // The current database version, written as a decimal text option.
  writeOptionStr(kVersionOption, stringify(DbVersion_int()));
}

std::string TGisNetworkIO::readOptionStr(std::string name) {
  std::string value;
  Outcome(true).Run([&] {
    Tsql_stmt stmt(messenger);
    stmt.Prepare(netDb, "SELECT OptionStr From " + options->TableName() +
                            " WHERE Network_Code = ? And Name = ?");
    stmt.Write_Int(1, netCode);
    stmt.writeText(2, name);
    while (stmt.Step()) value = stmt.Column_Text(0);
  });
  return value;
}

int TGisNetworkIO::readVersionLastWrite() {
  // Also kept in versionLastWrite, besides being returned.
  versionLastWrite = static_cast<std::int32_t>(StrToI(readOptionStr(kVersionOption), 10));
  return versionLastWrite;
}

// ---- Points and display settings

void TGisNetworkIO::updatePt(int owner, TPointXY0& point, int index) {
  // Changes an existing row only. When no row has this owner and index, nothing is written.
  Outcome(true).Run([&] {
    Tsql_stmt stmt(messenger);
    stmt.Prepare(netDb, "Update " + pts->TableName() +
                            " Set xcord = ?, ycord = ? Where Network_Code = ? and OwnerCode = ? "
                            "and PtIndex = ?");
    stmt.Write_Double(1, point.getX());
    stmt.Write_Double(2, point.getY());
    stmt.Write_Int(3, netCode);
    stmt.Write_Int(4, owner);
    stmt.Write_Int(5, index);
    stmt.Step();
  });
}

void TGisNetworkIO::saveDisplayOptions(std::string name, TTableWux* table, TGisNetwork* network,
                                       TvgData* view, TCadRect rect) {
  if (table == nullptr) return;
  // Without a view only the rectangle is saved.
  TvgOptions* o = view == nullptr ? nullptr : view->get_vgOptions();
  const std::string item =
      "Display options of network " + (network != nullptr ? network->get_id() : name);
  std::string refusal;
  // Checked before anything is written: a non-finite SnapValue or corner refuses the whole save.
  // The item is named by the network's ID when there is a network.
  if (o != nullptr && !std::isfinite(o->SnapValue)) refusal = NotFiniteText(item, "SnapValue");
  if (refusal.empty() && (!Finite(rect.MinPtVal()) || !Finite(rect.MaxPtVal())))
    refusal = NotFiniteText(item, "view rectangle");
  if (Refused(refusal)) return;
  if (o != nullptr) {
    Outcome(false).Run([&] {
      Tsql_stmt stmt(messenger);
      // Values are written as literals and only the name is bound.
      stmt.Prepare(table->get_Db(), "Update " + wuxstore::Quoted(table->TableName()) +
                                        " Set SnapOn = " + Flag(o->SnapOn) +
                                        ", SnapValue = " + stringify(o->SnapValue, wux::kTextZero) +
                                        ", SelectFill = " + Flag(o->SelectFill) +
                                        ", WhiteBackground = " + stringify(o->get_BackgrndColor()) +
                                        ", WhiteToBlack = " + Flag(o->WhiteToBlack) +
                                        ", FlipY = " + Flag(o->get_FlipY()) + " Where Name = ?");
      stmt.writeText(1, name);
      stmt.Step();
    });
  }
  // Switches the current code to the given network so the corners land under it. Without a
  // network, the current code is used.
  if (network != nullptr) set_NetCode(getCode(network->get_id(), networks, ""));
  TPointXY first = rect.MinPtVal();
  TPointXY second = rect.MaxPtVal();
  // The corners are points 2 and 3 of owner 0, the indexes from which readNetworkFields reads its
  // view rectangle.
  updatePt(0, first, 2);
  updatePt(0, second, 3);
}

void TGisNetworkIO::readDisplayOptions(std::string name, TTableWux* table, TvgData* view) {
  // No row of the name leaves the options untouched.
  if (table == nullptr || view == nullptr || view->get_vgOptions() == nullptr) return;
  TvgOptions* o = view->get_vgOptions();
  Outcome(true).Run([&] {
    Tsql_stmt stmt(messenger);
    stmt.Prepare(table->get_Db(),
                 "Select * From " + wuxstore::Quoted(table->TableName()) + " Where Name = ?");
    stmt.writeText(1, name);
    if (!stmt.Step()) return;
    // Columns are read by position from Select *, so the table must keep the order SelectFill,
    // SnapOn, SnapValue, colour, WhiteToBlack, FlipY from column 3 on. Each flag is true when its
    // value is nonzero.
    o->SelectFill = stmt.Column_Double(3) != 0.0;
    o->SnapOn = stmt.Column_Double(4) != 0.0;
    o->SnapValue = stmt.Column_Double(5);
    const auto colour = static_cast<std::uint32_t>(stmt.Column_Int(6));
    // 1 is how older files say white.
    o->set_BackgrndColor(colour == 1 ? 0xFFFFFFFFu : colour);
    o->WhiteToBlack = stmt.Column_Double(7) != 0.0;
    o->set_FlipY(stmt.Column_Double(8) != 0.0);
  });
}
