#ifdef _WIN32
#include <cstdio>
#else
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "AdderTestSupport.h"
#include "adder/frmAddBrowse.h"
#include "adder/mStowadd.h"
#include "archive/Stowbox.h"

namespace stowadd {
namespace {

using test::Find;

constexpr int kTableWidth = 6912;

#ifdef STOWBOX_TOOL
// The build's path of the tool made whole while the current folder is still the build's: on Windows a path from a
// cross-build has no drive, and the runs below move the current folder to another drive's.
const QString kStowboxTool = QFileInfo(QStringLiteral(STOWBOX_TOOL)).absoluteFilePath();
#endif

// The browse window once Main has shown it.
frmAddBrowse* ShownBrowseWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* browse = qobject_cast<frmAddBrowse*>(window); browse && browse->isVisible()) return browse;
    }
    return nullptr;
}

// Waits until Main shows the browse window, then acts in it as the user.
std::function<void()> InBrowseWindow(std::function<void(frmAddBrowse&)> act) {
    return [act] {
        QTRY_VERIFY(ShownBrowseWindow() != nullptr);
        act(*ShownBrowseWindow());
    };
}

void PickAndConfirm(frmAddBrowse& browse, const QStringList& names) {
    auto* files = Find<QListWidget>(browse, "File1");
    for (const QString& name : names) {
        const auto found = files->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        QTest::mouseClick(files->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          files->visualItemRect(found.first()).center());
    }
    QTest::mouseClick(Find<QPushButton>(browse, "OKButton"), Qt::LeftButton);
}

#ifdef _WIN32
// Makes the file read-only, which Windows keeps every program from opening it for writing; false when the file
// still opens for writing all the same.
bool MakeReadOnly(const QString& path) {
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    std::FILE* file = _wfopen(reinterpret_cast<const wchar_t*>(path.utf16()), L"ab");
    if (file == nullptr) return true;
    std::fclose(file);
    return false;
}

void MakeWritableAgain(const QString& path) {
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}
#else
// Makes the file refuse to be opened for writing, also for the superuser; false when the system allows neither way.
bool MakeReadOnly(const QString& path) {
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    if (::access(path.toLocal8Bit().constData(), W_OK) != 0) return true;
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY);
    int flags = 0;
    const bool immutable = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                           (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    if (fd >= 0) ::close(fd);
    return immutable;
}

void MakeWritableAgain(const QString& path) {
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY);
    int flags = 0;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL)) {
        flags &= ~FS_IMMUTABLE_FL;
        ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    if (fd >= 0) ::close(fd);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}
#endif

// The files to add sit in their own folder, which is current when Stowadd starts.
class StowaddRun : public ::testing::Test {
  protected:
    void SetUp() override { SelectedFolder = "left over"; }

    test::Folder archives;
    test::Folder members;
    test::CurrentFolder current{members.path()};
    test::Recorder recorder;
};

// The save dialog as Main sets it up, read while it is shown.
struct SaveDialogSeen {
    QString Title, Filter, Suffix;
    QFileDialog::AcceptMode Mode = QFileDialog::AcceptOpen;
    QFileDialog::FileMode Files = QFileDialog::ExistingFile;
    bool AsksBeforeReplacing = true;
    bool OwnedByTheHiddenBrowseWindow = false;
    QPoint OffCentre;
};

