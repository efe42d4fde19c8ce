// The reading operations: ExtractAllFiles, ExtractOneFile, GetCabinetFileDate, and the listing and check that the
// command-line tool shows. None of them ever creates or changes the archive; each holds a shared lock on it, so no
// add changes it meanwhile.

#include <algorithm>
#include <memory>

#include "archive/CabinetAccess.h"
#include "archive/Codecs.h"
#include "archive/MemberName.h"
#include "archive/Stowbox.h"
#include "archive/Table.h"
#include "platform/Paths.h"

namespace stowbox {

namespace {

// An archive opened and locked for reading, or the status text that refuses it.
CabinetAccess OpenForReading(const std::string& cabinetPath) {
    CabinetAccess cabinet = OpenCabinet(cabinetPath, OpenMode::Read, platform::LockKind::Shared);
    if (cabinet.Status == kSuccess && !cabinet.HasTable) {
        cabinet.Status = kCabinetIsEmpty;
        cabinet.Archive.reset();
    }
    return cabinet;
}

CabinetTable ReadWholeTable(File& archive) {
    if (!archive.Seek(0)) throw CodecError(CodecFault::CabinetRead);
    return ReadTable(archive);
}

// Writes one member into the folder (which ends in its separator) under the given name. False when the member's
// file cannot be created there: the name is no plain file name, something in the folder that is no plain file
// stands under it, the file cannot be written, or it is the archive itself. A failure of the archive throws.
bool ExtractMember(File& archive, const CabinetEntry& entry, const std::string& folder, const std::string& name) {
    if (!IsPlainFileName(name)) return false;
    const std::string path = folder + name;
    FileSystem& files = CurrentFileSystem();
    // Where nothing stands under the name, the member's file is created at once. Anything else is first proven
    // writable, without following a link that stands there, and then replaced by a new file; never the archive
    // being read, which a member of its own name would replace in its own folder.
    const std::unique_ptr<File> created = files.Open(path, OpenMode::CreateNew);
    if (!created && (PathLeadsTo(files, path, archive) || !files.Open(path, OpenMode::UpdateHere))) return false;
    if (!archive.Seek(std::int64_t{entry.Offset} - 1)) throw CodecError(CodecFault::CabinetRead);
    try {
        if (created) {
            ExtractFileData(archive, *created, path, entry.Size);
        } else {
            ExtractFileData(archive, path, entry.Size);
        }
    } catch (const CodecError& error) {
        if (error.Fault() == CodecFault::OtherFile) return false;
        throw;
    }
    return true;
}

const CabinetEntry* FindEntry(const CabinetTable& table, const std::string& name) {
    // The empty name marks free entries; it is never a member's name.
    if (name.empty()) return nullptr;
    const auto found =
        std::find_if(table.begin(), table.end(), [&](const CabinetEntry& entry) { return entry.Name == name; });
    return found != table.end() ? &*found : nullptr;
}

}  // namespace

ExtractionReport ExtractEveryMember(const std::string& cabinetPath, const std::string& folder) {
    const CabinetAccess cabinet = OpenForReading(cabinetPath);
    if (cabinet.Status != kSuccess) return {cabinet.Status, {}, {}};
    try {
        const CabinetTable table = ReadWholeTable(*cabinet.Archive);
        const std::string target = platform::WithTrailingSeparator(folder);
        ExtractionReport report{kSuccess, {}, {}};
        // The members run from entry 1 to the first free entry; used entries behind it are only named.
        const auto firstFree =
            std::find_if(table.begin(), table.end(), [](const CabinetEntry& entry) { return entry.Name.empty(); });
        for (auto entry = table.begin(); entry != firstFree; ++entry) {
            if (!ExtractMember(*cabinet.Archive, *entry, target, entry->Name)) {
                report.Unwritten.push_back(target + entry->Name);
            }
        }
        for (auto entry = firstFree; entry != table.end(); ++entry) {
            if (!entry->Name.empty()) report.LeftOut.push_back(entry->Name);
        }
        return report;
    } catch (const CodecError&) {
        return {kCabinetIsDamaged, {}, {}};
    }
}

std::string ExtractAllFiles(const std::string& cabinetPath, const std::string& folder) {
    const ExtractionReport report = ExtractEveryMember(cabinetPath, folder);
    if (report.Status != kSuccess || report.Unwritten.empty()) return report.Status;
    constexpr char kLineEnd[] = "\r\n";
    std::string failures;
    for (const std::string& path : report.Unwritten) failures += std::string(kUnableToOpenFile) + " " + path + kLineEnd;
    failures.pop_back();  // the last line keeps its carriage return
    return failures;
}

std::string ExtractOneFile(const std::string& cabinetPath, const std::string& name, const std::string& folder) {
    const CabinetAccess cabinet = OpenForReading(cabinetPath);
    if (cabinet.Status != kSuccess) return cabinet.Status;
    try {
        const CabinetTable table = ReadWholeTable(*cabinet.Archive);
        const CabinetEntry* entry = FindEntry(table, name);
        if (entry == nullptr) return kFileNotFound;
        if (!ExtractMember(*cabinet.Archive, *entry, platform::WithTrailingSeparator(folder), name)) {
            return kUnableToOpenFile;
        }
        return kSuccess;
    } catch (const CodecError&) {
        return kCabinetIsDamaged;
    }
}

OleDate GetCabinetFileDate(const std::string& cabinetPath, const std::string& name) {
    const CabinetAccess cabinet = OpenForReading(cabinetPath);
    if (cabinet.Status == kUnableToOpenCabinet) return kDateUnableToOpenCabinet;
    if (cabinet.Status == kCabinetIsEmpty) return kDateCabinetIsEmpty;
    if (cabinet.Status == kCabinetIsDamaged) return kDateCabinetIsDamaged;
    if (cabinet.Status == kCabinetInUse) return kDateCabinetInUse;
    try {
        const CabinetTable table = ReadWholeTable(*cabinet.Archive);
        const CabinetEntry* entry = FindEntry(table, name);
        return entry != nullptr ? entry->Stamp : kDateFileNotFound;
    } catch (const CodecError&) {
        return kDateCabinetIsDamaged;
    }
}

CabinetListing ListCabinet(const std::string& cabinetPath) {
    const CabinetAccess cabinet = OpenForReading(cabinetPath);
    if (cabinet.Status != kSuccess) return {cabinet.Status, {}, {}};
    try {
        const CabinetTable table = ReadWholeTable(*cabinet.Archive);
        CabinetListing listing{kSuccess, {}, {}};
        for (std::size_t i = 0; i < table.size(); ++i) {
            if (table[i].Name.empty()) continue;
            listing.Entries.push_back(table[i]);
            listing.Numbers.push_back(static_cast<int>(i) + 1);
        }
        return listing;
    } catch (const CodecError&) {
        return {kCabinetIsDamaged, {}, {}};
    }
}

std::vector<std::string> VerifyCabinet(const std::string& cabinetPath) {
    const CabinetAccess cabinet = OpenForReading(cabinetPath);
    if (cabinet.Status == kSuccess || cabinet.Status == kCabinetIsDamaged) return cabinet.Damage;
    return {cabinet.Status};
}

}  // namespace stowbox
