// The POSIX half of the file handle: descriptors, positioned transfers, and open-file-description locks, which
// belong to the open file (not to the process), so two opens of one file in one process exclude each other too.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FileHandle.h"

namespace platform {

namespace {

constexpr int kNewFilePermissions = 0666;  // narrowed by the umask, as for any new file

int OpenFlags(FileAccess access) {
    switch (access) {
        case FileAccess::Read:
            return O_RDONLY;
        case FileAccess::Update:
            return O_RDWR | O_CREAT;
        case FileAccess::UpdateHere:
            return O_RDWR | O_CREAT | O_NOFOLLOW;
        case FileAccess::CreateNew:
            return O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW;
    }
    return O_RDONLY;
}

int Descriptor(std::intptr_t native) {
    return static_cast<int>(native);
}

FileIdentity IdentityFrom(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

}  // namespace

std::optional<FileHandle> FileHandle::Open(const std::string& path, FileAccess access) {
    // O_NONBLOCK: a pipe standing under a name must not hold the open up.
    const int descriptor = ::open(path.c_str(), OpenFlags(access) | O_CLOEXEC | O_NONBLOCK, kNewFilePermissions);
    if (descriptor < 0) return std::nullopt;
    FileHandle file(descriptor);
    // Folders, pipes and devices open too, but none of them is a file of ours.
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return file;
}

long FileHandle::ReadAt(std::int64_t offset, char* data, std::size_t count) {
    for (;;) {
        const long done = ::pread(Descriptor(native_), data, count, offset);
        if (done >= 0 || errno != EINTR) return done;
    }
}

long FileHandle::WriteAt(std::int64_t offset, const char* data, std::size_t count) {
    for (;;) {
        const long done = ::pwrite(Descriptor(native_), data, count, offset);
        if (done >= 0 || errno != EINTR) return done;
    }
}

std::int64_t FileHandle::Length() {
    struct stat status {};
    return ::fstat(Descriptor(native_), &status) == 0 ? status.st_size : -1;
}

bool FileHandle::Truncate(std::int64_t length) {
    return ::ftruncate(Descriptor(native_), length) == 0;
}

bool FileHandle::SyncData() {
    return ::fdatasync(Descriptor(native_)) == 0;
}

LockOutcome FileHandle::TryLock(LockKind kind) {
    struct flock whole {};
    whole.l_type = kind == LockKind::Exclusive ? F_WRLCK : F_RDLCK;
    whole.l_whence = SEEK_SET;
    whole.l_start = 0;
    whole.l_len = 0;  // to the end, however far the file grows
    if (::fcntl(Descriptor(native_), F_OFD_SETLK, &whole) == 0) return LockOutcome::Granted;
    return errno == EAGAIN || errno == EACCES || errno == EINTR ? LockOutcome::InUse : LockOutcome::Failed;
}

std::optional<FileIdentity> FileHandle::Identity() {
    struct stat status {};
    if (::fstat(Descriptor(native_), &status) != 0) return std::nullopt;
    return IdentityFrom(status);
}

bool FileHandle::Close() {
    if (native_ == kClosed) return true;
    const int result = ::close(Descriptor(native_));
    native_ = kClosed;
    return result == 0;
}

bool RemoveFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

bool PathExists(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return IdentityFrom(status);
}

std::optional<FileIdentity> StandardOutputIdentity() {
    struct stat status {};
    if (::fstat(STDOUT_FILENO, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return IdentityFrom(status);
}

bool SyncFolder(const std::string& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return false;
    int result = ::fsync(descriptor);
    // A file system that keeps no folder data of its own to sync says so; its names are as safe as it makes them.
    if (result != 0 && (errno == EINVAL || errno == ENOTSUP)) result = 0;
    return ::close(descriptor) == 0 && result == 0;
}

}  // namespace platform
