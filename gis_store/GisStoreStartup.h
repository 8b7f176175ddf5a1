#pragma once

class TSqlUtils;

namespace wuxstore {

// The silent utilities TTableWux::FieldCount counts with. Not exported.
TSqlUtils& FieldCounter();

}  // namespace wuxstore
