#pragma once

#include <string>
#include <vector>

#include "TempDir.h"

namespace wuxtest {

// The structure databases the build writes, one per application database
// file and named after it: name + ".sqlite", built from the DDL file
// name + ".sql" of the source tree's structure/ folder.
inline constexpr const char* kGisStructure = "WuxGIS_Data";
inline constexpr const char* kNetworkStructure = "WuxGISnet_Data";
inline constexpr const char* kCadStructure = "WuxCad";

// The directory of the built structure databases.
std::string StructureDir();
// The built structure database of the name, in StructureDir().
std::string StructureFile(const std::string& name);
// The lines of the DDL file of the name, one CREATE TABLE statement each.
std::vector<std::string> StructureDdl(const std::string& name);
// The program the build makes a structure database with:
// StructureGenerator() + " <ddl file> <database file>".
std::string StructureGenerator();
// Copies the structure database of the name into dir under its own file
// name, writable, and returns the copy's path: a fresh empty store file.
std::string CopyStructureFile(const TempDir& dir, const std::string& name);

}  // namespace wuxtest
