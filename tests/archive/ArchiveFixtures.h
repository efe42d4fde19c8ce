#pragma once

// Helpers for the archive tests: temporary folders, whole-file bytes, archives built byte by byte, and file layers
// that keep a file in memory, record transfers or fail a chosen write.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/FileIo.h"
#include "platform/Paths.h"
#include "tests/ScratchFolder.h"

namespace stowbox::testing {

// The separator that the operations put between a folder and a name.
inline constexpr char kSep = platform::kPathSeparator;

using test_support::ScratchFolder;

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

// Sets a file's last-modified time to a local date-time, through the C library's own conversion.
void SetModified(const std::string& path, std::chrono::local_seconds time);
std::chrono::local_seconds LocalTime(int year, unsigned month, unsigned day, int hour = 0, int minute = 0,
                                     int second = 0);

// One 54-byte entry from its field contents, laid out by hand (not through the codecs under test).
std::string RawEntry(const std::string& name, std::uint32_t size, std::uint32_t offset,
                     const std::string& stamp = "12311899000001");
inline const std::string kBlankEntry = RawEntry("", 0, 0);

// An archive of the given entries, blank entries up to 128, and the given member bytes behind the table.
std::string RawArchive(const std::vector<std::string>& entries, const std::string& members = "");

// A file held in memory, for the codecs; copies of one MemoryFileSystem entry share its bytes, and its identity.
class MemoryFile final : public File {
  public:
    explicit MemoryFile(std::string bytes = "") : bytes_(std::make_shared<std::string>(std::move(bytes))) {}
    explicit MemoryFile(std::shared_ptr<std::string> bytes) : bytes_(std::move(bytes)) {}
    bool Read(char* data, std::size_t count) override;
    bool Write(const char* data, std::size_t count) override;
    bool Seek(std::int64_t offset) override;
    std::int64_t Tell() override { return static_cast<std::int64_t>(position_); }
    std::int64_t Length() override { return static_cast<std::int64_t>(bytes_->size()); }
    bool Truncate(std::int64_t length) override;
    bool Sync() override { return true; }
    platform::LockOutcome Lock(platform::LockKind, std::chrono::milliseconds) override {
        return platform::LockOutcome::Granted;
    }
    std::optional<platform::FileIdentity> Identity() override { return IdentityOf(*bytes_); }
    bool Close() override { return true; }

    const std::string& Bytes() const { return *bytes_; }
    static platform::FileIdentity IdentityOf(const std::string& bytes) {
        return {0, reinterpret_cast<std::uintptr_t>(&bytes)};
    }

  private:
    std::shared_ptr<std::string> bytes_;
    std::size_t position_ = 0;
};

// Files held in memory by path, without folders; installed as the current file system while it lives.
class MemoryFileSystem final : public FileSystem {
  public:
    MemoryFileSystem() : scope_(*this) {}
    std::unique_ptr<File> Open(const std::string& path, OpenMode mode) override;
    bool Remove(const std::string& path) override { return files_.erase(path) > 0; }
    bool Exists(const std::string& path) override { return files_.count(path) > 0; }
    std::optional<platform::FileIdentity> IdentityOf(const std::string& path) override;
    bool SyncFolderOf(const std::string&) override { return true; }

    void Put(const std::string& path, std::string bytes);
    std::map<std::string, std::string> Contents() const;

  private:
    std::map<std::string, std::shared_ptr<std::string>> files_;
    ScopedFileSystem scope_;
};

// A file whose every call goes on to another; test layers override the calls they watch.
class ForwardingFile : public File {
  public:
    explicit ForwardingFile(std::unique_ptr<File> file) : file_(std::move(file)) {}
    bool Read(char* data, std::size_t count) override { return file_->Read(data, count); }
    bool Write(const char* data, std::size_t count) override { return file_->Write(data, count); }
    bool Seek(std::int64_t offset) override { return file_->Seek(offset); }
    std::int64_t Tell() override { return file_->Tell(); }
    std::int64_t Length() override { return file_->Length(); }
    bool Truncate(std::int64_t length) override { return file_->Truncate(length); }
    bool Sync() override { return file_->Sync(); }
    platform::LockOutcome Lock(platform::LockKind kind, std::chrono::milliseconds wait) override {
        return file_->Lock(kind, wait);
    }
    std::optional<platform::FileIdentity> Identity() override { return file_->Identity(); }
    bool Close() override { return file_->Close(); }

  private:
    std::unique_ptr<File> file_;
};

// The native files, for test layers that watch or fail some of their calls; installed while it lives.
class NativeFileLayer : public FileSystem {
  public:
    NativeFileLayer() : scope_(*this) {}
    bool Remove(const std::string& path) override { return NativeFileSystem().Remove(path); }
    bool Exists(const std::string& path) override { return NativeFileSystem().Exists(path); }
    std::optional<platform::FileIdentity> IdentityOf(const std::string& path) override {
        return NativeFileSystem().IdentityOf(path);
    }
    bool SyncFolderOf(const std::string& path) override { return NativeFileSystem().SyncFolderOf(path); }

  private:
    ScopedFileSystem scope_;
};

// One call that changed a file, or handed it (or its folder) to the disk, in the order made.
struct FileCall {
    enum Kind { Write, Sync, Truncate, FolderSync };
    Kind What = Write;
    std::int64_t At = 0;  // a write's first byte; a truncation's new length
    std::string Bytes;    // what a write wrote
};

// The native files, with every write and sync (a folder's too) counted and each write's size recorded per path; the
// call numbered FailAt (1-based, counted over all files) fails without doing anything, and with FailOnwards every
// write and sync after it too, as on a disk that has filled up. Truncations are never failed: a file that shrinks
// needs no room.
class ScriptedFileSystem final : public NativeFileLayer {
  public:
    std::unique_ptr<File> Open(const std::string& path, OpenMode mode) override;
    bool SyncFolderOf(const std::string& path) override;

    // Counts one write or sync; false when it is to fail.
    bool Proceeds();

    int FailAt = 0;  // 0: no call fails
    bool FailOnwards = false;
    int Calls = 0;
    std::map<std::string, std::vector<std::int64_t>> WriteSizes;
    std::vector<std::string> Opened;
    // Every write, sync and truncation tried on the files, and every folder sync, in order; failed ones too.
    std::vector<FileCall> Tried;
};

// The native files, with every write, sync and truncation of one path, and every sync of its folder, recorded in
// order.
class CallRecorder final : public NativeFileLayer {
  public:
    explicit CallRecorder(std::string path) : path_(std::move(path)) {}
    std::unique_ptr<File> Open(const std::string& path, OpenMode mode) override;
    bool SyncFolderOf(const std::string& path) override;
    const std::vector<FileCall>& Calls() const { return calls_; }

  private:
    std::string path_;
    std::vector<FileCall> calls_;
};

}  // namespace stowbox::testing
