// The class sheet with a class book open, beside the table: the current cadet's history, the class trend and who
// is due follow the book as dates are switched, cadets chosen, results edited and undone; and the progress report
// from the Book menu, exported and printed.

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>

#include "classsheet/DuePanel.h"
#include "classsheet/HistoryPanel.h"
#include "classsheet/SummaryPanel.h"
#include "tests/classbook/BookFixtures.h"
#include "tests/classsheet/SheetWindowFixture.h"
#include "tests/report/PdfText.h"

namespace classsheet::test {
namespace {

using classbook_test::Day;

class SheetViewsTest : public SheetWindowTest {
  protected:
    SheetViewsTest() {
        dialogHooks_[QStringLiteral("dlgProgress")] = [](QDialog&) { return int{QDialog::Accepted}; };
    }

    // A cadet's results as typed, scored on the sample charts as the sheet scores them.
    static roster::ScoredCadet Scored(const char* name, const char* gender,
                                      const std::array<std::string, charts::kTestKindCount>& typed) {
        const roster::RosterRow row{name, gender, typed};
        const roster::RowCheck check = roster::CheckRow(row);
        EXPECT_TRUE(check.Results) << name;
        return {{row.Name, *check.Results, row.Results}, SampleCharts().Score(*check.Results)};
    }

    // Ann and Bob on two dates; Cy joins at the second.
    QString MakeBook() {
        const QString path = folder_.filePath(QStringLiteral("class.fitbook"));
        classbook::ClassBook book = classbook_test::OpenBook(path.toStdString());
        const auto record = [&](const char* day, const std::vector<roster::ScoredCadet>& cadets) {
            const auto imported = book.ImportRoster(Day(day), SampleCharts().List(), cadets, false);
            ASSERT_TRUE(std::holds_alternative<classbook::ImportSummary>(imported));
        };
        record("2026-01-10", {Scored("Ann Ames", "F", {"45", "30", "40", "1:50", "70"}),
                              Scored("Bob Burr", "M", {"50", "10", "40", "1:45", "85"})});
        record("2026-04-10", {Scored("Ann Ames", "F", {"50", "35", "45", "1:45", "72"}),
                              Scored("Bob Burr", "M", {"40", "8", "30", "1:55", "80"}),
                              Scored("Cy Cole", "M", {"30", "5", "20", "2:10", "60"})});
        return path;
    }

