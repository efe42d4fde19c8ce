// The class sheet with a class book open: the test dates chosen, a new date, every edit and undo in the book on
// disk at once (read back through a second connection), a roster imported as a date with an ambiguous row asked,
// a date exported as a roster, and a book another program is changing, or a date of another chart edition, only shown.

#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>

#include <sqlite3.h>

#include "classbook/ClassBook.h"
#include "classsheet/BookDialogs.h"
#include "classsheet/RosterFile.h"
#include "platform/FileTime.h"
#include "report/BookPlots.h"
#include "tests/StopTest.h"
#include "tests/classbook/FaultVfs.h"
#include "tests/classbook/OldBooks.h"
#include "tests/classsheet/SheetWindowFixture.h"
#include "tests/report/PdfText.h"

#include "roster/Limits.h"
#include "tests/classbook/BookFixtures.h"

namespace classsheet::test {
namespace {

constexpr char kFirst[] = "2026-01-10";
constexpr char kSecond[] = "2026-04-10";

// The second date of the book: Ben has got better, Ada has left.
constexpr char kSecondDate[] =
    "name,gender,situps,pullups,pushups,run,jump\r\n"
    "Carlos Mendez,M,40,8,30,1:55,80\r\n"
    "Dana Price,F,10,5,5,3:00,40\r\n"
    "Ben Okafor,M,60,12,45,1:40,88\r\n";

class SheetBookTest : public SheetWindowTest {
  protected:
    SheetBookTest() {
        // The day asked for a test date is the one set here.
        dialogHooks_[QStringLiteral("dlgTestDate")] = [this](QDialog& dialog) {
            dialog.findChild<QLineEdit*>(QStringLiteral("txtTestDate"))->setText(testDate_.toString(Qt::ISODate));
            return int{QDialog::Accepted};
        };
    }

    // A book of the class on two dates, recorded as fitmark-batch records them.
    QString MakeBook(const QByteArray& first = kFourCadets) {
        const QString path = folder_.filePath(QStringLiteral("class.fitbook"));
        classbook::ClassBook book = OpenOnDisk(path, true);
        Record(book, kFirst, first);
        Record(book, kSecond, kSecondDate);
        return path;
    }

    void Record(classbook::ClassBook& book, const char* day, const QByteArray& csv,
                const charts::ChartList& edition = SampleCharts().List()) {
        const auto read = ReadRosterFile(WriteFile(QStringLiteral("date.csv"), csv), {});
        ASSERT_TRUE(read && std::holds_alternative<OpenedRoster>(*read));
        std::vector<roster::ScoredCadet> cadets;
        for (const RowTexts& cells : std::get<OpenedRoster>(*read).Rows) {
            const roster::RosterRow row = RowOf(cells);
            const roster::RowCheck check = roster::CheckRow(row);
            ASSERT_TRUE(check.Results);
            cadets.push_back({{row.Name, *check.Results, row.Results}, SampleCharts().Score(*check.Results)});
        }
        std::vector<std::optional<classbook::CadetId>> decided;
        const auto matches = book.MatchCadets([&] {
            std::vector<roster::Cadet> entries;
            for (const auto& cadet : cadets) entries.push_back(cadet.Entry);
            return entries;
        }());
        const auto imported = book.ImportDate(*classbook::ParseDate(day), edition, cadets,
                                              std::get<classbook::CadetMatches>(matches).Cadets, false);
        ASSERT_TRUE(std::holds_alternative<classbook::ImportSummary>(imported))
            << std::get<classbook::BookError>(imported).Message;
    }

    static classbook::ClassBook OpenOnDisk(const QString& path, bool create = false) {
        auto opened = classbook::ClassBook::Open(path.toStdString(), {.Create = create});
        if (auto* error = std::get_if<classbook::BookError>(&opened)) test_support::StopTest(error->Message);
        return std::move(std::get<classbook::ClassBook>(opened));
    }

    // The date's rows as the book on disk holds them, read by a connection of its own: "name:situps" each.
    static QStringList OnDisk(const QString& path, const char* day) {
        const classbook::ClassBook book = OpenOnDisk(path);
        QStringList rows;
        const auto read = book.DateRows(*classbook::ParseDate(day));
        for (const classbook::DateRow& row : std::get<std::vector<classbook::DateRow>>(read))
            rows << QString::fromStdString(row.Texts.Name + ":" + row.Texts.Results[0]);
        return rows;
    }

    QStringList Shown() const {
        QStringList rows;
        for (int row = 0; row < window_->Model().CadetCount(); ++row)
            rows << Cell(row, kName).toString() + QLatin1Char(':') + Cell(row, kSitUps).toString();
        return rows;
    }

    QComboBox* Dates() const { return window_->findChild<QComboBox*>(QStringLiteral("cboDate")); }
    bool Enabled(const char* action) const { return window_->findChild<QAction*>(QLatin1String(action))->isEnabled(); }

    QDate testDate_{2026, 7, 1};
};

TEST_F(SheetBookTest, OpensOnTheLatestDateAndTheChooserSwitchesDatesFromTheKeyboard) {
    const QString path = MakeBook();
    QSignalSpy changed(window_.get(), &frmClassSheet::BookChanged);
    ASSERT_TRUE(window_->OpenRoster(path));
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("class.fitbook, 2026-04-10[*] - Fitmark Class Sheet"));
    EXPECT_EQ(Shown(), (QStringList{"Carlos Mendez:40", "Dana Price:10", "Ben Okafor:60"}));
    EXPECT_EQ(Cell(2, kTotal).toLongLong(), window_->Model().Cadet(2).Score->Total);
    EXPECT_EQ(Dates()->count(), 2);
    EXPECT_FALSE(Enabled("actSave")) << "a book keeps every edit itself";
    EXPECT_FALSE(Enabled("actSaveAs"));
    EXPECT_TRUE(Enabled("actSaveCopy"));
    EXPECT_GE(changed.count(), 1);

