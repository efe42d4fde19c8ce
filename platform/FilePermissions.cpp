// The permission bits of the files the programs write; see FilePermissions.h.

#include "platform/FilePermissions.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/FileHandle.h"
#include "platform/WriteTarget.h"

namespace platform {

namespace {

constexpr unsigned kPermissionBits = 0777;

}  // namespace

std::optional<unsigned> PermissionsOf(const std::string& path) {
#ifdef _WIN32
    (void)path;
    return std::nullopt;
#else
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return static_cast<unsigned>(status.st_mode) & kPermissionBits;
#endif
}

unsigned WholeFilePermissions(const std::string& path) {
    return PermissionsOf(WholeFileTargetName(path)).value_or(kPrivateFilePermissions);
}

bool SetPermissions(const std::string& path, unsigned permissions) {
#ifdef _WIN32
    (void)path;
    (void)permissions;
    return true;
#else
    return ::chmod(path.c_str(), static_cast<mode_t>(permissions & kPermissionBits)) == 0;
#endif
}

bool CreateFileWithPermissions(const std::string& path, unsigned permissions) {
#ifdef _WIN32
    (void)permissions;
    std::optional<FileHandle> file = FileHandle::Open(path, FileAccess::CreateNew);
    return file && file->Close();
#else
    const mode_t mode = static_cast<mode_t>(permissions & kPermissionBits);
    // Created with no more than the bits asked (the umask may take some away), then given exactly those.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (descriptor < 0) return false;
    const bool given = ::fchmod(descriptor, mode) == 0;
    return ::close(descriptor) == 0 && given;
#endif
}

}  // namespace platform
