#include "platform/UserFolders.h"

#include <gtest/gtest.h>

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

// The temporary folder is one of the test's own; the runtime folder's turn is the workspace's tests'.
TEST(UserFolders, ThePrivateWorkFolderIsMadeOnceAndFoundAgain) {
    const ScratchFolder temporary;
#ifdef _WIN32
    const test_support::ScopedEnvironment temporaryFolder("TMP", temporary.Path().string());
#else
    const test_support::ScopedEnvironment temporaryFolder("TMPDIR", temporary.Path().string());
    const test_support::ScopedEnvironment runtimeFolder("XDG_RUNTIME_DIR", std::nullopt);
#endif
    const std::optional<std::string> first = platform::PrivateWorkFolder();
    ASSERT_TRUE(first);
    EXPECT_EQ(fs::path(*first).parent_path().parent_path(), temporary.Path());
    EXPECT_TRUE(fs::is_directory(*first));
    EXPECT_TRUE(platform::CanWriteFolder(*first));
    EXPECT_EQ(platform::PrivateWorkFolder(), first);
#ifndef _WIN32
    EXPECT_EQ(fs::status(*first).permissions(), fs::perms::owner_all);
#endif
}

}  // namespace
