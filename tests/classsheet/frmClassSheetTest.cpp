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

#include "classsheet/ClassSheetModel.h"
#include "classsheet/SheetDialogs.h"
#include "classsheet/SheetTableView.h"
#include "classsheet/frmClassSheet.h"
#include "tests/SeamRecorder.h"
#include "tests/classsheet/SheetTestSupport.h"

namespace classsheet::test {
namespace {

constexpr char kRoster[] =
    "name,gender,situps,pullups,pushups,run,jump\r\n"
    "Ann Ames,F,45,30,40,1:50,70\r\n"
    "Bob Burr,M,20,2,10,1:75,40\r\n";

class frmClassSheetTest : public ::testing::Test {
  protected:
    frmClassSheetTest() {
        SetDialogRunner([this](QDialog& dialog) { return Answer(dialog); });
        window_ = std::make_unique<frmClassSheet>(SampleCharts());
        window_->show();
        QApplication::setActiveWindow(window_.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        table_ = window_->findChild<SheetTableView*>(QStringLiteral("tblCadets"));
    }
    ~frmClassSheetTest() override {
        window_.reset();
        SetDialogRunner({});
    }

    QString WriteFile(const QString& name, const QByteArray& bytes) {
        const QString path = folder_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    static QByteArray ReadFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Dialogs answered in turn: a file name picks that file, a number is the button pressed.
    int Answer(QDialog& dialog) {
        dialogsSeen_ << dialog.objectName();
        if (dialogAnswers_.empty()) return QDialog::Rejected;
        const QVariant answer = dialogAnswers_.front();
        dialogAnswers_.erase(dialogAnswers_.begin());
        if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            files->selectFile(answer.toString());
            return QDialog::Accepted;
        }
        // A print dialog prints to the file named.
        if (auto* print = qobject_cast<QPrintDialog*>(&dialog)) {
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            print->printer()->setOutputFileName(answer.toString());
            return QDialog::Accepted;
        }
        return answer.toInt();
    }

    QVariant Cell(int row, int column, int role = Qt::DisplayRole) const {
        return table_->model()->index(row, column).data(role);
    }
    void GoTo(int row, int column) {
        table_->setFocus();
        table_->setCurrentIndex(table_->model()->index(row, column));
    }
    // Keys typed where the focus is, as a user types them.
    static void Type(const QString& keys) {
        for (const QChar key : keys) {
            QWidget* target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr);
            if (key == QLatin1Char('\t'))
                QTest::keyClick(target, Qt::Key_Tab);
            else if (key == QLatin1Char('\n'))
                QTest::keyClick(target, Qt::Key_Return);
            else
                QTest::keyClicks(target, QString(key));
            // An editor commits its text on Enter from the event loop.
            QApplication::processEvents();
        }
    }
    void Trigger(const char* action) {
        auto* found = window_->findChild<QAction*>(QLatin1String(action));
        ASSERT_NE(found, nullptr) << action;
        found->trigger();
    }
    QString Status() const { return window_->statusBar()->currentMessage(); }

