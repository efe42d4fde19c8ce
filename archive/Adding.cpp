// AddFileToCabinet and AddFilesToCabinet: the library's writing operations.
//
// The member's bytes go in first and its entry last, so an interrupted add never leaves a used entry that points at
// bytes that are not there. When anything fails, the archive is cut back to its old length and the entry's old bytes
// are written back; a finished add holds exactly the bytes of the table-first order.
//
// Many files are added through one opening of the archive, with the table's used entries kept in memory, so that a
// small file costs about what its own bytes cost. Each file is still added exactly as a lone add would add it.

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "archive/AddSteps.h"
#include "archive/Codecs.h"
#include "archive/MemberName.h"
#include "archive/Stowbox.h"
#include "archive/Table.h"
#include "platform/FileTime.h"
#include "platform/Paths.h"

namespace stowbox {

using namespace layout;

void InitEmptyTable(File& archive) {
    for (int number = 1; number <= kEntryCount; ++number) {
        WriteNameField(archive, "");
        WriteLongField(archive, 0);
        WriteLongField(archive, 0);
        WriteStampField(archive, kBlankStamp);
    }
    if (!archive.Seek(0)) throw CodecError(CodecFault::CabinetWrite);
}

EntryUse ReadEntryUse(File& archive) {
    if (!archive.Seek(0)) throw CodecError(CodecFault::CabinetRead);
    const CabinetTable table = ReadTable(archive);
    EntryUse use{};
    std::transform(table.begin(), table.end(), use.begin(),
                   [](const CabinetEntry& entry) { return !entry.Name.empty(); });
    return use;
}

int FindFreeEntry(const EntryUse& use) {
    const auto free = std::find(use.begin(), use.end(), false);
    return static_cast<int>(free - use.begin()) + 1;
}

void FillEntry(File& archive, const std::string& name, std::int32_t size, std::int32_t offset, OleDate stamp) {
    const std::int64_t start = archive.Tell();
    if (start < 0 || !archive.Seek(start + kSizeAt)) throw CodecError(CodecFault::CabinetWrite);
    WriteLongField(archive, size);
    WriteLongField(archive, offset);
    WriteStampField(archive, stamp);
    // The name makes the entry used, so it goes in last: until then the entry is free, whatever else it holds.
    if (!archive.Seek(start + kNameAt)) throw CodecError(CodecFault::CabinetWrite);
    WriteNameField(archive, name);
    if (!archive.Seek(start + kEntryWidth)) throw CodecError(CodecFault::CabinetWrite);
}

namespace {

// What the archive held before the add, and how to return to it.
class Rollback {
  public:
    Rollback(FileSystem& files, File& archive, std::string path, bool existed, std::int64_t length)
        : files_(files),
          archive_(archive),
          path_(std::move(path)),
          existed_(existed),
          oldLength_(length),
          tableLength_(length) {}

    // The blank table of an archive that was empty stays when the file to add cannot be opened.
    void KeepTable() { tableLength_ = std::max(oldLength_, kTableWidth); }

    void SaveEntry(int number) {
        entryStart_ = EntryStart(number);
        entryBytes_.resize(kEntryWidth);
        if (!archive_.Seek(entryStart_) || !archive_.Read(entryBytes_.data(), entryBytes_.size())) {
            throw CodecError(CodecFault::CabinetRead);
        }
    }

    // Cuts the archive back and writes the entry's old bytes; an archive that the add created goes again, unless
    // its table stays.
    void Restore(bool keepTable) {
        const std::int64_t length = keepTable ? tableLength_ : oldLength_;
        if (archive_.Length() != length) archive_.Truncate(length);
        if (!entryBytes_.empty() && entryStart_ < length && archive_.Seek(entryStart_)) {
            archive_.Write(entryBytes_.data(), entryBytes_.size());
            // Handed to the system now, so that a failure to restore stays with the add that failed.
            archive_.Seek(entryStart_);
        }
        if (length == 0 && !existed_) {
            archive_.Close();
            files_.Remove(path_);
        }
    }