    // Alt+D reaches the chooser; the arrow goes to the date before.
    changed.clear();
    QTest::keyClick(window_.get(), Qt::Key_D, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), Dates());
    QTest::keyClick(Dates(), Qt::Key_Up);
    EXPECT_EQ(Dates()->currentText(), QLatin1String(kFirst));
    EXPECT_EQ(window_->Model().CadetCount(), 4);
    EXPECT_EQ(Cell(3, kName).toString(), QStringLiteral("Ada Lin"));
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(window_->BookDate(), classbook::ParseDate(kFirst));
    // The current row's cadet is the book's, for the panels beside the table.
    GoTo(1, kSitUps);
    const classbook::ClassBook* book = window_->Book();
    ASSERT_NE(book, nullptr);
    const auto dana = std::get<std::vector<classbook::BookCadet>>(book->FindCadets("Dana Price"));
    EXPECT_EQ(window_->CurrentCadet(), dana.front().Id);
}

TEST_F(SheetBookTest, EveryEditAndEveryUndoIsInTheBookAtOnce) {
    const QString path = MakeBook();
    ASSERT_TRUE(window_->OpenRoster(path));
    GoTo(0, kSitUps);
    Type(QStringLiteral("55\n"));
    EXPECT_EQ(OnDisk(path, kSecond), (QStringList{"Carlos Mendez:55", "Dana Price:10", "Ben Okafor:60"}));
    EXPECT_FALSE(window_->HasUnsavedChanges());

    // A cadet typed into the blank row, then taken off again.
    GoTo(3, kName);
    Type(QStringLiteral("Eve Stone\tf\t30\n"));
    EXPECT_EQ(OnDisk(path, kSecond).last(), QStringLiteral("Eve Stone:30"));

    Trigger("actUndo");
    Trigger("actUndo");
    Trigger("actUndo");
    EXPECT_EQ(OnDisk(path, kSecond), (QStringList{"Carlos Mendez:55", "Dana Price:10", "Ben Okafor:60"}));
    Trigger("actUndo");
    EXPECT_EQ(OnDisk(path, kSecond), (QStringList{"Carlos Mendez:40", "Dana Price:10", "Ben Okafor:60"}));
    Trigger("actRedo");
    EXPECT_EQ(OnDisk(path, kSecond).first(), QStringLiteral("Carlos Mendez:55"));
    EXPECT_FALSE(window_->isWindowModified());

    // A name edited renames the cadet on every date, once the grader has said so, and the status bar says so.
    dialogHooks_[QStringLiteral("dlgRenameEverywhere")] = [](QDialog&) { return int{QMessageBox::Yes}; };
    GoTo(2, kName);
    Type(QStringLiteral("Ben Okafor-Reid\n"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Status().contains(QStringLiteral("on every test date")); }))
        << Status().toStdString();
    EXPECT_EQ(OnDisk(path, kFirst)[2], QStringLiteral("Ben Okafor-Reid:50"));
}

// A gender typed other than the one a cadet's name had on the date before is marked for a look, as an accepted
// implausible value is (yellow, the reason in its tip), whether the cadet's row is edited or typed anew; the row
// still scores.
TEST_F(SheetBookTest, AGenderOtherThanOnTheDateBeforeIsMarkedForALook) {
    ASSERT_TRUE(window_->OpenRoster(MakeBook()));
    GoTo(3, kName);
    Type(QStringLiteral("Ada Lin\tm\t12\t3\t6\t3:10\t38\n"));  // Ada was F
    GoTo(0, kGender);
    Type(QStringLiteral("F\n"));  // Carlos was M
    struct Case {
        int Row;
        CellState State;
        const char* Reason;
    };
    for (const Case& row :
         {Case{0, CellState::Differs, "Carlos Mendez was M on 2026-01-10"}, Case{1, CellState::Readable, ""},
          Case{3, CellState::Differs, "Ada Lin was F on 2026-01-10"}}) {
        SCOPED_TRACE(row.Row);
        EXPECT_EQ(Cell(row.Row, kGender, kCellStateRole).toInt(), static_cast<int>(row.State));
        EXPECT_TRUE(Cell(row.Row, kTotal).isValid()) << "the row still scores";
        if (row.State == CellState::Readable) continue;
        EXPECT_EQ(Cell(row.Row, kGender, Qt::BackgroundRole).value<QColor>(), kMissingMark);
        EXPECT_TRUE(Cell(row.Row, kGender, Qt::ToolTipRole).toString().startsWith(QLatin1String(row.Reason)))
            << Cell(row.Row, kGender, Qt::ToolTipRole).toString().toStdString();
    }
    // The report marks them too.
    const QString pdf = folder_.filePath(QStringLiteral("report.pdf"));
    dialogAnswers_ = {pdf};
    Trigger("actExportPdf");
    const std::string report = report_test::PdfText(pdf.toStdString());
    const std::size_t carlos = report.find("Gender: Female?");
    EXPECT_NE(carlos, std::string::npos) << report;
    EXPECT_EQ(report.find("Gender: Female?", carlos + 1), std::string::npos) << "Dana's gender is as before";
    EXPECT_NE(report.find("Gender: Male?"), std::string::npos) << "Ada's";

    GoTo(0, kGender);
    Type(QStringLiteral("M\n"));
    EXPECT_EQ(Cell(0, kGender, kCellStateRole).toInt(), static_cast<int>(CellState::Readable)) << "put back";
}

TEST_F(SheetBookTest, ANameOfAnotherCadetIsRefusedAndTheSheetStaysAsTheBookIs) {
    const QString path = MakeBook();
    ASSERT_TRUE(window_->OpenRoster(path));
    GoTo(2, kName);
    Type(QStringLiteral("Carlos Mendez\n"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !seams_.Messages.empty(); }));
    EXPECT_TRUE(seams_.Messages.front().text.contains(QStringLiteral("cannot be renamed")));
    EXPECT_EQ(Cell(2, kName).toString(), QStringLiteral("Ben Okafor"));
    EXPECT_EQ(OnDisk(path, kSecond)[2], QStringLiteral("Ben Okafor:60"));
    EXPECT_FALSE(window_->HasUnsavedChanges());
}

