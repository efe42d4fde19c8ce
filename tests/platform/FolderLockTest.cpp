#include "platform/FolderLock.h"

#include <gtest/gtest.h>

#include <utility>

#include "tests/charts/ChartFixtures.h"

namespace {

using charts_test::ScratchFolder;

TEST(FolderLock, OneHolderAtATimeUntilItLetsGo) {
    const ScratchFolder folder;
    const ScratchFolder other;
    platform::FolderLock first;
    ASSERT_TRUE(first.TryLock(folder.Folder()));

    platform::FolderLock second;
    EXPECT_FALSE(second.TryLock(folder.Folder()));
    EXPECT_FALSE(second.TryLock(folder.Path().string()));  // with or without the trailing separator
    EXPECT_TRUE(second.TryLock(other.Folder()));           // another folder is free

    // A moved lock is still held; releasing it frees the folder.
    platform::FolderLock moved = std::move(first);
    platform::FolderLock third;
    EXPECT_FALSE(third.TryLock(folder.Folder()));
    moved.Release();
    EXPECT_TRUE(third.TryLock(folder.Folder()));
}

TEST(FolderLock, FolderThatCannotBeOpenedCountsAsFree) {
    const ScratchFolder folder;
    platform::FolderLock lock;
    EXPECT_TRUE(lock.TryLock((folder.Path() / "missing").string()));
}

}  // namespace
