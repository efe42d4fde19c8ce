// The class sheet's window, headless: a roster opened, results typed by keys and scored at once,
// a marked cell fixed, the roster saved and opened again; the question before unsaved changes go,
// pasted rows, the failed-only view, finding a cadet, and an accessible name on every control.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "classsheet/SheetSortFilter.h"
#include "tests/classsheet/SheetWindowFixture.h"

namespace classsheet::test {
namespace {

using frmClassSheetTest = SheetWindowTest;

// Each step works on the state the one before it left: Bob's corrected run is in the saved file,
// and the third cadet typed here is the row compared after the reopen.
TEST_F(frmClassSheetTest, OpensTypesScoresFixesSavesAndReopens) {
    // Qt replaces the "[*]" placeholder with a changed mark only while isWindowModified is true,
    // so the same title text is expected before and after edits.
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("New roster[*] - Fitmark Class Sheet"));
    ASSERT_TRUE(window_->OpenRoster(WriteFile(QStringLiteral("class.csv"), kRoster)));
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("class.csv[*] - Fitmark Class Sheet"));
    EXPECT_FALSE(window_->isWindowModified());
    // Three rows hold the two cadets of kRoster and the blank row kept below them for typing a new
    // cadet.
    ASSERT_EQ(table_->model()->rowCount(), 3);
    EXPECT_EQ(Cell(0, kPassed).toString(), QStringLiteral("Yes"));
    auto* recent = window_->findChild<QMenu*>(QStringLiteral("mnuRecent"));
    ASSERT_NE(recent, nullptr);
    // The signal is emitted by hand, as if the menu were opened, because the test expects the
    // recent list to be filled then; the first entry must name the file just opened.
    emit recent->aboutToShow();
    ASSERT_FALSE(recent->actions().isEmpty());
    EXPECT_TRUE(recent->actions().constFirst()->text().endsWith(QStringLiteral("class.csv")));

    // Bob's run cannot be read: its cell is marked, the status bar says why, and he has no score.
    EXPECT_EQ(Cell(1, kRun, Qt::BackgroundRole).value<QColor>(), kUnreadableMark);
    // An unreadable result leaves the total empty (an invalid value), not zero.
    EXPECT_FALSE(Cell(1, kTotal).isValid());
    GoTo(1, kRun);
    // The status bar for the marked cell has to quote the raw text "1:75"; on failure the message
    // prints the whole status.
    EXPECT_TRUE(Status().contains(QStringLiteral("1:75"))) << Status().toStdString();
    // Enter commits the edit, and the test expects the mark gone and the row scored at once.
    Type(QStringLiteral("1:45\n"));
    EXPECT_EQ(Cell(1, kRun).toString(), QStringLiteral("1:45"));
    EXPECT_FALSE(Cell(1, kRun, Qt::BackgroundRole).isValid());
    EXPECT_EQ(Cell(1, kPassed).toString(), QStringLiteral("No"));
    EXPECT_EQ(Cell(1, kPassed, Qt::ForegroundRole).value<QColor>(), kSheetFailedText);
    EXPECT_TRUE(window_->isWindowModified()) << "the title's changed mark";
    // After Enter the current cell moves from Bob's row 1 to the blank row 2.
    EXPECT_EQ(table_->currentIndex().row(), 2) << "Enter moves down";

    // A new cadet typed below the last, Tab from cell to cell; the row scores as the last cell goes in.
    GoTo(2, kName);
    // Tab steps through the columns from name to jump, and the final newline commits the jump
    // cell, which is kept as typed: "7'6".
    Type(QStringLiteral("Cy Cole\tM\t80\t20\t70\t1:30\t7'6\n"));
    // The blank row has become the third cadet; CadetCount does not count the new blank row that
    // follows at index 3.
    ASSERT_EQ(window_->Model().CadetCount(), 3);
    EXPECT_EQ(Cell(2, kJump).toString(), QStringLiteral("7'6"));
    EXPECT_EQ(Cell(2, kPassed).toString(), QStringLiteral("Yes"));
    EXPECT_EQ(Cell(2, kPassed, Qt::ForegroundRole).value<QColor>(), kSheetPassedText);
    EXPECT_EQ(table_->currentIndex().row(), 3) << "on the new blank row";
    EXPECT_TRUE(window_->HasUnsavedChanges());