  private:
    FileSystem& files_;
    File& archive_;
    std::string path_;
    bool existed_;
    std::int64_t oldLength_;
    std::int64_t tableLength_;
    std::int64_t entryStart_ = 0;
    std::string entryBytes_;
};

// The room a member takes in the archive: a member of 0 bytes still needs its Offset, one past the end.
std::int64_t RoomFor(std::int64_t size) {
    return std::max<std::int64_t>(size, 1);
}

std::string StatusOf(CodecFault fault) {
    switch (fault) {
        case CodecFault::CabinetRead:
        case CodecFault::BadField:
            return kCabinetIsDamaged;
        case CodecFault::CabinetWrite:
            return kUnableToWriteCabinet;
        case CodecFault::OtherFile:
        case CodecFault::NameUnstorable:
            return kUnableToOpenFile;
        case CodecFault::StampUnstorable:
            return kFileDateOutOfRange;
    }
    return kUnableToWriteCabinet;
}

// The file to add, open, measured and dated, or the status text that refuses it.
struct SourceFile {
    std::string Status;
    std::int64_t Length = 0;
    OleDate Stamp;
    std::unique_ptr<File> Handle;  // kept open for the copy, so the file is opened once
};

SourceFile Refused(const char* status) {
    return {status, 0, {}, nullptr};
}

SourceFile ExamineSource(const std::string& name, const std::string& path) {
    // A name that cannot name a file in a folder, or that the code page cannot hold, cannot be stored.
    if (!IsPlainFileName(name) || !EncodeName(name)) return Refused(kUnableToOpenFile);
    auto source = CurrentFileSystem().Open(path, OpenMode::Read);
    const auto modified = platform::FileModifiedLocalTime(path);
    if (!source || !modified) return Refused(kUnableToOpenFile);
    const std::int64_t length = source->Length();
    if (length < 0) return Refused(kUnableToOpenFile);
    const OleDate stamp = FromLocalSeconds(*modified);
    if (!EncodeStamp(stamp)) return Refused(kFileDateOutOfRange);
    return {kSuccess, length, stamp, std::move(source)};
}

// Whether a name, once stored, reads back as a member's: a name of spaces alone reads back as a free entry's.
bool StoresAsUsed(const std::string& name) {
    const auto field = EncodeName(name);
    return field && !DecodeName(*field).empty();
}

// Every refusal that does not depend on the archive's writes comes before the first of them; only the blank table
// of an empty archive goes in before the file to add is found unopenable. A finished add gives the archive's new
// length through `length`.
std::string AddToOpenCabinet(File& archive, EntryUse& use, Rollback& rollback, std::int64_t& length,
                             const std::string& name, const std::string& sourcePath) {
    const std::int64_t oldLength = length;
    const int entry = FindFreeEntry(use);
    if (entry == kNoFreeEntry) return kFileTableFull;

    const SourceFile source = ExamineSource(name, sourcePath);
    const std::int64_t end = std::max(oldLength, kTableWidth);
    if (source.Status == kSuccess && end + RoomFor(source.Length) > kLargestArchive) return kCabinetSizeLimit;
    if (source.Status != kSuccess && source.Status != kUnableToOpenFile) return source.Status;
    if (oldLength == 0) {
        InitEmptyTable(archive);
        rollback.KeepTable();
    }
    if (source.Status != kSuccess) return source.Status;

    rollback.SaveEntry(entry);
    if (!archive.Seek(end)) throw CodecError(CodecFault::CabinetWrite);
    const std::int64_t appended = AppendFileData(archive, *source.Handle);
    // The file may have grown since it was measured.
    if (end + RoomFor(appended) > kLargestArchive) return kCabinetSizeLimit;
    if (!archive.Seek(EntryStart(entry))) throw CodecError(CodecFault::CabinetWrite);
    FillEntry(archive, name, static_cast<std::int32_t>(appended), static_cast<std::int32_t>(end + 1), source.Stamp);
    use[static_cast<std::size_t>(entry) - 1] = StoresAsUsed(name);
    length = end + appended;
    return kSuccess;
}

// The archive open for adding, with its length and the use of its entries in memory, from one add to the next.
class CabinetForAdding {
  public:
    explicit CabinetForAdding(std::string path) : files_(CurrentFileSystem()), path_(std::move(path)) {}

