// AddFileToCabinet: the bytes of a new archive, every outcome, and the edge cases of the table.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "ArchiveFixtures.h"
#include "archive/Stowbox.h"

namespace {

using namespace stowbox;
using namespace stowbox::testing;
namespace fs = std::filesystem;

// Each test gets its own scratch folder holding the archive new.sbx and a source folder "in",
// which SetUp creates before any file is put there.
class Adding : public ::testing::Test {
  protected:
    std::string Cabinet() const { return folder_ / "new.sbx"; }
    std::string Source() const { return folder_ / "in"; }
    std::string Add(const std::string& name) { return AddFileToCabinet(Cabinet(), name, Source()); }

    // A file in the source folder, last changed at the given local time.
    void Put(const std::string& name, const std::string& bytes,
             std::chrono::local_seconds modified = LocalTime(2002, 4, 7, 21, 5, 33)) {
        // The time is set after the write, since writing the bytes would itself change the file's
        // last-changed time and spoil the stamp the tests expect.
        WriteBytes(Source() + kSep + name, bytes);
        SetModified(Source() + kSep + name, modified);
    }

    void SetUp() override { fs::create_directory(Source()); }

    ScratchFolder folder_;
};

// The stamp's digits run month, day, year, hour, minute, second: 7 April 2002 21:05:33 gives "04"
// "07" "2002" "21" "05" "33".
const std::string kStamp = "04072002210533";  // 7 April 2002 21:05:33

TEST_F(Adding, ANewArchiveHoldsTheTableThenTheMembers) {
    const std::string beta(150, 'b');
    Put("alpha.txt", "hello");
    Put("beta.bin", beta, LocalTime(1999, 12, 31, 23, 59, 59));
    EXPECT_EQ(Add("alpha.txt"), kSuccess);
    // The same folder with a trailing separator must find the same file.
    EXPECT_EQ(AddFileToCabinet(Cabinet(), "beta.bin", Source() + kSep), kSuccess);

    const std::string archive = ReadBytes(Cabinet());
    // 128 entries of 54 bytes make a 6,912-byte table, followed by the 5 bytes of alpha.txt and
    // the 150 of beta.bin.
    ASSERT_EQ(archive.size(), 6912u + 5 + 150);
    // Entry 1 byte for byte: the name padded with spaces, Size 5, Offset 6,913, the stamp's digits.
    EXPECT_EQ(archive.substr(0, 54), "alpha.txt" + std::string(23, ' ') + std::string("\0\0\0\x05", 4) +
                                         std::string("\0\0\x1B\x01", 4) + kStamp);
    // A blank entry: 32 spaces, Size 0, Offset 0, 31 December 1899 00:00:01.
    EXPECT_EQ(archive.substr(2 * 54, 54), std::string(32, ' ') + std::string(8, '\0') + "12311899000001");
    // Offsets count from 1: alpha.txt starts at 6,913, the first byte after the table, and
    // beta.bin at 6,913 + 5 = 6,918; in entry 1, the big-endian bytes 1B 01 are 27 × 256 + 1 =
    // 6,913.
    EXPECT_EQ(archive,
              RawArchive({RawEntry("alpha.txt", 5, 6913, kStamp), RawEntry("beta.bin", 150, 6918, "12311999235959")},
                         "hello" + beta));
}

// An existing file of length zero is treated like a missing archive: the blank table is written
// before the member.
TEST_F(Adding, AnArchiveOfLengthZeroGetsItsTableFirst) {
    WriteBytes(Cabinet(), "");
    Put("a", "xyz");
    EXPECT_EQ(Add("a"), kSuccess);
    EXPECT_EQ(ReadBytes(Cabinet()), RawArchive({RawEntry("a", 3, 6913, kStamp)}, "xyz"));
}

TEST_F(Adding, AFullTableRefusesTheFileAndKeepsEveryByte) {
    std::vector<std::string> entries;
    std::string members;
    // Fills all 128 entries with one-byte members, so entry i's Offset is 6,913 + i and the table
    // has no free entry left.
    for (std::uint32_t i = 0; i < 128; ++i) {
        entries.push_back(RawEntry("m" + std::to_string(i), 1, 6913 + i));
        members += 'm';
    }
    const std::string full = RawArchive(entries, members);
    WriteBytes(Cabinet(), full);
    Put("extra", "e");
    EXPECT_EQ(Add("extra"), kFileTableFull);
    EXPECT_EQ(ReadBytes(Cabinet()), full);
}

TEST_F(Adding, EmptyFilesTakeTheOffsetPastTheEndAndAppendNothing) {
    Put("e1", "");
    Put("e2", "");
    EXPECT_EQ(Add("e1"), kSuccess);
    EXPECT_EQ(Add("e2"), kSuccess);
    // An empty member appends no bytes, so both entries point at 6,913, one past the table, which
    // is also the archive's end.
    EXPECT_EQ(ReadBytes(Cabinet()), RawArchive({RawEntry("e1", 0, 6913, kStamp), RawEntry("e2", 0, 6913, kStamp)}));
}

TEST_F(Adding, ALongNameIsStoredAsItsFirstThirtyTwoCharacters) {
    const std::string name40 = "abcdefghijklmnopqrstuvwxyz0123456789.dat";
    Put(name40, "full bytes");
    EXPECT_EQ(Add(name40), kSuccess);
    EXPECT_EQ(ReadBytes(Cabinet()), RawArchive({RawEntry(name40.substr(0, 32), 10, 6913, kStamp)}, "full bytes"));
}

// Adds do not look for an existing member of the same name; the second copy follows the first at
// 6,913 + 2 = 6,915.
TEST_F(Adding, TheSameFileTwiceIsStoredTwice) {
    Put("twice", "ab");
    EXPECT_EQ(Add("twice"), kSuccess);
    EXPECT_EQ(Add("twice"), kSuccess);
    EXPECT_EQ(ReadBytes(Cabinet()),
              RawArchive({RawEntry("twice", 2, 6913, kStamp), RawEntry("twice", 2, 6915, kStamp)}, "abab"));
}

// The new archive's blank table is written before the source folder is found missing, so the table
// stays while nothing else is added or created.
TEST_F(Adding, AMissingFolderLeavesANewArchiveWithItsBlankTable) {
    EXPECT_EQ(AddFileToCabinet(Cabinet(), "a", folder_ / "missing"), kUnableToOpenFile);
    EXPECT_EQ(ReadBytes(Cabinet()), RawArchive({}));
    EXPECT_FALSE(fs::exists(folder_ / "missing"));
}

TEST_F(Adding, AMissingFileIsNeitherCreatedNorAdded) {
    Put("a", "xyz");
    ASSERT_EQ(Add("a"), kSuccess);
    const std::string before = ReadBytes(Cabinet());
    EXPECT_EQ(Add("missing"), kUnableToOpenFile);
    EXPECT_FALSE(fs::exists(Source() + kSep + "missing"));
    EXPECT_EQ(ReadBytes(Cabinet()), before);
}

// Only read permission on the source is needed, and the source keeps its bytes.
TEST_F(Adding, AReadOnlyFileIsAdded) {
    Put("locked", "read only");
    fs::permissions(Source() + kSep + "locked", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(Add("locked"), kSuccess);
    EXPECT_EQ(ReadBytes(Cabinet()), RawArchive({RawEntry("locked", 9, 6913, kStamp)}, "read only"));
    EXPECT_EQ(ReadBytes(Source() + kSep + "locked"), "read only");
}

TEST_F(Adding, AnArchiveThatCannotBeOpenedIsNotCreated) {
    Put("a", "xyz");
    const std::string inMissingFolder = folder_ / "missing/new.sbx";
    // A parent folder that does not exist is not created, and no archive is left behind.
    EXPECT_EQ(AddFileToCabinet(inMissingFolder, "a", Source()), kUnableToOpenCabinet);
    EXPECT_FALSE(fs::exists(folder_ / "missing"));
    EXPECT_EQ(AddFileToCabinet(Source(), "a", Source()), kUnableToOpenCabinet);  // a folder is no archive
}

#ifndef _WIN32
// Windows has no memory-backed folder that keeps such dates.
TEST_F(Adding, AFileDateAStampCannotHoldIsRefusedBeforeAnythingIsWritten) {
    // Memory-backed files keep dates past the year 9999, which most disk file systems cannot.
    const ScratchFolder memory("/dev/shm");
    const std::string far = memory / "far.dat";
    WriteBytes(far, "from the future");
    // Access and modification times are both set to the same far time, one a stamp cannot hold.
    const timespec year10000[2] = {{253402300800, 0}, {253402300800, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, far.c_str(), year10000, 0), 0);

    EXPECT_EQ(AddFileToCabinet(Cabinet(), "far.dat", memory.Path().string()), kFileDateOutOfRange);
    // The date is checked before the archive is created, so a missing archive stays missing, and
    // an existing one keeps every byte.
    EXPECT_FALSE(fs::exists(Cabinet()));
    Put("a", "xyz");
    ASSERT_EQ(Add("a"), kSuccess);
    const std::string before = ReadBytes(Cabinet());
    EXPECT_EQ(AddFileToCabinet(Cabinet(), "far.dat", memory.Path().string()), kFileDateOutOfRange);
    EXPECT_EQ(ReadBytes(Cabinet()), before);
}
#endif

TEST_F(Adding, NamesGoThroughWindows1252BothWays) {
    const std::string name = "café.dat";
    Put(name, "crème");
    ASSERT_EQ(Add(name), kSuccess);
    // In Windows-1252, é is the single byte E9, so the 8-character name fills 8 bytes and 24
    // spaces pad it to 32; extraction turns it back into the same name.
    EXPECT_EQ(ReadBytes(Cabinet()).substr(0, 32), "caf\xE9.dat" + std::string(24, ' '));
    const std::string target = folder_ / "out";
    fs::create_directory(target);
    EXPECT_EQ(ExtractAllFiles(Cabinet(), target), kSuccess);
    EXPECT_EQ(ReadBytes(target + kSep + name), "crème");
}

TEST_F(Adding, NamesThatCannotBeStoredAreRefusedAsUnopenable) {
    Put("日本.dat", "x");
    Put("ok", "x");
    ASSERT_EQ(Add("ok"), kSuccess);
    const std::string before = ReadBytes(Cabinet());
    // Windows-1252 cannot hold the first; the others name no file directly inside the folder.
    for (const char* name : {"日本.dat", "", ".", "../in/ok", "sub/ok"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Add(name), kUnableToOpenFile);
    }
    EXPECT_EQ(ReadBytes(Cabinet()), before);
}

}  // namespace
