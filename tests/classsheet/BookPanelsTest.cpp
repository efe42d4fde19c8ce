// The class book's panels beside the sheet, each made headless over a small book: the history of a cadet, who is
// due, and the class's trend in the summary.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include "classsheet/BookDocument.h"
#include "classsheet/ClassSheetModel.h"
#include "classsheet/DatePlotView.h"
#include "classsheet/DuePanel.h"
#include "classsheet/HistoryPanel.h"
#include "classsheet/ProgressDialog.h"
#include "classsheet/SheetDialogs.h"
#include "classsheet/SummaryPanel.h"
#include "report/BookPlots.h"
#include "report/ReportPages.h"
#include "tests/FindControl.h"
#include "tests/classbook/BookFixtures.h"
#include "tests/classsheet/SheetTestSupport.h"

namespace classsheet::test {
namespace {

using charts::Gender;
using classbook_test::Day;
using classbook_test::Value;

// A cadet whose five tests scored `points` each, the results typed as given.
roster::ScoredCadet Typed(const std::string& name, Gender gender, std::int32_t points,
                          const std::array<std::string, charts::kTestKindCount>& typed) {
    // The points come from Scored. The entered texts are then replaced, so the panels show these
    // typed values beside the points.
    roster::ScoredCadet cadet = classbook_test::Scored(name, gender, points);
    cadet.Entry.Entered = typed;
    return cadet;
}

template <typename T>
T* Child(QWidget& parent, const char* name) {
    // Looks a control up by object name, as the panels' tests reach their parts without public
    // accessors.
    return test_support::FindControl<T>(parent, name);
}

// Ann (F) fails in January and passes in April; Bob (M) passes in January and fails in April; Cy (M) joins in
// April and passes; Dee (F) never passes.
class BookPanelsTest : public ::testing::Test {
  protected:
    BookPanelsTest() {
        // The C locale fixes number formats such as "33.3%" and "416.7" whatever the machine uses.
        // The destructor restores the system locale so later tests are not affected.
        QLocale::setDefault(QLocale::c());
        // With five tests each, January totals are Ann 400 (under the 500 pass mark), Bob 600 and
        // Dee 250. In April they are Ann 550, Bob 450, Cy exactly 500, which passes, and Dee 300.
        Import("2026-01-12", {Typed("Ann Ames", Gender::Female, 80, {"40", "20", "20", "2:30", "5'2"}),
                              Typed("Bob Burr", Gender::Male, 120, {"55", "12", "50", "1:45", "7'0"}),
                              classbook_test::Woman("Dee Dunn", 50)});
        Import("2026-04-13", {Typed("Ann Ames", Gender::Female, 110, {"45", "30", "30", "2:15.5", "5'8"}),
                              Typed("Bob Burr", Gender::Male, 90, {"50", "9", "40", "1:55", "6'6"}),
                              classbook_test::Man("Cy Cole", 100), classbook_test::Woman("Dee Dunn", 60)});
    }
    ~BookPanelsTest() override { QLocale::setDefault(QLocale::system()); }

    // replace defaults to false. The history test passes true to overwrite the April date with Bob
    // alone.
    void Import(const char* day, const std::vector<roster::ScoredCadet>& cadets, bool replace = false) {
        const classbook::Result<classbook::ImportSummary> imported =
            book_.ImportRoster(Day(day), classbook_test::kEdition, cadets, replace);
        ASSERT_TRUE(std::holds_alternative<classbook::ImportSummary>(imported))
            << std::get<classbook::BookError>(imported).Message;
    }
    // Takes the first cadet found. at(0) throws if the name matches nobody.
    classbook::CadetId IdOf(const std::string& name) { return Value(book_.FindCadets(name)).at(0).Id; }