    QTabWidget& Tabs() const { return *window_->findChild<QTabWidget*>(QStringLiteral("tabSide")); }
    bool TabShown(const char* panel) const {
        return Tabs().isTabVisible(Tabs().indexOf(window_->findChild<QWidget*>(QLatin1String(panel))));
    }
    QString Label(const char* name) const { return window_->findChild<QLabel*>(QLatin1String(name))->text(); }
    QTableWidget& Table(const char* name) const { return *window_->findChild<QTableWidget*>(QLatin1String(name)); }
    QString Text(const char* table, int row, int column) const {
        const QTableWidgetItem* item = Table(table).item(row, column);
        return item ? item->text() : QString();
    }
};

TEST_F(SheetViewsTest, HistoryTrendAndWhoIsDueFollowTheBook) {
    EXPECT_FALSE(TabShown("history"));
    EXPECT_FALSE(TabShown("due"));
    EXPECT_FALSE(window_->findChild<QWidget*>(QStringLiteral("trend"))->isVisibleTo(window_.get()));

    ASSERT_TRUE(window_->OpenRoster(MakeBook()));
    EXPECT_TRUE(TabShown("history"));
    EXPECT_TRUE(TabShown("due"));
    // The latest date, its first cadet current.
    EXPECT_EQ(Label("lblHistory"), "History of Ann Ames");
    ASSERT_EQ(Table("tblHistory").rowCount(), 2);
    EXPECT_EQ(Text("tblHistory", 0, HistoryPanel::kDate), "2026-01-10");
    EXPECT_EQ(Text("tblHistory", 1, HistoryPanel::kTotal), Cell(0, kTotal).toString());
    EXPECT_TRUE(Text("tblHistory", 1, HistoryPanel::kSitUps).startsWith("50 ("))
        << Text("tblHistory", 1, 1).toStdString();
    QTRY_COMPARE(Table("tblTrend").rowCount(), 2);
    EXPECT_TRUE(window_->findChild<QWidget*>(QStringLiteral("trend"))->isVisibleTo(window_.get()));
    EXPECT_EQ(Text("tblTrend", 1, SummaryPanel::kTrendClassSize), "3");
    // The due list is read when its tab is shown.
    Tabs().setCurrentWidget(window_->findChild<QWidget*>(QStringLiteral("due")));
    EXPECT_EQ(Table("tblDue").rowCount(), 3);
    EXPECT_EQ(Text("tblDue", 2, DuePanel::kName), "Cy Cole");
    Tabs().setCurrentIndex(0);

    // Another cadet chosen: the history is theirs.
    GoTo(1, kSitUps);
    EXPECT_EQ(Label("lblHistory"), "History of Bob Burr");
    const QString total = Cell(1, kTotal).toString();
    EXPECT_EQ(Text("tblHistory", 1, HistoryPanel::kTotal), total);
    const QString mean = Text("tblTrend", 1, SummaryPanel::kTrendMeanTotal);

    // An edit reaches the history at once and the trend a moment later; undo takes both back.
    Type(QStringLiteral("60\n"));
    GoTo(1, kSitUps);
    ASSERT_NE(Cell(1, kTotal).toString(), total);
    EXPECT_EQ(Text("tblHistory", 1, HistoryPanel::kTotal), Cell(1, kTotal).toString());
    EXPECT_TRUE(Text("tblHistory", 1, HistoryPanel::kSitUps).startsWith("60 ("))
        << Text("tblHistory", 1, 1).toStdString();
    QTRY_VERIFY(Text("tblTrend", 1, SummaryPanel::kTrendMeanTotal) != mean);
    QTest::keyClick(table_, Qt::Key_Z, Qt::ControlModifier);
    GoTo(1, kSitUps);
    EXPECT_EQ(Text("tblHistory", 1, HistoryPanel::kTotal), total);
    QTRY_COMPARE(Text("tblTrend", 1, SummaryPanel::kTrendMeanTotal), mean);

    // The first date: Bob is the second cadet there too.
    window_->findChild<QComboBox*>(QStringLiteral("cboDate"))->setCurrentIndex(0);
    GoTo(1, kName);
    EXPECT_EQ(Label("lblHistory"), "History of Bob Burr");

    // A roster opened in the book's place: nothing of the book is left beside the table.
    ASSERT_TRUE(window_->OpenRoster(WriteFile(QStringLiteral("class.csv"), kRoster)));
    EXPECT_FALSE(TabShown("history"));
    EXPECT_FALSE(TabShown("due"));
    EXPECT_FALSE(window_->findChild<QWidget*>(QStringLiteral("trend"))->isVisibleTo(window_.get()));
    EXPECT_EQ(Table("tblDue").rowCount(), 0);
    EXPECT_EQ(Label("lblHistory"), "History: the sheet shows a roster, not a class book.");
}

TEST_F(SheetViewsTest, TheProgressReportIsExportedAndPrintedForTheDatesChosen) {
    EXPECT_FALSE(window_->findChild<QAction*>(QStringLiteral("actExportProgress"))->isEnabled());
    ASSERT_TRUE(window_->OpenRoster(MakeBook()));
    const QString pdf = folder_.filePath(QStringLiteral("progress.pdf"));
    dialogAnswers_ = {pdf};
    Trigger("actExportProgress");
    EXPECT_TRUE(dialogsSeen_.contains(QStringLiteral("dlgProgress")));
    EXPECT_EQ(Status(), QStringLiteral("Wrote the progress report to %1.").arg(QDir::toNativeSeparators(pdf)));
    std::string text = report_test::PdfText(pdf.toStdString());
    EXPECT_NE(text.find("Class book: class.fitbook"), std::string::npos) << text;
    EXPECT_NE(text.find("Compared: 2026-01-10 and 2026-04-10"), std::string::npos);
    EXPECT_NE(text.find("Bob Burr (Male)"), std::string::npos);

    // The first date against itself, to the printer.
    dialogHooks_[QStringLiteral("dlgProgress")] = [](QDialog& dialog) {
        dialog.findChild<QComboBox*>(QStringLiteral("cboTo"))->setCurrentIndex(0);
        return int{QDialog::Accepted};
    };
    const QString printed = folder_.filePath(QStringLiteral("printed.pdf"));
    dialogAnswers_ = {printed};
    Trigger("actPrintProgress");
    EXPECT_EQ(Status(), QStringLiteral("The progress report went to the printer."));
    text = report_test::PdfText(printed.toStdString());
    EXPECT_NE(text.find("Compared: 2026-01-10 and 2026-01-10"), std::string::npos) << text;

    // Cancelled at the dates: nothing is written.
    dialogHooks_[QStringLiteral("dlgProgress")] = [](QDialog&) { return int{QDialog::Rejected}; };
    const QString none = folder_.filePath(QStringLiteral("none.pdf"));
    dialogAnswers_ = {none};
    Trigger("actExportProgress");
    EXPECT_FALSE(QFile::exists(none));
}

}  // namespace
}  // namespace classsheet::test
