/*
 * Wraps SQLite's default VFS so that each file it opens answers SQLite through a method table of
 * its own, which asks the FaultVfs singleton before every read, write and sync and passes every
 * other call straight on. Open places the real VFS's file in the memory just after the wrapper,
 * one allocation that SQLite sizes from the registered szOsFile. Instance registers the wrapper
 * under its own name on first use, and FaultVfsDefault lends it the default place for a while. Arm
 * resets the counters that Access advances at each counted access, and Access returns the failure
 * at the armed position.
 */
#include "FaultVfs.h"

#include <sqlite3.h>

#include <stdexcept>

namespace wuxtest {

namespace {

// A file of the fault VFS: the real VFS's file follows it in the memory
// SQLite gives for it.
struct FaultFile {
  // Must stay the first member: SQLite passes the address it allocated to every method, and Real
  // reinterprets that address as a FaultFile.
  sqlite3_file base;
  sqlite3_file* real;
};

// Set once by Register to the default VFS of that moment; every forwarding call goes through it,
// and ~FaultVfsDefault makes it the default again.
sqlite3_vfs* realVfs = nullptr;
// Static storage, because SQLite keeps the registered pointer for as long as the process runs.
sqlite3_vfs faultVfs{};

sqlite3_file* Real(sqlite3_file* file) {
  return reinterpret_cast<FaultFile*>(file)->real;
}

const sqlite3_io_methods* RealMethods(sqlite3_file* file) {
  return Real(file)->pMethods;
}

int Close(sqlite3_file* file) {
  return RealMethods(file)->xClose(Real(file));
}

// The access is counted before the real file is touched, so a read that fails never reaches the
// file and leaves the buffer as it was.
int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
  const int rc = FaultVfs::Instance().Access(kFaultRead);
  if (rc != SQLITE_OK) return rc;
  return RealMethods(file)->xRead(Real(file), buffer, amount, offset);
}

int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
  const int rc = FaultVfs::Instance().Access(kFaultWrite);
  if (rc != SQLITE_OK) return rc;
  return RealMethods(file)->xWrite(Real(file), buffer, amount, offset);
}

// Truncate, file size, locks and file controls are not counted, so an armed failure never falls on
// them.
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
  return RealMethods(file)->xTruncate(Real(file), size);
}

int Sync(sqlite3_file* file, int flags) {
  FaultVfs& vfs = FaultVfs::Instance();
  const int rc = vfs.Access(kFaultSync);
  // When disk syncs are off, a sync that is counted but does not fail returns rc, which is
  // SQLITE_OK here, without calling the real xSync.
  if (rc != SQLITE_OK || !vfs.DiskSyncs()) return rc;
  return RealMethods(file)->xSync(Real(file), flags);
}

int FileSize(sqlite3_file* file, sqlite3_int64* size) {
  return RealMethods(file)->xFileSize(Real(file), size);
}

int Lock(sqlite3_file* file, int level) {
  return RealMethods(file)->xLock(Real(file), level);
}

int Unlock(sqlite3_file* file, int level) {
  return RealMethods(file)->xUnlock(Real(file), level);
}

int CheckReservedLock(sqlite3_file* file, int* out) {
  return RealMethods(file)->xCheckReservedLock(Real(file), out);
}

int FileControl(sqlite3_file* file, int op, void* arg) {
  return RealMethods(file)->xFileControl(Real(file), op, arg);
}

int SectorSize(sqlite3_file* file) {
  return RealMethods(file)->xSectorSize(Real(file));
}

int DeviceCharacteristics(sqlite3_file* file) {
  return RealMethods(file)->xDeviceCharacteristics(Real(file));
}

// The shared-memory and memory-map calls exist from versions 2 and 3 of the
// real file's methods on; without them SQLite is told they failed.
int ShmMap(sqlite3_file* file, int page, int size, int extend, void volatile** out) {
  const sqlite3_io_methods* real = RealMethods(file);
  if (real->iVersion < 2) return SQLITE_IOERR_SHMMAP;
  return real->xShmMap(Real(file), page, size, extend, out);
}