    // A table's row as its cells' texts joined by "|", hidden rows left out of RowsShown.
    static QString RowText(const QTableWidget& table, int row) {
        QStringList cells;
        for (int column = 0; column < table.columnCount(); ++column)
            cells << (table.item(row, column) ? table.item(row, column)->text() : QString());
        return cells.join(QLatin1Char('|'));
    }
    static QStringList RowsShown(const QTableWidget& table) {
        QStringList rows;
        for (int row = 0; row < table.rowCount(); ++row)
            if (!table.isRowHidden(row)) rows << RowText(table, row);
        return rows;
    }
    static QStringList Headers(const QTableWidget& table) {
        QStringList headers;
        for (int column = 0; column < table.columnCount(); ++column)
            headers << table.horizontalHeaderItem(column)->text();
        return headers;
    }

    charts_test::ScratchFolder folder_;
    // The book is created here. The due test later opens the same file through a BookDocument with
    // Create false.
    classbook::ClassBook book_ =
        classbook_test::OpenBook(folder_.Folder() + "class.fitbook", {.Create = true, .BusyWait = {}});
};

TEST_F(BookPanelsTest, HistoryShowsEachDateTheChangesAndThePlotOfTheCurrentCadet) {
    HistoryPanel panel;
    panel.show();
    auto* title = Child<QLabel>(panel, "lblHistory");
    auto* table = Child<QTableWidget>(panel, "tblHistory");
    auto* plot = Child<DatePlotView>(panel, "plotHistory");
    // With no book given yet, the panel explains why it is empty and the plot stays hidden.
    EXPECT_EQ(title->text(), "History: the sheet shows a roster, not a class book.");
    EXPECT_EQ(table->rowCount(), 0);
    EXPECT_FALSE(plot->isVisible());
    // A book but no cadet asks for a choice rather than showing anything.
    panel.ShowCadet(&book_, std::nullopt);
    EXPECT_EQ(title->text(), "History: choose a cadet in the table.");

    panel.ShowCadet(&book_, IdOf("Ann Ames"));
    EXPECT_EQ(title->text(), "History of Ann Ames");
    EXPECT_EQ(Headers(*table), QStringList({"Date", "Sit-ups", "Flexed-arm hang", "Push-ups", "Run", "Jump", "Total",
                                            "Change", "Passed"}));
    // The first date has no change to show. In April every test rose 30 points, and the total rose
    // 150, from 400 to 550.
    EXPECT_EQ(RowsShown(*table),
              QStringList({"2026-01-12|40 (80 pts)|20 (80 pts)|20 (80 pts)|2:30 (80 pts)|5'2 (80 pts)|400||No",
                           "2026-04-13|45 (110 pts, +30)|30 (110 pts, +30)|30 (110 pts, +30)|2:15.5 (110 pts, +30)|"
                           "5'8 (110 pts, +30)|550|+150|Yes"}));
    // The Passed cell's colour follows the verdict: red for January's 400, green for April's 550.
    EXPECT_EQ(table->item(0, HistoryPanel::kPassed)->foreground().color(), report::page::kFailedColour);
    EXPECT_EQ(table->item(1, HistoryPanel::kPassed)->foreground().color(), report::page::kPassedColour);
    EXPECT_TRUE(plot->isVisible());
    // Two plots: the totals against the pass mark at each date, and one series per test kind,
    // whose second series takes a woman's caption for Ann.
    ASSERT_EQ(plot->Plots().size(), 2u);
    const report::DatePlot& totals = plot->Plots()[0];
    ASSERT_EQ(totals.Series.size(), 2u);
    EXPECT_EQ(totals.Series[0].Name, "Total");
    EXPECT_EQ(totals.Series[0].Values, (std::vector<std::optional<double>>{400.0, 550.0}));
    EXPECT_EQ(totals.Series[1].Name, "Pass mark");
    EXPECT_EQ(totals.Series[1].Values, (std::vector<std::optional<double>>{500.0, 500.0}));
    EXPECT_EQ(plot->Plots()[1].Series.size(), std::size_t(charts::kTestKindCount));
    EXPECT_EQ(plot->Plots()[1].Series[1].Name, "Flexed-arm hang");

    // A man's second test is the pull-ups; a fall shows as a negative change.
    panel.ShowCadet(&book_, IdOf("Bob Burr"));
    // The column caption follows the shown cadet's gender, so it reads differently from Ann's
    // "Flexed-arm hang".
    EXPECT_EQ(table->horizontalHeaderItem(HistoryPanel::kPullUps)->text(), "Pull-ups");
    EXPECT_EQ(RowText(*table, 1),
              "2026-04-13|50 (90 pts, -30)|9 (90 pts, -30)|40 (90 pts, -30)|1:55 (90 pts, -30)|"
              "6'6 (90 pts, -30)|450|-150|No");

    // The book changed: shown again, the history follows it.
    Import("2026-04-13", {Typed("Bob Burr", Gender::Male, 130, {"60", "14", "55", "1:40", "7'2"})}, true);
    panel.ShowCadet(&book_, IdOf("Bob Burr"));
    EXPECT_EQ(table->item(1, HistoryPanel::kTotal)->text(), "650");
    EXPECT_EQ(table->item(1, HistoryPanel::kChange)->text(), "+50");
    // An id the book does not hold puts the read error into the title instead of a history.
    panel.ShowCadet(&book_, IdOf("Bob Burr") + 1000);
    EXPECT_TRUE(title->text().startsWith("History cannot be read: The class book ")) << title->text().toStdString();
}

TEST_F(BookPanelsTest, DueListsEveryCadetsLastPassFiltersAndChangesThePeriod) {
    // Today is injected as 2026-08-01, so the due dates below do not depend on the clock.
    DuePanel panel(nullptr, [] { return Day("2026-08-01"); });
    panel.show();
    auto* caption = Child<QLabel>(panel, "lblDue");
    auto* table = Child<QTableWidget>(panel, "tblDue");
    auto* months = Child<QSpinBox>(panel, "spnDueMonths");
    auto* dueOnly = Child<QCheckBox>(panel, "chkDueOnly");
    EXPECT_EQ(caption->text(), "Who is due: the sheet shows a roster, not a class book.");
    EXPECT_FALSE(months->isEnabled());

    // The panel reads and writes the book through the sheet's document of it.
    QUndoStack undo;
    ClassSheetModel model([](const charts::Results& results) { return SampleCharts().Score(results); }, undo);
    BookDocument document(model, undo, classbook_test::kEdition);
    std::optional<classbook::BookError> unwritable;
    // Open is expected to return false here, with the book opened through the document for the
    // panel to use.
    ASSERT_FALSE(document.Open(QString::fromStdString(folder_.Folder() + "class.fitbook"), unwritable,
                               {.Create = false, .BusyWait = {}}));
    panel.ShowBook(&document);
    EXPECT_EQ(months->value(), 6);
    EXPECT_EQ(Headers(*table), QStringList({"Name", "Gender", "Last passed", "Due", "Due since"}));
    // Bob passed on 2026-01-12, so six months make him due from 2026-07-13. Dee never passed and
    // is due since the book's first date. Ann and Cy passed in April and are not due yet, so 2 of
    // 4 are due.
    EXPECT_EQ(caption->text(), "A pass is good for 6 months: on 2026-08-01, 2 of 4 cadets are due.");
    EXPECT_EQ(RowsShown(*table), QStringList({"Ann Ames|Female|2026-04-13||", "Bob Burr|Male|2026-01-12|due|2026-07-13",
                                              "Cy Cole|Male|2026-04-13||", "Dee Dunn|Female|never|due|2026-01-12"}));
    // The click lands 4 pixels in, on the box's indicator, so it toggles the filter.
    QTest::mouseClick(dueOnly, Qt::LeftButton, {}, QPoint(4, dueOnly->height() / 2));
    EXPECT_EQ(RowsShown(*table),
              QStringList({"Bob Burr|Male|2026-01-12|due|2026-07-13", "Dee Dunn|Female|never|due|2026-01-12"}));

    // Twelve months typed in: the book keeps them, and Bob's January pass holds again.
    QSignalSpy changed(&panel, &DuePanel::DueMonthsChanged);
    months->setFocus();
    months->selectAll();
    // Typing alone writes nothing; Return commits the value. At 12 months, Bob's January pass runs
    // into 2027, leaving only Dee due.
    QTest::keyClicks(months, QStringLiteral("12"));
    EXPECT_EQ(Value(book_.DueMonths()), 6) << "nothing is written while the number is typed";
    QTest::keyClick(months, Qt::Key_Return);
    EXPECT_EQ(Value(book_.DueMonths()), 12);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 12);
    EXPECT_EQ(caption->text(), "A pass is good for 12 months: on 2026-08-01, 1 of 4 cadets are due.");
    EXPECT_EQ(RowsShown(*table), QStringList({"Dee Dunn|Female|never|due|2026-01-12"}));

