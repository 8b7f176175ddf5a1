#pragma once

class TSqlUtils;

namespace wuxsql {

// The silent utilities TTableWux::FieldCount counts with. Not exported.
TSqlUtils& FieldCounter();

}  // namespace wuxsql
