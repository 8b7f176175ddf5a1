#pragma once

#include <functional>
#include <string>
#include <vector>

namespace wuxtest {

// One way a database file can come damaged, applied in place to a closed
// file: cut short, bytes overwritten, a table gone, a table short of a
// column, a table of another layout.
struct FileDamage {
  std::string name;
  std::function<void(const std::string& path)> apply;
};

// The damages every store must refuse with a message, never crashing or
// hanging: the file cut to 60 bytes and to two pages; random bytes (from a
// fixed seed) written over the header of every page but the first, its page
// type made one no b-tree page has; and
// for each of tables: the table dropped, the table without its last column,
// and the table replaced by one of a single text column "Other".
std::vector<FileDamage> FileDamages(const std::vector<std::string>& tables);

// Makes one row of the schema table of a closed database file claim a
// payload of 400 MB that the file does not hold (a damage fuzzing found):
// SQLite then finds the schema malformed at every statement, each reading
// it again. The rest of the file stays as it was. Throws std::runtime_error
// when the file has no schema page of the expected form.
void DamageSchemaRow(const std::string& path);

}  // namespace wuxtest