    // Another program is changing the book: the period stays as the book has it, and the panel says why.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((folder_.Folder() + "class.fitbook").c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the book's write lock in a second connection, so the panel's write of
    // the period must fail while it is held.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Stepping down would make 11. The failed write leaves the box at the book's 12 and emits no
    // change signal.
    months->stepDown();
    EXPECT_EQ(months->value(), 12);
    EXPECT_TRUE(caption->text().startsWith("The period was not changed: The class book "))
        << caption->text().toStdString();
    EXPECT_TRUE(caption->text().contains("is being changed elsewhere")) << caption->text().toStdString();
    EXPECT_EQ(changed.count(), 1);
    // Rolling back and closing releases the lock before the read-only check below.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // A book open read-only shows its period without offering to change it.
    panel.ShowBook(&document, false);
    EXPECT_FALSE(months->isEnabled());
    EXPECT_EQ(caption->text(), "A pass is good for 12 months: on 2026-08-01, 1 of 4 cadets are due.");

    // As of another day typed: the class as it was then, Cy not in it yet; cleared, today again.
    auto* asOf = Child<QLineEdit>(panel, "txtDueAsOf");
    // A valid day shows the class as it stood then: on 2026-03-01 Cy had not joined, and Ann
    // (failed in January) and Dee are due, so 2 of 3. A day not in YYYY-MM-DD form brings the
    // prompt, and an empty text goes back to the injected today.
    const struct {
        const char* Typed;
        const char* Caption;
    } days[] = {
        {"2026-03-01", "A pass is good for 12 months: on 2026-03-01, 2 of 3 cadets are due."},
        {"2026-3-1", "Type the day as YYYY-MM-DD, as 2026-11-30, or nothing for today."},
        {"", "A pass is good for 12 months: on 2026-08-01, 1 of 4 cadets are due."},
    };
    for (const auto& day : days) {
        SCOPED_TRACE(day.Typed);
        asOf->setFocus();
        asOf->selectAll();
        // Delete clears the selected old text first, so each case types into an empty field.
        QTest::keyClick(asOf, Qt::Key_Delete);
        QTest::keyClicks(asOf, QLatin1String(day.Typed));
        QTest::keyClick(asOf, Qt::Key_Return);
        EXPECT_EQ(caption->text(), day.Caption);
    }
}

TEST_F(BookPanelsTest, TheSummaryShowsTheClassTrendOnlyForABook) {
    SummaryPanel panel;
    panel.show();
    auto* trend = Child<QWidget>(panel, "trend");
    auto* table = Child<QTableWidget>(panel, "tblTrend");
    auto* plot = Child<DatePlotView>(panel, "plotTrend");
    // The trend part stays hidden until a book's trend is given, as it is for a roster.
    EXPECT_FALSE(trend->isVisible());

    panel.ShowTrend(report::TrendOf(Value(book_.Dates())));
    EXPECT_TRUE(trend->isVisible());
    EXPECT_EQ(Headers(*table), QStringList({"Date", "Class size", "Passed", "Pass rate", "Mean total"}));
    // January has three cadets and one pass (Bob): 33.3%, with a mean of (400+600+250)/3 = 416.7.
    // April has four and two passes (Ann, Cy): 50%, with a mean of (550+450+500+300)/4 = 450.0.
    EXPECT_EQ(RowsShown(*table), QStringList({"2026-01-12|3|1|33.3%|416.7", "2026-04-13|4|2|50%|450.0"}));
    ASSERT_EQ(plot->Plots().size(), 2u);
    EXPECT_EQ(plot->Plots()[0].Series[0].Name, "Pass rate");
    EXPECT_EQ(plot->Plots()[0].Series[0].Values.size(), 2u);
    // The table shows the rate rounded, but the plot keeps the exact 100/3.
    EXPECT_NEAR(*plot->Plots()[0].Series[0].Values[0], 100.0 / 3, 1e-9);
    EXPECT_EQ(plot->Plots()[0].Top, 100.0);
    EXPECT_EQ(plot->Plots()[1].Series[0].Name, "Mean total");
    EXPECT_EQ(plot->Plots()[1].Series[1].Name, "Pass mark");

    panel.HideTrend();
    EXPECT_FALSE(trend->isVisible());
    // Hiding also empties the table, not only the widget.
    EXPECT_EQ(table->rowCount(), 0);
}

// The progress report's dates: the first and latest unless others were chosen before; OK only in date order.
TEST(ProgressDialogTest, OffersTheBooksDatesInOrder) {
    const std::vector<QDate> dates = {QDate(2026, 1, 12), QDate(2026, 4, 13), QDate(2026, 7, 13)};
    std::function<void(QDialog&)> choose;
    // The runner replaces showing the dialog. It calls the current `choose`, then answers Accepted
    // only if OK is enabled. `choose` is captured by reference, so reassigning it below changes
    // what each later call does.
    SetDialogRunner([&](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "dlgProgress");
        EXPECT_EQ(dialog.windowTitle(), "Progress Report");
        choose(dialog);
        return dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled() ? QDialog::Accepted
                                                                                                : QDialog::Rejected;
    });
    choose = [](QDialog& dialog) {
        EXPECT_EQ(Child<QComboBox>(dialog, "cboFrom")->currentText(), "2026-01-12");
        EXPECT_EQ(Child<QComboBox>(dialog, "cboTo")->currentText(), "2026-07-13");
        EXPECT_FALSE(Child<QLabel>(dialog, "lblProgressNote")->isVisibleTo(&dialog));
        // Typed with spaces around it, the class name comes back trimmed.
        Child<QLineEdit>(dialog, "txtClassName")->setText(QStringLiteral(" Alpha Flight "));
    };
    // With no earlier choices, the combos start at the first and latest dates, and the ordering
    // note is hidden.
    const std::optional<ProgressChoices> first = AskProgressChoices(nullptr, dates, {});
    ASSERT_TRUE(first);
    EXPECT_EQ(first->From, dates[0]);
    EXPECT_EQ(first->To, dates[2]);
    EXPECT_EQ(first->ClassName, "Alpha Flight");

    // The From chosen before is kept, as is the class name. Setting To to the first date puts it
    // before From, which shows the note and disables OK.
    choose = [](QDialog& dialog) {
        EXPECT_EQ(Child<QComboBox>(dialog, "cboFrom")->currentText(), "2026-04-13");
        EXPECT_EQ(Child<QLineEdit>(dialog, "txtClassName")->text(), "Alpha Flight");
        Child<QComboBox>(dialog, "cboTo")->setCurrentIndex(0);
        EXPECT_TRUE(Child<QLabel>(dialog, "lblProgressNote")->isVisibleTo(&dialog));
    };
    // Because OK is disabled, the runner rejects the dialog, so no choices come back. The earlier
    // To of 2025-01-01 is not among the dates offered.
    EXPECT_FALSE(AskProgressChoices(nullptr, dates, {dates[1], QDate(2025, 1, 1), QStringLiteral("Alpha Flight")}));
    // Clearing the runner stops it from answering dialogs in later tests.
    SetDialogRunner({});
}

}  // namespace
}  // namespace classsheet::test
