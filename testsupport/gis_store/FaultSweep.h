#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "FaultVfs.h"

namespace wuxtest {

// Every row of a database file as text, by table in rowid order, and the
// schema (type, name, table and CREATE text of each object) under
// "sqlite_master": what a fault sweep compares.
using FileRows = std::map<std::string, std::vector<std::string>>;

// The rows of the file at path, read on a connection of their own.
FileRows ReadFileRows(const std::string& path);

// The tables whose rows differ, each with the rows expected and found; ""
// when none does.
std::string Differences(const FileRows& expected, const FileRows& actual);

// One run of an operation under test on a store set up afresh: a subclass's
// constructor sets the store up (with no failure armed), Run performs the
// operation once. The sweep destroys the run before it makes the next, so
// whatever the store leaks shows under the leak checker.
class FaultRun {
 public:
  virtual ~FaultRun() = default;

  // The database file the operation writes.
  virtual std::string Path() const = 0;
  // The connection the store keeps open on the file; null when the
  // operation works on connections of its own only.
  virtual sqlite3* Connection() = 0;
  // Performs the operation; true when it reports success.
  virtual bool Run() = 0;
  // Whether a run counts as a success, given what Run reported; asked once
  // accesses are no longer counted, so it may read the file. By default
  // what Run reported; an operation specified to fail silently in some
  // case checks here that it did its work.
  virtual bool Succeeded(bool reported) { return reported; }
  // What the sweep compares: every row of the file unless a run leaves out
  // what differs from run to run (a time stamp).
  virtual FileRows Rows() { return ReadFileRows(Path()); }
  // Checks the file after a run that failed: by default it holds exactly
  // the rows before. after is what a run without failure leaves, for an
  // operation whose promise is weaker than all or nothing.
  virtual void ExpectUndone(const FileRows& before, const FileRows& after);
};

using FaultRunMaker = std::function<std::unique_ptr<FaultRun>()>;

// What a sweep did: the accesses a run without failure makes (and of them
// the syncs), the runs in
// which the failure fired (one per access, so the same number), and of
// those the runs that succeeded all the same, leaving what a run without
// failure leaves.
struct SweepCount {
  int accesses = 0;
  // Of the accesses, the syncs.
  int syncs = 0;
  int failedRuns = 0;
  int recovered = 0;
};

// Runs the operation once with nothing failing, counting the file accesses
// of the kinds (a FaultAccess mask), then once for each n = 1, 2, ... with
// the n-th of those accesses failing with code (SQLITE_IOERR or
// SQLITE_FULL), each on a fresh run, until a run in which nothing failed.
// Before each run the sweep changes the file's header through a connection
// of its own ("PRAGMA user_version"), so that the store's connection reads
// the pages it needs from the file rather than from its cache.
//
// After each run in which the failure fired it expects either success and
// the file as a run without failure leaves it, or: the operation reported
// failure, the file is as ExpectUndone wants it, and the store's connection
// holds no transaction or savepoint and no statement (sqlite3_next_stmt
// null); then the same operation, run again on that store with nothing
// failing, must succeed and leave what a run without failure leaves. The run
// in which nothing fails must succeed.
//
// A test failure is added, not thrown, and the sweep stops at the first
// failed run that breaks an expectation. An operation of more than limit
// accesses fails the test at once rather than sweeping part of it.
// Meanwhile syncs do not reach the disk (FaultVfs::set_DiskSyncs), but are
// counted and failed like the other accesses.
SweepCount SweepFaults(const FaultRunMaker& make, unsigned kinds, int code, int limit);

// One way a sweep makes accesses fail.
struct SweepFailure {
  const char* name;
  unsigned kinds;  // a FaultAccess mask
  int code;
};

// Every access failing with an I/O error, reads, writes and syncs in one
// count; every write failing as on a full disk.
inline constexpr SweepFailure kSweepFailures[] = {{"IoError", kFaultAnyAccess, SQLITE_IOERR},
                                                  {"DiskFull", kFaultWrite, SQLITE_FULL}};

// One operation of a test's table of operations, swept with one failure:
// the parameter of a test swept over every pair.
template <typename Operation>
struct SweepCase {
  const Operation* operation;
  const SweepFailure* failure;
};

// Every operation of the table with every failure of kSweepFailures.
template <typename Operation, std::size_t N>
std::vector<SweepCase<Operation>> SweepCases(const Operation (&operations)[N]) {
  std::vector<SweepCase<Operation>> cases;
  for (const Operation& operation : operations)
    for (const SweepFailure& failure : kSweepFailures) cases.push_back({&operation, &failure});
  return cases;
}

// The operation's name (its member name) and the failure's, as the test's
// name.
template <typename Operation>
std::string SweepCaseName(const ::testing::TestParamInfo<SweepCase<Operation>>& info) {
  return std::string(info.param.operation->name) + "_" + info.param.failure->name;
}

template <typename Operation>
void PrintTo(const SweepCase<Operation>& c, std::ostream* os) {
  *os << c.operation->name << "_" << c.failure->name;
}

}  // namespace wuxtest