    // Save writes to the path the roster was opened from, so no file dialog answer is queued.
    Trigger("actSave");
    EXPECT_FALSE(window_->HasUnsavedChanges());
    EXPECT_FALSE(window_->isWindowModified());
    // The file has a header and one CRLF-ended line per cadet, with each value as it stands in its
    // cell, Bob's 1:45 included.
    EXPECT_EQ(ReadFile(window_->RosterPath()), QByteArray("name,gender,situps,pullups,pushups,run,jump\r\n"
                                                          "Ann Ames,F,45,30,40,1:50,70\r\n"
                                                          "Bob Burr,M,20,2,10,1:45,40\r\n"
                                                          "Cy Cole,M,80,20,70,1:30,7'6\r\n"));

    // Opened in a second window, the roster is said to be open elsewhere.
    frmClassSheet reopened(SampleCharts());
    // This single answer is taken by the question raised because window_ still holds the same
    // file; dialogsSeen_ then names that dialog.
    dialogAnswers_ = {QMessageBox::Yes};
    ASSERT_TRUE(reopened.OpenRoster(window_->RosterPath()));
    EXPECT_EQ(dialogsSeen_, QStringList{"dlgOpenElsewhere"});
    ASSERT_EQ(reopened.Model().CadetCount(), 3);
    // Every column of the third cadet, computed ones included, must read the same in both windows.
    for (int column = 0; column < kColumnCount; ++column)
        EXPECT_EQ(reopened.Model().index(2, column).data(), window_->Model().index(2, column).data()) << column;
    // No step of the walk raised a message box.
    EXPECT_TRUE(seams_.Messages.empty());
}

TEST_F(frmClassSheetTest, UndoAndRedoByKeysTakeBackEveryEdit) {
    ASSERT_TRUE(window_->OpenRoster(WriteFile(QStringLiteral("class.csv"), kRoster)));
    GoTo(0, kSitUps);
    Type(QStringLiteral("10\n"));
    EXPECT_EQ(Cell(0, kSitUps).toString(), QStringLiteral("10"));
    // Undo brings back the value read from the file, which counts as the saved state again, so no
    // unsaved change is left.
    QTest::keySequence(window_.get(), QKeySequence::Undo);
    EXPECT_EQ(Cell(0, kSitUps).toString(), QStringLiteral("45"));
    EXPECT_FALSE(window_->HasUnsavedChanges());
    QTest::keySequence(window_.get(), QKeySequence::Redo);
    EXPECT_EQ(Cell(0, kSitUps).toString(), QStringLiteral("10"));
}

TEST_F(frmClassSheetTest, AsksBeforeUnsavedChangesAreLost) {
    ASSERT_TRUE(window_->OpenRoster(WriteFile(QStringLiteral("class.csv"), kRoster)));
    // An edit made through the model, bypassing the view, still counts as unsaved.
    window_->Model().setData(window_->Model().index(0, kName), QStringLiteral("Anna Ames"));

    dialogAnswers_ = {QMessageBox::Cancel};
    // Cancel on the save question keeps the window open: close() returns false, and the edit stays
    // in the model.
    EXPECT_FALSE(window_->close());
    EXPECT_EQ(dialogsSeen_, QStringList{"dlgSaveChanges"});
    EXPECT_EQ(window_->Model().Cadet(0).Cells[kName], "Anna Ames");

    // Save picks the roster's own file; the close then goes ahead.
    dialogAnswers_ = {QMessageBox::Save};
    // Save writes to the roster's own file, so no path is queued, and the close goes ahead.
    EXPECT_TRUE(window_->close());
    EXPECT_TRUE(ReadFile(window_->RosterPath()).contains("Anna Ames,F"));
}