TEST_F(SheetBookTest, ANewDateStartsFromTheLatestDatesCadetsWithoutResults) {
    const QString path = MakeBook();
    ASSERT_TRUE(window_->OpenRoster(path));
    Trigger("actNewDate");
    EXPECT_EQ(Dates()->count(), 3);
    EXPECT_EQ(Dates()->currentText(), QStringLiteral("2026-07-01"));
    EXPECT_EQ(Shown(), (QStringList{"Carlos Mendez:", "Dana Price:", "Ben Okafor:"}));
    EXPECT_EQ(OnDisk(path, "2026-07-01"), (QStringList{"Carlos Mendez:", "Dana Price:", "Ben Okafor:"}));
    GoTo(1, kSitUps);
    Type(QStringLiteral("12\n"));
    EXPECT_EQ(OnDisk(path, "2026-07-01")[1], QStringLiteral("Dana Price:12"));

    // The same date again is refused with the book's message.
    Trigger("actNewDate");
    ASSERT_EQ(seams_.Messages.size(), 1u);
    EXPECT_TRUE(seams_.Messages[0].text.contains(QStringLiteral("already holds")));
}

TEST_F(SheetBookTest, ImportsARosterAsADateAskingWhoAnAmbiguousRowIsAndExportsADate) {
    // Two cadets named Sam Hill on the first date.
    const QString path =
        MakeBook(QByteArray(kFourCadets) + "Sam Hill,M,30,5,20,2:00,70\r\nSam Hill,M,35,6,25,1:58,72\r\n");
    ASSERT_TRUE(window_->OpenRoster(path));
    const QByteArray october =
        "name,gender,situps,pullups,pushups,run,jump\r\n"
        "Ann Ames,F,45,30,40,1:50,70\r\n"
        "Sam Hill,M,40,7,30,1:55,75\r\n";
    const QString roster = WriteFile(QStringLiteral("october.csv"), october);
    QStringList asked;
    dialogHooks_[QStringLiteral("dlgMatchCadets")] = [&](QDialog& dialog) {
        auto* choice = dialog.findChild<QComboBox*>(QStringLiteral("cboRow0"));
        for (int i = 0; i < choice->count(); ++i) asked << choice->itemText(i);
        asked.prepend(choice->accessibleName());
        choice->setCurrentIndex(1);  // the second Sam Hill
        return int{QDialog::Accepted};
    };
    testDate_ = QDate(2026, 10, 1);
    dialogAnswers_ = {roster};
    Trigger("actImportDate");
    // Each candidate told apart from the other by the latest total.
    ASSERT_EQ(asked.size(), 4);
    EXPECT_EQ(asked[0], QStringLiteral("Row 2: Sam Hill (M)"));
    EXPECT_TRUE(asked[1].startsWith(QStringLiteral("Sam Hill, tested on 2026-01-10 (latest total ")))
        << asked[1].toStdString();
    EXPECT_NE(asked[1], asked[2]);
    EXPECT_EQ(asked[3], QStringLiteral("a new cadet"));
    EXPECT_EQ(Dates()->currentText(), QStringLiteral("2026-10-01"));
    EXPECT_EQ(Shown(), (QStringList{"Ann Ames:45", "Sam Hill:40"}));
    const classbook::ClassBook book = OpenOnDisk(path);
    const auto sams = std::get<std::vector<classbook::BookCadet>>(book.FindCadets("Sam Hill"));
    ASSERT_EQ(sams.size(), 2u);
    const auto history = std::get<std::vector<classbook::HistoryEntry>>(book.History(sams[1].Id));
    ASSERT_EQ(history.size(), 2u) << "the row went to the cadet chosen";
    EXPECT_EQ(classbook::DateText(history[1].Result.Day), "2026-10-01");

    // The date shown written as a roster in the input format.
    const QString exported = folder_.filePath(QStringLiteral("out.csv"));
    dialogAnswers_ = {exported};
    Trigger("actExportDate");
    EXPECT_EQ(ReadFile(exported), october);
}

TEST_F(SheetBookTest, ABookAnotherProgramIsChangingOpensReadOnly) {
    const QString path = MakeBook();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_TRUE(window_->OpenRoster(path));
    EXPECT_TRUE(window_->IsBookReadOnly());
    EXPECT_TRUE(window_->windowTitle().contains(QStringLiteral("(read-only)"))) << window_->windowTitle().toStdString();
    EXPECT_TRUE(Status().contains(QStringLiteral("being changed elsewhere"))) << Status().toStdString();
    EXPECT_EQ(Shown().size(), 3) << "it can be read";
    EXPECT_FALSE(window_->Model().flags(window_->Model().index(0, kSitUps)) & Qt::ItemIsEditable);
    EXPECT_FALSE(Enabled("actNewDate"));

    // An edit that reaches the sheet another way (a paste) is taken back with a message.
    GoTo(0, kSitUps);
    QApplication::clipboard()->setText(QStringLiteral("99"));
    Trigger("actPaste");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !seams_.Messages.empty(); }));
    EXPECT_TRUE(seams_.Messages.front().text.contains(QStringLiteral("read-only")));
    EXPECT_EQ(Cell(0, kSitUps).toString(), QStringLiteral("40"));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(OnDisk(path, kSecond).first(), QStringLiteral("Carlos Mendez:40"));
}

// Opening reads the book's header, side files and layout; the full check runs once the date is shown, off the
// window's thread, and damage it finds is told and makes the book read-only.
TEST_F(SheetBookTest, DamageTheFullCheckFindsIsToldAndTheBookIsMadeReadOnly) {
    const QString path = MakeBook();
    classbook_test::SpoilCadetIndex(path.toStdString());
    ASSERT_TRUE(window_->OpenRoster(path));
    EXPECT_EQ(Shown().size(), 3) << "the date is shown";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seams_.Messages.empty(); }));
    ASSERT_EQ(seams_.Messages.size(), 1u);
    EXPECT_TRUE(seams_.Messages.front().text.contains(QStringLiteral("is damaged: an index does not match its table")))
        << seams_.Messages.front().text.toStdString();
    EXPECT_TRUE(seams_.Messages.front().text.endsWith(QStringLiteral("It is open read-only.")));
    EXPECT_TRUE(window_->IsBookReadOnly());
    EXPECT_TRUE(window_->windowTitle().contains(QStringLiteral("(read-only)"))) << window_->windowTitle().toStdString();
    EXPECT_FALSE(Enabled("actNewDate"));
    EXPECT_FALSE(window_->Model().flags(window_->Model().index(0, kSitUps)) & Qt::ItemIsEditable);
}

