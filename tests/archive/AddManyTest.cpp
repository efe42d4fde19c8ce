// AddFilesToCabinet: many files through one opening of the archive end exactly as the same files added one by one,
// whatever the archive held, whichever files are refused, and wherever a write fails.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ArchiveFixtures.h"
#include "archive/Stowbox.h"

namespace {

using namespace stowbox;
using namespace stowbox::testing;
namespace fs = std::filesystem;

constexpr std::uintmax_t kTooLargeForAnyArchive = 2'147'483'647 - 6912 + 1;

// What an archive path holds before the adds: nothing at all, or these bytes.
struct StartingArchive {
    const char* Label;
    std::optional<std::string> Bytes;
};

std::vector<StartingArchive> StartingArchives() {
    std::vector<std::string> nearlyFull(127, RawEntry("zero", 0, 6913));
    return {
        {"missing", std::nullopt},
        {"empty", ""},
        {"two members", RawArchive({RawEntry("m1", 2, 6913), RawEntry("m2", 3, 6915)}, "aabbb")},
        {"a free entry before a used one", RawArchive({kBlankEntry, RawEntry("x", 1, 6913)}, "x")},
        {"one free entry left", RawArchive(nearlyFull)},
        {"damaged", "short"},
    };
}

// The archive's bytes, or nothing when there is no archive.
std::optional<std::string> Contents(const std::string& path) {
    if (!fs::exists(path)) return std::nullopt;
    return ReadBytes(path);
}

class AddMany : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteBytes(Source("a.txt"), "alpha");
        WriteBytes(Source("b.bin"), std::string(250, 'b'));  // two ladder chunks and single bytes
        WriteBytes(Source("huge.bin"), "");
        fs::resize_file(Source("huge.bin"), kTooLargeForAnyArchive);
#ifndef _WIN32
        // A name of spaces alone would read back as a free entry: it is refused.
        WriteBytes(Source(" "), "spaces");
#endif
    }

    std::string Source(const std::string& name) const {
        return source_ / name;
    }

    // Refused without a write (and a new archive removed again), refused with the blank table kept, added, added,
    // refused for a name that names no plain file, and added again.
    std::vector<FileToAdd> Files() const {
        const std::string folder = source_.Path().string();
        std::vector<FileToAdd> files = {{"huge.bin", folder}, {"missing.txt", folder}, {"a.txt", folder},
                                        {"b.bin", folder},    {"..", folder},          {"a.txt", folder}};
#ifndef _WIN32
        files.insert(files.begin() + 3, {" ", folder});
#endif
        return files;
    }

    void Start(const std::string& path, const StartingArchive& start) {
        fs::remove(path);
        if (start.Bytes) WriteBytes(path, *start.Bytes);
    }

    std::vector<std::string> AddOneByOne(const std::string& path) {
        std::vector<std::string> statuses;
        for (const FileToAdd& file : Files()) statuses.push_back(AddFileToCabinet(path, file.Name, file.Folder));
        return statuses;
    }

    std::string OneByOne() const {
        return folder_ / "one-by-one.sbx";
    }
    std::string Together() const {
        return folder_ / "together.sbx";
    }

    ScratchFolder folder_;
    ScratchFolder source_;
};

TEST_F(AddMany, EachFileEndsAsItsOwnAddWouldEndIt) {
    for (const StartingArchive& start : StartingArchives()) {
        SCOPED_TRACE(start.Label);
        Start(OneByOne(), start);
        Start(Together(), start);
        const std::vector<std::string> expected = AddOneByOne(OneByOne());
        EXPECT_EQ(AddFilesToCabinet(Together(), Files()), expected);
        EXPECT_EQ(Contents(Together()), Contents(OneByOne()));
    }
}

// Each file that reports "Success" is in the archive, whole; no other is. The archive stays sound.
void ExpectAddedExactly(const std::string& archive, const std::vector<std::string>& membersBefore,
                        const std::vector<FileToAdd>& files, const std::vector<std::string>& statuses,
                        const std::string& target) {
    std::vector<std::string> added = membersBefore;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (statuses[i] == kSuccess) added.push_back(files[i].Name);
    }
    if (!fs::exists(archive) || fs::file_size(archive) == 0) {
        EXPECT_TRUE(added.empty());
        return;
    }
    EXPECT_TRUE(VerifyCabinet(archive).empty());
    const CabinetListing listing = ListCabinet(archive);
    std::vector<std::string> listed;
    for (const CabinetEntry& entry : listing.Entries) listed.push_back(entry.Name);
    EXPECT_EQ(listed, added);
    fs::remove_all(target);
    fs::create_directory(target);
    EXPECT_EQ(ExtractAllFiles(archive, target), kSuccess);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const FileToAdd& file = files[i];
        if (statuses[i] != kSuccess) continue;
        EXPECT_EQ(ReadBytes(target + kSep + file.Name), ReadBytes(file.Folder + kSep + file.Name)) << file.Name;
    }
}

// The files' bytes, a sync, the entries and a sync: a write or a sync that fails at any point takes back every file
// that has got so far, and the others end as their own adds would.
TEST_F(AddMany, AWriteOrSyncThatFailsAnywhereLeavesOnlyWholeMembers) {
    for (const StartingArchive& start : {StartingArchives()[0], StartingArchives()[2]}) {
        for (int failAt = 1;; ++failAt) {
            SCOPED_TRACE(std::string(start.Label) + ", call " + std::to_string(failAt));
            Start(Together(), start);
            std::vector<std::string> membersBefore;
            for (const CabinetEntry& entry : ListCabinet(Together()).Entries) membersBefore.push_back(entry.Name);
            std::vector<std::string> statuses;
            {
                ScriptedFileSystem files;
                files.FailAt = failAt;
                statuses = AddFilesToCabinet(Together(), Files());
                if (files.Calls < failAt) break;
            }
            EXPECT_NE(std::count(statuses.begin(), statuses.end(), kUnableToWriteCabinet), 0);
            ExpectAddedExactly(Together(), membersBefore, Files(), statuses, folder_ / "out");
            if (HasFailure()) return;
        }
    }
}

TEST_F(AddMany, TheArchiveIsOpenedOnceForTheWholeAdd) {
    const std::string folder = source_.Path().string();
    const auto openings = [&](const std::vector<FileToAdd>& files) {
        ScriptedFileSystem recorder;
        AddFilesToCabinet(Together(), files);
        return std::count(recorder.Opened.begin(), recorder.Opened.end(), Together());
    };
    EXPECT_EQ(openings({{"a.txt", folder}, {"b.bin", folder}, {"a.txt", folder}}), 1);
    EXPECT_EQ(openings({{"a.txt", folder}, {"missing.txt", folder}, {"a.txt", folder}, {"b.bin", folder}}), 1);
    EXPECT_EQ(ListCabinet(Together()).Entries.size(), 6u);
}

}  // namespace
