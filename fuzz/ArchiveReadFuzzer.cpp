// Arbitrary bytes as an archive, through ExtractAllFiles, ExtractOneFile, GetCabinetFileDate, the listing and the
// check behind `stowbox verify`. Members are extracted into a fresh folder that sits beside a sentinel file and the
// archive itself, and that holds a link to the sentinel under a member's name. Nothing outside the folder may
// change, a refused archive leaves the folder as it was, and every file written holds exactly its member's bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "archive/Layout.h"
#include "archive/Stowbox.h"
#include "archive/Table.h"
#include "fuzz/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace stowbox;
using fuzz::Require;

constexpr char kSentinelText[] = "outside the extraction folder";
// A member of the sample chart archive, a seed: every input grown from it meets the link.
constexpr char kLinkName[] = "charts.lst";
constexpr char kAbsentName[] = "no such member";
constexpr std::size_t kMostNamesTried = 8;

struct Case {
    fs::path Folder;  // holds the sentinel, the archive and the extraction folder
    std::string Archive;
    std::string Out;
    std::string Bytes;
};

Case PrepareCase(std::string_view bytes) {
    Case c{fuzz::FreshCaseFolder(), {}, {}, std::string(bytes)};
    c.Archive = (c.Folder / "cabinet.sbx").string();
    c.Out = (c.Folder / "out").string();
    fuzz::WriteBytes(c.Folder / "sentinel", kSentinelText);
    fuzz::WriteBytes(c.Archive, bytes);
    fs::create_directory(c.Out);
    fs::create_symlink("../sentinel", fs::path(c.Out) / kLinkName);
    return c;
}

// The table as the library reads it, or nothing when it cannot be read.
std::optional<CabinetTable> TableOf(const Case& c) {
    const auto archive = NativeFileSystem().Open(c.Archive, OpenMode::Read);
    if (!archive) return std::nullopt;
    try {
        return ReadTable(*archive);
    } catch (...) {
        return std::nullopt;
    }
}

std::string MemberBytes(const Case& c, const CabinetEntry& entry) {
    return c.Bytes.substr(static_cast<std::size_t>(entry.Offset) - 1, static_cast<std::size_t>(entry.Size));
}

// The folder and the name joined as text, as the operations join them: a name that starts with a separator stays
// inside the folder's path rather than replacing it.
std::string MemberPath(const Case& c, const std::string& name) {
    return c.Out + "/" + name;
}

std::string FailureLine(const Case& c, const std::string& name) {
    return std::string(kUnableToOpenFile) + " " + MemberPath(c, name) + "\r";
}

// The folder holds the link, untouched, and nothing but the given files.
void RequireOnlyLinkAnd(const Case& c, const std::map<std::string, std::string>& files) {
    fuzz::TreePicture expected{{kLinkName, "<link> ../sentinel"}};
    for (const auto& [name, bytes] : files) expected[name] = bytes;
    Require(fuzz::PictureOf(c.Out) == expected, "the extraction folder holds other files than expected");
}

void CheckRefused(const Case& c, const std::string& status, OleDate signal) {
    Require(ExtractAllFiles(c.Archive, c.Out) == status, "ExtractAllFiles does not refuse the archive");
    Require(ExtractOneFile(c.Archive, kLinkName, c.Out) == status, "ExtractOneFile does not refuse the archive");
    Require(GetCabinetFileDate(c.Archive, kLinkName) == signal, "GetCabinetFileDate does not refuse the archive");
    RequireOnlyLinkAnd(c, {});
}

