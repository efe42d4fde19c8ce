// The open roster's file on disk: a change made outside announced with the choice to reload or keep,
// the lock beside the file that tells another program the roster is open, and the recovery copy of
// unsaved changes offered back after a run killed outright.

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <functional>
#include <iostream>
#include <utility>
#include <variant>
#include <vector>

#include "classsheet/RosterFile.h"
#include "classsheet/RosterGuard.h"
#include "roster/TextEncoding.h"
#include "tests/ScopedEnvironment.h"
#include "tests/classsheet/SheetWindowFixture.h"

namespace classsheet::test {
namespace {

constexpr char kChildRosterVariable[] = "FITMARK_SHEET_CHILD_ROSTER";
constexpr char kChildReady[] = "CHILD-READY";
constexpr int kWaitMs = 30000;

using SheetFileTest = SheetWindowTest;

TEST_F(SheetFileTest, AChangeMadeOutsideIsAnnouncedWithReloadOrKeep) {
    const QString path = WriteFile(QStringLiteral("class.csv"), kRoster);
    ASSERT_TRUE(window_->OpenRoster(path));
    EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral(".lock")));

    // Reload: the sheet shows the file as it now is, a line not read as it stands marked as on opening.
    dialogAnswers_ = {QMessageBox::Yes};
    WriteFile(QStringLiteral("class.csv"), QByteArray(kRoster) + "\"Cy Cole,M,80,20,70,1:30,90\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return window_->Model().CadetCount() == 3; }, kWaitMs));
    EXPECT_EQ(dialogsSeen_, QStringList{"dlgChangedOnDisk"});
    EXPECT_FALSE(window_->HasUnsavedChanges());
    EXPECT_EQ(window_->Model().Cadet(2).States[kName], CellState::LineFault);

    // Keep: the sheet stays as it is and now counts as changed.
    dialogAnswers_ = {QMessageBox::No};
    WriteFile(QStringLiteral("class.csv"), kRoster);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialogsSeen_.size() == 2; }, kWaitMs));
    EXPECT_EQ(window_->Model().CadetCount(), 3);
    EXPECT_TRUE(window_->HasUnsavedChanges());
    EXPECT_TRUE(window_->isWindowModified());

    // The sheet's own save is no change from outside: once the watch has seen the file replaced and looked at it,
    // nothing is asked.
    QSignalSpy watched(window_->findChild<QFileSystemWatcher*>(), &QFileSystemWatcher::fileChanged);
    Trigger("actSave");
    EXPECT_TRUE(ReadFile(path).contains("Cy Cole"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return watched.count() > 0; }, kWaitMs));
    auto* settle = test_support::FindControl<QTimer>(*window_, "tmrSettle");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !settle->isActive(); }, kWaitMs));
    EXPECT_EQ(dialogsSeen_.size(), 2);

    window_->close();
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".lock"))) << "the lock goes with the window";
}