TEST_F(frmClassSheetTest, SaveAsAndExportScoredGoWhereTheUserSays) {
    // The name has no suffix on purpose; the saved path is expected to end in ".csv".
    const QString saved = folder_.filePath(QStringLiteral("new"));
    const QString scored = folder_.filePath(QStringLiteral("scored.csv"));
    ASSERT_TRUE(window_->OpenRoster(WriteFile(QStringLiteral("class.csv"), kRoster)));
    // Answers are consumed in order: the first by the Save As dialog, the second by the export
    // dialog.
    dialogAnswers_ = {saved, scored};
    Trigger("actSaveAs");
    EXPECT_EQ(window_->RosterPath(), saved + QStringLiteral(".csv")) << "the suffix is added";
    Trigger("actExportScored");
    const QByteArray text = ReadFile(scored);
    // The scored file adds total, passed and distance after the seven roster columns.
    EXPECT_TRUE(text.startsWith("name,gender,situps,pullups,pushups,run,jump,total,passed,distance\r\n"));
    EXPECT_TRUE(text.contains("Ann Ames,F,"));
    EXPECT_FALSE(text.contains("Bob Burr")) << "he does not score";
    ASSERT_EQ(seams_.Messages.size(), 1u);
    // Bob is cadet index 1, and the message counts rows from one, so it names "row 2".
    EXPECT_TRUE(seams_.Messages[0].text.contains(QStringLiteral("row 2"))) << seams_.Messages[0].text.toStdString();
}

TEST_F(frmClassSheetTest, PrintsAndExportsTheReportOfTheCadetsWhoScore) {
    const QString printed = folder_.filePath(QStringLiteral("printed.pdf"));
    const QString exported = folder_.filePath(QStringLiteral("report"));
    Trigger("actExportPdf");
    // With no roster there is one message and no dialog at all, not even the report dialog.
    ASSERT_EQ(seams_.Messages.size(), 1u) << "an empty sheet has no report";
    EXPECT_TRUE(dialogsSeen_.isEmpty());

    ASSERT_TRUE(window_->OpenRoster(WriteFile(QStringLiteral("class.csv"), kRoster)));
    dialogAnswers_ = {printed, exported};
    Trigger("actPrint");
    Trigger("actExportPdf");
    // A report dialog comes before each of the print and save dialogs; only the two paths are
    // queued, for those two.
    EXPECT_EQ(dialogsSeen_, (QStringList{"dlgReport", "dlgPrint", "dlgReport", "dlgSave"}));
    // A file starting with "%PDF" shows that the print went to a PDF at the queued path.
    EXPECT_TRUE(ReadFile(printed).startsWith("%PDF"));
    EXPECT_TRUE(ReadFile(exported + QStringLiteral(".pdf")).startsWith("%PDF"));
    // Bob's run does not read: he is left out of both, and the user is told each time.
    ASSERT_EQ(seams_.Messages.size(), 3u);
    EXPECT_TRUE(seams_.Messages[1].text.contains(QStringLiteral("row 2")));
}

TEST_F(frmClassSheetTest, AFileThatIsNoRosterIsRefusedWithAMessage) {
    ASSERT_TRUE(window_->OpenRoster(WriteFile(QStringLiteral("class.csv"), kRoster)));
    // A header of a,b is not a roster header: the open fails with a critical message, and so does
    // the missing file.
    EXPECT_FALSE(window_->OpenRoster(WriteFile(QStringLiteral("other.csv"), "a,b\r\n1,2\r\n")));
    EXPECT_FALSE(window_->OpenRoster(folder_.filePath(QStringLiteral("missing.csv"))));
    ASSERT_EQ(seams_.Messages.size(), 2u);
    EXPECT_EQ(seams_.Messages[0].icon, platform::MessageIcon::Critical);
    EXPECT_TRUE(seams_.Messages[0].text.contains(QStringLiteral("roster header")));
    EXPECT_EQ(window_->Model().CadetCount(), 2) << "the sheet keeps its roster";

    // A row with fields missing or to spare is taken over, and the user is told.
    ASSERT_TRUE(window_->OpenRoster(
        WriteFile(QStringLiteral("short.csv"), "name,gender,situps,pullups,pushups,run,jump\nDee,F,40\n")));
    // The three fields of "Dee,F,40" fill name, gender and sit-ups; the rest of the row is taken
    // over as well.
    EXPECT_EQ(window_->Model().Cadet(0).Cells[kSitUps], "40");
    ASSERT_EQ(seams_.Messages.size(), 3u);
    EXPECT_TRUE(seams_.Messages[2].text.contains(QStringLiteral("line 2: 3 fields instead of 7")));
}