// ExtractAllFiles writes the members up to the first free entry, a later one over an earlier one of the same
// name; every member it cannot write has its failure line.
void CheckExtractAll(const Case& c, const CabinetTable& table) {
    const std::string status = ExtractAllFiles(c.Archive, c.Out);
    Require(status != kCabinetIsDamaged, "ExtractAllFiles refuses an archive that the check passes");
    std::map<std::string, std::string> expected;
    for (const CabinetEntry& entry : table) {
        if (entry.Name.empty()) break;
        expected[entry.Name] = MemberBytes(c, entry);
    }
    std::map<std::string, std::string> written;
    for (const auto& [name, bytes] : expected) {
        const std::string path = MemberPath(c, name);
        if (fs::is_regular_file(fs::symlink_status(path))) {
            Require(fuzz::ReadBytes(path) == bytes, "an extracted file differs from its member: " + name);
            written[name] = bytes;
        } else {
            Require(status.find(FailureLine(c, name)) != std::string::npos, "a member is neither written nor reported");
        }
    }
    Require((status == kSuccess) == (written.size() == expected.size()), "ExtractAllFiles' status is wrong");
    RequireOnlyLinkAnd(c, written);
}

// ExtractOneFile and GetCabinetFileDate take the first entry of a name, wherever it stands.
void CheckOneMember(const Case& c, const CabinetTable& table, const std::string& name) {
    const auto first =
        std::find_if(table.begin(), table.end(), [&](const CabinetEntry& entry) { return entry.Name == name; });
    const std::string status = ExtractOneFile(c.Archive, name, c.Out);
    const OleDate date = GetCabinetFileDate(c.Archive, name);
    if (first == table.end()) {
        Require(status == kFileNotFound && date == kDateFileNotFound, "a name that is not stored is found");
        return;
    }
    Require(date == first->Stamp, "GetCabinetFileDate gives another date than the first entry's");
    if (status == kSuccess) {
        Require(fuzz::ReadBytes(MemberPath(c, name)) == MemberBytes(c, *first),
                "ExtractOneFile writes other bytes than the first member's: " + name);
    } else {
        Require(status == kUnableToOpenFile, "ExtractOneFile gives an unexpected status: " + status);
    }
}

void CheckSound(const Case& c, const CabinetListing& listing) {
    const std::optional<CabinetTable> table = TableOf(c);
    Require(table.has_value(), "the table of an archive that the check passes cannot be read");
    CheckExtractAll(c, *table);
    std::vector<std::string> names{kAbsentName};
    for (const CabinetEntry& entry : listing.Entries) {
        if (names.size() > kMostNamesTried) break;
        if (std::find(names.begin(), names.end(), entry.Name) == names.end()) names.push_back(entry.Name);
    }
    for (const std::string& name : names) CheckOneMember(c, *table, name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Case c = PrepareCase(fuzz::AsText(data, size));
    const fuzz::TreePicture outside = fuzz::PictureOf(c.Folder, "out");

    const CabinetListing listing = ListCabinet(c.Archive);
    const std::vector<std::string> problems = VerifyCabinet(c.Archive);
    if (size == 0 || listing.Status == kCabinetIsEmpty) {
        // Length 0, or only the first bytes of a blank table, as a kill while the first table was written leaves it.
        Require(listing.Status == kCabinetIsEmpty && problems == std::vector<std::string>{kCabinetIsEmpty},
                "an empty archive is not reported as empty");
        Require(size < static_cast<std::size_t>(layout::kTableWidth), "an archive with a whole table counts as empty");
        CheckRefused(c, kCabinetIsEmpty, kDateCabinetIsEmpty);
    } else if (!problems.empty()) {
        Require(listing.Status == kCabinetIsDamaged, "the listing passes an archive that the check refuses");
        CheckRefused(c, kCabinetIsDamaged, kDateCabinetIsDamaged);
    } else {
        Require(listing.Status == kSuccess, "the listing refuses an archive that the check passes");
        Require(size >= static_cast<std::size_t>(layout::kTableWidth), "an archive shorter than its table passes");
        CheckSound(c, listing);
    }
    Require(fuzz::PictureOf(c.Folder, "out") == outside, "something outside the extraction folder changed");
    return 0;
}