// A book of more dates than the chooser lists: the latest are listed and the status bar says how many there are;
// an older date typed in Show Test Date is listed in its place and shown.
TEST_F(SheetBookTest, TheChooserListsTheLatestDatesAndShowsAnOlderOneAsked) {
    const QString path = MakeBook();
    // As many dates again after the book's latest, with no rows, in one transaction.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    const std::string more = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                             std::to_string(roster::kMaxDatesListed) +
                             ") INSERT INTO test_date(day, created_by, designed_for, revision, pass_mark) "
                             "SELECT date('2026-04-10', '+' || i || ' days'), created_by, designed_for, revision, "
                             "pass_mark FROM n, (SELECT * FROM test_date LIMIT 1)";
    EXPECT_EQ(sqlite3_exec(db, more.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    ASSERT_TRUE(window_->OpenRoster(path));
    EXPECT_EQ(Dates()->count(), static_cast<int>(roster::kMaxDatesListed));
    EXPECT_EQ(Dates()->itemText(0), QStringLiteral("2026-04-11"));
    EXPECT_TRUE(Status().contains(QStringLiteral(": 1002 test dates, the latest 1000 listed")))
        << Status().toStdString();
    testDate_ = QDate(2026, 1, 10);
    Trigger("actShowDate");
    EXPECT_EQ(Dates()->currentText(), QLatin1String(kFirst));
    EXPECT_EQ(Dates()->count(), static_cast<int>(roster::kMaxDatesListed) + 1);
    EXPECT_EQ(Shown().size(), 4);
    testDate_ = QDate(2026, 1, 11);
    Trigger("actShowDate");
    ASSERT_EQ(seams_.Messages.size(), 1u);
    EXPECT_TRUE(seams_.Messages.front().text.contains(QStringLiteral("has no test date 2026-01-11")));
    EXPECT_EQ(Dates()->currentText(), QLatin1String(kFirst));
}

TEST_F(SheetBookTest, ADateOfAnotherChartEditionIsOnlyShown) {
    const QString path = folder_.filePath(QStringLiteral("class.fitbook"));
    {
        classbook::ClassBook book = OpenOnDisk(path, true);
        charts::ChartList older = SampleCharts().List();
        older.Revision = "Revision 0";
        Record(book, kFirst, kFourCadets, older);
        Record(book, kSecond, kSecondDate);
    }
    ASSERT_TRUE(window_->OpenRoster(path));
    EXPECT_TRUE(window_->Model().flags(window_->Model().index(0, kSitUps)) & Qt::ItemIsEditable)
        << "the latest date is of the charts in use";

    Dates()->setCurrentIndex(0);
    EXPECT_TRUE(Status().contains(QStringLiteral("chart edition \"Revision 0\""))) << Status().toStdString();
    EXPECT_FALSE(window_->Model().flags(window_->Model().index(0, kSitUps)) & Qt::ItemIsEditable);
    const QStringList before = OnDisk(path, kFirst);
    GoTo(0, kSitUps);
    QApplication::clipboard()->setText(QStringLiteral("99"));
    Trigger("actPaste");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !seams_.Messages.empty(); }));
    EXPECT_TRUE(seams_.Messages.front().text.contains(QStringLiteral("read-only")));
    EXPECT_EQ(OnDisk(path, kFirst), before);

    Dates()->setCurrentIndex(1);
    EXPECT_TRUE(window_->Model().flags(window_->Model().index(0, kSitUps)) & Qt::ItemIsEditable);
}

// A book that is not what this program wrote, or beside which lies what SQLite would apply to it, is refused by
// the sheet's open with the book's message, the file and its neighbours left byte for byte.
TEST_F(SheetBookTest, ACraftedBookIsRefusedAndLeftAsItWas) {
    const QString path = MakeBook();
    const QByteArray book = ReadFile(path);
    struct Case {
        const char* What;
        const char* Sql;     // run on the book, or
        const char* Beside;  // a file put beside it
        const char* Says;
    };
    const Case cases[] = {
        {"a trigger", "CREATE TRIGGER wipe AFTER INSERT ON date_row BEGIN DELETE FROM date_row; END", nullptr,
         "is not a class book this program wrote"},
        {"a view", "CREATE VIEW everyone AS SELECT * FROM cadet", nullptr, "is not a class book this program wrote"},
        {"a newer version", "PRAGMA user_version = 99", nullptr, "was written by a newer version"},
        {"a write-ahead log beside it", nullptr, "-wal", "a write-ahead log"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        WriteFile(QStringLiteral("class.fitbook"), book);
        if (c.Sql) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(db, c.Sql, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        if (c.Beside) WriteFile(QStringLiteral("class.fitbook") + QLatin1String(c.Beside), QByteArray(512, 'x'));
        const QStringList names = QDir(folder_.path()).entryList(QDir::Files);
        const QByteArray crafted = ReadFile(path);
        seams_.Messages.clear();
        EXPECT_FALSE(window_->OpenRoster(path));
        ASSERT_EQ(seams_.Messages.size(), 1u);
        EXPECT_TRUE(seams_.Messages.front().text.contains(QLatin1String(c.Says)))
            << seams_.Messages.front().text.toStdString();
        EXPECT_EQ(window_->Book(), nullptr);
        EXPECT_EQ(ReadFile(path), crafted);
        EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), names);
        if (c.Beside) QFile::remove(path + QLatin1String(c.Beside));
    }
}

// Accented names imported into a book from a roster in UTF-8, in UTF-8 with a byte order mark or in Windows-1252
// show as written on every system, whatever its code page, and a name typed into the sheet is kept in UTF-8.
TEST_F(SheetBookTest, AccentedNamesShowAsRecordedAndATypedOneIsKeptInUtf8) {
    int number = 0;
    for (const auto& [encoding, bytes] : AccentedRosters()) {
        SCOPED_TRACE(encoding);
        const QString path = folder_.filePath(QStringLiteral("class-%1.fitbook").arg(++number));
        {
            classbook::ClassBook book = OpenOnDisk(path, true);
            Record(book, kFirst, bytes);
        }
        ASSERT_TRUE(window_->OpenRoster(path));
        EXPECT_EQ(Shown(), (QStringList{QStringLiteral(u"Am\u00E9lie Br\u00FBl\u00E9:45"),
                                        QStringLiteral(u"Jonas Wei\u00DF:20")}));

        GoTo(1, kName);
        Type(QStringLiteral(u"Jonas M\u00FCller\n"));
        EXPECT_EQ(OnDisk(path, kFirst), (QStringList{QStringLiteral(u"Am\u00E9lie Br\u00FBl\u00E9:45"),
                                                     QStringLiteral(u"Jonas M\u00FCller:20")}));
    }
}