int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
  const sqlite3_io_methods* real = RealMethods(file);
  if (real->iVersion < 2) return SQLITE_IOERR_SHMLOCK;
  return real->xShmLock(Real(file), offset, n, flags);
}

void ShmBarrier(sqlite3_file* file) {
  const sqlite3_io_methods* real = RealMethods(file);
  if (real->iVersion >= 2) real->xShmBarrier(Real(file));
}

int ShmUnmap(sqlite3_file* file, int deleteFlag) {
  const sqlite3_io_methods* real = RealMethods(file);
  if (real->iVersion < 2) return SQLITE_OK;
  return real->xShmUnmap(Real(file), deleteFlag);
}

int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
  const sqlite3_io_methods* real = RealMethods(file);
  if (real->iVersion < 3) {
    *out = nullptr;
    return SQLITE_OK;
  }
  return real->xFetch(Real(file), offset, amount, out);
}

int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
  const sqlite3_io_methods* real = RealMethods(file);
  if (real->iVersion < 3) return SQLITE_OK;
  return real->xUnfetch(Real(file), offset, page);
}

// Declares version 3 so that SQLite may call every member; each shim checks the real file's
// version when it is called.
const sqlite3_io_methods kFileMethods = {3,
                                         Close,
                                         Read,
                                         Write,
                                         Truncate,
                                         Sync,
                                         FileSize,
                                         Lock,
                                         Unlock,
                                         CheckReservedLock,
                                         FileControl,
                                         SectorSize,
                                         DeviceCharacteristics,
                                         ShmMap,
                                         ShmLock,
                                         ShmBarrier,
                                         ShmUnmap,
                                         Fetch,
                                         Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* wrapper = reinterpret_cast<FaultFile*>(file);
  // Cleared first so that, when the real open fails before it sets methods, SQLite finds no
  // methods on the wrapper and does not call Close on a half-open file.
  wrapper->base.pMethods = nullptr;
  // wrapper + 1 is the first byte after the FaultFile; the szOsFile given at registration reserves
  // the real file's room there.
  wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
  wrapper->real->pMethods = nullptr;
  const int rc = realVfs->xOpen(realVfs, name, wrapper->real, flags, outFlags);
  // SQLite closes a file that has methods even when its open failed.
  if (wrapper->real->pMethods != nullptr) wrapper->base.pMethods = &kFileMethods;
  return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  // The sync of the directory after a delete goes with the files' syncs.
  if (!FaultVfs::Instance().DiskSyncs()) syncDir = 0;
  return realVfs->xDelete(realVfs, name, syncDir);
}

int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return realVfs->xAccess(realVfs, name, flags, out);
}

int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return realVfs->xFullPathname(realVfs, name, size, out);
}

void* DlOpen(sqlite3_vfs*, const char* name) {
  return realVfs->xDlOpen(realVfs, name);
}

void DlError(sqlite3_vfs*, int size, char* out) {
  realVfs->xDlError(realVfs, size, out);
}

void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
  return realVfs->xDlSym(realVfs, handle, symbol);
}

void DlClose(sqlite3_vfs*, void* handle) {
  realVfs->xDlClose(realVfs, handle);
}

int Randomness(sqlite3_vfs*, int size, char* out) {
  return realVfs->xRandomness(realVfs, size, out);
}

int Sleep(sqlite3_vfs*, int microseconds) {
  return realVfs->xSleep(realVfs, microseconds);
}

int CurrentTime(sqlite3_vfs*, double* out) {
  return realVfs->xCurrentTime(realVfs, out);
}

int GetLastError(sqlite3_vfs*, int size, char* out) {
  return realVfs->xGetLastError(realVfs, size, out);
}

int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
  return realVfs->xCurrentTimeInt64(realVfs, out);
}

int SetSystemCall(sqlite3_vfs*, const char* name, sqlite3_syscall_ptr call) {
  return realVfs->xSetSystemCall(realVfs, name, call);
}

sqlite3_syscall_ptr GetSystemCall(sqlite3_vfs*, const char* name) {
  return realVfs->xGetSystemCall(realVfs, name);
}