// With unsaved changes, one of them still in the cell's editor, a change made outside asks with Keep as the default:
// Enter keeps the sheet. Reload names each value it throws away, the editor's too, and Undo brings them back, unsaved,
// into the recovery copy again.
TEST_F(SheetFileTest, AReloadKeepsByDefaultSaysWhatItThrowsAwayAndIsUndone) {
    const QString path = WriteFile(QStringLiteral("class.csv"), kRoster);
    ASSERT_TRUE(window_->OpenRoster(path));
    GoTo(0, kSitUps);
    Type(QStringLiteral("55\n"));
    GoTo(1, kPushUps);
    Type(QStringLiteral("33"));
    ASSERT_TRUE(qobject_cast<QLineEdit*>(QApplication::focusWidget())) << "the cell is being edited";

    QString informative;
    QString defaultButton;
    const auto look = [&](QDialog& dialog) {
        auto& box = static_cast<QMessageBox&>(dialog);
        informative = box.informativeText();
        defaultButton = box.defaultButton() ? box.defaultButton()->text() : QString();
    };
    // Enter, pressed as a grader typing on presses it.
    dialogHooks_["dlgChangedOnDisk"] = [&](QDialog& dialog) {
        look(dialog);
        QTimer::singleShot(0, &dialog, [&dialog] { QTest::keyClick(&dialog, Qt::Key_Return); });
        return dialog.exec();
    };
    const QByteArray outside = "name,gender,situps,pullups,pushups,run,jump\r\nAnn Ames,F,45,30,40,1:50,71\r\n";
    WriteFile(QStringLiteral("class.csv"), outside);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogsSeen_.size() == 1; }, kWaitMs));
    EXPECT_EQ(defaultButton, QStringLiteral("Keep"));
    EXPECT_EQ(window_->Model().Cadet(0).Cells[kSitUps], "55");
    EXPECT_EQ(window_->Model().Cadet(1).Cells[kPushUps], "33") << "the editor's value is kept with the sheet";
    EXPECT_TRUE(window_->HasUnsavedChanges());

    // Reload: the question named every value the sheet loses, the cadet the file no longer has too.
    dialogHooks_["dlgChangedOnDisk"] = [&](QDialog& dialog) {
        look(dialog);
        return int(QMessageBox::Yes);
    };
    WriteFile(QStringLiteral("class.csv"), outside + "\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogsSeen_.size() == 2; }, kWaitMs));
    for (const char* lost : {"row 1, Ann Ames: Sit-ups 55 (the file has 45)",
                             "row 1, Ann Ames: Jump 70 (the file has 71)", "row 2, Bob Burr: not in the file"})
        EXPECT_TRUE(informative.contains(QLatin1String(lost))) << lost << " in " << informative.toStdString();
    EXPECT_EQ(window_->Model().CadetCount(), 1);
    EXPECT_EQ(window_->Model().Cadet(0).Cells[kJump], "71");
    EXPECT_FALSE(window_->HasUnsavedChanges());
    EXPECT_TRUE(Status().contains(QLatin1String("Undo"))) << Status().toStdString();
    const QString recovery = RosterGuard::RecoveryPath(path);
    EXPECT_TRUE(ReadFile(recovery).contains("Bob Burr,M,20,2,33,")) << "the sheet thrown away, kept for a crash";

    Trigger("actUndo");
    EXPECT_EQ(window_->Model().Cadet(0).Cells[kSitUps], "55");
    EXPECT_EQ(window_->Model().Cadet(1).Cells[kPushUps], "33");
    EXPECT_TRUE(window_->HasUnsavedChanges());
    // Unsaved again: the recovery copy holds the sheet as it is.
    window_->Model().setData(window_->Model().index(0, kPullUps), QStringLiteral("31"));
    EXPECT_TRUE(ReadFile(recovery).contains("Ann Ames,F,55,31,")) << ReadFile(recovery).toStdString();
    EXPECT_TRUE(ReadFile(recovery).contains("Bob Burr,M,20,2,33,")) << ReadFile(recovery).toStdString();
}

// Columns after jump are not shown but keep their place: a save with nothing changed writes the file back as it was,
// and the rows keep their fields through edits, a removal undone and a new cadet (empty under them).
TEST_F(SheetFileTest, ColumnsAfterJumpKeepTheirPlaceThroughEverySave) {
    const QByteArray roster =
        "name,gender,situps,pullups,pushups,run,jump,notes,coach\r\n"
        "Ann Ames,F,45,30,40,1:50,70,\"fast, \"\"steady\"\"\",'=Kim\r\n"
        "Bob Burr,M,20,2,10,1:55,40,,Lee\r\n";
    const QString path = WriteFile(QStringLiteral("class.csv"), roster);
    ASSERT_TRUE(window_->OpenRoster(path));
    EXPECT_TRUE(seams_.Messages.empty()) << "nothing of the file is left unread";
    Trigger("actSave");
    EXPECT_EQ(ReadFile(path), roster);

    GoTo(0, kSitUps);
    Type(QStringLiteral("50\n"));
    window_->Model().RemoveCadets({1});
    Trigger("actUndo");
    GoTo(2, kName);
    Type(QStringLiteral("Cy Cole\n"));
    Trigger("actSave");
    EXPECT_EQ(ReadFile(path),
              "name,gender,situps,pullups,pushups,run,jump,notes,coach\r\n"
              "Ann Ames,F,50,30,40,1:50,70,\"fast, \"\"steady\"\"\",'=Kim\r\n"
              "Bob Burr,M,20,2,10,1:55,40,,Lee\r\n"
              "Cy Cole,,,,,,,,\r\n");
}