    QTemporaryDir folder_;
    test_support::SeamRecorder seams_;
    std::vector<QVariant> dialogAnswers_;
    QStringList dialogsSeen_;
    std::unique_ptr<frmClassSheet> window_;
    SheetTableView* table_ = nullptr;
};

TEST_F(frmClassSheetTest, OpensTypesScoresFixesSavesAndReopens) {
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Fitmark Class Sheet"));
    ASSERT_TRUE(window_->OpenRoster(WriteFile(QStringLiteral("class.csv"), kRoster)));
    ASSERT_EQ(table_->model()->rowCount(), 3);
    EXPECT_EQ(Cell(0, kPassed).toString(), QStringLiteral("Yes"));
    auto* recent = window_->findChild<QMenu*>(QStringLiteral("mnuRecent"));
    ASSERT_NE(recent, nullptr);
    emit recent->aboutToShow();
    ASSERT_FALSE(recent->actions().isEmpty());
    EXPECT_TRUE(recent->actions().constFirst()->text().endsWith(QStringLiteral("class.csv")));

    // Bob's run cannot be read: its cell is marked, the status bar says why, and he has no score.
    EXPECT_EQ(Cell(1, kRun, Qt::BackgroundRole).value<QColor>(), kUnreadableMark);
    EXPECT_FALSE(Cell(1, kTotal).isValid());
    GoTo(1, kRun);
    EXPECT_TRUE(Status().contains(QStringLiteral("1:75"))) << Status().toStdString();
    Type(QStringLiteral("1:45\n"));
    EXPECT_EQ(Cell(1, kRun).toString(), QStringLiteral("1:45"));
    EXPECT_FALSE(Cell(1, kRun, Qt::BackgroundRole).isValid());
    EXPECT_EQ(Cell(1, kPassed).toString(), QStringLiteral("No"));
    EXPECT_EQ(Cell(1, kPassed, Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(table_->currentIndex().row(), 2) << "Enter moves down";

    // A new cadet typed below the last, Tab from cell to cell; the row scores as the last cell goes in.
    GoTo(2, kName);
    Type(QStringLiteral("Cy Cole\tM\t80\t20\t70\t1:30\t7'6\n"));
    ASSERT_EQ(window_->Model().CadetCount(), 3);
    EXPECT_EQ(Cell(2, kJump).toString(), QStringLiteral("7'6"));
    EXPECT_EQ(Cell(2, kPassed).toString(), QStringLiteral("Yes"));
    EXPECT_EQ(Cell(2, kPassed, Qt::ForegroundRole).value<QColor>(), QColor(0, 255, 0));
    EXPECT_EQ(table_->currentIndex().row(), 3) << "on the new blank row";
    EXPECT_TRUE(window_->HasUnsavedChanges());

    Trigger("actSave");
    EXPECT_FALSE(window_->HasUnsavedChanges());
    EXPECT_EQ(ReadFile(window_->RosterPath()), QByteArray("name,gender,situps,pullups,pushups,run,jump\r\n"
                                                          "Ann Ames,F,45,30,40,1:50,70\r\n"
                                                          "Bob Burr,M,20,2,10,1:45,40\r\n"
                                                          "Cy Cole,M,80,20,70,1:30,7'6\r\n"));

    frmClassSheet reopened(SampleCharts());
    ASSERT_TRUE(reopened.OpenRoster(window_->RosterPath()));
    ASSERT_EQ(reopened.Model().CadetCount(), 3);
    for (int column = 0; column < kColumnCount; ++column)
        EXPECT_EQ(reopened.Model().index(2, column).data(), window_->Model().index(2, column).data()) << column;
    EXPECT_TRUE(seams_.Messages.empty());
}

TEST_F(frmClassSheetTest, UndoAndRedoByKeysTakeBackEveryEdit) {
    ASSERT_TRUE(window_->OpenRoster(WriteFile(QStringLiteral("class.csv"), kRoster)));
    GoTo(0, kSitUps);
    Type(QStringLiteral("10\n"));
    EXPECT_EQ(Cell(0, kSitUps).toString(), QStringLiteral("10"));
    QTest::keySequence(window_.get(), QKeySequence::Undo);
    EXPECT_EQ(Cell(0, kSitUps).toString(), QStringLiteral("45"));
    EXPECT_FALSE(window_->HasUnsavedChanges());
    QTest::keySequence(window_.get(), QKeySequence::Redo);
    EXPECT_EQ(Cell(0, kSitUps).toString(), QStringLiteral("10"));
}

TEST_F(frmClassSheetTest, AsksBeforeUnsavedChangesAreLost) {
    ASSERT_TRUE(window_->OpenRoster(WriteFile(QStringLiteral("class.csv"), kRoster)));
    window_->Model().setData(window_->Model().index(0, kName), QStringLiteral("Anna Ames"));

    dialogAnswers_ = {QMessageBox::Cancel};
    EXPECT_FALSE(window_->close());
    EXPECT_EQ(dialogsSeen_, QStringList{"dlgSaveChanges"});
    EXPECT_EQ(window_->Model().Cadet(0).Cells[kName], "Anna Ames");

    // Save picks the roster's own file; the close then goes ahead.
    dialogAnswers_ = {QMessageBox::Save};
    EXPECT_TRUE(window_->close());
    EXPECT_TRUE(ReadFile(window_->RosterPath()).contains("Anna Ames,F"));
}

TEST_F(frmClassSheetTest, SaveAsAndExportScoredGoWhereTheUserSays) {
    const QString saved = folder_.filePath(QStringLiteral("new"));
    const QString scored = folder_.filePath(QStringLiteral("scored.csv"));
    ASSERT_TRUE(window_->OpenRoster(WriteFile(QStringLiteral("class.csv"), kRoster)));
    dialogAnswers_ = {saved, scored};
    Trigger("actSaveAs");
    EXPECT_EQ(window_->RosterPath(), saved + QStringLiteral(".csv")) << "the suffix is added";
    Trigger("actExportScored");
    const QByteArray text = ReadFile(scored);
    EXPECT_TRUE(text.startsWith("name,gender,situps,pullups,pushups,run,jump,total,passed,distance\r\n"));
    EXPECT_TRUE(text.contains("Ann Ames,F,"));
    EXPECT_FALSE(text.contains("Bob Burr")) << "he does not score";
    ASSERT_EQ(seams_.Messages.size(), 1u);
    EXPECT_TRUE(seams_.Messages[0].text.contains(QStringLiteral("row 2"))) << seams_.Messages[0].text.toStdString();
}

TEST_F(frmClassSheetTest, PrintsAndExportsTheReportOfTheCadetsWhoScore) {
    const QString printed = folder_.filePath(QStringLiteral("printed.pdf"));
    const QString exported = folder_.filePath(QStringLiteral("report"));
    Trigger("actExportPdf");
    ASSERT_EQ(seams_.Messages.size(), 1u) << "an empty sheet has no report";
    EXPECT_TRUE(dialogsSeen_.isEmpty());

    ASSERT_TRUE(window_->OpenRoster(WriteFile(QStringLiteral("class.csv"), kRoster)));
    dialogAnswers_ = {printed, exported};
    Trigger("actPrint");
    Trigger("actExportPdf");
    EXPECT_EQ(dialogsSeen_, (QStringList{"dlgPrint", "dlgSave"}));
    EXPECT_TRUE(ReadFile(printed).startsWith("%PDF"));
    EXPECT_TRUE(ReadFile(exported + QStringLiteral(".pdf")).startsWith("%PDF"));
    // Bob's run does not read: he is left out of both, and the user is told each time.
    ASSERT_EQ(seams_.Messages.size(), 3u);
    EXPECT_TRUE(seams_.Messages[1].text.contains(QStringLiteral("row 2")));
}

TEST_F(frmClassSheetTest, AFileThatIsNoRosterIsRefusedWithAMessage) {
    ASSERT_TRUE(window_->OpenRoster(WriteFile(QStringLiteral("class.csv"), kRoster)));
    EXPECT_FALSE(window_->OpenRoster(WriteFile(QStringLiteral("other.csv"), "a,b\r\n1,2\r\n")));
    EXPECT_FALSE(window_->OpenRoster(folder_.filePath(QStringLiteral("missing.csv"))));
    ASSERT_EQ(seams_.Messages.size(), 2u);
    EXPECT_EQ(seams_.Messages[0].icon, platform::MessageIcon::Critical);
    EXPECT_TRUE(seams_.Messages[0].text.contains(QStringLiteral("roster header")));
    EXPECT_EQ(window_->Model().CadetCount(), 2) << "the sheet keeps its roster";

    // A row with fields missing or to spare is taken over, and the user is told.
    ASSERT_TRUE(window_->OpenRoster(
        WriteFile(QStringLiteral("short.csv"), "name,gender,situps,pullups,pushups,run,jump\nDee,F,40\n")));
    EXPECT_EQ(window_->Model().Cadet(0).Cells[kSitUps], "40");
    ASSERT_EQ(seams_.Messages.size(), 3u);
    EXPECT_TRUE(seams_.Messages[2].text.contains(QStringLiteral("line 2: 3 fields instead of 7")));
}

TEST_F(frmClassSheetTest, PastesRowsCopiedFromASpreadsheet) {
    GoTo(0, kName);
    QApplication::clipboard()->setText(
        QStringLiteral("name\tgender\tsitups\tpullups\tpushups\trun\tjump\n"
                       "Eve\tF\t45\t30\t40\t1:50\t70\r\n"
                       "Fay\tF\t10\t5\t5\t3:00\t40\r\n"));
    Trigger("actPaste");
    ASSERT_EQ(window_->Model().CadetCount(), 2) << "the header line is left out";
    EXPECT_EQ(Cell(1, kName).toString(), QStringLiteral("Fay"));
    EXPECT_EQ(Cell(1, kPassed).toString(), QStringLiteral("No"));
}

TEST_F(frmClassSheetTest, ShowsOnlyTheFailedAndFindsACadetByName) {
    ASSERT_TRUE(
        window_->OpenRoster(WriteFile(QStringLiteral("class.csv"), QByteArray(kRoster) + "Cy Cole,M,0,0,0,300,0\r\n")));
    auto* failedOnly = window_->findChild<QCheckBox*>(QStringLiteral("chkFailedOnly"));
    ASSERT_NE(failedOnly, nullptr);
    failedOnly->click();
    ASSERT_EQ(table_->model()->rowCount(), 2);
    EXPECT_EQ(Cell(0, kName).toString(), QStringLiteral("Cy Cole"));
    failedOnly->click();

    QTest::keySequence(window_.get(), QKeySequence::Find);
    auto* find = window_->findChild<QLineEdit*>(QStringLiteral("txtFind"));
    ASSERT_EQ(QApplication::focusWidget(), find);
    QTest::keyClicks(find, QStringLiteral("burr"));
    EXPECT_EQ(table_->currentIndex().row(), 1);
    QTest::keyClicks(find, QStringLiteral("x"));
    EXPECT_TRUE(Status().contains(QStringLiteral("burrx")));
}

TEST_F(frmClassSheetTest, EveryControlThatTakesTheFocusHasAnAccessibleName) {
    for (QWidget* control : window_->findChildren<QWidget*>()) {
        if (!control->isVisibleTo(window_.get()) || control->focusPolicy() == Qt::NoFocus) continue;
        if (qobject_cast<QLineEdit*>(control) && qobject_cast<QAbstractItemView*>(control->parentWidget())) continue;
        EXPECT_FALSE(control->accessibleName().isEmpty())
            << control->metaObject()->className() << " " << control->objectName().toStdString();
    }
}

}  // namespace
}  // namespace classsheet::test
