// AddFileToCabinet: the library's one writing operation.
//
// The member's bytes go in first and its entry last, so an interrupted add never leaves a used entry that points at
// bytes that are not there. When anything fails, the archive is cut back to its old length and the entry's old bytes
// are written back; a finished add holds exactly the bytes of the table-first order.

#include <algorithm>
#include <memory>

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

int FindFreeEntry(File& archive) {
    for (int number = 1; number <= kEntryCount; ++number) {
        if (ReadEntry(archive).Name.empty()) {
            if (!archive.Seek(EntryStart(number))) throw CodecError(CodecFault::CabinetRead);
            return number;
        }
    }
    return kNoFreeEntry;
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

// Positions the archive at its first free entry and gives its number, or kNoFreeEntry.
int FindFreeEntryFromStart(File& archive) {
    if (!archive.Seek(0)) throw CodecError(CodecFault::CabinetRead);
    return FindFreeEntry(archive);
}

// Every refusal that does not depend on the archive's writes comes before the first of them; only the blank table
// of an empty archive goes in before the file to add is found unopenable.
std::string AddToOpenCabinet(File& archive, Rollback& rollback, std::int64_t oldLength, const std::string& name,
                             const std::string& sourcePath) {
    const bool empty = oldLength == 0;
    if (!empty && !ListTableDamage(archive, oldLength).empty()) return kCabinetIsDamaged;
    if (!empty && FindFreeEntryFromStart(archive) == kNoFreeEntry) return kFileTableFull;

    const SourceFile source = ExamineSource(name, sourcePath);
    const std::int64_t end = std::max(oldLength, kTableWidth);
    if (source.Status == kSuccess && end + RoomFor(source.Length) > kLargestArchive) return kCabinetSizeLimit;
    if (source.Status != kSuccess && source.Status != kUnableToOpenFile) return source.Status;
    if (empty) {
        InitEmptyTable(archive);
        rollback.KeepTable();
    }
    if (source.Status != kSuccess) return source.Status;

    const int entry = FindFreeEntryFromStart(archive);
    rollback.SaveEntry(entry);
    if (!archive.Seek(end)) throw CodecError(CodecFault::CabinetWrite);
    const std::int64_t appended = AppendFileData(archive, *source.Handle);
    // The file may have grown since it was measured.
    if (end + RoomFor(appended) > kLargestArchive) return kCabinetSizeLimit;
    if (!archive.Seek(EntryStart(entry))) throw CodecError(CodecFault::CabinetWrite);
    FillEntry(archive, name, static_cast<std::int32_t>(appended), static_cast<std::int32_t>(end + 1), source.Stamp);
    return kSuccess;
}

}  // namespace

std::string AddFileToCabinet(const std::string& cabinetPath, const std::string& name, const std::string& folder) {
    FileSystem& files = CurrentFileSystem();
    const bool existed = files.Exists(cabinetPath);
    const auto archive = files.Open(cabinetPath, OpenMode::Update);
    if (!archive) return kUnableToOpenCabinet;
    const std::int64_t oldLength = archive->Length();
    if (oldLength < 0) return kUnableToOpenCabinet;

    Rollback rollback(files, *archive, cabinetPath, existed, oldLength);
    const std::string sourcePath = platform::WithTrailingSeparator(folder) + name;
    try {
        const std::string status = AddToOpenCabinet(*archive, rollback, oldLength, name, sourcePath);
        if (status == kSuccess) return archive->Close() ? kSuccess : kUnableToWriteCabinet;
        // Only the blank table of an empty archive stays, and only when the file cannot be opened.
        if (status != kUnableToOpenFile) rollback.Restore(false);
        return status;
    } catch (const CodecError& error) {
        const std::string status = StatusOf(error.Fault());
        // A file that turns unreadable while it is copied leaves the archive as an unopenable one would.
        rollback.Restore(status == kUnableToOpenFile);
        return status;
    }
}

}  // namespace stowbox