// A value typed into a cell and not yet entered is taken by every command first: the save writes it, and a
// command's key pressed in the editor runs the command (Ctrl+E would otherwise move to the end of the editor's line).
TEST_F(SheetFileTest, ACommandTakesTheValueStillBeingTyped) {
    const QString path = WriteFile(QStringLiteral("class.csv"), kRoster);
    ASSERT_TRUE(window_->OpenRoster(path));
    const auto typeWithoutEnter = [this](int row, int column, const QString& text) {
        GoTo(row, column);
        Type(text);
        ASSERT_TRUE(qobject_cast<QLineEdit*>(QApplication::focusWidget())) << "the cell is being edited";
    };

    typeWithoutEnter(0, kSitUps, QStringLiteral("55"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(ReadFile(path).contains("Ann Ames,F,55,")) << ReadFile(path).toStdString();
    EXPECT_FALSE(window_->HasUnsavedChanges());
    EXPECT_FALSE(window_->isWindowModified());

    const QString scored = folder_.filePath(QStringLiteral("scored.csv"));
    dialogAnswers_ = {scored};
    typeWithoutEnter(1, kPushUps, QStringLiteral("33"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(window_->Model().Cadet(1).Cells[kPushUps], "33");
    EXPECT_TRUE(QFileInfo::exists(scored)) << "Ctrl+E exported";
    EXPECT_TRUE(window_->HasUnsavedChanges()) << "the typed value is a change not yet saved";
}

// Run only as the child of the test below: opens the roster, types a value with Enter and then handles no event
// again until it is killed, so that nothing written later (on a timer, say) can save the value.
TEST_F(SheetFileTest, ChildEditsUntilKilled) {
    const QString path = qEnvironmentVariable(kChildRosterVariable);
    if (path.isEmpty()) GTEST_SKIP() << "run by RecoveryCopyIsOfferedAfterAKilledRun";
    ASSERT_TRUE(window_->OpenRoster(path));
    GoTo(0, kSitUps);
    Type(QStringLiteral("77\n"));
    ASSERT_EQ(window_->Model().Cadet(0).Cells[kSitUps], "77");
    std::cout << kChildReady << std::endl;
    QThread::msleep(2 * kWaitMs);
    ADD_FAILURE() << "the child was not killed";
}

TEST_F(SheetFileTest, RecoveryCopyIsOfferedAfterAKilledRun) {
    const QString path = WriteFile(QStringLiteral("class.csv"), kRoster);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kChildRosterVariable), path);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SheetFileTest.ChildEditsUntilKilled")});
    ASSERT_TRUE(child.waitForStarted(kWaitMs));
    QByteArray output;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            output += child.readAllStandardOutput();
            return output.contains(kChildReady) || child.state() == QProcess::NotRunning;
        },
        2 * kWaitMs));
    ASSERT_TRUE(output.contains(kChildReady)) << output.toStdString() << child.readAllStandardError().toStdString();

    // While the child runs, the roster is open elsewhere: this window is told so and may stay out.
    dialogAnswers_ = {QMessageBox::No};
    EXPECT_FALSE(window_->OpenRoster(path));
    EXPECT_EQ(dialogsSeen_, QStringList{"dlgOpenElsewhere"});
    ASSERT_EQ(seams_.Messages.size(), 0u);

    child.kill();  // SIGKILL: no chance to clean up
    ASSERT_TRUE(child.waitForFinished(kWaitMs));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    // The dead child's lock is taken over; its unsaved change is offered back.
    dialogsSeen_.clear();
    dialogAnswers_ = {QMessageBox::Yes};
    ASSERT_TRUE(window_->OpenRoster(path));
    EXPECT_EQ(dialogsSeen_, QStringList{"dlgRecover"});
    EXPECT_EQ(window_->Model().Cadet(0).Cells[kSitUps], "77");
    EXPECT_TRUE(window_->HasUnsavedChanges()) << "restored, not saved";
    EXPECT_FALSE(ReadFile(path).contains(",77,"));

    Trigger("actSave");
    EXPECT_TRUE(ReadFile(path).contains("Ann Ames,F,77,"));
    EXPECT_FALSE(QFileInfo::exists(RosterGuard::RecoveryPath(path))) << "saved: nothing left to recover";
}

