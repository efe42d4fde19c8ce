#include "archive/FileIo.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <utility>

#include "platform/Paths.h"

namespace stowbox {

namespace {

// Table scans read one field at a time; reading ahead turns the 512 field reads of a table into one system call.
constexpr std::size_t kReadAhead = 8192;
// Copies end in up to 99 single-byte writes, and tables and entries are written field by field; gathering a run of
// adjacent small writes turns them into one system call.
constexpr std::size_t kWriteBehind = 8192;

// Copies the bytes of one transfer; the single bytes that end every chunked copy go without a library call.
void CopyBytes(const char* from, std::size_t count, char* to) {
    if (count == 1) {
        *to = *from;
    } else {
        std::copy_n(from, count, to);
    }
}

class NativeFile final : public File {
  public:
    explicit NativeFile(platform::FileHandle handle) : handle_(std::move(handle)) {}
    ~NativeFile() override { Close(); }
    NativeFile(const NativeFile&) = delete;
    NativeFile& operator=(const NativeFile&) = delete;

    bool Read(char* data, std::size_t count) override {
        if (!Flush()) return false;
        if (!AheadHolds(count)) {
            if (count >= kReadAhead) return ReadDirectly(data, count);
            aheadStart_ = position_;
            aheadLength_ = ReadFromSystem(position_, ahead_.get(), kReadAhead, count);
            if (!AheadHolds(count)) return false;
        }
        CopyBytes(ahead_.get() + (position_ - aheadStart_), count, data);
        position_ += static_cast<std::int64_t>(count);
        return true;
    }

    // Every other call first writes what is gathered, so the system receives the bytes in the order they were
    // written, and a failed write shows at the next call that moves, measures, cuts, reads or closes the file.
    bool Write(const char* data, std::size_t count) override {
        aheadLength_ = 0;
        if (behindLength_ + count > kWriteBehind && !Flush()) return false;
        if (count >= kWriteBehind) {
            if (!WriteToSystem(position_, data, count)) return false;
        } else {
            if (behindLength_ == 0) behindStart_ = position_;
            CopyBytes(data, count, behind_.get() + behindLength_);
            behindLength_ += count;
        }
        position_ += static_cast<std::int64_t>(count);
        return true;
    }

    bool Seek(std::int64_t offset) override {
        if (!Flush() || offset < 0) return false;
        position_ = offset;
        return true;
    }

    std::int64_t Tell() override { return position_; }

    std::int64_t Length() override { return Flush() ? handle_.Length() : -1; }

    bool Truncate(std::int64_t length) override {
        const bool written = Flush();
        aheadLength_ = 0;
        return handle_.Truncate(length) && written;
    }

    bool Sync() override { return Flush() && handle_.SyncData(); }

    platform::LockOutcome Lock(platform::LockKind kind, std::chrono::milliseconds wait) override {
        return handle_.Lock(kind, wait);
    }

    std::optional<platform::FileIdentity> Identity() override { return handle_.Identity(); }

    bool Close() override {
        const bool written = Flush();
        return handle_.Close() && written;
    }

  private:
    bool AheadHolds(std::size_t count) const {
        return position_ >= aheadStart_ &&
               position_ + static_cast<std::int64_t>(count) <= aheadStart_ + static_cast<std::int64_t>(aheadLength_);
    }

    // Reads from the offset until at least `needed` of at most `count` bytes are in, or the file ends; gives the
    // number read. Files seldom give less than asked, so one call usually brings in all that is there.
    std::size_t ReadFromSystem(std::int64_t offset, char* data, std::size_t count, std::size_t needed) {
        std::size_t total = 0;
        while (total < needed) {
            const long done = handle_.ReadAt(offset + static_cast<std::int64_t>(total), data + total, count - total);
            if (done <= 0) break;
            total += static_cast<std::size_t>(done);
        }
        return total;
    }

    bool WriteToSystem(std::int64_t offset, const char* data, std::size_t count) {
        while (count > 0) {
            const long done = handle_.WriteAt(offset, data, count);
            if (done <= 0) return false;
            data += done;
            offset += done;
            count -= static_cast<std::size_t>(done);
        }
        return true;
    }

    // Writes the gathered bytes; they are dropped whether or not the write succeeds, as an unbuffered write's
    // failure drops its bytes.
    bool Flush() {
        if (behindLength_ == 0) return true;
        const bool written = WriteToSystem(behindStart_, behind_.get(), behindLength_);
        behindLength_ = 0;
        return written;
    }

    bool ReadDirectly(char* data, std::size_t count) {
        if (ReadFromSystem(position_, data, count, count) != count) return false;
        position_ += static_cast<std::int64_t>(count);
        return true;
    }

    platform::FileHandle handle_;
    std::int64_t position_ = 0;  // where the next read or write starts
    // Bytes read ahead from aheadStart_ on; left uninitialised, as only what a read brings in is ever looked at.
    std::unique_ptr<char[]> ahead_ = std::make_unique_for_overwrite<char[]>(kReadAhead);
    std::size_t aheadLength_ = 0;
    std::int64_t aheadStart_ = 0;
    // Bytes written but not yet given to the system, from behindStart_ on.
    std::unique_ptr<char[]> behind_ = std::make_unique_for_overwrite<char[]>(kWriteBehind);
    std::size_t behindLength_ = 0;
    std::int64_t behindStart_ = 0;
};

class NativeFiles final : public FileSystem {
  public:
    std::unique_ptr<File> Open(const std::string& path, OpenMode mode) override {
        auto handle = platform::FileHandle::Open(path, mode);
        if (!handle) return nullptr;
        return std::make_unique<NativeFile>(std::move(*handle));
    }

    bool Remove(const std::string& path) override { return platform::RemoveFile(path); }
    bool Exists(const std::string& path) override { return platform::PathExists(path); }
    std::optional<platform::FileIdentity> IdentityOf(const std::string& path) override {
        return platform::IdentityOf(path);
    }
    bool SyncFolderOf(const std::string& path) override {
        const std::filesystem::path folder = platform::NativePath(path).parent_path();
        // A bare name lies in the current folder.
        return platform::SyncFolder(folder.empty() ? "." : platform::PathText(folder));
    }
};

FileSystem* current = nullptr;
std::chrono::milliseconds lockWait = kCabinetLockWait;

}  // namespace

FileSystem& NativeFileSystem() {
    static NativeFiles files;
    return files;
}

FileSystem& CurrentFileSystem() {
    return current != nullptr ? *current : NativeFileSystem();
}

ScopedFileSystem::ScopedFileSystem(FileSystem& replacement) : previous_(current) {
    current = &replacement;
}

ScopedFileSystem::~ScopedFileSystem() {
    current = previous_;
}

bool PathLeadsTo(FileSystem& files, const std::string& path, File& file) {
    const auto atPath = files.IdentityOf(path);
    return atPath && atPath == file.Identity();
}

std::chrono::milliseconds CabinetLockWait() {
    return lockWait;
}

ScopedLockWait::ScopedLockWait(std::chrono::milliseconds wait) : previous_(lockWait) {
    lockWait = wait;
}

ScopedLockWait::~ScopedLockWait() {
    lockWait = previous_;
}

}  // namespace stowbox
