// The class sheet's saves of a whole file (Save As, Export Scored CSV, Export Report as PDF) go only to a new name
// or over a regular file, through a link to one; a pipe, a device, a socket or a folder under the name is refused
// with a message and left as it was.

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <tuple>

#include "classsheet/RosterFile.h"
#include "classsheet/RosterGuard.h"
#include "classsheet/SheetDialogs.h"
#include "classsheet/frmClassSheet.h"
#include "tests/SeamRecorder.h"
#include "tests/WriteTargets.h"
#include "tests/classsheet/SheetTestSupport.h"

namespace classsheet::test {
namespace {

using test_support::LinkTargetOf;
using test_support::LookAt;

struct SheetSave {
    const char* Action;
    const char* Name;  // the file the save dialog is answered with
    const char* Begins;
};

void PrintTo(const SheetSave& save, std::ostream* out) {
    *out << save.Action;
}

constexpr SheetSave kSaves[] = {
    {"actSaveAs", "roster.csv", "name,gender,"},
    {"actExportScored", "scored.csv", "name,gender,"},
    {"actExportPdf", "report.pdf", "%PDF"},
};

// Everyone on it scores, so that the only message is the refusal.
constexpr char kRoster[] =
    "name,gender,situps,pullups,pushups,run,jump\r\n"
    "Ann Ames,F,45,30,40,1:50,70\r\n";

class SheetSaveTargets : public ::testing::TestWithParam<std::tuple<test_support::TargetCase, SheetSave>> {
  protected:
    SheetSaveTargets() {
        // The report's choices are taken as they stand; the save dialog answers with the target's name.
        SetDialogRunner([this](QDialog& dialog) {
            if (dialog.objectName() == QLatin1String("dlgReport")) return int(QDialog::Accepted);
            auto* files = qobject_cast<QFileDialog*>(&dialog);
            if (!files) return int(QDialog::Rejected);
            files->selectFile(QString::fromStdString(target_));
            return int(QDialog::Accepted);
        });
        window_ = std::make_unique<frmClassSheet>(SampleCharts());
        window_->show();
    }
    ~SheetSaveTargets() override {
        window_.reset();
        SetDialogRunner({});
    }

    QTemporaryDir folder_;
    std::string target_;
    test_support::SeamRecorder seams_;
    std::unique_ptr<frmClassSheet> window_;
};

TEST_P(SheetSaveTargets, RefusedWithAMessageOrWrittenThroughTheLink) {
    const auto& [target, save] = GetParam();
    const QString roster = folder_.filePath(QStringLiteral("class.csv"));
    {
        QFile file(roster);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kRoster);
    }
    ASSERT_TRUE(window_->OpenRoster(roster));
    target_ = folder_.filePath(QString::fromLatin1(save.Name)).toStdString();
    if (const std::string why = test_support::MakeTarget(target.Kind, target_); !why.empty()) GTEST_SKIP() << why;
    const std::string before = LookAt(target_);
    const std::string linkTargetBefore = LookAt(LinkTargetOf(target_));

    auto* action = window_->findChild<QAction*>(QLatin1String(save.Action));
    ASSERT_NE(action, nullptr) << save.Action;
    action->trigger();

    EXPECT_EQ(LookAt(target_), before) << "a link stays the same link; anything else refused stays as it was";
    if (target.Refused) {
        ASSERT_EQ(seams_.Messages.size(), 1u);
        EXPECT_EQ(seams_.Messages[0].icon, platform::MessageIcon::Critical);
        EXPECT_TRUE(seams_.Messages[0].text.contains(QStringLiteral("was left as it was")))
            << seams_.Messages[0].text.toStdString();
        EXPECT_EQ(LookAt(LinkTargetOf(target_)), linkTargetBefore);
        if (save.Action == std::string("actSaveAs")) {
            EXPECT_EQ(window_->RosterPath(), roster) << "still the old file";
        }
    } else {
        EXPECT_TRUE(seams_.Messages.empty()) << seams_.Messages.size() << " messages";
        QFile written(QString::fromStdString(LinkTargetOf(target_)));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_TRUE(written.readAll().startsWith(save.Begins));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, SheetSaveTargets,
                         ::testing::Combine(::testing::ValuesIn(test_support::kTargetCases),
                                            ::testing::ValuesIn(kSaves)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).Name) + "_" + std::get<1>(info.param).Action;
                         });

// The open roster is what the export and the report are made from: written over it, they are refused and the roster
// stays byte for byte; saving the roster over itself is its Save, and goes.
class SheetSaveOverInput : public SheetSaveTargets {
  protected:
    static QByteArray Bytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_P(SheetSaveOverInput, OverTheOpenRosterOnlyTheRosterItselfIsSaved) {
    const SheetSave& save = std::get<1>(GetParam());
    const QString roster = folder_.filePath(QStringLiteral("class.csv"));
    {
        QFile file(roster);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kRoster);
    }
    ASSERT_TRUE(window_->OpenRoster(roster));
    target_ = roster.toStdString();
    auto* action = window_->findChild<QAction*>(QLatin1String(save.Action));
    ASSERT_NE(action, nullptr) << save.Action;
    action->trigger();

