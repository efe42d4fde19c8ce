// AddFileToCabinet and AddFilesToCabinet: the library's writing operations.
//
// An add holds the archive locked against every other operation for its whole length. The members' bytes go in
// first and are handed to the disk; then their entries are written (each one's name last) and handed to the disk
// too, and only then is an add reported "Success". So neither a killed process nor a power cut leaves a used entry
// that points at bytes that are not there. An add that creates the archive hands its folder to the disk as well, so
// that the new name survives a power cut too. When anything fails, the entries' old bytes are written back and
// handed to the disk, and only then is the archive cut back to its old length; when the disk refuses that too, the
// members' bytes stay behind the table, so that every entry that did get written still points at whole bytes.
//
// Many files are added through one opening of the archive, with the table's use kept in memory and one pair of syncs
// for all of them, so that a small file costs about what its own bytes cost. Each file ends with the bytes and the
// status that a lone add would give it.

#include <algorithm>
#include <memory>
#include <vector>

#include "archive/AddSteps.h"
#include "archive/CabinetAccess.h"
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

// Whether a name can be stored as a member's: it names a file directly in a folder, the code page holds it, and the
// field it is stored in (its first 32 characters) reads back as a used entry's. A name of spaces alone would read
// back as a free entry, whose bytes could never be read.
bool StoresAsMember(const std::string& name) {
    if (!IsPlainFileName(name)) return false;
    const auto field = EncodeName(name);
    return field && !DecodeName(*field).empty();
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

SourceFile ExamineSource(const std::string& path) {
    auto source = CurrentFileSystem().Open(path, OpenMode::Read);
    const auto modified = platform::FileModifiedLocalTime(path);
    if (!source || !modified) return Refused(kUnableToOpenFile);
    const std::int64_t length = source->Length();
    if (length < 0) return Refused(kUnableToOpenFile);
    const OleDate stamp = FromLocalSeconds(*modified);
    if (!EncodeStamp(stamp)) return Refused(kFileDateOutOfRange);
    return {kSuccess, length, stamp, std::move(source)};
}

// A member whose bytes are in the archive and whose entry is still to be written.
struct StagedMember {
    int Entry = 0;
    std::string Name;
    std::int32_t Size = 0;
    std::int32_t Offset = 0;
    OleDate Stamp;
    std::string OldEntry;  // the entry's bytes before, written back when the add is taken back
};

// The archive open and locked for adding, with its length and the use of its entries in memory.
class CabinetForAdding {
  public:
    explicit CabinetForAdding(std::string path) : files_(CurrentFileSystem()), path_(std::move(path)) {}

    // Opens and locks the archive, creating it empty when it is missing, and reads its table; gives kSuccess or the
    // status that refuses every add.
    std::string Open() {
        existed_ = files_.Exists(path_);
        CabinetAccess cabinet = OpenCabinet(path_, OpenMode::Update, platform::LockKind::Exclusive);
        if (cabinet.Status != kSuccess) return cabinet.Status;
        archive_ = std::move(cabinet.Archive);
        length_ = cabinet.Length;
        hasTable_ = cabinet.HasTable;
        try {
            if (hasTable_) use_ = ReadEntryUse(*archive_);
        } catch (const CodecError&) {
            archive_.reset();
            return kCabinetIsDamaged;
        }
        return kSuccess;
    }

    // Appends one file's bytes, to be entered by Commit. Every refusal that does not depend on the archive's writes
    // comes before the first of them; only the blank table of an empty archive stays when the file to add cannot be
    // opened. Any other refused file leaves the archive as it was.
    std::string Stage(const std::string& name, const std::string& sourcePath) {
        if (!StoresAsMember(name)) return kUnableToOpenFile;
        const int entry = FindFreeEntry(use_);
        if (entry == kNoFreeEntry) return kFileTableFull;
        const SourceFile source = ExamineSource(sourcePath);
        // The archive itself is its output, never one of its own members' files.
        if (source.Handle && IsArchive(*source.Handle)) return kUnableToOpenFile;
        const std::int64_t end = std::max(length_, kTableWidth);
        if (source.Status == kSuccess && end + RoomFor(source.Length) > kLargestArchive) return kCabinetSizeLimit;
        if (source.Status != kSuccess && source.Status != kUnableToOpenFile) return source.Status;

        const std::int64_t before = length_;
        try {
            if (!hasTable_) {
                if (!archive_->Seek(0)) throw CodecError(CodecFault::CabinetWrite);
                InitEmptyTable(*archive_);
                SetLength(end);
            }
            if (source.Status != kSuccess) return source.Status;
            if (!archive_->Seek(end)) throw CodecError(CodecFault::CabinetWrite);
            const std::int64_t appended = AppendFileData(*archive_, *source.Handle);
            // The file may have grown since it was measured.
            if (end + RoomFor(appended) > kLargestArchive) {
                CutBack(before);
                return kCabinetSizeLimit;
            }
            // The file layer gathers the last small writes; they reach the system here, so that a failure stays
            // with this file rather than showing at the next one's first step.
            if (archive_->Length() != end + appended) throw CodecError(CodecFault::CabinetWrite);
            if (staged_.empty()) stagedFrom_ = before;
            staged_.push_back({entry,
                               name,
                               static_cast<std::int32_t>(appended),
                               static_cast<std::int32_t>(end + 1),
                               source.Stamp,
                               {}});
            use_[static_cast<std::size_t>(entry) - 1] = true;
            SetLength(end + appended);
            return kSuccess;
        } catch (const CodecError& error) {
            const std::string status = StatusOf(error.Fault());
            // A file that turns unreadable while it is copied leaves the archive as an unopenable one would.
            CutBack(status == kUnableToOpenFile ? std::max(before, kTableWidth) : before);
            return status;
        }
    }

    // Hands the staged bytes to the disk (and the folder of an archive that this add created), writes their entries
    // and hands them to the disk too. False when any of it fails: then every staged member is taken back.
    bool Commit() {
        if (staged_.empty()) return true;
        try {
            if (!archive_->Sync()) throw CodecError(CodecFault::CabinetWrite);
            if (!existed_ && !files_.SyncFolderOf(path_)) throw CodecError(CodecFault::CabinetWrite);
            for (StagedMember& member : staged_) member.OldEntry = ReadEntryBytes(member.Entry);
            tableChanged_ = true;
            for (const StagedMember& member : staged_) {
                if (!archive_->Seek(EntryStart(member.Entry))) throw CodecError(CodecFault::CabinetWrite);
                FillEntry(*archive_, member.Name, member.Size, member.Offset, member.Stamp);
            }
            if (!archive_->Sync()) throw CodecError(CodecFault::CabinetWrite);
            return true;
        } catch (const CodecError&) {
            TakeBackStaged();
            return false;
        }
    }

    // Closes the archive; an archive that the add created and that stayed empty goes again, removed while the lock
    // is still held, so that no other add can have begun on it.
    void Close() {
        if (!archive_) return;
        if (!existed_ && archive_->Length() == 0) files_.Remove(path_);
        archive_->Close();
        archive_.reset();
    }

  private:
    bool IsArchive(File& file) {
        const std::optional<platform::FileIdentity> identity = file.Identity();
        return identity && identity == archive_->Identity();
    }

    void SetLength(std::int64_t length) {
        length_ = length;
        hasTable_ = length >= kTableWidth;
    }

    // Cuts the archive back to an earlier length. Behind a length shorter than the table lie only blank table bytes
    // that were there before, so the archive is then exactly as it was.
    void CutBack(std::int64_t length) {
        if (archive_->Length() != length) archive_->Truncate(length);
        SetLength(length);
    }

    std::string ReadEntryBytes(int entry) {
        std::string bytes(kEntryWidth, '\0');
        if (!archive_->Seek(EntryStart(entry)) || !archive_->Read(bytes.data(), bytes.size())) {
            throw CodecError(CodecFault::CabinetRead);
        }
        return bytes;
    }

    // Takes every staged member back. The cut comes only once the table is as before on the disk, so that no state
    // the take-back can stop in, a power cut's included, has an entry pointing past the archive's end. When the
    // table cannot be restored (the disk refuses the writes that would undo the entries), the staged bytes stay:
    // every entry is then either as before or a whole staged member's, and the archive is sound.
    void TakeBackStaged() {
        for (const StagedMember& member : staged_) use_[static_cast<std::size_t>(member.Entry) - 1] = false;
        const bool restored = !tableChanged_ || RestoreEntries();
        if (restored) {
            CutBack(stagedFrom_);
            // Handed to the disk within the refused add, so that a failure to cut stays with it.
            archive_->Sync();
        }
        staged_.clear();
        tableChanged_ = false;
    }

    // Writes every staged entry's old bytes back and hands them to the disk; false when any of it fails.
    bool RestoreEntries() {
        bool restored = true;
        for (const StagedMember& member : staged_) {
            restored = archive_->Seek(EntryStart(member.Entry)) &&
                       archive_->Write(member.OldEntry.data(), member.OldEntry.size()) && restored;
        }
        return archive_->Sync() && restored;
    }

    FileSystem& files_;
    std::string path_;
    bool existed_ = false;
    std::unique_ptr<File> archive_;
    std::int64_t length_ = 0;
    bool hasTable_ = false;
    EntryUse use_{};
    std::vector<StagedMember> staged_;
    std::int64_t stagedFrom_ = 0;  // the archive's length before the first staged member
    bool tableChanged_ = false;    // whether the staged members' entries may have been written
};

}  // namespace

std::optional<std::string> StoredMemberName(const std::string& name) {
    const auto field = EncodeName(name);
    if (!field) return std::nullopt;
    return DecodeName(*field);
}

std::vector<std::string> AddFilesToCabinet(const std::string& cabinetPath, const std::vector<FileToAdd>& files) {
    if (files.empty()) return {};
    CabinetForAdding cabinet(cabinetPath);
    const std::string refusal = cabinet.Open();
    if (refusal != kSuccess) return std::vector<std::string>(files.size(), refusal);
    std::vector<std::string> statuses;
    statuses.reserve(files.size());
    for (const FileToAdd& file : files) {
        statuses.push_back(cabinet.Stage(file.Name, platform::WithTrailingSeparator(file.Folder) + file.Name));
    }
    if (!cabinet.Commit())
        std::replace(statuses.begin(), statuses.end(), std::string(kSuccess), std::string(kUnableToWriteCabinet));
    cabinet.Close();
    return statuses;
}

std::string AddFileToCabinet(const std::string& cabinetPath, const std::string& name, const std::string& folder) {
    return AddFilesToCabinet(cabinetPath, {{name, folder}}).front();
}

}  // namespace stowbox