// Every step that leaves the sheet unsaved is in the recovery copy by the time it returns, before another key is
// handled; the step back to the sheet as saved removes the copy.
TEST_F(SheetFileTest, EveryStepReachesTheRecoveryCopyBeforeTheNextKey) {
    const QString path = WriteFile(QStringLiteral("class.csv"), kRoster);
    ASSERT_TRUE(window_->OpenRoster(path));
    const QString recovery = RosterGuard::RecoveryPath(path);
    const auto copied = [&] {
        const auto read = ReadRosterFile(recovery, {});
        const auto* copy = read ? std::get_if<OpenedRoster>(&*read) : nullptr;
        return copy ? copy->Rows : RosterTexts{};
    };
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"a value entered",
         [&] {
             GoTo(0, kSitUps);
             Type(QStringLiteral("55\n"));
         }},
        {"a paste",
         [&] {
             QApplication::clipboard()->setText(QStringLiteral("12"));
             GoTo(1, kPullUps);
             Trigger("actPaste");
         }},
        {"a cadet removed",
         [&] {
             GoTo(0, kName);
             Trigger("actRemoveCadets");
         }},
        {"undo", [&] { Trigger("actUndo"); }},
        {"redo", [&] { Trigger("actRedo"); }},
    };
    for (const auto& [what, step] : steps) {
        SCOPED_TRACE(what);
        step();
        EXPECT_TRUE(window_->HasUnsavedChanges());
        EXPECT_EQ(copied(), window_->Model().EnteredRoster());
    }
    for (int undone = 0; undone < 3; ++undone) Trigger("actUndo");
    EXPECT_FALSE(window_->HasUnsavedChanges());
    EXPECT_FALSE(QFileInfo::exists(recovery)) << "the sheet is the file again: nothing to recover";
}

// A recovery copy that cannot be written is said in the status bar at the step that wrote it; the next step writes
// it once it can.
TEST_F(SheetFileTest, ARecoveryCopyThatCannotBeWrittenIsSaid) {
    const QString path = WriteFile(QStringLiteral("class.csv"), kRoster);
    ASSERT_TRUE(window_->OpenRoster(path));
    const QString recovery = RosterGuard::RecoveryPath(path);
    // A folder standing under the copy's name, which a whole-file write refuses.
    ASSERT_TRUE(QDir().mkpath(recovery));
    window_->Model().setData(window_->Model().index(0, kSitUps), QStringLiteral("55"));
    EXPECT_TRUE(Status().startsWith(QLatin1String("The recovery copy cannot be written: It is a folder")))
        << Status().toStdString();

    ASSERT_TRUE(QDir(recovery).removeRecursively());
    window_->Model().setData(window_->Model().index(1, kSitUps), QStringLiteral("21"));
    EXPECT_TRUE(ReadFile(recovery).contains("Ann Ames,F,55,")) << ReadFile(recovery).toStdString();
    EXPECT_TRUE(ReadFile(recovery).contains("Bob Burr,M,21,"));
}

