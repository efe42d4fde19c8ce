// A disk that fills up in the middle of an add refuses every write and sync from then on, the take-back's own
// included. Whichever call the first refusal meets, the archive reads back sound: every member stored before is
// there with its bytes, and the add left either nothing or whole members, never an entry that points past the end.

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

constexpr std::size_t kTableWidth = 128 * 54;
constexpr std::size_t kEntryWidth = 54;
constexpr std::size_t kNameWidth = 32;

bool SameEntry(const CabinetEntry& a, const CabinetEntry& b) {
    return a.Name == b.Name && a.Size == b.Size && a.Offset == b.Offset && a.Stamp == b.Stamp;
}

class AddTakeBack : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directory(Source());
        WriteBytes(Source() + kSep + "old.txt", "stored before");
        WriteBytes(Source() + kSep + "older.bin", std::string(1'234, 'o'));
        WriteBytes(Source() + kSep + "one.txt", "first new");
        WriteBytes(Source() + kSep + "two.bin", std::string(620, 't'));  // a chunk of 500, one of 100, 20 bytes
        WriteBytes(Source() + kSep + "three.txt", "third");
    }

    std::string Source() const { return folder_ / "src"; }
    std::string Cabinet() const { return folder_ / "a.sbx"; }
    std::vector<FileToAdd> Files(const std::vector<std::string>& names) const {
        std::vector<FileToAdd> files;
        for (const std::string& name : names) files.push_back({name, Source()});
        return files;
    }
    std::vector<FileToAdd> NewFiles() const { return Files({"one.txt", "two.bin", "three.txt"}); }

    // Every member of the archive extracts to its source file's bytes.
    void ExpectWholeMembers(const std::vector<CabinetEntry>& entries) {
        const std::string out = folder_ / "out";
        fs::remove_all(out);
        fs::create_directory(out);
        ASSERT_EQ(ExtractAllFiles(Cabinet(), out), kSuccess);
        for (const CabinetEntry& entry : entries) {
            EXPECT_EQ(ReadBytes(out + kSep + entry.Name), ReadBytes(Source() + kSep + entry.Name)) << entry.Name;
        }
    }

    ScratchFolder folder_;
};

struct TakeBackCase {
    const char* What;
    std::vector<std::string> MembersBefore;  // added before the failing add
    bool ArchiveBefore;                      // false: the add creates the archive
};

TEST_F(AddTakeBack, EveryWriteAndSyncFailingFromAnyCallOnLeavesASoundArchive) {
    const TakeBackCase cases[] = {
        {"an archive with members", {"old.txt", "older.bin"}, true},
        {"an empty archive", {}, true},
        {"no archive", {}, false},
    };
    for (const TakeBackCase& c : cases) {
        // The archive before the add, and as the finished add leaves it.
        fs::remove(Cabinet());
        if (c.ArchiveBefore) WriteBytes(Cabinet(), "");
        if (!c.MembersBefore.empty()) {
            ASSERT_EQ(AddFilesToCabinet(Cabinet(), Files(c.MembersBefore)),
                      std::vector<std::string>(c.MembersBefore.size(), kSuccess));
        }
        const std::optional<std::string> before =
            c.ArchiveBefore ? std::optional<std::string>(ReadBytes(Cabinet())) : std::nullopt;
        const std::vector<CabinetEntry> membersBefore = ListCabinet(Cabinet()).Entries;
        ASSERT_EQ(AddFilesToCabinet(Cabinet(), NewFiles()), std::vector<std::string>(3, kSuccess));
        const std::string finished = ReadBytes(Cabinet());
        const std::vector<CabinetEntry> membersFinished = ListCabinet(Cabinet()).Entries;

        int tablesLeft = 0;  // the runs in which the take-back could not restore the table
        for (int failAt = 1;; ++failAt) {
            SCOPED_TRACE(std::string(c.What) + ", failing from call " + std::to_string(failAt));
            fs::remove(Cabinet());
            if (before) WriteBytes(Cabinet(), *before);
            std::vector<std::string> statuses;
            {
                ScriptedFileSystem files;
                files.FailAt = failAt;
                files.FailOnwards = true;
                statuses = AddFilesToCabinet(Cabinet(), NewFiles());
                if (files.Calls < failAt) break;
            }
            EXPECT_EQ(statuses, std::vector<std::string>(3, kUnableToWriteCabinet));

            if (!fs::exists(Cabinet())) {
                EXPECT_FALSE(before) << "an archive that existed was removed";
            } else if (before && ReadBytes(Cabinet()) == *before) {
                // Taken back whole.
            } else {
                // The take-back could not restore the table: the staged bytes stay, exactly as finished, and
                // every entry is as before or, named, as finished.
                ++tablesLeft;
                const std::string after = ReadBytes(Cabinet());
                ASSERT_EQ(after.size(), finished.size());
                EXPECT_EQ(after.substr(kTableWidth), finished.substr(kTableWidth));
                const std::string old = before && !before->empty() ? *before : RawArchive({});
                for (std::size_t at = 0; at < kTableWidth; at += kEntryWidth) {
                    const std::string entry = after.substr(at, kEntryWidth);
                    if (entry == old.substr(at, kEntryWidth)) continue;
                    // A changed entry is a staged one: named and whole, or still free (its name not written).
                    const bool named = entry.compare(0, kNameWidth, old, at, kNameWidth) != 0;
                    EXPECT_TRUE(named ? entry == finished.substr(at, kEntryWidth)
                                      : old.compare(at, kNameWidth, std::string(kNameWidth, ' ')) == 0)
                        << "entry " << at / kEntryWidth + 1;
                }
            }
            if (!fs::exists(Cabinet())) continue;

            EXPECT_TRUE(VerifyCabinet(Cabinet()).empty() || ReadBytes(Cabinet()).empty());
            const std::vector<CabinetEntry> members = ListCabinet(Cabinet()).Entries;
            ASSERT_GE(members.size(), membersBefore.size());
            EXPECT_TRUE(std::equal(membersBefore.begin(), membersBefore.end(), members.begin(), SameEntry));
            EXPECT_TRUE(std::equal(members.begin(), members.end(), membersFinished.begin(), SameEntry));
            if (!members.empty()) ExpectWholeMembers(members);
            // Later adds are taken.
            EXPECT_EQ(AddFilesToCabinet(Cabinet(), Files({"three.txt"})), std::vector<std::string>{kSuccess});
            EXPECT_TRUE(VerifyCabinet(Cabinet()).empty());
            if (HasFailure()) return;
        }
        // Faults among the entries' writes and the last sync leave the table as the disk had it.
        EXPECT_GT(tablesLeft, 0) << c.What;
    }
}

}  // namespace
