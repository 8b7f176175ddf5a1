#pragma once

#include <string>
#include <vector>

#include "WuxOGRExport.h"

// The process-wide list of GDAL option strings ("name=value"), in the order
// they were added. Every exchange facade and every TOGRIntf_api of the
// process share it; made empty on first use. Single-threaded.
WUXOGR_API std::vector<std::string>& OgrOptionList();
