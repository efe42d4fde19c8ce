/*
 * Wraps SQLite's default file layer so tests can make the Nth write or sync fail with an I/O
 * error, or make the disk act read-only. Every call is passed on to the system layer, and only the
 * chosen kind of call is counted. The fault settings live in file-wide variables, so only one
 * FaultVfs should exist at a time. The constructor resets them and registers this layer as the
 * default for connections opened after it. The destructor puts the system layer back as the
 * default.
 */
#include "tests/classbook/FaultVfs.h"

namespace classbook_test {
namespace {

// What to fail and how far the counts are; one FaultVfs at a time.
struct Faults {
    FaultVfs::Kind Kind = FaultVfs::Kind::Write;
    int FailAt = 0;
    // Counts only calls of the chosen kind, up to FailAt.
    int Count = 0;
    bool Failed = false;

    // Whether this call of the kind is the one to fail.
    bool Fails(FaultVfs::Kind kind) {
        // A FailAt of zero turns faults off, and after one failure every later call passes, so
        // each FailAt causes at most one fault.
        if (kind != Kind || FailAt == 0 || Failed) return false;
        // With FailAt 3, the first and second writes pass, the third fails, and the fourth and
        // later writes pass again.
        Failed = ++Count == FailAt;
        return Failed;
    }
};

Faults faults;
bool readOnlyMedium = false;
sqlite3_vfs* systemVfs = nullptr;

// A file of the VFS: its own header, then the system's file it passes every call to.
struct FaultFile {
    // Base must come first, because SQLite hands over a sqlite3_file pointer that Real casts back
    // to a FaultFile.
    sqlite3_file Base;
    sqlite3_file* Real;
};

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<FaultFile*>(file)->Real;
}

const sqlite3_io_methods kMethods = {
    1,
    [](sqlite3_file* file) {
        const int code = Real(file)->pMethods->xClose(Real(file));
        // Clearing the methods marks this file as closed.
        file->pMethods = nullptr;
        return code;
    },
    [](sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
        return Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
    },
    [](sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
        // The failing call returns before reaching the real file, so none of its bytes are
        // written.
        if (faults.Fails(FaultVfs::Kind::Write)) return SQLITE_IOERR_WRITE;
        return Real(file)->pMethods->xWrite(Real(file), buffer, amount, offset);
    },
    [](sqlite3_file* file, sqlite3_int64 size) { return Real(file)->pMethods->xTruncate(Real(file), size); },
    [](sqlite3_file* file, int flags) {
        if (faults.Fails(FaultVfs::Kind::Sync)) return SQLITE_IOERR_FSYNC;
        return Real(file)->pMethods->xSync(Real(file), flags);
    },
    [](sqlite3_file* file, sqlite3_int64* size) { return Real(file)->pMethods->xFileSize(Real(file), size); },
    [](sqlite3_file* file, int lock) { return Real(file)->pMethods->xLock(Real(file), lock); },
    [](sqlite3_file* file, int lock) { return Real(file)->pMethods->xUnlock(Real(file), lock); },
    [](sqlite3_file* file, int* reserved) { return Real(file)->pMethods->xCheckReservedLock(Real(file), reserved); },
    [](sqlite3_file* file, int operation, void* argument) {
        return Real(file)->pMethods->xFileControl(Real(file), operation, argument);
    },
    [](sqlite3_file* file) { return Real(file)->pMethods->xSectorSize(Real(file)); },
    [](sqlite3_file* file) { return Real(file)->pMethods->xDeviceCharacteristics(Real(file)); },
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* fault = reinterpret_cast<FaultFile*>(file);
    // The system's own file sits right after the FaultFile in the same block; szOsFile reserves
    // room for both.
    fault->Real = reinterpret_cast<sqlite3_file*>(fault + 1);
    if (readOnlyMedium && (flags & SQLITE_OPEN_READWRITE) != 0) {
        // On a read-only disk, journals and other side files that need writing cannot be opened at
        // all, while the main database is opened read-only instead.
        if ((flags & SQLITE_OPEN_MAIN_DB) == 0) return SQLITE_CANTOPEN;
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    const int code = systemVfs->xOpen(systemVfs, name, fault->Real, flags, outFlags);
    // The methods are set only if the system file opened, so SQLite closes this file exactly when
    // it would close the real one.
    fault->Base.pMethods = fault->Real->pMethods ? &kMethods : nullptr;
    return code;
}

}  // namespace

// The system layer is whichever layer is the default when the object is built.
FaultVfs::FaultVfs() : system_(sqlite3_vfs_find(nullptr)) {
    systemVfs = system_;
    // Clears any fault left by an earlier FaultVfs.
    faults = {};
    readOnlyMedium = false;
    // Version 2 includes xCurrentTimeInt64 and leaves the system-call hooks unset.
    vfs_.iVersion = 2;
    vfs_.szOsFile = static_cast<int>(sizeof(FaultFile)) + system_->szOsFile;
    vfs_.mxPathname = system_->mxPathname;
    vfs_.zName = "fitmark-fault";
    vfs_.xOpen = Open;
    vfs_.xDelete = [](sqlite3_vfs*, const char* name, int syncFolder) {
        return systemVfs->xDelete(systemVfs, name, syncFolder);
    };
    vfs_.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* result) {
        return systemVfs->xAccess(systemVfs, name, flags, result);
    };
    vfs_.xFullPathname = [](sqlite3_vfs*, const char* name, int size, char* out) {
        return systemVfs->xFullPathname(systemVfs, name, size, out);
    };
    vfs_.xDlOpen = [](sqlite3_vfs*, const char* name) { return systemVfs->xDlOpen(systemVfs, name); };
    vfs_.xDlError = [](sqlite3_vfs*, int size, char* out) { systemVfs->xDlError(systemVfs, size, out); };
    vfs_.xDlSym = [](sqlite3_vfs*, void* library, const char* symbol) {
        return systemVfs->xDlSym(systemVfs, library, symbol);
    };
    vfs_.xDlClose = [](sqlite3_vfs*, void* library) { systemVfs->xDlClose(systemVfs, library); };
    vfs_.xRandomness = [](sqlite3_vfs*, int size, char* out) { return systemVfs->xRandomness(systemVfs, size, out); };
    vfs_.xSleep = [](sqlite3_vfs*, int microseconds) { return systemVfs->xSleep(systemVfs, microseconds); };
    vfs_.xCurrentTime = [](sqlite3_vfs*, double* now) { return systemVfs->xCurrentTime(systemVfs, now); };
    vfs_.xGetLastError = [](sqlite3_vfs*, int size, char* out) {
        return systemVfs->xGetLastError(systemVfs, size, out);
    };
    vfs_.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* now) {
        return systemVfs->xCurrentTimeInt64(systemVfs, now);
    };
    // Becomes the default, so connections opened from now on use this layer without naming it.
    sqlite3_vfs_register(&vfs_, 1);
}

FaultVfs::~FaultVfs() {
    sqlite3_vfs_unregister(&vfs_);
    // Unregistering alone would not restore a default, so the system layer is registered as the
    // default again.
    sqlite3_vfs_register(system_, 1);
}

void FaultVfs::FailAt(Kind kind, int n) {
    faults = {kind, n, 0, false};
}

bool FaultVfs::Failed() const {
    return faults.Failed;
}

void FaultVfs::SetReadOnlyMedium(bool readOnly) {
    readOnlyMedium = readOnly;
}

}  // namespace classbook_test
