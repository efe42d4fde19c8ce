/*
 * Keeps a lock on a folder for as long as a FolderLock holds it, with one build for Windows and
 * one for other systems. On Windows the lock is a named mutex whose name comes from the folder's
 * full path; elsewhere it is an exclusive, non-waiting flock on an open descriptor of the folder.
 * TryLock takes the new lock first and only then releases any lock the object held, so a failed
 * attempt leaves the old lock in place. A move hands the mutex or descriptor over and empties the
 * source.
 */
#include "platform/FolderLock.h"

#include <utility>

#ifdef _WIN32
#include <windows.h>

#include <cstdint>
#include <cstdio>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#endif

#include "platform/Paths.h"

namespace platform {

#ifdef _WIN32
namespace {

// A folder cannot be locked on Windows without keeping others from opening it, so the lock is a mutex named
// after the folder: the folder's full path, in capitals as the file system compares names, hashed to fit a name.
std::wstring MutexName(const std::string& folder) {
    std::wstring path = NativePath(WithTrailingSeparator(folder)).wstring();
    // Asked with no buffer, the call gives the length the path needs, its terminator included; the
    // second call gives the length without it, so the resize drops the terminator.
    const DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (length > 0) {
        std::wstring full(length, L'\0');
        full.resize(GetFullPathNameW(path.c_str(), length, full.data(), nullptr));
        path = full;
    }
    // Names that differ only in case then lead to the same mutex.
    CharUpperBuffW(path.data(), static_cast<DWORD>(path.size()));
    std::uint64_t hash = 14695981039346656037ull;  // 64-bit FNV-1a
    for (const wchar_t c : path) {
        hash ^= static_cast<std::uint16_t>(c);
        hash *= 1099511628211ull;
    }
    wchar_t name[64];
    // The Global prefix puts the mutex where every session sees it, so users in other sessions are
    // refused too.
    std::swprintf(name, 64, L"Global\\fitmark-folder-%016llx", static_cast<unsigned long long>(hash));
    return name;
}

}  // namespace

LockOutcome FolderLock::TryLock(const std::string& folder) {
    const DWORD attributes = GetFileAttributesW(NativePath(folder).wstring().c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return LockOutcome::CannotLock;
    HANDLE mutex = CreateMutexW(nullptr, FALSE, MutexName(folder).c_str());
    // Access denied means the mutex exists but this process may not open it, so another holder has
    // it.
    if (mutex == nullptr)
        return GetLastError() == ERROR_ACCESS_DENIED ? LockOutcome::HeldByAnother : LockOutcome::CannotLock;
    // Any existing mutex of this name counts as the lock, even one that was just opened here.
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return LockOutcome::HeldByAnother;
    }
    Release();
    handle_ = mutex;
    return LockOutcome::Taken;
}

bool FolderLock::Held() const {
    return handle_ != nullptr;
}

void FolderLock::Release() {
    if (handle_ != nullptr) CloseHandle(handle_);
    handle_ = nullptr;
}

FolderLock::FolderLock(FolderLock&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}
#else
// An advisory lock on the folder itself, held on an open description of it.
LockOutcome FolderLock::TryLock(const std::string& folder) {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return LockOutcome::CannotLock;
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // Only a conflicting lock gives EWOULDBLOCK; any other failure means the folder cannot be
        // locked.
        const bool busy = errno == EWOULDBLOCK;
        close(descriptor);
        return busy ? LockOutcome::HeldByAnother : LockOutcome::CannotLock;
    }
    Release();
    descriptor_ = descriptor;
    return LockOutcome::Taken;
}

bool FolderLock::Held() const {
    return descriptor_ >= 0;
}

void FolderLock::Release() {
    if (descriptor_ >= 0) close(descriptor_);
    descriptor_ = -1;
}

FolderLock::FolderLock(FolderLock&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}
#endif

FolderLock::~FolderLock() {
    Release();
}

}  // namespace platform