const char* NextSystemCall(sqlite3_vfs*, const char* name) {
  return realVfs->xNextSystemCall(realVfs, name);
}

void Register() {
  realVfs = sqlite3_vfs_find(nullptr);
  if (realVfs == nullptr) throw std::runtime_error("SQLite has no default VFS");
  // Versions 1-3 of the VFS: the real one has them all on every platform
  // the tests run on.
  if (realVfs->iVersion < 3) throw std::runtime_error("the default VFS is older than version 3");
  // szOsFile is sizeof(FaultFile) plus the real size: on a 64-bit build the wrapper is two
  // pointers, 16 bytes, so a real file of 120 bytes gives 136. mxPathname is copied so that the
  // path buffers SQLite hands to FullPathname fit the real VFS.
  faultVfs = {3,
              static_cast<int>(sizeof(FaultFile)) + realVfs->szOsFile,
              realVfs->mxPathname,
              nullptr,
              "wuxtest-fault",
              nullptr,
              Open,
              Delete,
              Access,
              FullPathname,
              DlOpen,
              DlError,
              DlSym,
              DlClose,
              Randomness,
              Sleep,
              CurrentTime,
              GetLastError,
              CurrentTimeInt64,
              SetSystemCall,
              GetSystemCall,
              NextSystemCall};
  // makeDflt 0: the fault VFS can be found by its name but is not yet the default; FaultVfsDefault
  // changes that.
  if (sqlite3_vfs_register(&faultVfs, 0) != SQLITE_OK)
    throw std::runtime_error("cannot register the fault VFS");
}

}  // namespace

FaultVfs& FaultVfs::Instance() {
  // A function-local static, so Register runs once per process; if it throws, the initialization
  // is attempted again on the next call.
  static FaultVfs* instance = [] {
    Register();
    static FaultVfs vfs;
    return &vfs;
  }();
  return *instance;
}

FaultVfsDefault::FaultVfsDefault() {
  FaultVfs::Instance();
  // Registering the same VFS again with makeDflt 1 moves it to the default place without adding a
  // second entry.
  if (sqlite3_vfs_register(&faultVfs, 1) != SQLITE_OK)
    throw std::runtime_error("cannot make the fault VFS the default");
}

FaultVfsDefault::~FaultVfsDefault() {
  // The result is ignored, since a destructor has no way to report it.
  sqlite3_vfs_register(realVfs, 1);
}

// Only these two codes are accepted because Access builds the extended I/O codes from SQLITE_IOERR
// and returns SQLITE_FULL as it is.
void FaultVfs::Arm(unsigned accessKinds, int n, int failure) {
  if (failure != SQLITE_IOERR && failure != SQLITE_FULL)
    throw std::invalid_argument("the fault VFS fails with SQLITE_IOERR or SQLITE_FULL");
  armed = true;
  kinds = accessKinds;
  failAt = n;
  code = failure;
  // Counters restart at zero so that every run of a sweep counts from its own first access; with n
  // 0 the count is at least 1 before the comparison, so nothing fails.
  count = 0;
  syncs = 0;
  fired = false;
}

void FaultVfs::Disarm() {
  armed = false;
}

// Example: after Arm(kFaultWrite, 3, SQLITE_IOERR), reads return SQLITE_OK uncounted, writes one
// and two pass, write three returns SQLITE_IOERR_WRITE, and write four reaches count 4 and passes.
int FaultVfs::Access(unsigned kind) {
  if (!armed || (kinds & kind) == 0) return SQLITE_OK;
  if (kind == kFaultSync) ++syncs;
  if (++count != failAt) return SQLITE_OK;
  fired = true;
  // SQLITE_FULL is returned for whatever kind is counted; only the mask limits it to writes.
  if (code == SQLITE_FULL) return SQLITE_FULL;
  switch (kind) {
    case kFaultRead:
      return SQLITE_IOERR_READ;
    case kFaultWrite:
      return SQLITE_IOERR_WRITE;
    // Reached only by kFaultSync, since the file methods pass one of the three single kinds.
    default:
      return SQLITE_IOERR_FSYNC;
  }
}

}  // namespace wuxtest