TEST_F(frmClassSheetTest, PastesRowsCopiedFromASpreadsheet) {
    // On an empty sheet row 0 is the blank row, and the paste starts there.
    GoTo(0, kName);
    // The clipboard text is tab-separated, with a header line and a mix of LF and CRLF line ends.
    QApplication::clipboard()->setText(
        QStringLiteral("name\tgender\tsitups\tpullups\tpushups\trun\tjump\n"
                       "Eve\tF\t45\t30\t40\t1:50\t70\r\n"
                       "Fay\tF\t10\t5\t5\t3:00\t40\r\n"));
    Trigger("actPaste");
    ASSERT_EQ(window_->Model().CadetCount(), 2) << "the header line is left out";
    EXPECT_EQ(Cell(1, kName).toString(), QStringLiteral("Fay"));
    // Fay's results score as a fail.
    EXPECT_EQ(Cell(1, kPassed).toString(), QStringLiteral("No"));
}

// The sample class with a stray quote at the start of line 3, opened, one cell edited, saved with Ctrl+S: every
// one of its 31 lines is still in the file, the broken one with its text.
TEST_F(frmClassSheetTest, AStrayQuoteLosesNoLineOfTheRosterOnSave) {
    // The sample roster lies one folder above the one FITMARK_SAMPLE_CHARTS names.
    QList<QByteArray> lines = ReadFile(QStringLiteral(FITMARK_SAMPLE_CHARTS "/../sample-roster.csv")).split('\n');
    // A file ending in a newline splits into one extra empty element, which is dropped so the
    // count is 31 lines.
    if (lines.back().isEmpty()) lines.removeLast();
    ASSERT_EQ(lines.size(), 31);
    lines[2].prepend('"');
    const QString path = WriteFile(QStringLiteral("class.csv"), lines.join('\n') + '\n');
    ASSERT_TRUE(window_->OpenRoster(path));
    ASSERT_EQ(seams_.Messages.size(), 1u);
    EXPECT_TRUE(seams_.Messages[0].text.contains(QStringLiteral("line 3: a quoted field is never closed")));
    // The header plus 30 cadets make 31 lines, so the broken line still became a cadet.
    EXPECT_EQ(table_->model()->rowCount(), 31) << "30 cadets and the blank row";
    // Table row r comes from file line index r + 1, so editing row 4 changes index 5, which the
    // comparison below skips along with the broken line.
    GoTo(4, kSitUps);
    Type(QStringLiteral("44\n"));
    QTest::keySequence(window_.get(), QKeySequence::Save);
    QList<QByteArray> saved = ReadFile(path).split('\n');
    if (saved.back().isEmpty()) saved.removeLast();
    ASSERT_EQ(saved.size(), 31);
    // The saved field is quoted and the stray quote inside it is doubled, giving the three quotes
    // at its start.
    EXPECT_TRUE(saved[2].startsWith("\"\"\"")) << "the stray quote is kept as part of the name";
    for (int line = 0; line < 31; ++line) {
        if (line == 2 || line == 5) continue;
        // Trimming ignores line-end differences, comparing each line's text only.
        EXPECT_EQ(saved[line].trimmed(), lines[line].trimmed()) << line + 1;
    }
}

