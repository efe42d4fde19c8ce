/*
 * Checks the user-folder helpers against scratch folders. CanWriteFolder must answer without
 * leaving anything behind. IsUsersOwnFolder must accept only a real folder that the effective user
 * owns and may write. PrivateWorkFolder must give a mode 0700 folder under the temporary folder:
 * one folder reused across calls when its usual name is sound, and a fresh folder on each call,
 * marked Fresh, when something else stands at that name.
 */
#include "platform/UserFolders.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <functional>

#include "tests/ScopedEnvironment.h"
#include "tests/charts/ChartFixtures.h"

namespace {

namespace fs = std::filesystem;
using charts_test::ScratchFolder;

TEST(UserFolders, AFolderCanBeWrittenOnlyWhenItIsThere) {
    const ScratchFolder folder;
    EXPECT_TRUE(platform::CanWriteFolder(folder.Folder()));
    EXPECT_FALSE(platform::CanWriteFolder((folder.Path() / "missing").string()));
    EXPECT_TRUE(fs::is_empty(folder.Path()));  // probing leaves nothing behind
}

TEST(UserFolders, AFolderIsTheUsersOwnWhenItIsARealFolderOfTheUsersThatTheUserMayWrite) {
    const ScratchFolder folder;
    EXPECT_TRUE(platform::IsUsersOwnFolder(folder.Folder()));
    EXPECT_FALSE(platform::IsUsersOwnFolder((folder.Path() / "missing").string()));
    charts_test::WriteFile(folder.Path() / "file", "x");
    EXPECT_FALSE(platform::IsUsersOwnFolder((folder.Path() / "file").string()));
#ifndef _WIN32
    fs::create_directory_symlink(folder.Path(), folder.Path() / "link");
    // A link to the user's own folder is refused, so the link itself is judged, not its target.
    EXPECT_FALSE(platform::IsUsersOwnFolder((folder.Path() / "link").string()));
    // The system's folders are root's: root may write them, yet they are no one's own but root's.
    EXPECT_EQ(platform::IsUsersOwnFolder("/usr/bin"), geteuid() == 0);
    // Only for a non-root user does dropping the write bit, leaving 0500, deny writing.
    if (geteuid() != 0) {
        fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(platform::IsUsersOwnFolder(folder.Folder()));
    }
#endif
}

// The temporary folder is one of the test's own; the runtime folder's turn is the workspace's tests'.
class PrivateWorkFolderTest : public ::testing::Test {
  protected:
    // Declared before the variables, so the scratch folder exists when TMP or TMPDIR is pointed at
    // it and outlives their restoring.
    ScratchFolder temporary;
#ifdef _WIN32
    const test_support::ScopedEnvironment temporaryFolder{"TMP", temporary.Path().string()};
#else
    const test_support::ScopedEnvironment temporaryFolder{"TMPDIR", temporary.Path().string()};
    // Unset so that the work folder is made under TMPDIR, as the tests check.
    const test_support::ScopedEnvironment runtimeFolder{"XDG_RUNTIME_DIR", std::nullopt};
#endif
};

TEST_F(PrivateWorkFolderTest, IsMadeOnceAndFoundAgain) {
    const std::optional<platform::WorkFolder> first = platform::PrivateWorkFolder();
    ASSERT_TRUE(first);
    // Fresh is false even on the call that makes the folder: it marks only a folder made because
    // the usual name was unusable.
    EXPECT_FALSE(first->Fresh);
    EXPECT_EQ(fs::path(first->Folder).parent_path().parent_path(), temporary.Path());
    EXPECT_TRUE(fs::is_directory(first->Folder));
    EXPECT_TRUE(platform::CanWriteFolder(first->Folder));
    const std::optional<platform::WorkFolder> again = platform::PrivateWorkFolder();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Folder, first->Folder);
    EXPECT_FALSE(again->Fresh);
#ifndef _WIN32
    EXPECT_EQ(fs::status(first->Folder).permissions(), fs::perms::owner_all);
#endif
}

#ifndef _WIN32
// Whatever someone else has put at the work folder's name, the programs still get a private folder: a fresh one,
// made for the run alone, and the squatted name stays as it was.
TEST_F(PrivateWorkFolderTest, ASquattedNameGivesAFreshPrivateFolder) {
    // The usual name under the temporary folder, built from the effective user id; a fresh folder
    // must not lie in it.
    const fs::path usual = temporary.Path() / ("fitmark-" + std::to_string(geteuid()));
    const ScratchFolder elsewhere;
    struct Case {
        const char* Name;
        std::function<void()> Squat;
    };
    std::vector<Case> cases = {
        {"a folder that others may enter",
         [&] {
             fs::create_directory(usual);
             fs::permissions(usual, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
         }},
        {"a link to a folder", [&] { fs::create_directory_symlink(elsewhere.Path(), usual); }},
        {"a file", [&] { charts_test::WriteFile(usual, "in the way"); }},
    };
    // Only root can give the folder to another user.
    if (geteuid() == 0) {
        const passwd* nobody = getpwnam("nobody");
        ASSERT_NE(nobody, nullptr);
        cases.push_back({"another user's private folder", [&, nobody] {
                             fs::create_directory(usual);
                             fs::permissions(usual, fs::perms::owner_all);
                             ASSERT_EQ(chown(usual.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
                         }});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clears the last case's squat; removing a link removes the link, not its target.
        fs::remove(usual);
        c.Squat();
        struct stat before = {};
        // lstat records the squat itself, not what a link points to, so its inode, mode and owner
        // can be compared after both calls.
        ASSERT_EQ(lstat(usual.c_str(), &before), 0);

        const std::optional<platform::WorkFolder> first = platform::PrivateWorkFolder();
        ASSERT_TRUE(first);
        EXPECT_TRUE(first->Fresh);
        EXPECT_EQ(fs::path(first->Folder).parent_path().parent_path(), temporary.Path());
        EXPECT_NE(fs::path(first->Folder).parent_path(), usual);
        struct stat made = {};
        ASSERT_EQ(lstat(first->Folder.c_str(), &made), 0);
        EXPECT_TRUE(S_ISDIR(made.st_mode));
        EXPECT_EQ(made.st_uid, geteuid());
        // The 07777 mask drops the file-type bits, so the permissions must be exactly owner read,
        // write and search, with no set-id or sticky bit.
        EXPECT_EQ(made.st_mode & 07777, 0700u);

        // Each run gets a folder of its own, and the squatted name is left as it was.
        const std::optional<platform::WorkFolder> second = platform::PrivateWorkFolder();
        ASSERT_TRUE(second);
        EXPECT_NE(second->Folder, first->Folder);
        struct stat after = {};
        ASSERT_EQ(lstat(usual.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        // Nothing was written through the link into its target.
        EXPECT_TRUE(fs::is_empty(elsewhere.Path()));
        fs::remove(first->Folder);
        fs::remove(second->Folder);
    }
}
#endif

}  // namespace