    if (save.Action == std::string("actSaveAs")) {
        EXPECT_TRUE(seams_.Messages.empty());
        EXPECT_EQ(Bytes(roster), QByteArray(kRoster));
        return;
    }
    ASSERT_EQ(seams_.Messages.size(), 1u);
    EXPECT_TRUE(seams_.Messages[0].text.contains(QStringLiteral("same file as ") + roster))
        << seams_.Messages[0].text.toStdString();
    EXPECT_EQ(Bytes(roster), QByteArray(kRoster));
}

INSTANTIATE_TEST_SUITE_P(EverySave, SheetSaveOverInput,
                         ::testing::Combine(::testing::Values(test_support::kTargetCases[0]),
                                            ::testing::ValuesIn(kSaves)),
                         [](const auto& info) { return std::string(std::get<1>(info.param).Action); });

// On a shared PC (umask 022): a roster saved over keeps its permissions, a new one is its user's alone, and so are
// the recovery copy (in a folder only its user enters) and the roster's lock.
TEST(RosterFilePermissions, KeptWhenSavedOverAndTheUsersAloneWhenNewOrPrivate) {
    const mode_t umaskBefore = ::umask(022);
    QTemporaryDir folder;
    const QString roster = folder.filePath(QStringLiteral("class.csv"));
    const auto mode = [](const QString& path) {
        struct stat status {};
        return ::stat(path.toLocal8Bit().constData(), &status) == 0 ? status.st_mode & 0777 : 0;
    };
    const RosterTexts rows = {CellsOf({"Ann Ames", "F", {"45", "30", "40", "1:50", "70"}})};
    ASSERT_FALSE(SaveRosterFile(roster, rows, {}));
    EXPECT_EQ(mode(roster), 0600u) << "a new roster";
    for (const mode_t kept : {0600, 0640, 0644}) {
        ASSERT_EQ(::chmod(roster.toLocal8Bit().constData(), kept), 0);
        ASSERT_FALSE(SaveRosterFile(roster, rows, {}));
        EXPECT_EQ(mode(roster), kept) << std::oct << kept;
    }
    const QString recovery = RosterGuard::RecoveryPath(roster);
    ASSERT_FALSE(SaveRecoveryFile(recovery, rows, {}));
    EXPECT_EQ(mode(recovery), 0600u);
    EXPECT_EQ(mode(QFileInfo(recovery).absolutePath()), 0700u);
    QFile::remove(recovery);

    RosterGuard guard;
    QString holder;
    ASSERT_EQ(guard.Lock(roster, holder), RosterGuard::LockOutcome::Locked);
    EXPECT_EQ(mode(RosterGuard::LockPath(roster)), 0600u);
    guard.Abandon();
    ::umask(umaskBefore);
}

// The lock beside a roster holds the holder's process number and nothing else; a live holder is the system's lock on
// the open file, so a second window is refused while the first lives, and a lock file no one holds (left by a crash,
// whatever it says) is taken over.
TEST(RosterLock, HoldsTheProcessNumberAloneAndALiveHolderIsTheSystemsLock) {
    QTemporaryDir folder;
    const QString roster = folder.filePath(QStringLiteral("class.csv"));
    const QString lockPath = RosterGuard::LockPath(roster);
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const auto contents = [&] {
        QFile file(lockPath);
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QStringLiteral("(none)");
    };
    {
        QFile stale(lockPath);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("4242\nother-host\nfitmark-class\n0123456789abcdef\n");
    }
    RosterGuard first;
    QString holder;
    ASSERT_EQ(first.Lock(roster, holder), RosterGuard::LockOutcome::Locked) << "a stale lock is taken over";
    first.Watch(roster);
    EXPECT_EQ(contents(), pid);

    RosterGuard second;
    EXPECT_EQ(second.Lock(roster, holder), RosterGuard::LockOutcome::HeldElsewhere);
    EXPECT_EQ(holder, QStringLiteral("another window or program, process ") + pid);
    EXPECT_EQ(contents(), pid) << "the refused window leaves the lock as it was";

    first.Release();
    EXPECT_FALSE(QFileInfo::exists(lockPath)) << "the lock goes with its holder";
    EXPECT_EQ(second.Lock(roster, holder), RosterGuard::LockOutcome::Locked);
    second.Abandon();
    EXPECT_FALSE(QFileInfo::exists(lockPath));
}

}  // namespace
}  // namespace classsheet::test