// Edit > Accept Implausible Value scores the current cell's implausible result as typed, as one undo step.
TEST_F(frmClassSheetTest, AcceptsTheImplausibleValueOfTheCurrentCell) {
    ASSERT_TRUE(window_->OpenRoster(WriteFile(QStringLiteral("class.csv"),
                                              "name,gender,situps,pullups,pushups,run,jump\r\n"
                                              "Ann Ames,F,45,30,40,2.06,70\r\n")));
    EXPECT_FALSE(Cell(0, kTotal).isValid());
    GoTo(0, kName);
    Trigger("actAcceptImplausible");
    // On a cell with nothing to accept, the action only explains itself in the status bar.
    EXPECT_EQ(Status(), QStringLiteral("The current cell holds no implausible value."));
    GoTo(0, kRun);
    EXPECT_TRUE(Status().contains(QStringLiteral("did you mean 2:06?"))) << Status().toStdString();
    Trigger("actAcceptImplausible");
    // An accepted value is shown with a trailing "!", and the row now scores.
    EXPECT_EQ(Cell(0, kRun).toString(), QStringLiteral("2.06!"));
    EXPECT_TRUE(Cell(0, kTotal).isValid());
    // One undo takes back both the accepted value and its score.
    Trigger("actUndo");
    EXPECT_FALSE(Cell(0, kTotal).isValid());
}

TEST_F(frmClassSheetTest, ShowsOnlyTheFailedAndFindsACadetByName) {
    ASSERT_TRUE(window_->OpenRoster(
        WriteFile(QStringLiteral("class.csv"), QByteArray(kRoster) + "Cy Cole,M,0,0,0,300,12\r\n")));
    auto* failedOnly = window_->findChild<QCheckBox*>(QStringLiteral("chkFailedOnly"));
    ASSERT_NE(failedOnly, nullptr);
    // With the filter on, the unscored Bob and the failing Cy are the first two of three rows; Ann
    // is hidden.
    failedOnly->click();
    ASSERT_EQ(table_->model()->rowCount(), 3);
    EXPECT_EQ(Cell(0, kName).toString(), QStringLiteral("Bob Burr")) << "his run does not read: not scored yet";
    EXPECT_EQ(Cell(0, kPassed).toString(), QStringLiteral("Not scored"));
    EXPECT_GE(table_->columnWidth(kPassed), table_->fontMetrics().horizontalAdvance(QStringLiteral("Not scored")))
        << "the mark is read whole";
    EXPECT_EQ(Cell(1, kName).toString(), QStringLiteral("Cy Cole"));
    // The second click turns the filter off again, so the search below sees every row.
    failedOnly->click();

    QTest::keySequence(window_.get(), QKeySequence::Find);
    auto* find = window_->findChild<QLineEdit*>(QStringLiteral("txtFind"));
    ASSERT_EQ(QApplication::focusWidget(), find);
    // "burr" matches "Bob Burr" although the case differs, and the current row moves to him.
    QTest::keyClicks(find, QStringLiteral("burr"));
    EXPECT_EQ(table_->currentIndex().row(), 1);
    QTest::keyClicks(find, QStringLiteral("x"));
    // With no match for "burrx", the status bar names the text that was searched for.
    EXPECT_TRUE(Status().contains(QStringLiteral("burrx")));
}

TEST_F(frmClassSheetTest, EveryControlThatTakesTheFocusHasAnAccessibleName) {
    for (QWidget* control : window_->findChildren<QWidget*>()) {
        // Only controls the user can reach count: hidden ones and those that never take focus are
        // skipped.
        if (!control->isVisibleTo(window_.get()) || control->focusPolicy() == Qt::NoFocus) continue;
        // Line edits whose parent is an item view are left out of the check.
        if (qobject_cast<QLineEdit*>(control) && qobject_cast<QAbstractItemView*>(control->parentWidget())) continue;
        EXPECT_FALSE(control->accessibleName().isEmpty())
            << control->metaObject()->className() << " " << control->objectName().toStdString();
    }
}

}  // namespace
}  // namespace classsheet::test
