#include "platform/FolderLock.h"

#include <gtest/gtest.h>

#include <utility>

#include "tests/charts/ChartFixtures.h"

namespace {

using charts_test::ScratchFolder;
using platform::LockOutcome;

TEST(FolderLock, OneHolderAtATimeUntilItLetsGo) {
    const ScratchFolder folder;
    const ScratchFolder other;
    platform::FolderLock first;
    ASSERT_EQ(first.TryLock(folder.Folder()), LockOutcome::Taken);
    EXPECT_TRUE(first.Held());

    platform::FolderLock second;
    EXPECT_EQ(second.TryLock(folder.Folder()), LockOutcome::HeldByAnother);
    EXPECT_EQ(second.TryLock(folder.Path().string()),
              LockOutcome::HeldByAnother);  // with or without the trailing separator
    EXPECT_FALSE(second.Held());
    EXPECT_EQ(second.TryLock(other.Folder()), LockOutcome::Taken);  // another folder is free

    // A moved lock is still held; releasing it frees the folder.
    platform::FolderLock moved = std::move(first);
    platform::FolderLock third;
    EXPECT_EQ(third.TryLock(folder.Folder()), LockOutcome::HeldByAnother);
    moved.Release();
    EXPECT_FALSE(moved.Held());
    EXPECT_EQ(third.TryLock(folder.Folder()), LockOutcome::Taken);
}

// No one can hold a folder that cannot be opened, so it is no licence to change what is in it.
TEST(FolderLock, FolderThatCannotBeOpenedCannotBeLocked) {
    const ScratchFolder folder;
    platform::FolderLock lock;
    EXPECT_EQ(lock.TryLock((folder.Path() / "missing").string()), LockOutcome::CannotLock);
    EXPECT_FALSE(lock.Held());
}

}  // namespace
