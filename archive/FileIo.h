#pragma once

// The small file layer under every archive operation. The operations reach the disk only through the current
// FileSystem, so tests can record transfers and syncs, or fail a chosen one, without a real full disk.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/FileHandle.h"

namespace stowbox {

// One open file. Offsets are zero-based; every call either does all it was asked or answers false. A native file
// gathers small adjacent writes, so a failed write may show at the next call that is not a Write or a Tell.
class File {
  public:
    virtual ~File() = default;
    virtual bool Read(char* data, std::size_t count) = 0;  // false also at a short read (the end of the file)
    virtual bool Write(const char* data, std::size_t count) = 0;
    virtual bool Seek(std::int64_t offset) = 0;
    virtual std::int64_t Tell() = 0;    // -1 on failure
    virtual std::int64_t Length() = 0;  // -1 on failure
    virtual bool Truncate(std::int64_t length) = 0;
    // Writes what is gathered and hands the file's bytes to the disk; true once they would survive a power cut.
    virtual bool Sync() = 0;
    // Locks the whole file for this open file, waiting at most `wait` for another open file's lock to go.
    virtual platform::LockOutcome Lock(platform::LockKind kind, std::chrono::milliseconds wait) = 0;
    virtual std::optional<platform::FileIdentity> Identity() = 0;
    virtual bool Close() = 0;  // idempotent; the destructor closes a file left open
};

// Read, Update (created when missing), UpdateHere (never through a link) and CreateNew (nothing may stand there).
using OpenMode = platform::FileAccess;

class FileSystem {
  public:
    virtual ~FileSystem() = default;
    // Nothing when the path cannot be opened so, or names anything but a plain file (a folder, a pipe, a device).
    virtual std::unique_ptr<File> Open(const std::string& path, OpenMode mode) = 0;
    // Removes the name itself, never what a symbolic link points at.
    virtual bool Remove(const std::string& path) = 0;
    virtual bool Exists(const std::string& path) = 0;
    // Which file the path leads to; nothing when nothing can be examined there.
    virtual std::optional<platform::FileIdentity> IdentityOf(const std::string& path) = 0;
    // Hands the folder that holds the path's name to the disk, so that a file just created there keeps its name
    // through a power cut; true once it would.
    virtual bool SyncFolderOf(const std::string& path) = 0;
};

// Whether the path leads to the open file.
bool PathLeadsTo(FileSystem& files, const std::string& path, File& file);

// The operating system's files.
FileSystem& NativeFileSystem();

// The file system the archive operations use: the native one unless a ScopedFileSystem stands in.
FileSystem& CurrentFileSystem();

// Makes another file system the current one for its own lifetime (tests).
class ScopedFileSystem {
  public:
    explicit ScopedFileSystem(FileSystem& replacement);
    ~ScopedFileSystem();
    ScopedFileSystem(const ScopedFileSystem&) = delete;
    ScopedFileSystem& operator=(const ScopedFileSystem&) = delete;

  private:
    FileSystem* previous_;
};

// How long an operation waits for another's use of the archive to end before it reports the archive in use.
inline constexpr std::chrono::milliseconds kCabinetLockWait{5000};

// The wait the archive operations use: kCabinetLockWait unless a ScopedLockWait stands in.
std::chrono::milliseconds CabinetLockWait();

// Makes another wait the current one for its own lifetime (tests, which need not wait seconds).
class ScopedLockWait {
  public:
    explicit ScopedLockWait(std::chrono::milliseconds wait);
    ~ScopedLockWait();
    ScopedLockWait(const ScopedLockWait&) = delete;
    ScopedLockWait& operator=(const ScopedLockWait&) = delete;

  private:
    std::chrono::milliseconds previous_;
};

}  // namespace stowbox
