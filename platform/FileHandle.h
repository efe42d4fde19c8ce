#pragma once

// The system calls under the archive's file layer: opening a plain file in one of four ways, positioned transfers,
// length, truncation, syncing its data to the disk, whole-file locks, and the file's identity. POSIX descriptors and
// Windows handles behave alike here, the refusal of a link under a name included.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

enum class FileAccess {
    Read,        // an existing file, for reading only
    Update,      // reading and writing; created empty when missing
    UpdateHere,  // as Update, but never through a symbolic link (or other reparse point) standing under the name
    CreateNew,   // a new file for reading and writing; fails when anything, a dangling link too, stands under the name
};

enum class LockKind {
    Shared,     // readers: any number at once, no writer
    Exclusive,  // one writer, no reader
};

enum class LockOutcome {
    Granted,
    InUse,   // another open file held a conflicting lock for the whole wait
    Failed,  // the system refused the lock for another reason
};

// Which file an open file or a path is, whatever name reaches it.
struct FileIdentity {
    std::uint64_t Volume = 0;
    std::uint64_t Index = 0;
    bool operator==(const FileIdentity&) const = default;
};

// One open plain file; closed when it goes.
class FileHandle {
  public:
    // Nothing when the path cannot be opened so, or names anything but a plain file (a folder, a pipe, a device).
    static std::optional<FileHandle> Open(const std::string& path, FileAccess access);

    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    ~FileHandle();

    // Bytes moved at the offset, at most count (0 on reading at the end), or -1 when the system refuses.
    long ReadAt(std::int64_t offset, char* data, std::size_t count);
    long WriteAt(std::int64_t offset, const char* data, std::size_t count);
    std::int64_t Length();  // -1 on failure
    bool Truncate(std::int64_t length);
    // Hands the file's data to the disk, and what is needed to read it back (its length), before it returns.
    bool SyncData();
    // Locks the whole file, present and future bytes, for this open file; waits at most `wait` for a conflicting
    // lock of another open file to go. The lock goes with the close.
    LockOutcome Lock(LockKind kind, std::chrono::milliseconds wait);
    std::optional<FileIdentity> Identity();
    bool Close();  // idempotent

  private:
    explicit FileHandle(std::intptr_t native) : native_(native) {}
    // One attempt at the lock, without waiting.
    LockOutcome TryLock(LockKind kind);

    static constexpr std::intptr_t kClosed = -1;
    std::intptr_t native_;  // a descriptor, or a Windows handle
};

// Removes the name itself, never what a symbolic link points at.
bool RemoveFile(const std::string& path);
// Whether anything that the path leads to exists (a dangling link does not).
bool PathExists(const std::string& path);
// The identity of what the path leads to, or nothing when nothing can be examined there.
std::optional<FileIdentity> IdentityOf(const std::string& path);
// The identity of the file that the program's standard output writes to, when that is a file on a disk (not a
// terminal or a pipe).
std::optional<FileIdentity> StandardOutputIdentity();
// Hands the folder's own data, the names it holds, to the disk, so that a file just created in it keeps its name
// through a power cut; true once it would. On Windows nothing is done (see FileHandleWindows.cpp).
bool SyncFolder(const std::string& folder);

}  // namespace platform
