#include "platform/LockFile.h"

#include <chrono>
#include <utility>

#include "platform/FilePermissions.h"

namespace platform {
namespace {

// A holder that lets go removes the file after another has opened it but before that one locked it: the other then
// holds a file no longer under the name, and tries again with the file now there.
constexpr int kAttempts = 3;
constexpr std::size_t kMaxHolderBytes = 64;  // a process number, with room to spare

}  // namespace

LockFile::~LockFile() {
    Release();
}

LockFile::Outcome LockFile::TryLock(const std::string& path, std::string_view holder) {
    Release();
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // Made private before anything is written into it; an existing one keeps its bits but is made private too.
        if (!PathExists(path)) CreateFileWithPermissions(path, kPrivateFilePermissions);
        std::optional<FileHandle> file = FileHandle::Open(path, FileAccess::UpdateHere);
        if (!file) return Outcome::CannotLock;
        const LockOutcome locked = file->Lock(LockKind::Exclusive, std::chrono::milliseconds(0));
        if (locked == LockOutcome::InUse) return Outcome::HeldByAnother;
        if (locked != LockOutcome::Granted) return Outcome::CannotLock;
        if (file->Identity() != IdentityOf(path)) continue;
        SetPermissions(path, kPrivateFilePermissions);
        if (!file->Truncate(0) || file->WriteAt(0, holder.data(), holder.size()) != static_cast<long>(holder.size()))
            return Outcome::CannotLock;
        handle_ = std::move(file);
        path_ = path;
        return Outcome::Taken;
    }
    return Outcome::CannotLock;
}

void LockFile::Release() {
    if (!handle_) return;
    // Removed while still locked, so that no one takes the file over in between.
    RemoveFile(path_);
    handle_.reset();
    path_.clear();
}

std::optional<std::string> LockFile::HolderOf(const std::string& path) {
    std::optional<FileHandle> file = FileHandle::Open(path, FileAccess::Read);
    if (!file) return std::nullopt;
    std::string holder(kMaxHolderBytes, '\0');
    const long read = file->ReadAt(0, holder.data(), holder.size());
    if (read <= 0) return std::nullopt;
    holder.resize(static_cast<std::size_t>(read));
    return holder;
}

}  // namespace platform
