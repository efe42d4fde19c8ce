/*
 * Supplies the helpers the archive tests share: whole-file reads and writes, setting a file's
 * modified time from a local date-time, and archive bytes built by hand, one 54-byte entry at a
 * time. It also supplies an in-memory file system whose opened files share one byte string per
 * path, and two native file layers that wrap each opened file to record its writes, syncs and
 * truncations. ScriptedFileSystem numbers every write and sync, over all files and folder syncs,
 * through Proceeds, and fails the numbered one, or that one and all after it. CallRecorder only
 * records, and only for the one path it was given.
 */
#include "ArchiveFixtures.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>

#include "platform/Paths.h"

namespace stowbox::testing {

// A file that cannot be opened is reported as a non-fatal failure so the test goes on; the stream
// then yields no bytes and the result is empty.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(platform::NativePath(path), std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// trunc makes a shorter write replace longer old contents. ASSERT_TRUE in a void helper ends only
// this helper, not the calling test.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(platform::NativePath(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out) << "cannot write " << path;
}

void SetModified(const std::string& path, std::chrono::local_seconds time) {
    using namespace std::chrono;
    // Splits the local time into its midnight and the time since then; LocalTime(2002, 4, 7, 21,
    // 5, 33) gives the date 2002-04-07 and the clock 21:05:33.
    const local_days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
#ifdef _WIN32
    // Through the system's own local-time conversion, which the file dates are read back with.
    SYSTEMTIME local{};
    local.wYear = static_cast<WORD>(static_cast<int>(date.year()));
    local.wMonth = static_cast<WORD>(static_cast<unsigned>(date.month()));
    local.wDay = static_cast<WORD>(static_cast<unsigned>(date.day()));
    local.wHour = static_cast<WORD>(clock.hours().count());
    local.wMinute = static_cast<WORD>(clock.minutes().count());
    local.wSecond = static_cast<WORD>(clock.seconds().count());
    SYSTEMTIME universal{};
    FILETIME moment{};
    // A null time zone means the active one, so local time becomes UTC by the same rules the
    // system uses when it shows file dates.
    ASSERT_TRUE(TzSpecificLocalTimeToSystemTime(nullptr, &local, &universal) &&
                SystemTimeToFileTime(&universal, &moment))
        << path;
    const HANDLE file =
        CreateFileW(platform::NativePath(path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    // Sets last access and last write to the same moment and leaves the creation time alone; the
    // handle is closed before the check so a failure does not leak it.
    const bool set = SetFileTime(file, nullptr, &moment, &moment);
    CloseHandle(file);
    ASSERT_TRUE(set) << path;
#else
    std::tm local{};
    // tm counts years from 1900 and months from 0, so 2002-04 becomes 102 and 3.
    local.tm_year = static_cast<int>(date.year()) - 1900;
    local.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    local.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    local.tm_hour = static_cast<int>(clock.hours().count());
    local.tm_min = static_cast<int>(clock.minutes().count());
    local.tm_sec = static_cast<int>(clock.seconds().count());
    // -1 lets mktime decide whether daylight saving applies on that date.
    local.tm_isdst = -1;
    const std::time_t moment = std::mktime(&local);
    // The first time is the access time, the second the modification time; both get the same
    // moment.
    const timespec times[2] = {{moment, 0}, {moment, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
#endif
}

std::chrono::local_seconds LocalTime(int year, unsigned month, unsigned day, int hour, int minute, int second) {
    using namespace std::chrono;
    return local_days{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}} + hours{hour} +
           minutes{minute} + seconds{second};
}

// resize pads a short name with spaces and cuts a longer one to its first 32 characters. Size and
// offset then follow as four bytes each, most significant first, so 6913 becomes 00 00 1B 01. The
// stamp is appended unchecked, so the entry is 54 bytes only with a 14-character stamp.
std::string RawEntry(const std::string& name, std::uint32_t size, std::uint32_t offset, const std::string& stamp) {
    std::string entry = name;
    entry.resize(32, ' ');
    for (std::uint32_t value : {size, offset}) {
        for (int shift = 24; shift >= 0; shift -= 8) entry += static_cast<char>((value >> shift) & 0xFF);
    }
    return entry + stamp;
}

std::string RawArchive(const std::vector<std::string>& entries, const std::string& members) {
    std::string archive;
    for (const std::string& entry : entries) archive += entry;
    while (archive.size() < 128 * 54) archive += kBlankEntry;
    return archive + members;
}

bool MemoryFile::Read(char* data, std::size_t count) {
    // A read needing more bytes than remain fails without copying or moving; reads are never
    // partial.
    if (position_ + count > bytes_->size()) return false;
    bytes_->copy(data, count, position_);
    position_ += count;
    return true;
}

bool MemoryFile::Write(const char* data, std::size_t count) {
    // A write past the end grows the string first, with resize filling any gap left by an earlier
    // Seek with null bytes.
    if (position_ + count > bytes_->size()) bytes_->resize(position_ + count);
    bytes_->replace(position_, count, data, count);
    position_ += count;
    return true;
}

bool MemoryFile::Seek(std::int64_t offset) {
    // Only a negative offset is refused; seeking past the end is allowed and a later write fills
    // the gap.
    if (offset < 0) return false;
    position_ = static_cast<std::size_t>(offset);
    return true;
}

bool MemoryFile::Truncate(std::int64_t length) {
    // Truncate can grow the bytes as well as shrink them, and leaves the position where it was.
    bytes_->resize(static_cast<std::size_t>(length));
    return true;
}

// Read needs the path to exist and CreateNew needs it absent; any other mode opens the existing
// bytes or creates an empty string. The file shares the map's string, so its writes show in
// Contents, and each open starts at position 0.
std::unique_ptr<File> MemoryFileSystem::Open(const std::string& path, OpenMode mode) {
    const auto found = files_.find(path);
    if (mode == OpenMode::Read && found == files_.end()) return nullptr;
    if (mode == OpenMode::CreateNew && found != files_.end()) return nullptr;
    if (found != files_.end()) return std::make_unique<MemoryFile>(found->second);
    auto bytes = std::make_shared<std::string>();
    files_[path] = bytes;
    return std::make_unique<MemoryFile>(bytes);
}

// The identity comes from the address of the shared string, so it stays the same across opens of
// one path and changes once Put replaces that string.
std::optional<platform::FileIdentity> MemoryFileSystem::IdentityOf(const std::string& path) {
    const auto found = files_.find(path);
    if (found == files_.end()) return std::nullopt;
    return MemoryFile::IdentityOf(*found->second);
}

void MemoryFileSystem::Put(const std::string& path, std::string bytes) {
    // Files opened earlier keep the string they had and no longer see this path's bytes.
    files_[path] = std::make_shared<std::string>(std::move(bytes));
}

std::map<std::string, std::string> MemoryFileSystem::Contents() const {
    std::map<std::string, std::string> contents;
    for (const auto& [path, bytes] : files_) contents[path] = *bytes;
    return contents;
}

namespace {

// A native file whose writes and syncs go through the scripted file system's count.
class ScriptedFile final : public ForwardingFile {
  public:
    // Holds references to the file system and to its path's entry in WriteSizes; std::map keeps
    // that reference valid when other paths are added, but both must outlive the file.
    ScriptedFile(std::unique_ptr<File> file, ScriptedFileSystem& files, std::vector<std::int64_t>& sizes)
        : ForwardingFile(std::move(file)), files_(files), sizes_(sizes) {}

    bool Write(const char* data, std::size_t count) override {
        // The attempt is logged before Proceeds decides, so failed writes are in Tried too, with
        // their position taken before anything moves. A failed write writes nothing and records no
        // size.
        files_.Tried.push_back({FileCall::Write, Tell(), std::string(data, count)});
        if (!files_.Proceeds()) return false;
        sizes_.push_back(static_cast<std::int64_t>(count));
        return ForwardingFile::Write(data, count);
    }
    bool Sync() override {
        files_.Tried.push_back({FileCall::Sync, 0, {}});
        return files_.Proceeds() && ForwardingFile::Sync();
    }
    bool Truncate(std::int64_t length) override {
        // Truncations are logged but never counted by Proceeds, so FailAt never lands on one.
        files_.Tried.push_back({FileCall::Truncate, length, {}});
        return ForwardingFile::Truncate(length);
    }

  private:
    ScriptedFileSystem& files_;
    std::vector<std::int64_t>& sizes_;
};

class RecordedFile final : public ForwardingFile {
  public:
    RecordedFile(std::unique_ptr<File> file, std::vector<FileCall>& calls)
        : ForwardingFile(std::move(file)), calls_(calls) {}
    bool Write(const char* data, std::size_t count) override {
        calls_.push_back({FileCall::Write, Tell(), std::string(data, count)});
        return ForwardingFile::Write(data, count);
    }
    bool Sync() override {
        calls_.push_back({FileCall::Sync, 0, {}});
        return ForwardingFile::Sync();
    }
    bool Truncate(std::int64_t length) override {
        calls_.push_back({FileCall::Truncate, length, {}});
        return ForwardingFile::Truncate(length);
    }

  private:
    std::vector<FileCall>& calls_;
};

}  // namespace

std::unique_ptr<File> ScriptedFileSystem::Open(const std::string& path, OpenMode mode) {
    // Every open is logged, even one that fails; WriteSizes[path] creates the path's size list on
    // first open.
    Opened.push_back(path);
    auto file = NativeFileSystem().Open(path, mode);
    if (!file) return nullptr;
    return std::make_unique<ScriptedFile>(std::move(file), *this, WriteSizes[path]);
}

bool ScriptedFileSystem::Proceeds() {
    // Calls grows even for a failing call. With FailAt 3, calls 1 and 2 proceed and call 3 fails;
    // without FailOnwards call 4 proceeds again, with it every call from 3 on fails. FailAt 0
    // fails none.
    ++Calls;
    return FailAt == 0 || (FailOnwards ? Calls < FailAt : Calls != FailAt);
}

bool ScriptedFileSystem::SyncFolderOf(const std::string& path) {
    Tried.push_back({FileCall::FolderSync, 0, {}});
    return Proceeds() && NativeFileLayer::SyncFolderOf(path);
}

std::unique_ptr<File> CallRecorder::Open(const std::string& path, OpenMode mode) {
    auto file = NativeFileSystem().Open(path, mode);
    // Only the exact path string is wrapped; every other path gets the native file unwatched.
    if (!file || path != path_) return file;
    return std::make_unique<RecordedFile>(std::move(file), calls_);
}

bool CallRecorder::SyncFolderOf(const std::string& path) {
    // The folder sync is recorded only for the watched path, but always passed on.
    if (path == path_) calls_.push_back({FileCall::FolderSync, 0, {}});
    return NativeFileLayer::SyncFolderOf(path);
}

}  // namespace stowbox::testing
