#pragma once

#include <stdexcept>
#include <string>

#include "WuxGISExport.h"

// The one error the SQL layer raises: SQLite's message for a failed prepare
// or step. It has already been sent to the messenger of the object that
// raised it when it is caught.
class WUXGIS_API TSqlError : public std::runtime_error {
 public:
  explicit TSqlError(const std::string& message);
};