// Two windows on one book: a change made over a row the other has changed since is refused and said, and the window
// then shows the book as it is; another program's change, a new date among them, reaches a window when it looks.
TEST_F(SheetBookTest, AnEditOverAnotherWindowsChangeIsRefusedAndOtherProgramsChangesAreShown) {
    const QString path = MakeBook();
    ASSERT_TRUE(window_->OpenRoster(path));
    frmClassSheet other(SampleCharts());
    ASSERT_TRUE(other.OpenRoster(path));
    const auto write = [](frmClassSheet& sheet, int column, const char* text) {
        return sheet.Model().setData(sheet.Model().index(0, column), QString::fromLatin1(text), Qt::EditRole);
    };
    const auto shown = [](frmClassSheet& sheet, int column) {
        return sheet.Model().index(0, column).data().toString();
    };
    const auto pushUpsOnDisk = [&] {
        const classbook::ClassBook book = OpenOnDisk(path);
        const auto rows = std::get<std::vector<classbook::DateRow>>(book.DateRows(*classbook::ParseDate(kSecond)));
        return QString::fromStdString(rows.front().Texts.Results[2]);
    };

    // This window sets Carlos's sit-ups; the other, not yet refreshed, his push-ups.
    ASSERT_TRUE(write(*window_, kSitUps, "49"));
    ASSERT_TRUE(write(other, kPushUps, "31"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seams_.Messages.empty(); }));
    EXPECT_TRUE(seams_.Messages.front().text.contains(QStringLiteral("changed by another program")))
        << seams_.Messages.front().text.toStdString();
    EXPECT_EQ(OnDisk(path, kSecond).first(), QStringLiteral("Carlos Mendez:49")) << "the sit-ups are not taken back";
    EXPECT_EQ(pushUpsOnDisk(), QStringLiteral("30"));
    EXPECT_EQ(shown(other, kSitUps), QStringLiteral("49")) << "the other window shows the book as it is now";
    EXPECT_EQ(shown(other, kPushUps), QStringLiteral("30"));

    // Made again over what it now shows, the change is kept beside the first.
    ASSERT_TRUE(write(other, kPushUps, "31"));
    EXPECT_EQ(pushUpsOnDisk(), QStringLiteral("31"));
    EXPECT_EQ(OnDisk(path, kSecond).first(), QStringLiteral("Carlos Mendez:49"));

    // Another program (a connection of its own, as the command line's) adds a date: this window shows it, and the
    // other window's push-ups, when it next looks, on the date it showed.
    {
        classbook::ClassBook book = OpenOnDisk(path);
        Record(book, "2026-06-01", kSecondDate);
    }
    EXPECT_EQ(Dates()->count(), 2);
    window_->WatchBook();
    EXPECT_EQ(Dates()->count(), 3);
    EXPECT_EQ(Dates()->currentText(), QLatin1String(kSecond));
    EXPECT_EQ(shown(*window_, kPushUps), QStringLiteral("31"));
    EXPECT_TRUE(Status().contains(QStringLiteral("Another program changed the class book"))) << Status().toStdString();
    // Nothing changed since: the next look leaves the sheet alone.
    GoTo(1, kRun);
    window_->WatchBook();
    EXPECT_EQ(table_->currentIndex().row(), 1);
    EXPECT_EQ(table_->currentIndex().column(), int{kRun});
}

// The sheet and the command line on one book: a date the command line replaced under the sheet is not written over.
TEST_F(SheetBookTest, AnEditOverTheCommandLinesChangeIsRefusedAndTheDateShownAgain) {
    const QString path = MakeBook();
    ASSERT_TRUE(window_->OpenRoster(path));
    const QString replaced =
        WriteFile(QStringLiteral("replaced.csv"), QByteArray(kSecondDate).replace(",40,8,", ",44,8,"));
    QProcess batch;
    batch.start(QStringLiteral(FITMARK_BATCH_PROGRAM),
                {QStringLiteral("book"), QStringLiteral("import"), path, replaced, QStringLiteral("--date"),
                 QLatin1String(kSecond), QStringLiteral("--replace")});
    ASSERT_TRUE(batch.waitForFinished(60000));
    ASSERT_EQ(batch.exitCode(), 0) << batch.readAllStandardError().toStdString();
    ASSERT_EQ(OnDisk(path, kSecond).first(), QStringLiteral("Carlos Mendez:44"));

    // The sheet still shows 40 sit-ups; its push-ups written over that row are refused, and the date shown again.
    GoTo(0, kPushUps);
    Type(QStringLiteral("31\n"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seams_.Messages.empty(); }));
    EXPECT_TRUE(seams_.Messages.front().text.contains(QStringLiteral("changed by another program")))
        << seams_.Messages.front().text.toStdString();
    EXPECT_EQ(OnDisk(path, kSecond).first(), QStringLiteral("Carlos Mendez:44"));
    EXPECT_EQ(Cell(0, kSitUps).toString(), QStringLiteral("44"));
    EXPECT_EQ(Cell(0, kPushUps).toString(), QStringLiteral("30"));
}

// Tab from the last result goes on to the next name without opening it; a name typed over a cadet who is on other
// dates renames the cadet everywhere only when the grader says so.
TEST_F(SheetBookTest, TabFromTheLastResultReachesTheNextNameAndARenameOfOtherDatesIsAsked) {
    const QString path = MakeBook();
    ASSERT_TRUE(window_->OpenRoster(path));
    GoTo(0, kJump);
    Type(QStringLiteral("81\t"));
    EXPECT_EQ(table_->currentIndex().row(), 1);
    EXPECT_EQ(table_->currentIndex().column(), int{kName});
    EXPECT_FALSE(table_->IsEditing()) << "the name is reached, not opened";

    int asked = 0;
    int answer = QMessageBox::No;
    dialogHooks_[QStringLiteral("dlgRenameEverywhere")] = [&](QDialog& dialog) {
        ++asked;
        EXPECT_TRUE(static_cast<QMessageBox&>(dialog).text().contains(QStringLiteral("Dana Price (F)")));
        return answer;
    };
    // A result typed where the name is: asked, and kept as the name was.
    Type(QStringLiteral("49\t"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked == 1 && Cell(1, kName).toString() == "Dana Price"; }));
    EXPECT_EQ(OnDisk(path, kFirst)[1], QStringLiteral("Dana Price:10"));
    EXPECT_EQ(OnDisk(path, kSecond)[1], QStringLiteral("Dana Price:10"));
    EXPECT_TRUE(seams_.Messages.empty());

    // Meant: renamed on every date.
    answer = QMessageBox::Yes;
    GoTo(1, kName);
    Type(QStringLiteral("Dana Price-Hall\n"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked == 2 && OnDisk(path, kFirst)[1].startsWith("Dana Price-Hall"); }));
    EXPECT_EQ(Cell(1, kName).toString(), QStringLiteral("Dana Price-Hall"));
}

