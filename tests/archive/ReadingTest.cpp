// ExtractAllFiles, ExtractOneFile and GetCabinetFileDate: every outcome and the edge cases of the table.

#include <gtest/gtest.h>

#include <filesystem>

#include "ArchiveFixtures.h"
#include "archive/Stowbox.h"

namespace {

using namespace stowbox;
using namespace stowbox::testing;
namespace fs = std::filesystem;

constexpr std::uint32_t kFirst = 6913;  // the position of the first member's first byte

// Each test stores raw archive bytes as charts.sbx in a scratch folder and extracts into an out
// folder created before the test.
class Reading : public ::testing::Test {
  protected:
    void Store(const std::string& archive) { WriteBytes(Cabinet(), archive); }
    std::string Cabinet() const { return folder_ / "charts.sbx"; }
    std::string Target() const { return folder_ / "out"; }
    std::string Extracted(const std::string& name) const { return ReadBytes(Target() + kSep + name); }
    // Lists the out folder's direct entries by name, sorted so that comparisons do not depend on
    // directory order.
    std::vector<std::string> TargetFiles() const {
        std::vector<std::string> names;
        for (const auto& item : fs::directory_iterator(Target())) names.push_back(item.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    void SetUp() override { fs::create_directory(Target()); }

    ScratchFolder folder_;
};

// Two members, "one.dat" and "two.dat", stored one after another.
std::string TwoMembers() {
    // one.dat fills positions 6913 to 6915 and two.dat fills 6916 to 6920. two.dat carries an
    // explicit stamp that is later read as 2002-04-07 21:05:33.
    return RawArchive({RawEntry("one.dat", 3, kFirst), RawEntry("two.dat", 5, kFirst + 3, "04072002210533")},
                      "111"
                      "22222");
}

TEST_F(Reading, AMissingArchiveIsNeverCreated) {
    EXPECT_EQ(ExtractAllFiles(Cabinet(), Target()), kUnableToOpenCabinet);
    EXPECT_EQ(ExtractOneFile(Cabinet(), "one.dat", Target()), kUnableToOpenCabinet);
    // The date call reports failures as fixed day counts: -1 when the archive cannot be opened, -2
    // for an empty archive and -3 for a name not found, as the next tests show.
    EXPECT_EQ(GetCabinetFileDate(Cabinet(), "one.dat"), kDateUnableToOpenCabinet);
    EXPECT_EQ(GetCabinetFileDate(Cabinet(), "one.dat").Days, -1.0);
    EXPECT_FALSE(fs::exists(Cabinet()));
}

TEST_F(Reading, AnArchiveOfLengthZeroIsEmpty) {
    Store("");
    EXPECT_EQ(ExtractAllFiles(Cabinet(), Target()), kCabinetIsEmpty);
    EXPECT_EQ(ExtractOneFile(Cabinet(), "one.dat", Target()), kCabinetIsEmpty);
    EXPECT_EQ(GetCabinetFileDate(Cabinet(), "one.dat").Days, -2.0);
    EXPECT_TRUE(TargetFiles().empty());
}

TEST_F(Reading, AnArchiveOfBlankEntriesHasNoMembers) {
    // A table of only blank entries; extraction succeeds with nothing to write.
    Store(RawArchive({}));
    EXPECT_EQ(ExtractAllFiles(Cabinet(), Target()), kSuccess);
    EXPECT_TRUE(TargetFiles().empty());
    EXPECT_EQ(ExtractOneFile(Cabinet(), "one.dat", Target()), kFileNotFound);
    EXPECT_EQ(GetCabinetFileDate(Cabinet(), "one.dat").Days, -3.0);
    // The empty name matches the blank entries' names but names no member.
    EXPECT_EQ(ExtractOneFile(Cabinet(), "", Target()), kFileNotFound);
    EXPECT_EQ(GetCabinetFileDate(Cabinet(), ""), kDateFileNotFound);
}

TEST_F(Reading, ExtractAllFilesWritesEveryMemberWithItsBytes) {
    Store(TwoMembers());
    // The old 1000-byte file must end as exactly the 5 member bytes, with none of its remaining
    // 995 bytes left over.
    WriteBytes(Target() + kSep + "two.dat", std::string(1000, 'x'));  // a longer file is replaced
    // A file that is no member must be left alone.
    WriteBytes(Target() + kSep + "other.txt", "kept");
    EXPECT_EQ(ExtractAllFiles(Cabinet(), Target()), kSuccess);
    EXPECT_EQ(Extracted("one.dat"), "111");
    EXPECT_EQ(Extracted("two.dat"), "22222");
    EXPECT_EQ(Extracted("other.txt"), "kept");
}

TEST_F(Reading, AFolderWithItsSeparatorIsUsedUnchanged) {
    Store(TwoMembers());
    // A target that already ends in the separator works the same as one without it.
    EXPECT_EQ(ExtractAllFiles(Cabinet(), Target() + kSep), kSuccess);
    EXPECT_EQ(ExtractOneFile(Cabinet(), "two.dat", Target() + kSep), kSuccess);
    EXPECT_EQ((std::vector<std::string>{"one.dat", "two.dat"}), TargetFiles());
}

TEST_F(Reading, AMissingFolderGivesOneFailureLinePerMember) {
    Store(TwoMembers());
    const std::string missing = folder_ / "missing";
    // The status has one line per failing member, separated by \r\n, with the last line ending in
    // a lone \r; the missing folder is never created.
    EXPECT_EQ(ExtractAllFiles(Cabinet(), missing), "Error: Unable to open file " + missing + kSep +
                                                       "one.dat\r\n"
                                                       "Error: Unable to open file " +
                                                       missing + kSep + "two.dat\r");
    EXPECT_EQ(ExtractOneFile(Cabinet(), "one.dat", missing), kUnableToOpenFile);
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(Reading, AFailingMemberDoesNotStopTheOthers) {
    Store(RawArchive(
        {RawEntry("one.dat", 3, kFirst), RawEntry("blocked", 2, kFirst + 3), RawEntry("two.dat", 5, kFirst + 5)},
        "111"
        "bb"
        "22222"));
    // Only the blocked member is reported; the members before and after it are still written.
    fs::create_directory(Target() + kSep + "blocked");  // a folder stands under the member's name
    EXPECT_EQ(ExtractAllFiles(Cabinet(), Target()), "Error: Unable to open file " + Target() + kSep + "blocked\r");
    EXPECT_EQ(Extracted("one.dat"), "111");
    EXPECT_EQ(Extracted("two.dat"), "22222");
}

TEST_F(Reading, AMemberWhoseWriteFailsIsReportedAndLeftOut) {
    Store(TwoMembers());
    ScriptedFileSystem files;
    files.FailAt = 4;  // "111" moves as three single bytes; the fourth write is the first byte of two.dat
    EXPECT_EQ(ExtractAllFiles(Cabinet(), Target()), "Error: Unable to open file " + Target() + kSep + "two.dat\r");
    EXPECT_EQ(TargetFiles(), std::vector<std::string>{"one.dat"});
    // Resetting the call count makes FailAt 1 fail the first write of this call, and no partial
    // two.dat is left behind.
    files.Calls = 0;
    files.FailAt = 1;
    EXPECT_EQ(ExtractOneFile(Cabinet(), "two.dat", Target()), kUnableToOpenFile);
    EXPECT_EQ(TargetFiles(), std::vector<std::string>{"one.dat"});
}

TEST_F(Reading, AnEmptyMemberAtTheEndIsAnEmptyFile) {
    // The last member has Size 0 and an Offset one past the archive's end.
    Store(RawArchive({RawEntry("one.dat", 3, kFirst), RawEntry("empty.dat", 0, kFirst + 3)}, "111"));
    // With 3 member bytes the archive ends at 6915 and empty.dat's Offset is 6916; both calls
    // still produce an empty file.
    EXPECT_EQ(ExtractAllFiles(Cabinet(), Target()), kSuccess);
    EXPECT_EQ(Extracted("empty.dat"), "");
    // Removed so that the single-member extraction must create the file itself.
    fs::remove(Target() + kSep + "empty.dat");
    EXPECT_EQ(ExtractOneFile(Cabinet(), "empty.dat", Target()), kSuccess);
    EXPECT_EQ(Extracted("empty.dat"), "");
}

TEST_F(Reading, TwoEntriesWithOneName) {
    Store(RawArchive({RawEntry("same", 3, kFirst, "01012000000000"), RawEntry("same", 4, kFirst + 3, "01012001000000")},
                     "old"
                     "new!"));
    EXPECT_EQ(ExtractAllFiles(Cabinet(), Target()), kSuccess);
    EXPECT_EQ(Extracted("same"), "new!");  // written in table order: the later one wins
    EXPECT_EQ(ExtractOneFile(Cabinet(), "same", Target()), kSuccess);
    EXPECT_EQ(Extracted("same"), "old");  // the search takes the first
    // The date also comes from the first entry, the one stamped 2000.
    EXPECT_EQ(ToLocalSeconds(GetCabinetFileDate(Cabinet(), "same")),
              std::chrono::local_days{std::chrono::year{2000} / 1 / 1});
}

TEST_F(Reading, AUsedEntryBehindAFreeOneIsFoundButNotExtractedWithTheRest) {
    Store(RawArchive({RawEntry("one.dat", 3, kFirst), kBlankEntry, RawEntry("late.dat", 4, kFirst + 3)},
                     "111"
                     "late"));
    // Extracting everything stops at the blank entry, while the search for one name looks through
    // the whole table.
    EXPECT_EQ(ExtractAllFiles(Cabinet(), Target()), kSuccess);
    EXPECT_EQ(TargetFiles(), std::vector<std::string>{"one.dat"});
    EXPECT_EQ(ExtractOneFile(Cabinet(), "late.dat", Target()), kSuccess);
    EXPECT_EQ(Extracted("late.dat"), "late");
    // A positive day count shows a real stamp, not one of the negative failure values.
    EXPECT_GT(GetCabinetFileDate(Cabinet(), "late.dat").Days, 0.0);
}

TEST_F(Reading, ExtractOneFileWritesOnlyTheRequestedMember) {
    Store(TwoMembers());
    EXPECT_EQ(ExtractOneFile(Cabinet(), "two.dat", Target()), kSuccess);
    EXPECT_EQ(TargetFiles(), std::vector<std::string>{"two.dat"});
    EXPECT_EQ(Extracted("two.dat"), "22222");
}

TEST_F(Reading, GetCabinetFileDateGivesTheStampToTheSecond) {
    Store(TwoMembers());
    const OleDate date = GetCabinetFileDate(Cabinet(), "two.dat");
    EXPECT_EQ(ToLocalSeconds(date), std::chrono::local_days{std::chrono::year{2002} / 4 / 7} + std::chrono::hours{21} +
                                        std::chrono::minutes{5} + std::chrono::seconds{33});
    // The archive is closed again: it can be replaced at once.
    EXPECT_TRUE(fs::remove(Cabinet()));
}

TEST_F(Reading, NamesMatchOnlyExactly) {
    const std::string name32 = "Situps_Male_Chart_Edition_04.dat";
    Store(RawArchive({RawEntry(name32, 3, kFirst)}, "111"));
    // A different case, a trailing space and a longer name that starts with all 32 characters all
    // miss, so matching is exact and not cut off at any length.
    for (const std::string& name :
         {std::string("situps_Male_Chart_Edition_04.dat"), name32 + " ", name32 + "extended"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ExtractOneFile(Cabinet(), name, Target()), kFileNotFound);
        EXPECT_EQ(GetCabinetFileDate(Cabinet(), name), kDateFileNotFound);
    }
    EXPECT_TRUE(TargetFiles().empty());
    // The exact name still extracts, so the misses above were not caused by the name's length.
    EXPECT_EQ(ExtractOneFile(Cabinet(), name32, Target()), kSuccess);
}

}  // namespace