    bool IsOpen() const { return archive_ != nullptr; }

    // Opens the archive, creating it empty when it is missing, and reads its table; gives kSuccess or the status
    // that refuses the add.
    std::string Open() {
        existed_ = files_.Exists(path_);
        archive_ = files_.Open(path_, OpenMode::Update);
        if (!archive_) return kUnableToOpenCabinet;
        length_ = archive_->Length();
        std::string status = kSuccess;
        if (length_ < 0) {
            status = kUnableToOpenCabinet;
        } else if (length_ == 0) {
            use_ = {};
        } else if (!ListTableDamage(*archive_, length_).empty()) {
            status = kCabinetIsDamaged;
        } else {
            try {
                use_ = ReadEntryUse(*archive_);
            } catch (const CodecError&) {
                status = kCabinetIsDamaged;
            }
        }
        if (status != kSuccess) archive_.reset();
        return status;
    }

    // Adds one file to the open archive. A refused add leaves the archive as it was, or, when the add created it,
    // removes it again and closes it.
    std::string Add(const std::string& name, const std::string& sourcePath) {
        Rollback rollback(files_, *archive_, path_, existed_, length_);
        try {
            const std::string status = AddToOpenCabinet(*archive_, use_, rollback, length_, name, sourcePath);
            // Only the blank table of an empty archive stays, and only when the file cannot be opened.
            if (status != kSuccess && status != kUnableToOpenFile) rollback.Restore(false);
            if (status == kSuccess) existed_ = true;
            return status;
        } catch (const CodecError& error) {
            const std::string status = StatusOf(error.Fault());
            // A file that turns unreadable while it is copied leaves the archive as an unopenable one would.
            rollback.Restore(status == kUnableToOpenFile);
            return status;
        }
    }

    // False when the system reports that the archive's last bytes could not be written.
    bool Close() {
        const bool closed = !archive_ || archive_->Close();
        archive_.reset();
        return closed;
    }

  private:
    FileSystem& files_;
    std::string path_;
    bool existed_ = false;
    std::unique_ptr<File> archive_;
    std::int64_t length_ = 0;
    EntryUse use_{};
};

}  // namespace

std::vector<std::string> AddFilesToCabinet(const std::string& cabinetPath, const std::vector<FileToAdd>& files) {
    std::vector<std::string> statuses;
    statuses.reserve(files.size());
    CabinetForAdding cabinet(cabinetPath);
    // The last file added since the archive was opened: a failed close takes back what its own close would have.
    std::optional<std::size_t> lastAdded;
    const auto closeCabinet = [&] {
        if (!cabinet.Close() && lastAdded) statuses[*lastAdded] = kUnableToWriteCabinet;
        lastAdded.reset();
    };
    for (const FileToAdd& file : files) {
        if (!cabinet.IsOpen()) {
            std::string refusal = cabinet.Open();
            if (refusal != kSuccess) {
                statuses.push_back(std::move(refusal));
                continue;
            }
        }
        statuses.push_back(cabinet.Add(file.Name, platform::WithTrailingSeparator(file.Folder) + file.Name));
        if (statuses.back() == kSuccess) {
            lastAdded = statuses.size() - 1;
        } else {
            // After a refusal the next file opens the archive afresh and checks it again, as a lone add would.
            closeCabinet();
        }
    }
    closeCabinet();
    return statuses;
}

std::string AddFileToCabinet(const std::string& cabinetPath, const std::string& name, const std::string& folder) {
    return AddFilesToCabinet(cabinetPath, {{name, folder}}).front();
}

}  // namespace stowbox