// The day typed is the day taken, shown with its weekday; OK waits for a day.
TEST_F(SheetBookTest, ATestDateIsTakenAsTypedAndItsWeekdayShown) {
    struct Case {
        const char* Typed;
        const char* Weekday;  // the line under the field
        const char* Taken;    // the day taken, or nothing (OK disabled)
    };
    const Case cases[] = {
        {"2026-11-30", "Monday 30 November 2026", "2026-11-30"},
        {" 2026-03-09 ", "Monday 9 March 2026", "2026-03-09"},
        {"2026-02-30", "Type the day as YYYY-MM-DD", nullptr},
        {"30.11.2026", "Type the day as YYYY-MM-DD", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        QString weekday;
        bool okEnabled = true;
        dialogHooks_[QStringLiteral("dlgTestDate")] = [&](QDialog& dialog) {
            dialog.show();
            auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("txtTestDate"));
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, QLatin1String(c.Typed));
            weekday = dialog.findChild<QLabel*>(QStringLiteral("lblWeekday"))->text();
            okEnabled = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled();
            // Enter presses OK, the default button, when it can be pressed.
            QTest::keyClick(field, Qt::Key_Return);
            return dialog.result();
        };
        const std::optional<QDate> taken =
            AskTestDate(window_.get(), QStringLiteral("New Test Date"), QString(), QDate(2026, 12, 14));
        EXPECT_TRUE(weekday.startsWith(QLatin1String(c.Weekday))) << weekday.toStdString();
        EXPECT_EQ(okEnabled, c.Taken != nullptr);
        EXPECT_EQ(taken,
                  c.Taken ? std::optional(QDate::fromString(QLatin1String(c.Taken), Qt::ISODate)) : std::nullopt);
    }
}

// A book on a read-only medium opens to be read: the title and the status bar say so and offer Save a Copy, and no
// word of SQLite's reaches the grader.
TEST_F(SheetBookTest, ABookOnAReadOnlyMediumOpensReadOnlyAndSaysSo) {
    const QString path = MakeBook();
    classbook_test::FaultVfs medium;
    medium.SetReadOnlyMedium(true);
    ASSERT_TRUE(window_->OpenRoster(path));
    EXPECT_TRUE(window_->IsBookReadOnly());
    EXPECT_TRUE(window_->windowTitle().contains(QStringLiteral("(read-only)"))) << window_->windowTitle().toStdString();
    EXPECT_TRUE(Status().contains(QStringLiteral("read-only medium"))) << Status().toStdString();
    EXPECT_TRUE(Status().contains(QStringLiteral("Save a Copy"))) << Status().toStdString();
    EXPECT_FALSE(Status().contains(QStringLiteral("database"))) << Status().toStdString();
    EXPECT_EQ(Shown().size(), 3) << "it can be read";
    EXPECT_FALSE(window_->Model().flags(window_->Model().index(0, kSitUps)) & Qt::ItemIsEditable);
    for (const char* action : {"actNewDate", "actImportDate", "actMoveDate", "actDeleteDate"}) {
        EXPECT_FALSE(Enabled(action)) << action;
    }
    EXPECT_TRUE(Enabled("actSaveCopy"));
    GoTo(0, kSitUps);
    QApplication::clipboard()->setText(QStringLiteral("99"));
    Trigger("actPaste");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seams_.Messages.empty(); }));
    EXPECT_TRUE(seams_.Messages.front().text.contains(QStringLiteral("read-only")));
    EXPECT_FALSE(seams_.Messages.front().text.contains(QStringLiteral("database")));
    EXPECT_EQ(Cell(0, kSitUps).toString(), QStringLiteral("40"));

    // A book of the first layout there cannot be brought up to date in its file: it is read as brought up in memory,
    // the file left as it was.
    const QString old = folder_.filePath(QStringLiteral("old.fitbook"));
    medium.SetReadOnlyMedium(false);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(old.toUtf8().constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, classbook_test::kVersion1Book, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const QByteArray oldBytes = ReadFile(old);
    medium.SetReadOnlyMedium(true);
    ASSERT_TRUE(window_->OpenRoster(old));
    EXPECT_TRUE(window_->IsBookReadOnly());
    EXPECT_TRUE(Status().contains(QStringLiteral("read-only medium"))) << Status().toStdString();
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Ann:40")});
    EXPECT_EQ(ReadFile(old), oldBytes);
}

// A date after today is taken only when the grader says it is meant; a date is moved to another day and deleted,
// each asked first, and each is one change of the book.
TEST_F(SheetBookTest, ADateAfterTodayIsAskedAndADateIsMovedAndDeleted) {
    const QString path = MakeBook();
    ASSERT_TRUE(window_->OpenRoster(path));
    const QDate today = report::ToQDate(platform::LocalToday());
    QStringList questions;
    bool yes = false;
    const auto ask = [&](QDialog& dialog) {
        questions << static_cast<QMessageBox&>(dialog).text();
        return int{yes ? QMessageBox::Yes : QMessageBox::No};
    };
    for (const char* name : {"dlgFutureDate", "dlgMoveDate", "dlgDeleteDate"}) dialogHooks_[QLatin1String(name)] = ask;

    testDate_ = today.addYears(5);
    Trigger("actNewDate");
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains(QStringLiteral("is after today"))) << questions[0].toStdString();
    EXPECT_EQ(Dates()->count(), 2) << "not meant: not added";
    yes = true;
    Trigger("actNewDate");
    ASSERT_EQ(Dates()->count(), 3);
    EXPECT_EQ(Dates()->currentText(), testDate_.toString(Qt::ISODate));

    // The wrong date moved to the day meant, asked first.
    questions.clear();
    testDate_ = QDate(2026, 7, 1);
    Trigger("actMoveDate");
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(Dates()->currentText(), QStringLiteral("2026-07-01"));
    EXPECT_EQ(OnDisk(path, "2026-07-01").size(), 3);
    // Not onto a date the book holds.
    testDate_ = QDate(2026, 1, 10);
    Trigger("actMoveDate");
    ASSERT_EQ(seams_.Messages.size(), 1u);
    EXPECT_TRUE(seams_.Messages[0].text.contains(QStringLiteral("already holds the test date 2026-01-10")));

    // Deleted, asked first; not when the grader says no.
    yes = false;
    Trigger("actDeleteDate");
    EXPECT_EQ(Dates()->count(), 3);
    yes = true;
    Trigger("actDeleteDate");
    EXPECT_TRUE(questions.last().contains(QStringLiteral("Delete the test date 2026-07-01")))
        << questions.last().toStdString();
    EXPECT_EQ(Dates()->count(), 2);
    const classbook::ClassBook book = OpenOnDisk(path);
    EXPECT_EQ(std::get<std::vector<classbook::Date>>(book.Days()).size(), 2u);
}