TEST_F(StowaddRun, TheSaveDialogAsksForAnArchiveCentredOnTheScreen) {
    SaveDialogSeen seen;
    SetDialogRunner([&seen](QDialog& shown) {
        QTimer::singleShot(0, &shown, [&seen, &shown] {
            auto& files = static_cast<QFileDialog&>(shown);
            seen.Title = files.windowTitle();
            seen.Filter = Find<QComboBox>(files, "fileTypeCombo")->currentText();
            seen.Suffix = files.defaultSuffix();
            seen.Mode = files.acceptMode();
            seen.Files = files.fileMode();
            seen.AsksBeforeReplacing = !files.testOption(QFileDialog::DontConfirmOverwrite);
            const auto* owner = qobject_cast<const frmAddBrowse*>(files.parentWidget());
            seen.OwnedByTheHiddenBrowseWindow = owner && !owner->isVisible();
            seen.OffCentre = files.frameGeometry().center() - files.screen()->availableGeometry().center();
            files.reject();
        });
        return shown.exec();
    });
    Main();
    EXPECT_EQ(seen.Title, "Select Stowbox Cabinet File To Add Files To...");
    EXPECT_EQ(seen.Filter, "Stowbox Cabinet Files (*.sbx)");
    EXPECT_EQ(seen.Suffix, "sbx");
    EXPECT_EQ(seen.Mode, QFileDialog::AcceptSave);
    EXPECT_EQ(seen.Files, QFileDialog::AnyFile);  // a new name is welcome
    EXPECT_FALSE(seen.AsksBeforeReplacing);
    EXPECT_TRUE(seen.OwnedByTheHiddenBrowseWindow);
    EXPECT_LE(seen.OffCentre.manhattanLength(), 2) << seen.OffCentre.x() << "," << seen.OffCentre.y();
}

TEST_F(StowaddRun, TheSaveDialogRefusesANameInAMissingFolder) {
    const QString typed = archives.file("no such folder/charts.sbx");
    SetDialogRunner(test::TypeIntoFileDialog(typed));
    Main();
    ASSERT_EQ(recorder.Messages.size(), 1u);
    EXPECT_EQ(recorder.Messages[0].title, "Select Stowbox Cabinet File To Add Files To...");
    EXPECT_TRUE(recorder.Messages[0].text.endsWith("\nPath does not exist.\nCheck the path and try again."));
    EXPECT_EQ(recorder.Ends, 1);  // the dialog was cancelled then
    EXPECT_TRUE(QDir(archives.path()).isEmpty());
}

