#pragma once

#include <string>
#include <vector>

#include "WuxOGRExport.h"

// The process-wide list of GDAL option strings ("name=value"), in the order
// they were added. Every exchange facade and every TOGRIntf_api of the
// process share it; made empty on first use. Single-threaded.
WUXOGR_API std::vector<std::string>& OgrOptionList();

// Points out at holder's texts in order, at most maximum - 1 of them, then
// writes a null, so the null always lies inside out; returns the number of
// texts pointed at. Writes nothing when out is null or maximum is below 1.
// holder must outlive every use of out.
WUXOGR_API int OptionArray(std::vector<std::string>& holder, char** out, int maximum);
