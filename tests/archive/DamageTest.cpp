// Damaged archives: every operation refuses them before it writes anything, and the check lists each problem.

#include <gtest/gtest.h>

#include <filesystem>

#include "ArchiveFixtures.h"
#include "archive/Stowbox.h"

namespace {

using namespace stowbox;
using namespace stowbox::testing;
namespace fs = std::filesystem;

// Each test writes one archive named damaged.sbx into a scratch folder and extracts into that
// folder's out folder, which must stay empty.
class Damage : public ::testing::Test {
  protected:
    // add.txt exists so that a refused add can only be blamed on the archive, and the out folder
    // exists so that an extraction has somewhere it could write.
    void SetUp() override {
        fs::create_directory(Target());
        WriteBytes(folder_ / "add.txt", "to add");
    }

    std::string Cabinet() const { return folder_ / "damaged.sbx"; }
    std::string Target() const { return folder_ / "out"; }

    // Every operation refuses the archive as damaged and leaves it and the folder as they were.
    void ExpectRefusedEverywhere(const std::string& archive) {
        // ListCabinet is the only call whose status sits in a field; the last two checks show that
        // the archive's bytes are unchanged and that nothing was extracted.
        WriteBytes(Cabinet(), archive);
        EXPECT_EQ(ExtractAllFiles(Cabinet(), Target()), kCabinetIsDamaged);
        EXPECT_EQ(ExtractOneFile(Cabinet(), "one.dat", Target()), kCabinetIsDamaged);
        EXPECT_EQ(GetCabinetFileDate(Cabinet(), "one.dat"), kDateCabinetIsDamaged);
        EXPECT_EQ(ListCabinet(Cabinet()).Status, kCabinetIsDamaged);
        EXPECT_EQ(AddFileToCabinet(Cabinet(), "add.txt", folder_.Path().string()), kCabinetIsDamaged);
        EXPECT_EQ(ReadBytes(Cabinet()), archive);
        EXPECT_TRUE(fs::is_empty(Target()));
    }