// A roster with one cadet twice and a name one letter off: each row asked about shows its results, a choice of one
// cadet for two rows is refused in the dialog with the real fault named and the choices kept, a repeated row is
// left out, and the close name is the book's cadet unless the grader says otherwise.
TEST_F(SheetBookTest, AnImportAsksAboutACadetTwiceAndACloseNameAndKeepsTheChoicesWhenRefused) {
    const QString path = MakeBook();
    ASSERT_TRUE(window_->OpenRoster(path));
    const QString roster = WriteFile(QStringLiteral("july.csv"),
                                     "name,gender,situps,pullups,pushups,run,jump\r\n"
                                     "Carlos Mendez,M,41,8,30,1:55,80\r\n"
                                     "Dana Pryce,F,12,5,5,3:00,40\r\n"
                                     "carlos mendez,M,45,9,31,1:50,81\r\n");
    struct Asked {
        QString Row, Description, Refused;
        QStringList Choices;
        int ChosenAfterRefusal = -1;
    };
    std::vector<Asked> asked;
    dialogHooks_[QStringLiteral("dlgMatchCadets")] = [&](QDialog& dialog) {
        for (int i = 0; auto* list = dialog.findChild<QComboBox*>(QStringLiteral("cboRow%1").arg(i)); ++i) {
            Asked& row = asked.emplace_back();
            row.Row = list->accessibleName();
            row.Description = list->accessibleDescription();
            for (int item = 0; item < list->count(); ++item) row.Choices << list->itemText(item);
        }
        // As the dialog starts: both Carlos rows are the book's Carlos.
        auto* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        ok->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << "still open";
        asked[0].Refused = dialog.findChild<QLabel*>(QStringLiteral("lblRefused"))->text();
        asked[0].ChosenAfterRefusal = dialog.findChild<QComboBox*>(QStringLiteral("cboRow2"))->currentIndex();
        dialog.findChild<QComboBox*>(QStringLiteral("cboRow2"))->setCurrentText(QStringLiteral("leave this row out"));
        ok->click();
        return dialog.result();
    };
    testDate_ = QDate(2026, 7, 1);
    dialogAnswers_ = {roster};
    Trigger("actImportDate");
    ASSERT_EQ(asked.size(), 3u);
    const struct {
        const char* Row;
        const char* Says;
        int Choices;  // the book's cadet, a new cadet, and for a repeated row, leave it out
    } expected[] = {
        {"Row 1: Carlos Mendez (M)", "Results 41, 8, 30, 1:55, 80; total", 3},
        {"Row 2: Dana Pryce (F)", "A new name close to a cadet's of the book", 2},
        {"Row 3: carlos mendez (M)", "The roster has this name on row 1 too", 3},
    };
    for (std::size_t i = 0; i < asked.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(asked[i].Row, QLatin1String(expected[i].Row));
        EXPECT_TRUE(asked[i].Description.contains(QLatin1String(expected[i].Says)))
            << asked[i].Description.toStdString();
        EXPECT_EQ(asked[i].Choices.size(), expected[i].Choices);
    }
    EXPECT_TRUE(asked[1].Choices[0].startsWith(QStringLiteral("Dana Price, tested on 2026-01-10, 2026-04-10")));
    EXPECT_EQ(asked[0].Refused, QStringLiteral("Rows 1 and 3 are both Carlos Mendez of the class book: the roster "
                                               "holds one cadet twice, and a cadet is recorded once a date. Choose a "
                                               "new cadet for one of them, or leave one out."));
    EXPECT_EQ(asked[0].ChosenAfterRefusal, 0) << "the choice refused is kept";
    EXPECT_EQ(Dates()->currentText(), QStringLiteral("2026-07-01"));
    EXPECT_EQ(OnDisk(path, "2026-07-01"), (QStringList{"Carlos Mendez:41", "Dana Price:12"}));
    EXPECT_EQ(std::get<std::vector<classbook::BookCadet>>(OpenOnDisk(path).Cadets()).size(), 4u) << "no new cadet";
}

