#include "archive/CabinetAccess.h"

#include "archive/Layout.h"
#include "archive/Stowbox.h"
#include "archive/Table.h"

namespace stowbox {

namespace {

// An add that created the archive and was refused removes it again while it holds the lock. Whoever waited for that
// lock then holds a file that no longer has the name, and opens the name afresh, a few times at most.
constexpr int kOpenAttempts = 3;

CabinetAccess Refused(const char* status) {
    return {nullptr, status, 0, false, {}};
}

CabinetAccess OpenLocked(const std::string& path, OpenMode mode, platform::LockKind lock) {
    FileSystem& files = CurrentFileSystem();
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        auto archive = files.Open(path, mode);
        if (!archive) return Refused(kUnableToOpenCabinet);
        switch (archive->Lock(lock, CabinetLockWait())) {
            case platform::LockOutcome::Granted:
                break;
            case platform::LockOutcome::InUse:
                return Refused(kCabinetInUse);
            case platform::LockOutcome::Failed:
                return Refused(kUnableToOpenCabinet);
        }
        if (PathLeadsTo(files, path, *archive)) return {std::move(archive), kSuccess, 0, false, {}};
    }
    return Refused(kCabinetInUse);
}

}  // namespace

CabinetAccess OpenCabinet(const std::string& path, OpenMode mode, platform::LockKind lock) {
    CabinetAccess cabinet = OpenLocked(path, mode, lock);
    if (cabinet.Status != kSuccess) return cabinet;
    cabinet.Length = cabinet.Archive->Length();
    if (cabinet.Length < 0) return Refused(kUnableToOpenCabinet);
    if (cabinet.Length == 0 || HoldsPartOfBlankTable(*cabinet.Archive, cabinet.Length)) return cabinet;
    cabinet.Damage = ListTableDamage(*cabinet.Archive, cabinet.Length);
    if (!cabinet.Damage.empty()) {
        cabinet.Status = kCabinetIsDamaged;
        cabinet.Archive.reset();
        return cabinet;
    }
    cabinet.HasTable = true;
    return cabinet;
}

}  // namespace stowbox
