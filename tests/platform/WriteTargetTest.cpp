// Where a whole file may be written: over nothing or a regular file, through links to those; never over a folder,
// a device, a pipe or a socket, directly or through a link.

#include "platform/WriteTarget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "tests/ScratchFolder.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

#include "tests/WriteTargets.h"
#endif

namespace {

using platform::RefusedWholeFileTarget;
namespace fs = std::filesystem;

TEST(WriteTarget, ANewNameAndARegularFileMayBeWritten) {
    test_support::ScratchFolder folder;
    std::ofstream(folder / "plain") << "old";
    EXPECT_EQ(RefusedWholeFileTarget(folder / "new"), std::nullopt);
    EXPECT_EQ(RefusedWholeFileTarget(folder / "plain"), std::nullopt);
    EXPECT_NE(RefusedWholeFileTarget(""), std::nullopt);
}

TEST(WriteTarget, AFolderIsRefused) {
    test_support::ScratchFolder folder;
    fs::create_directory(folder / "folder");
    const auto refusal = RefusedWholeFileTarget(folder / "folder");
    ASSERT_TRUE(refusal);
    EXPECT_NE(refusal->find("folder"), std::string::npos) << *refusal;
}

// An output is never one of the inputs it is made from, whatever name reaches the input; a missing output may share
// a missing input's path only when the two would be one file.
TEST(WriteTarget, AnOutputThatIsOneOfItsInputsIsRefused) {
    test_support::ScratchFolder folder;
    std::ofstream(folder / "roster.csv") << "name";
    std::ofstream(folder / "other.csv") << "name";
    fs::create_directory(folder / "sub");
    struct Case {
        const char* What;
        std::string Output;
        std::string Input;
        bool Refused;
    };
    std::vector<Case> cases = {
        {"the same path", (folder / "roster.csv"), (folder / "roster.csv"), true},
        {"through a folder step", (folder / "sub/../roster.csv"), (folder / "roster.csv"), true},
        {"another file", (folder / "other.csv"), (folder / "roster.csv"), false},
        {"a new name", (folder / "new.pdf"), (folder / "roster.csv"), false},
        {"a missing input's own path", (folder / "missing.csv"), (folder / "sub/../missing.csv"), true},
        {"two missing names", (folder / "missing.pdf"), (folder / "missing.csv"), false},
        {"no input named", (folder / "roster.csv"), "", false},
    };
#ifndef _WIN32
    fs::create_symlink((folder / "roster.csv"), (folder / "link.csv"));
    fs::create_hard_link((folder / "roster.csv"), (folder / "hard.csv"));
    fs::create_symlink((folder / "missing.csv"), (folder / "dangling.csv"));
    cases.push_back({"a link to the input", (folder / "link.csv"), (folder / "roster.csv"), true});
    cases.push_back({"a second name of the input", (folder / "hard.csv"), (folder / "roster.csv"), true});
    cases.push_back({"a link to a missing input", (folder / "dangling.csv"), (folder / "missing.csv"), true});
#endif
    for (const Case& test : cases) {
        const auto refusal = platform::RefusedOutputOverInput(test.Output, {folder / "other.pdf", test.Input});
        EXPECT_EQ(refusal.has_value(), test.Refused) << test.What;
        if (refusal) {
            EXPECT_NE(refusal->find(test.Input), std::string::npos) << *refusal;
        }
        EXPECT_EQ(RefusedWholeFileTarget(test.Output, {test.Input}).has_value(), test.Refused) << test.What;
    }
}

#ifdef _WIN32
TEST(WriteTarget, TheNullDeviceIsRefused) {
    const auto refusal = RefusedWholeFileTarget("NUL");
    ASSERT_TRUE(refusal);
    EXPECT_NE(refusal->find("device"), std::string::npos) << *refusal;
}
#else
class WriteTargetKinds : public ::testing::TestWithParam<test_support::TargetCase> {};

// Each kind, named in the refusal; the followed links leave nothing to say.
TEST_P(WriteTargetKinds, RefusedOrWrittenThrough) {
    using test_support::TargetKind;
    test_support::ScratchFolder folder;
    const std::string path = (folder / "target");
    if (const std::string why = test_support::MakeTarget(GetParam().Kind, path); !why.empty()) GTEST_SKIP() << why;
    const auto refusal = RefusedWholeFileTarget(path);
    ASSERT_EQ(refusal.has_value(), GetParam().Refused) << refusal.value_or("");
    if (!refusal) return;
    const std::map<TargetKind, std::string> named = {{TargetKind::Fifo, "It is a pipe"},
                                                     {TargetKind::Device, "It is a device"},
                                                     {TargetKind::Socket, "It is a socket"},
                                                     {TargetKind::Folder, "It is a folder"},
                                                     {TargetKind::LinkToFifo, "Its link leads to a pipe"}};
    EXPECT_TRUE(refusal->starts_with(named.at(GetParam().Kind))) << *refusal;
    EXPECT_NE(refusal->find("left as it was"), std::string::npos) << *refusal;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, WriteTargetKinds, ::testing::ValuesIn(test_support::kTargetCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(WriteTarget, LinksAreFollowedOneByOneRelativeToTheirFolderAndALoopIsRefused) {
    test_support::ScratchFolder folder;
    fs::create_directory(folder / "sub");
    ASSERT_EQ(::mkfifo((folder / "sub/pipe").c_str(), 0600), 0);
    // a -> sub/b -> pipe (relative to sub/, where b stands): the pipe is found where the save would go.
    fs::create_symlink("sub/b", (folder / "a"));
    fs::create_symlink("pipe", (folder / "sub/b"));
    EXPECT_NE(RefusedWholeFileTarget(folder / "a"), std::nullopt);
    fs::remove(folder / "sub/b");
    fs::create_symlink("../plain", (folder / "sub/b"));
    std::ofstream(folder / "plain") << "old";
    EXPECT_EQ(RefusedWholeFileTarget(folder / "a"), std::nullopt);

    fs::create_symlink("loop2", (folder / "loop1"));
    fs::create_symlink("loop1", (folder / "loop2"));
    const auto refusal = RefusedWholeFileTarget(folder / "loop1");
    ASSERT_TRUE(refusal);
    EXPECT_NE(refusal->find("loop"), std::string::npos) << *refusal;
}

// As the system refuses to follow it when it opens the name: another user's link in a folder with the sticky bit
// that anyone may write to, such as /tmp, where root saving a report must not be led into /etc.
TEST(WriteTarget, AnotherUsersLinkInASharedFolderIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root; this case is skipped";
    test_support::ScratchFolder folder;
    const std::string shared = (folder / "shared");
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    std::ofstream(folder / "precious") << "root's own";
    const std::string link = shared + "/report.pdf";
    fs::create_symlink((folder / "precious"), link);
    EXPECT_EQ(RefusedWholeFileTarget(link), std::nullopt) << "the user's own link is followed";

    constexpr uid_t kNobody = 65534;
    ASSERT_EQ(::lchown(link.c_str(), kNobody, kNobody), 0);
    const auto refusal = RefusedWholeFileTarget(link);
    ASSERT_TRUE(refusal);
    EXPECT_NE(refusal->find("another user's link"), std::string::npos) << *refusal;
    // Outside a shared folder the same link is followed.
    ASSERT_EQ(::chmod(shared.c_str(), 0755), 0);
    EXPECT_EQ(RefusedWholeFileTarget(link), std::nullopt);
}

// A file taken as part of another (a database's journal): none, or a regular file of the other's owner; never a
// link, a folder, or another user's file.
TEST(WriteTarget, ACompanionFileIsARegularFileOfTheSameOwner) {
    test_support::ScratchFolder folder;
    const std::string book = (folder / "class.fitbook");
    const std::string journal = book + "-journal";
    std::ofstream(book) << "the book";
    EXPECT_EQ(platform::RefusedCompanionFile(journal, book), std::nullopt) << "no journal";
    std::ofstream(journal) << "the owner's journal";
    EXPECT_EQ(platform::RefusedCompanionFile(journal, book), std::nullopt);
    fs::remove(journal);
    fs::create_directory(journal);
    EXPECT_EQ(platform::RefusedCompanionFile(journal, book), "It is not a regular file");
    fs::remove(journal);
    fs::create_symlink((folder / "elsewhere"), journal);
    EXPECT_EQ(platform::RefusedCompanionFile(journal, book), "It is not a regular file");
    fs::remove(journal);
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root; the rest is skipped";
    std::ofstream(journal) << "another user's journal";
    ASSERT_EQ(::chown(journal.c_str(), 65534, 65534), 0);
    EXPECT_EQ(platform::RefusedCompanionFile(journal, book), "It belongs to another user than the file it goes with");
}
#endif

}  // namespace
