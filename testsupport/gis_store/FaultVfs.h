#pragma once

namespace wuxtest {

// The kinds of file access the fault VFS counts; or-ed together into a mask.
enum FaultAccess : unsigned {
  kFaultRead = 1u,
  kFaultWrite = 2u,
  kFaultSync = 4u,
  kFaultAnyAccess = kFaultRead | kFaultWrite | kFaultSync,
};

// An SQLite VFS over the process's default one, registered in its place on
// first use: every call goes on to the real VFS (syncs unless turned off,
// below) and every file it opens (the
// database, its journal, temporary files) is wrapped the same way. While
// armed, it counts the reads, writes and syncs of the kinds in a mask, all
// kinds in one count and over every connection of the process, and makes the
// n-th of them fail instead of reaching the file: SQLITE_IOERR gives the
// extended code of the access (SQLITE_IOERR_READ, _WRITE or _FSYNC),
// SQLITE_FULL itself. Only that one access fails; the later ones go through,
// as after a passing fault of a disk.
//
// Only connections opened while a FaultVfsDefault lives use it, so a test
// holds one before it opens its files. Not thread-safe: one test at a time
// arms it.
class FaultVfs {
 public:
  // Registers the VFS the first time; the object lives as long as the
  // process.
  static FaultVfs& Instance();

  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

  // Counts from zero the accesses of the kinds; the n-th fails with code
  // (SQLITE_IOERR or SQLITE_FULL). n 0 only counts.
  void Arm(unsigned kinds, int n, int code);
  // Stops counting and failing; the count and whether it fired stay.
  void Disarm();
  // The accesses counted since the last Arm.
  int Count() const { return count; }
  // Of those, the syncs.
  int SyncCount() const { return syncs; }
  // True when the armed failure has been given.
  bool Fired() const { return fired; }

  // Off: syncs are still counted and may fail, but one that does not fail
  // returns without reaching the disk, and a file deleted is not followed
  // by a sync of its directory. A test file needs no durability,
  // and a real sync costs milliseconds. On (the default): every sync goes
  // on to the real file.
  void set_DiskSyncs(bool on) { diskSyncs = on; }
  bool DiskSyncs() const { return diskSyncs; }

  // The result an access of kind counts as: SQLITE_OK, or the failure when
  // it is the one armed. Used by the wrapped files.
  int Access(unsigned kind);

 private:
  FaultVfs() = default;

  bool armed = false;
  unsigned kinds = 0;
  int failAt = 0;
  int code = 0;
  int count = 0;
  int syncs = 0;
  bool fired = false;
  bool diskSyncs = true;
};

// Makes the fault VFS the default one while it lives, then gives the
// default back to the VFS SQLite had. Files opened meanwhile keep going
// through the fault VFS until they close. The default is lent only for a
// while because other libraries in the process look the default VFS up
// again when they close their own files (the coordinate-system database
// does, at exit) and must find the one they opened them with.
class FaultVfsDefault {
 public:
  FaultVfsDefault();
  ~FaultVfsDefault();
  FaultVfsDefault(const FaultVfsDefault&) = delete;
  FaultVfsDefault& operator=(const FaultVfsDefault&) = delete;
};

// Arms the fault VFS for its life: Arm on construction, Disarm when it goes.
class ArmedFault {
 public:
  ArmedFault(unsigned kinds, int n, int code) { FaultVfs::Instance().Arm(kinds, n, code); }
  ArmedFault(const ArmedFault&) = delete;
  ArmedFault& operator=(const ArmedFault&) = delete;
  ~ArmedFault() { FaultVfs::Instance().Disarm(); }
};

}  // namespace wuxtest
