// Arbitrary bytes as an existing archive, then one add. Afterwards the archive is either byte-identical to before,
// or a sound archive with exactly one more member: the file's bytes appended at the old end and its entry in the
// first free slot, every other byte as before (one shorter than its table: exactly the bytes of an add to an empty
// archive). Nothing else in the folder changes. A second add then gives the status and the bytes that adding both
// files at once gives to a copy of the archive as it was.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/Layout.h"
#include "archive/Stowbox.h"
#include "fuzz/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace stowbox;
using fuzz::Require;

constexpr char kSourceName[] = "new.bin";

// 150 bytes: one ladder chunk of 100 and 50 single bytes.
std::string SourceBytes() {
    std::string bytes(150, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('A' + i % 26);
    return bytes;
}

// What an add of the source to an empty archive gives, made beside it and removed again: an archive shorter than its
// table, that an add accepts, holds part of a blank table and must end as exactly these bytes.
std::string AddedToEmpty(const fs::path& folder) {
    const fs::path reference = folder / "empty.sbx";
    fuzz::WriteBytes(reference, "");
    Require(AddFileToCabinet(reference.string(), kSourceName, folder.string()) == kSuccess,
            "an add to an empty archive failed");
    std::string bytes = fuzz::ReadBytes(reference);
    fs::remove(reference);
    return bytes;
}

// The used entries before an add; an empty archive has none.
std::vector<CabinetEntry> MembersBefore(const std::string& archive) {
    return ListCabinet(archive).Entries;
}

bool SameEntry(const CabinetEntry& a, const CabinetEntry& b) {
    return a.Name == b.Name && a.Size == b.Size && a.Offset == b.Offset && a.Stamp == b.Stamp;
}

// The number of 54-byte table entries in which two tables differ.
int ChangedEntries(const std::string& before, const std::string& after) {
    int changed = 0;
    for (int number = 1; number <= layout::kEntryCount; ++number) {
        const auto start = static_cast<std::size_t>(layout::EntryStart(number));
        if (before.compare(start, layout::kEntryWidth, after, start, layout::kEntryWidth) != 0) ++changed;
    }
    return changed;
}

void CheckGrown(const std::string& archive, const std::string& before, const std::vector<CabinetEntry>& oldMembers,
                const std::string& source, const std::string& addedToEmpty) {
    Require(VerifyCabinet(archive).empty(), "a successful add leaves an archive that the check refuses");
    const std::string after = fuzz::ReadBytes(archive);
    // An archive of length 0, or one that holds only the first bytes of a blank table, gets a whole table first.
    const std::size_t table = static_cast<std::size_t>(layout::kTableWidth);
    const std::size_t end = std::max(before.size(), table);
    Require(after.size() == end + source.size(), "the archive did not grow by the file's length");
    Require(after.compare(end, std::string::npos, source) == 0, "the appended bytes are not the file's");
    if (before.size() < table) {
        Require(after == addedToEmpty, "a short archive did not get the bytes of an add to an empty archive");
    } else {
        Require(after.compare(layout::kTableWidth, end - layout::kTableWidth, before, layout::kTableWidth) == 0,
                "an add changed the bytes of the members already stored");
        Require(ChangedEntries(before, after) == 1, "an add changed more than one entry");
    }

    std::vector<CabinetEntry> members = ListCabinet(archive).Entries;
    const auto added = std::find_if(members.begin(), members.end(), [&](const CabinetEntry& entry) {
        return entry.Name == kSourceName && entry.Size == static_cast<std::int32_t>(source.size()) &&
               entry.Offset == static_cast<std::int32_t>(end + 1);
    });
    Require(added != members.end(), "the added member is not in the table");
    members.erase(added);
    Require(std::equal(members.begin(), members.end(), oldMembers.begin(), oldMembers.end(), SameEntry),
            "the members stored before the add changed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string source = SourceBytes();
    const fs::path folder = fuzz::FreshCaseFolder();
    const std::string archive = (folder / "cabinet.sbx").string();
    const std::string before(fuzz::AsText(data, size));
    fuzz::WriteBytes(archive, before);
    fuzz::WriteBytes(folder / kSourceName, source);
    const bool shorterThanTable = before.size() < static_cast<std::size_t>(layout::kTableWidth);
    const std::string addedToEmpty = shorterThanTable ? AddedToEmpty(folder) : std::string();
    const fuzz::TreePicture others = fuzz::PictureOf(folder, "cabinet.sbx");
    const std::vector<CabinetEntry> oldMembers = MembersBefore(archive);

    const std::string status = AddFileToCabinet(archive, kSourceName, folder.string());
    if (status == kSuccess) {
        CheckGrown(archive, before, oldMembers, source, addedToEmpty);
    } else {
        Require(fuzz::ReadBytes(archive) == before, "a refused add changed the archive: " + status);
    }
    Require(fuzz::PictureOf(folder, "cabinet.sbx") == others, "an add changed another file in the folder");

    const std::string secondStatus = AddFileToCabinet(archive, kSourceName, folder.string());
    const std::string together = (folder / "together.sbx").string();
    fuzz::WriteBytes(together, before);
    const std::vector<std::string> statuses =
        AddFilesToCabinet(together, {{kSourceName, folder.string()}, {kSourceName, folder.string()}});
    Require(statuses == std::vector<std::string>{status, secondStatus},
            "adding two files at once gave other statuses than two adds one by one");
    Require(fuzz::ReadBytes(together) == fuzz::ReadBytes(archive),
            "adding two files at once gave other bytes than two adds one by one");
    return 0;
}