// A cadet entered twice is merged into one from the sheet, and a cadet leaves the class: kept with their dates,
// not due, not on a date started later.
TEST_F(SheetBookTest, ACadetIsMergedIntoAnotherAndLeavesTheClass) {
    const QString path = MakeBook();
    {
        classbook::ClassBook book = OpenOnDisk(path);
        Record(book, "2026-06-01",
               "name,gender,situps,pullups,pushups,run,jump\r\nBenjamin Okafor,M,60,12,45,1:40,88\r\n");
    }
    ASSERT_TRUE(window_->OpenRoster(path));
    ASSERT_EQ(Shown(), QStringList{"Benjamin Okafor:60"});
    QStringList offered;
    dialogHooks_[QStringLiteral("dlgChooseCadet")] = [&](QDialog& dialog) {
        auto* list = dialog.findChild<QComboBox*>(QStringLiteral("cboCadet"));
        for (int i = 0; i < list->count(); ++i) offered << list->itemText(i);
        list->setCurrentText(QStringLiteral("Ben Okafor"));
        return int{QDialog::Accepted};
    };
    GoTo(0, kSitUps);
    Trigger("actMergeCadet");
    EXPECT_EQ(offered, (QStringList{"Ben Okafor", "Carlos Mendez"})) << "the cadets of his gender";
    EXPECT_EQ(Status(), QStringLiteral("Merged Benjamin Okafor into Ben Okafor."));
    EXPECT_EQ(Shown(), QStringList{"Ben Okafor:60"});
    const auto bens = std::get<std::vector<classbook::BookCadet>>(OpenOnDisk(path).FindCadets("Ben Okafor"));
    ASSERT_EQ(bens.size(), 1u);
    EXPECT_EQ(std::get<std::vector<classbook::HistoryEntry>>(OpenOnDisk(path).History(bens[0].Id)).size(), 3u);

    // Carlos leaves on the day after his last date.
    Dates()->setCurrentIndex(1);
    GoTo(0, kSitUps);
    ASSERT_EQ(Cell(0, kName).toString(), QStringLiteral("Carlos Mendez"));
    testDate_ = QDate(2026, 4, 1);
    Trigger("actLeaveClass");
    ASSERT_EQ(seams_.Messages.size(), 1u) << "results on a later date";
    EXPECT_TRUE(seams_.Messages[0].text.contains(QStringLiteral("they have results on 2026-04-10")));
    testDate_ = QDate(2026, 4, 11);
    Trigger("actLeaveClass");
    EXPECT_EQ(Status(), QStringLiteral("Carlos Mendez left the class on 2026-04-11."));
    const classbook::ClassBook book = OpenOnDisk(path);
    const auto due = std::get<std::vector<classbook::DueEntry>>(book.DueList(*classbook::ParseDate("2026-12-01")));
    for (const classbook::DueEntry& entry : due) EXPECT_NE(entry.Cadet.Name, "Carlos Mendez");
    testDate_ = QDate(2026, 7, 1);
    Trigger("actNewDate");
    EXPECT_EQ(Shown(), QStringList{"Ben Okafor:"}) << "the latest date's cadets, Carlos not among them";
}

// The tabs beside the table are reached from the keyboard: F6 and Ctrl+Tab between the table and the tab shown,
// Alt and the tab's letter, and the View menu's entries.
TEST_F(SheetBookTest, TheTabsBesideTheTableAreReachedFromTheKeyboard) {
    const auto tabs = window_->findChild<QTabWidget*>(QStringLiteral("tabSide"));
    const auto inTabs = [&] { return tabs->isAncestorOf(QApplication::focusWidget()); };
    Trigger("actShowDue");
    EXPECT_EQ(Status(), QStringLiteral("The history and who is due are shown with a class book open."));
    ASSERT_TRUE(window_->OpenRoster(MakeBook()));
    GoTo(0, kSitUps);
    struct Case {
        const char* What;
        std::function<void()> Press;
        const char* Tab;  // the tab current after it, and the focus in it; nothing: the focus back in the table
    };
    const auto key = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        return [key, modifiers] { QTest::keyClick(QApplication::focusWidget(), key, modifiers); };
    };
    const Case cases[] = {
        {"F6 from the table", key(Qt::Key_F6), "Summary"},
        {"F6 back", key(Qt::Key_F6), nullptr},
        {"Ctrl+Tab", key(Qt::Key_Tab, Qt::ControlModifier), "Summary"},
        {"Alt+H", key(Qt::Key_H, Qt::AltModifier), "History"},
        {"Ctrl+Tab back", key(Qt::Key_Tab, Qt::ControlModifier), nullptr},
        {"Alt+W", key(Qt::Key_W, Qt::AltModifier), "Who is due"},
        {"Shift+F6 back", key(Qt::Key_F6, Qt::ShiftModifier), nullptr},
        {"View > Show History", [&] { Trigger("actShowHistory"); }, "History"},
        {"View > Show Summary", [&] { Trigger("actShowSummary"); }, "Summary"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        c.Press();
        QApplication::processEvents();
        if (!c.Tab) {
            EXPECT_EQ(QApplication::focusWidget(), table_);
            continue;
        }
        EXPECT_EQ(tabs->tabText(tabs->currentIndex()).remove(QLatin1Char('&')), QLatin1String(c.Tab));
        EXPECT_TRUE(inTabs()) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                                              : "no focus");
    }
}

// The due list alone, as of a day typed in the panel: written as CSV and printed.
TEST_F(SheetBookTest, TheDueListAloneIsExportedAsCsvAndPrinted) {
    ASSERT_TRUE(window_->OpenRoster(MakeBook()));
    Trigger("actShowDue");
    auto* asOf = window_->findChild<QLineEdit*>(QStringLiteral("txtDueAsOf"));
    asOf->setText(QStringLiteral("2026-11-01"));
    const QString csv = folder_.filePath(QStringLiteral("due.csv"));
    dialogAnswers_ = {csv};
    Trigger("actExportDue");
    // Ada left no result after January, Dana never passed; Ben and Carlos passed on 2026-04-10, good through
    // 2026-10-10.
    EXPECT_EQ(ReadFile(csv),
              "name,gender,group,last_passed,due_since\r\n"
              "Ada Lin,F,,,2026-01-10\r\n"
              "Ben Okafor,M,,2026-04-10,2026-10-11\r\n"
              "Carlos Mendez,M,,2026-04-10,2026-10-11\r\n"
              "Dana Price,F,,,2026-01-10\r\n");
    EXPECT_TRUE(Status().startsWith(QStringLiteral("Exported the 4 cadet(s) due on 2026-11-01")))
        << Status().toStdString();

    const QString pdf = folder_.filePath(QStringLiteral("due.pdf"));
    dialogAnswers_ = {pdf};
    Trigger("actPrintDue");
    const std::string printed = report_test::PdfText(pdf.toStdString());
    EXPECT_NE(printed.find("On 2026-11-01 a pass is good for 6 months: 4 of 4 cadets are due."), std::string::npos)
        << printed;
    EXPECT_NE(printed.find("2026-10-11"), std::string::npos) << printed;

    asOf->setText(QStringLiteral("2026-13-01"));
    Trigger("actExportDue");
    ASSERT_EQ(seams_.Messages.size(), 1u);
    EXPECT_TRUE(seams_.Messages[0].text.contains(QStringLiteral("is not a day")));
}

}  // namespace
}  // namespace classsheet::test
