#pragma once

// The small file layer under every archive operation. The operations reach the disk only through the current
// FileSystem, so tests can record transfers or fail a chosen write without a real full disk.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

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
    virtual bool Close() = 0;  // idempotent; the destructor closes a file left open
};

enum class OpenMode {
    Read,        // an existing file, for reading only
    Update,      // reading and writing; created empty when missing
    UpdateHere,  // as Update, but never through a symbolic link standing under the name
    CreateNew,   // a new file for reading and writing; fails when anything stands under the name
};

class FileSystem {
  public:
    virtual ~FileSystem() = default;
    // Nothing when the path cannot be opened so, or names anything but a plain file (a folder, a pipe, a device).
    virtual std::unique_ptr<File> Open(const std::string& path, OpenMode mode) = 0;
    // Removes the name itself, never what a symbolic link points at.
    virtual bool Remove(const std::string& path) = 0;
    virtual bool Exists(const std::string& path) = 0;
};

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

}  // namespace stowbox