    ScratchFolder folder_;
};

// Two members of 10 and 20 bytes.
const std::string kGood =
    RawArchive({RawEntry("one.dat", 10, 6913), RawEntry("two.dat", 20, 6923)}, "0123456789abcdefghijklmnopqrst");

// Every prefix is checked in memory, where thousands of rounds take no time; the cases below use real files.
TEST(DamagePrefixes, EveryTruncatedPrefixOfAGoodArchiveIsRefused) {
    ASSERT_EQ(kGood.size(), 6942u);
    MemoryFileSystem files;
    for (std::size_t length = 1; length < kGood.size(); ++length) {
        SCOPED_TRACE(length);
        files.Put("a.sbx", kGood.substr(0, length));
        files.Put("in/add.txt", "to add");
        const auto before = files.Contents();
        EXPECT_EQ(ExtractAllFiles("a.sbx", "out"), kCabinetIsDamaged);
        EXPECT_EQ(ExtractOneFile("a.sbx", "two.dat", "out"), kCabinetIsDamaged);
        EXPECT_EQ(GetCabinetFileDate("a.sbx", "two.dat"), kDateCabinetIsDamaged);
        EXPECT_EQ(AddFileToCabinet("a.sbx", "add.txt", "in"), kCabinetIsDamaged);
        // A cut table is one problem; behind it, the second member or both are cut short.
        const std::size_t membersCut = length < 6922 ? 2 : 1;
        // Positions count from 1, and one.dat fills 6913 to 6922. A prefix of 6920 bytes cuts both
        // members and gives two problems. A prefix of 6930 cuts only two.dat and gives one. Any
        // prefix under 6912 gives only the table problem.
        EXPECT_EQ(VerifyCabinet("a.sbx").size(), length < 6912 ? 1 : membersCut);
        // The snapshot covers every file, so this also shows that no out folder was created.
        EXPECT_EQ(files.Contents(), before);
        // Stops at the first failing length so that one fault is not reported thousands of times.
        if (HasFailure()) break;
    }
    // The whole archive passes the check and extracts, so the refusals above come from the cut
    // alone.
    files.Put("a.sbx", kGood);
    EXPECT_TRUE(VerifyCabinet("a.sbx").empty());
    EXPECT_EQ(ExtractAllFiles("a.sbx", "out"), kSuccess);
    EXPECT_EQ(files.Contents()[std::string("out") + kSep + "two.dat"], "abcdefghijklmnopqrst");
}

struct DamageCase {
    const char* What;
    std::string Archive;
    std::vector<std::string> Problems;  // as the check lists them
};

// Takes exactly four bytes, so zero bytes inside the field survive where a C string would end at
// the first one.
std::string Long(const char* bytes) {
    return std::string(bytes, 4);
}

// Overwrites bytes in place and keeps the archive's length; the archive arrives as a copy, so
// kGood itself is left unchanged.
std::string WithField(std::string archive, std::size_t at, const std::string& bytes) {
    return archive.replace(at, bytes.size(), bytes);
}

TEST_F(Damage, FieldsThatCannotBeDecodedAndMembersPastTheEndAreRefused) {
    // Fields sit inside 54-byte entries: Size at byte 32 of an entry, Offset at 36 and Stamp at
    // 40. So entry 2's Offset is at 90, and entry 128 starts at 127 * 54.
    const DamageCase cases[] = {
        {"Size of 2^31", WithField(kGood, 32, Long("\x80\x00\x00\x00")), {"Entry 1: the Size field cannot be read"}},
        {"Offset of FF FF FF FF",
         WithField(kGood, 54 + 36, Long("\xFF\xFF\xFF\xFF")),
         {"Entry 2: the Offset field cannot be read"}},
        {"a month 13 in a used entry", WithField(kGood, 40, "13"), {"Entry 1: the Stamp field cannot be read"}},
        {"a bad stamp in a free entry",
         WithField(kGood, 127 * 54 + 40, "xx"),
         {"Entry 128: the Stamp field cannot be read"}},
        {"Offset 0",
         RawArchive({RawEntry("one.dat", 0, 0)}),
         {"Entry 1 (\"one.dat\"): Offset 0 is no position in the cabinet"}},
        {"a member reaching one byte past the end",
         RawArchive({RawEntry("one.dat", 11, 6913)}, "0123456789"),
         {"Entry 1 (\"one.dat\"): its 11 bytes from position 6913 reach past the cabinet's end at 6922"}},
        {"a used entry behind a free one past the end",
         RawArchive({kBlankEntry, RawEntry("late", 1, 9999)}),
         {"Entry 2 (\"late\"): its 1 bytes from position 9999 reach past the cabinet's end at 6912"}},
        {"two problems",
         WithField(WithField(kGood, 32, Long("\xFF\0\0\0")), 54 + 40, "99"),
         {"Entry 1: the Size field cannot be read", "Entry 2: the Stamp field cannot be read"}},
        {"a table cut short", kGood.substr(0, 100), {"The cabinet is shorter than its table: 100 of 6912 bytes"}},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.What);
        ExpectRefusedEverywhere(c.Archive);
        // Beyond the refusals, the check must name every problem, in table order, even when one
        // archive has two.
        EXPECT_EQ(VerifyCabinet(Cabinet()), c.Problems);
    }
}

TEST_F(Damage, TheCheckNamesAMissingOrEmptyArchiveByItsStatus) {
    // A missing archive gives the open failure as its single problem, and checking it creates no
    // file.
    EXPECT_EQ(VerifyCabinet(Cabinet()), std::vector<std::string>{kUnableToOpenCabinet});
    EXPECT_FALSE(fs::exists(Cabinet()));
    WriteBytes(Cabinet(), "");
    EXPECT_EQ(VerifyCabinet(Cabinet()), std::vector<std::string>{kCabinetIsEmpty});
}

// An empty member may point one past the end, here Offset 6913 in a 6912-byte archive. An 11-byte
// member at 6913 in a 6922-byte archive is refused.
TEST_F(Damage, AnEmptyMemberOnePastTheEndIsNoDamage) {
    WriteBytes(Cabinet(), RawArchive({RawEntry("empty", 0, 6913)}));
    EXPECT_TRUE(VerifyCabinet(Cabinet()).empty());
    EXPECT_EQ(ExtractAllFiles(Cabinet(), Target()), kSuccess);
}

}  // namespace
