// Member names are outside input: extraction writes only directly inside the target folder, and never through a
// symbolic link that stands there.

#include <gtest/gtest.h>

#include <filesystem>

#include "ArchiveFixtures.h"
#include "archive/Stowbox.h"
#include "platform/CodePage.h"

namespace {

using namespace stowbox;
using namespace stowbox::testing;
namespace fs = std::filesystem;

const std::string kSentinel = "sentinel bytes";

// The target folder "work/out" inside a temporary folder, with a sentinel file "x" beside "out" and another at
// "work/outside.txt"; a folder "a" inside the target makes "a/../../x" resolvable.
class ExtractionSafety : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(Target() + kSep + "a");
        WriteBytes(Work() + kSep + "x", kSentinel);
        WriteBytes(Work() + kSep + "outside.txt", kSentinel);
    }

    std::string Work() const { return folder_ / "work"; }
    std::string Target() const { return Work() + kSep + "out"; }
    std::string Cabinet() const { return folder_ / "hostile.sbx"; }

    void ExpectOutsideUntouched() {
        EXPECT_EQ(ReadBytes(Work() + kSep + "x"), kSentinel);
        EXPECT_EQ(ReadBytes(Work() + kSep + "outside.txt"), kSentinel);
        std::vector<std::string> outside;
        for (const auto& item : fs::directory_iterator(Work())) outside.push_back(item.path().filename().string());
        std::sort(outside.begin(), outside.end());
        EXPECT_EQ(outside, (std::vector<std::string>{"out", "outside.txt", "x"}));
    }

    ScratchFolder folder_;
};

// Name bytes as stored in the archive.
const std::string kHostileNames[] = {
    "../x",
    "..\\x",
    "/x",
    "C:\\x",
    "a/../../x",
    ".",
    "..",
    "a:b",
    "a\x01"
    "b",
    "tab\tname",
    "del\x7F",
    "\x81"
    "c1",
    std::string("\0x", 2) /* reads as the empty name: a free entry */,
};

TEST_F(ExtractionSafety, HostileNamesAreRefusedAndTheOthersStillWritten) {
    for (const std::string& hostile : kHostileNames) {
        SCOPED_TRACE(hostile);
        WriteBytes(Cabinet(), RawArchive({RawEntry("ok.txt", 2, 6913), RawEntry(hostile, 4, 6915)}, "okEVIL"));
        const std::string status = ExtractAllFiles(Cabinet(), Target());
        const bool readsAsFree = hostile.front() == '\0';
        EXPECT_EQ(status == kSuccess, readsAsFree) << status;
        if (!readsAsFree) {
            EXPECT_EQ(status.rfind("Error: Unable to open file " + Target() + kSep, 0), 0u) << status;
            EXPECT_EQ(status.back(), '\r');
            EXPECT_EQ(status.find('\n'), std::string::npos);
        }
        EXPECT_EQ(ReadBytes(Target() + kSep + "ok.txt"), "ok");
        ExpectOutsideUntouched();
    }
    std::vector<std::string> inside;
    for (const auto& item : fs::recursive_directory_iterator(Target())) inside.push_back(item.path().string());
    std::sort(inside.begin(), inside.end());
    EXPECT_EQ(inside, (std::vector<std::string>{Target() + kSep + "a", Target() + kSep + "ok.txt"}));
}

TEST_F(ExtractionSafety, ExtractOneFileRefusesHostileNames) {
    for (const std::string& hostile : kHostileNames) {
        if (hostile.front() == '\0') continue;
        SCOPED_TRACE(hostile);
        WriteBytes(Cabinet(), RawArchive({RawEntry(hostile, 4, 6913)}, "EVIL"));
        // The stored name in program text, as a caller would ask for it.
        const std::string asked = platform::NameFromArchiveBytes(hostile);
        EXPECT_EQ(ExtractOneFile(Cabinet(), asked, Target()), kUnableToOpenFile);
        ExpectOutsideUntouched();
    }
}

#ifndef _WIN32
// On Windows making a symbolic link takes rights that the programs' users do not have, and the file layer
// does not look for links there.
TEST_F(ExtractionSafety, NoWritingThroughALinkStandingInTheFolder) {
    fs::create_symlink(Work() + kSep + "outside.txt", Target() + kSep + "link.txt");
    fs::create_symlink(Work() + kSep + "created-outside.txt", Target() + kSep + "dangling.txt");
    WriteBytes(Cabinet(), RawArchive({RawEntry("link.txt", 4, 6913), RawEntry("dangling.txt", 4, 6917)}, "EVILEVIL"));

    EXPECT_EQ(ExtractAllFiles(Cabinet(), Target()), "Error: Unable to open file " + Target() + kSep +
                                                        "link.txt\r\nError: Unable to open file " + Target() + kSep +
                                                        "dangling.txt\r");
    EXPECT_EQ(ExtractOneFile(Cabinet(), "link.txt", Target()), kUnableToOpenFile);
    EXPECT_EQ(ExtractOneFile(Cabinet(), "dangling.txt", Target()), kUnableToOpenFile);
    ExpectOutsideUntouched();
    EXPECT_TRUE(fs::is_symlink(Target() + kSep + "link.txt"));
}
#endif

TEST_F(ExtractionSafety, AHardLinkInTheFolderIsReplacedWithoutChangingItsOtherName) {
    fs::create_hard_link(Work() + kSep + "outside.txt", Target() + kSep + "hard.txt");
    WriteBytes(Cabinet(), RawArchive({RawEntry("hard.txt", 3, 6913)}, "new"));
    EXPECT_EQ(ExtractAllFiles(Cabinet(), Target()), kSuccess);
    EXPECT_EQ(ReadBytes(Target() + kSep + "hard.txt"), "new");
    ExpectOutsideUntouched();
}

}  // namespace