// A name typed and then cancelled leaves the folder the dialog showed as it was.
TEST_F(StowaddRun, CancellingTheSaveDialogCreatesNothing) {
    QString shownFolder;
    QStringList before;
    SetDialogRunner([&](QDialog& shown) {
        QTimer::singleShot(0, &shown, [&] {
            auto& files = static_cast<QFileDialog&>(shown);
            shownFolder = files.directory().path();
            before = QDir(shownFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            QTest::keyClicks(Find<QLineEdit>(files, "fileNameEdit"), "cancelled");
            QTest::keyClick(&files, Qt::Key_Escape);
        });
        return shown.exec();
    });
    Main();
    EXPECT_EQ(recorder.Ends, 1);
    EXPECT_EQ(platform::LastEndStatus(), 0);
    EXPECT_TRUE(recorder.Messages.empty());
    ASSERT_FALSE(shownFolder.isEmpty());
    EXPECT_EQ(QDir(shownFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    EXPECT_EQ(ShownBrowseWindow(), nullptr);
}

TEST_F(StowaddRun, AReadOnlyArchiveIsRefused) {
    const QByteArray before(kTableWidth, ' ');
    const QString archive = archives.write("locked.sbx", before);
    if (!MakeReadOnly(archive)) GTEST_SKIP() << "this system lets the tests write every file";
    SetDialogRunner(test::TypeIntoFileDialog(archive));
    Main();
    MakeWritableAgain(archive);
    EXPECT_EQ(recorder.texts(), std::vector<QString>{"Unable to open cabinet file!"});
    EXPECT_EQ(recorder.Messages[0].title, "Stowadd 1.0");
    EXPECT_EQ(recorder.Ends, 1);
    EXPECT_EQ(platform::LastEndStatus(), kExitFailed);
    EXPECT_EQ(test::ReadBytes(archive), before);
}

TEST_F(StowaddRun, CancellingTheBrowseWindowLeavesTheNewArchiveEmpty) {
    SetDialogRunner(test::TypeIntoFileDialog(archives.file("new"), InBrowseWindow([](frmAddBrowse& browse) {
                                                 QTest::mouseClick(Find<QPushButton>(browse, "CancelButton"),
                                                                   Qt::LeftButton);
                                             })));
    Main();
    EXPECT_EQ(recorder.Ends, 1);
    EXPECT_EQ(platform::LastEndStatus(), 0);
    EXPECT_TRUE(recorder.Messages.empty());
    EXPECT_EQ(QFileInfo(archives.file("new.sbx")).size(), 0);
    EXPECT_TRUE(QFileInfo::exists(archives.file("new.sbx")));
}

TEST_F(StowaddRun, ANewArchiveGetsTheFilesPickedInTheBrowseWindow) {
    members.write("situps_m.dat", "0 1 2\n");
    members.write("pushups_m.dat", "3 4\n");
    members.write("other.txt", "not chosen");
    const QString archive = archives.file("charts.sbx");
    qint64 sizeWhileBrowsing = -1;
    SetDialogRunner(test::TypeIntoFileDialog(archives.file("charts"), InBrowseWindow([&](frmAddBrowse& browse) {
                                                 // The archive is created as soon as it is named, before any file is
                                                 // chosen.
                                                 sizeWhileBrowsing =
                                                     QFileInfo(archive).exists() ? QFileInfo(archive).size() : -1;
                                                 PickAndConfirm(browse, {"situps_m.dat", "pushups_m.dat"});
                                             })));

    Main();

    EXPECT_EQ(sizeWhileBrowsing, 0);
    EXPECT_EQ(recorder.texts(), std::vector<QString>{"Successfully added 2 files!"});
    EXPECT_EQ(recorder.Ends, 0);
    EXPECT_EQ(ShownBrowseWindow(), nullptr);

#ifdef STOWBOX_TOOL
    QProcess list;
    list.start(kStowboxTool, {"list", archive});
    ASSERT_TRUE(list.waitForFinished());
    EXPECT_EQ(list.exitCode(), 0) << list.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(list.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // In list order: pushups_m.dat comes before situps_m.dat.
    EXPECT_TRUE(lines[0].startsWith("pushups_m.dat\t4\t6913\t")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("situps_m.dat\t6\t6917\t")) << lines[1].toStdString();
#else
    GTEST_SKIP() << "the stowbox tool is not built";
#endif
}

// Choosing an archive that exists asks nothing and adds the picked files after its members.
TEST_F(StowaddRun, AnExistingArchiveGetsTheFilesAppended) {
    members.write("old.dat", "old");
    members.write("new.dat", "new!");
    const QString archive = archives.file("charts.sbx");
    ASSERT_EQ(stowbox::AddFileToCabinet(archive.toStdString(), "old.dat", members.withSeparator()), stowbox::kSuccess);
    // A question about replacing the archive would be a modal box of the file dialog's own: record and refuse it.
    QStringList questions;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&questions] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            questions << box->text();
            box->reject();
        }
    });
    watch.start(10);
    SetDialogRunner(test::TypeIntoFileDialog(
        archive, InBrowseWindow([](frmAddBrowse& browse) { PickAndConfirm(browse, {"new.dat"}); })));

    Main();

    EXPECT_TRUE(questions.isEmpty()) << questions.join(" | ").toStdString();
    EXPECT_EQ(recorder.texts(), std::vector<QString>{"Successfully added 1 files!"});
    const stowbox::CabinetListing listing = stowbox::ListCabinet(archive.toStdString());
    ASSERT_EQ(listing.Status, stowbox::kSuccess);
    ASSERT_EQ(listing.Entries.size(), 2u);
    EXPECT_EQ(listing.Entries[0].Name, "old.dat");
    EXPECT_EQ(listing.Entries[1].Name, "new.dat");
    EXPECT_EQ(listing.Entries[1].Size, 4);
}

}  // namespace
}  // namespace stowadd
