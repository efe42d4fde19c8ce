/*
 * Checks the platform drive helpers against a real temporary folder. DriveOf names the volume that
 * holds a path, or gives empty text for none. Drives lists volumes by Root, DriveIsReady tells
 * whether a volume is present, and CurrentFolderOn gives the folder a drive opens on.
 */
#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>

#include "AdderTestSupport.h"
#include "platform/gui/Drives.h"

namespace platform {
namespace {

TEST(Drives, TheVolumeOfAFolderIsAReadyDriveOfTheList) {
    const stowadd::test::Folder folder;
    const QString drive = DriveOf(folder.path());
    ASSERT_FALSE(drive.isEmpty());
    const QList<Drive> drives = Drives();
    EXPECT_TRUE(std::any_of(drives.cbegin(), drives.cend(), [&drive](const Drive& d) { return d.Root == drive; }));
    EXPECT_TRUE(DriveIsReady(drive));
    EXPECT_TRUE(QDir::toNativeSeparators(folder.path()).startsWith(drive));
}

TEST(Drives, AVolumeThatIsGoneIsNotReady) {
    EXPECT_FALSE(DriveIsReady("/no/such/volume"));
    EXPECT_EQ(DriveOf("/no/such/volume"), "");
}

TEST(Drives, ADriveOpensOnTheCurrentFolderWhenItHoldsIt) {
    const stowadd::test::Folder folder;
    const stowadd::test::CurrentFolder current(folder.path());
    const QString here = QDir::toNativeSeparators(QDir::currentPath());
    // The drive holding the current folder opens on that folder itself.
    EXPECT_EQ(CurrentFolderOn(DriveOf(here)), here);
    for (const Drive& drive : Drives()) {
        if (drive.Root != DriveOf(here)) {
            // Every other drive opens on its root.
            EXPECT_EQ(CurrentFolderOn(drive.Root), drive.Root);
        }
    }
}

}  // namespace
}  // namespace platform
