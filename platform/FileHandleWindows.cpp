// The Windows half of the file handle: system handles, transfers at an offset given with each call, and byte-range
// locks over the whole file, which belong to the handle, so two opens of one file in one process exclude each other.

#include <windows.h>

#include <algorithm>

#include "platform/CodePage.h"
#include "platform/FileHandle.h"

namespace platform {

namespace {

// Other opens may read, write and remove the file meanwhile, as POSIX files allow; the locks keep order.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// The locked range: every byte the file has or may get.
constexpr DWORD kWholeRange = MAXDWORD;

struct OpenWay {
    DWORD Access;
    DWORD Disposition;
    bool Here;  // opens a reparse point itself rather than what it leads to, and refuses it
};

OpenWay WayOf(FileAccess access) {
    switch (access) {
        case FileAccess::Read:
            return {GENERIC_READ, OPEN_EXISTING, false};
        case FileAccess::Update:
            return {GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS, false};
        case FileAccess::UpdateHere:
            return {GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS, true};
        case FileAccess::CreateNew:
            return {GENERIC_READ | GENERIC_WRITE, CREATE_NEW, true};
    }
    return {GENERIC_READ, OPEN_EXISTING, false};
}

HANDLE Native(std::intptr_t native) {
    return reinterpret_cast<HANDLE>(native);
}

OVERLAPPED At(std::int64_t offset) {
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return position;
}

DWORD Clamped(std::size_t count) {
    return static_cast<DWORD>(std::min<std::size_t>(count, MAXDWORD));
}

std::optional<FileIdentity> IdentityOfHandle(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(handle, &information)) return std::nullopt;
    return FileIdentity{information.dwVolumeSerialNumber,
                        (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

// A plain file on a disk: no folder, device or pipe, and, where asked, no reparse point (a symbolic link or a
// junction) opened in place of what it leads to.
bool IsPlainFile(HANDLE handle, bool refuseReparsePoint) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &information)) return false;
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return false;
    return !refuseReparsePoint || (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

}  // namespace

std::optional<FileHandle> FileHandle::Open(const std::string& path, FileAccess access) {
    const OpenWay way = WayOf(access);
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | (way.Here ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    const HANDLE handle =
        CreateFileW(WideFromProgramText(path).c_str(), way.Access, kShareAll, nullptr, way.Disposition, flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    FileHandle file(reinterpret_cast<std::intptr_t>(handle));
    if (!IsPlainFile(handle, way.Here)) return std::nullopt;
    return file;
}

long FileHandle::ReadAt(std::int64_t offset, char* data, std::size_t count) {
    OVERLAPPED position = At(offset);
    DWORD done = 0;
    if (ReadFile(Native(native_), data, Clamped(count), &done, &position)) return static_cast<long>(done);
    return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
}

long FileHandle::WriteAt(std::int64_t offset, const char* data, std::size_t count) {
    OVERLAPPED position = At(offset);
    DWORD done = 0;
    return WriteFile(Native(native_), data, Clamped(count), &done, &position) ? static_cast<long>(done) : -1;
}

std::int64_t FileHandle::Length() {
    LARGE_INTEGER length{};
    return GetFileSizeEx(Native(native_), &length) ? length.QuadPart : -1;
}

bool FileHandle::Truncate(std::int64_t length) {
    LARGE_INTEGER end{};
    end.QuadPart = length;
    // The handle's own position serves only this: every transfer gives its offset.
    return SetFilePointerEx(Native(native_), end, nullptr, FILE_BEGIN) && SetEndOfFile(Native(native_));
}

bool FileHandle::SyncData() {
    return FlushFileBuffers(Native(native_));
}

LockOutcome FileHandle::TryLock(LockKind kind) {
    OVERLAPPED start = At(0);
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (kind == LockKind::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    if (LockFileEx(Native(native_), flags, 0, kWholeRange, kWholeRange, &start)) return LockOutcome::Granted;
    const DWORD error = GetLastError();
    return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? LockOutcome::InUse : LockOutcome::Failed;
}

std::optional<FileIdentity> FileHandle::Identity() {
    return IdentityOfHandle(Native(native_));
}

bool FileHandle::Close() {
    if (native_ == kClosed) return true;
    // The system frees a closed handle's locks only in its own time; freed at once, a waiting add goes on at once.
    OVERLAPPED start = At(0);
    UnlockFileEx(Native(native_), 0, kWholeRange, kWholeRange, &start);
    const bool closed = CloseHandle(Native(native_));
    native_ = kClosed;
    return closed;
}

bool RemoveFile(const std::string& path) {
    return DeleteFileW(WideFromProgramText(path).c_str());
}

bool PathExists(const std::string& path) {
    return GetFileAttributesW(WideFromProgramText(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::optional<FileIdentity> StandardOutputIdentity() {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output == nullptr || output == INVALID_HANDLE_VALUE || GetFileType(output) != FILE_TYPE_DISK)
        return std::nullopt;
    return IdentityOfHandle(output);
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    // No access asked: only the file's information is read. Folders open only with backup semantics.
    const HANDLE handle = CreateFileW(WideFromProgramText(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    const auto identity = IdentityOfHandle(handle);
    CloseHandle(handle);
    return identity;
}

bool SyncFolder(const std::string&) {
    // NTFS logs a new name in its metadata journal, which the FlushFileBuffers of the file's own sync commits up to
    // that point; and a folder opens for writing, as a flush needs, only with backup rights. Nothing is left to do.
    return true;
}

}  // namespace platform