TEST_F(SheetFileTest, ADiscardedRecoveryCopyIsNotOfferedAgain) {
    const QString path = WriteFile(QStringLiteral("class.csv"), kRoster);
    ASSERT_TRUE(window_->OpenRoster(path));
    window_->Model().setData(window_->Model().index(0, kSitUps), QStringLiteral("66"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(RosterGuard::RecoveryPath(path)); }, kWaitMs));
    // As if the program had died: the window goes without being closed, the copy stays.
    window_.reset();
    ASSERT_TRUE(QFileInfo::exists(RosterGuard::RecoveryPath(path)));

    window_ = std::make_unique<frmClassSheet>(SampleCharts());
    dialogAnswers_ = {QMessageBox::No};
    ASSERT_TRUE(window_->OpenRoster(path));
    EXPECT_EQ(dialogsSeen_, QStringList{"dlgRecover"});
    EXPECT_EQ(window_->Model().Cadet(0).Cells[kSitUps], "45");
    EXPECT_FALSE(window_->HasUnsavedChanges());
    EXPECT_FALSE(QFileInfo::exists(RosterGuard::RecoveryPath(path)));
}

// Accented names from a roster in UTF-8, in UTF-8 with a byte order mark or in Windows-1252 show as written on
// every system, whatever its code page, and a save after typing one more leaves the whole file in UTF-8.
TEST_F(SheetFileTest, AccentedNamesShowAsWrittenAndASaveKeepsTheFileUtf8) {
    int number = 0;
    for (const auto& [encoding, bytes] : AccentedRosters()) {
        SCOPED_TRACE(encoding);
        const QString path = WriteFile(QStringLiteral("class-%1.csv").arg(++number), bytes);
        ASSERT_TRUE(window_->OpenRoster(path));
        EXPECT_EQ(Cell(0, kName).toString(), QStringLiteral(u"Am\u00E9lie Br\u00FBl\u00E9"));
        EXPECT_EQ(Cell(1, kName).toString(), QStringLiteral(u"Jonas Wei\u00DF"));

        GoTo(2, kName);
        Type(QStringLiteral(u"Lena M\u00FCller\tf\t30\n"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(window_->HasUnsavedChanges());
        const QByteArray saved = ReadFile(path);
        EXPECT_TRUE(roster::IsUtf8(saved.toStdString())) << saved.toStdString();
        for (const char* name :
             {"\nAm\xC3\xA9lie Br\xC3\xBBl\xC3\xA9,", "\nJonas Wei\xC3\x9F,", "\nLena M\xC3\xBCller,f,30,"})
            EXPECT_TRUE(saved.contains(name)) << name;
    }
}

// The file dialogs start beside the roster in use, or without one in the user's Documents folder, never in the
// current folder, which the programs' shortcuts make the program's own.
TEST_F(SheetFileTest, FileDialogsStartInDocumentsOrBesideTheRosterNeverInTheCurrentFolder) {
    QStringList started;
    const auto record = [&](QDialog& dialog) {
        started << qobject_cast<QFileDialog*>(&dialog)->directory().absolutePath();
        return int{QDialog::Rejected};
    };
    dialogHooks_[QStringLiteral("dlgOpen")] = record;
    dialogHooks_[QStringLiteral("dlgSave")] = record;
#ifndef _WIN32
    // A home of the test's own, with its Documents folder, which Windows always has.
    const QString home = folder_.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/Documents")));
    test_support::ScopedEnvironment homeOverride("HOME", home.toStdString());
    test_support::ScopedEnvironment userFolders("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toStdString());
#endif
    QTemporaryDir programFolder;
    const QString current = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(programFolder.path()));

    Trigger("actOpen");
    const QString path = WriteFile(QStringLiteral("class.csv"), kRoster);
    ASSERT_TRUE(window_->OpenRoster(path));
    Trigger("actSaveAs");
    Trigger("actExportScored");
    QDir::setCurrent(current);

    const QString documents = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).absolutePath();
    const QString beside = QFileInfo(path).absolutePath();
    EXPECT_EQ(started, (QStringList{documents, beside, beside}));
}

}  // namespace
}  // namespace classsheet::test
