#include "archive/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace stowbox {

namespace {

#ifdef _WIN32
constexpr int kBinary = O_BINARY;
constexpr int kNoFollow = 0;  // symbolic links among plain files are not made by the programs' users
constexpr int kCloseOnExec = 0;
constexpr int kNoWait = 0;
bool TruncateFile(int descriptor, std::int64_t length) {
    return ::_chsize_s(descriptor, length) == 0;
}
// The C library has no positioned transfers here: the position is moved first.
long ReadAt(int descriptor, std::int64_t offset, char* data, std::size_t count) {
    if (::_lseeki64(descriptor, offset, SEEK_SET) != offset) return -1;
    return ::_read(descriptor, data, static_cast<unsigned>(count));
}
long WriteAt(int descriptor, std::int64_t offset, const char* data, std::size_t count) {
    if (::_lseeki64(descriptor, offset, SEEK_SET) != offset) return -1;
    return ::_write(descriptor, data, static_cast<unsigned>(count));
}
#else
constexpr int kBinary = 0;
constexpr int kNoFollow = O_NOFOLLOW;
constexpr int kCloseOnExec = O_CLOEXEC;
constexpr int kNoWait = O_NONBLOCK;  // a pipe standing under a name must not hold the open up
bool TruncateFile(int descriptor, std::int64_t length) {
    return ::ftruncate(descriptor, length) == 0;
}
// Positioned transfers: one system call each, with no position to move first.
long ReadAt(int descriptor, std::int64_t offset, char* data, std::size_t count) {
    return ::pread(descriptor, data, count, offset);
}
long WriteAt(int descriptor, std::int64_t offset, const char* data, std::size_t count) {
    return ::pwrite(descriptor, data, count, offset);
}
#endif

constexpr int kNewFilePermissions = 0666;  // narrowed by the umask, as for any new file

int OpenFlags(OpenMode mode) {
    switch (mode) {
        case OpenMode::Read:
            return O_RDONLY;
        case OpenMode::Update:
            return O_RDWR | O_CREAT;
        case OpenMode::UpdateHere:
            return O_RDWR | O_CREAT | kNoFollow;
        case OpenMode::CreateNew:
            return O_RDWR | O_CREAT | O_EXCL | kNoFollow;
    }
    return O_RDONLY;
}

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
    explicit NativeFile(int descriptor) : descriptor_(descriptor) {}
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

    std::int64_t Length() override {
        if (!Flush()) return -1;
        struct stat status {};
        return ::fstat(descriptor_, &status) == 0 ? status.st_size : -1;
    }

    bool Truncate(std::int64_t length) override {
        const bool written = Flush();
        aheadLength_ = 0;
        return TruncateFile(descriptor_, length) && written;
    }

    bool Close() override {
        if (descriptor_ < 0) return true;
        const bool written = Flush();
        const int result = ::close(descriptor_);
        descriptor_ = -1;
        return result == 0 && written;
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
            const long done =
                ReadAt(descriptor_, offset + static_cast<std::int64_t>(total), data + total, count - total);
            if (done < 0 && errno == EINTR) continue;
            if (done <= 0) break;
            total += static_cast<std::size_t>(done);
        }
        return total;
    }

    bool WriteToSystem(std::int64_t offset, const char* data, std::size_t count) {
        while (count > 0) {
            const long done = WriteAt(descriptor_, offset, data, count);
            if (done < 0 && errno == EINTR) continue;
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

    int descriptor_;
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
        const int flags = OpenFlags(mode) | kBinary | kCloseOnExec | kNoWait;
        const int descriptor = ::open(path.c_str(), flags, kNewFilePermissions);
        if (descriptor < 0) return nullptr;
        auto file = std::make_unique<NativeFile>(descriptor);
        // Folders, pipes and devices open too, but none of them is a file of ours.
        struct stat status {};
        if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return nullptr;
        return file;
    }

    bool Remove(const std::string& path) override { return ::unlink(path.c_str()) == 0; }

    bool Exists(const std::string& path) override {
        struct stat status {};
        return ::stat(path.c_str(), &status) == 0;
    }
};

FileSystem* current = nullptr;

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

}  // namespace stowbox
