// The class sheet for every reader and on a laptop's screen: what a screen reader hears of each cell, the contrast of
// the selection and the find box, the window on a 1366×768 screen with a taskbar at 100, 125 and 150 %, the panel
// beside the table kept as wide as it was made.

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>

#include <variant>

#include "classbook/ClassBook.h"
#include "classsheet/RosterFile.h"
#include "tests/classbook/BookFixtures.h"

#include "tests/classsheet/SheetWindowFixture.h"

namespace classsheet::test {
namespace {

// Kira hangs; Aaron does pull-ups; Nora's run is held back as a typo.
constexpr char kThreeCadets[] =
    "name,gender,situps,pullups,pushups,run,jump\r\n"
    "Aaron Whitfield,M,47,9,45,1:52,6'5\r\n"
    "Kira Tanaka,F,49,46,35,132,5'7\r\n"
    "Nora Quinn,F,38,19,19,\"2,20\",5'4\r\n";

class SheetScreenTest : public SheetWindowTest {
  protected:
    void SetUp() override {
        QSettings().remove(QStringLiteral("window"));
        ASSERT_TRUE(window_->OpenRoster(WriteFile(QStringLiteral("class.csv"), kThreeCadets)));
    }
    void TearDown() override { QSettings().remove(QStringLiteral("window")); }

    QAccessibleInterface* AccessibleCell(int row, int column) const {
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(table_);
        return table && table->tableInterface() ? table->tableInterface()->cellAt(row, column) : nullptr;
    }
    // Whether the column is whole in the table's viewport as it stands.
    bool ColumnInView(int column) const {
        const int left = table_->columnViewportPosition(column);
        return left >= 0 && left + table_->columnWidth(column) <= table_->viewport()->width();
    }
};

TEST_F(SheetScreenTest, EachCellIsSpokenWithItsOwnTestsNameAndItsVerdict) {
    GoTo(0, kPullUps);  // the header shows Aaron's caption, Pull-ups
    ASSERT_EQ(table_->model()->headerData(kPullUps, Qt::Horizontal).toString(), QStringLiteral("Pull-ups"));
    const struct {
        int Row;
        int Column;
        const char* Name;
        const char* Description;  // the start of it; empty for none
    } cases[] = {
        {0, kPullUps, "Pull-ups: 9", ""},
        {1, kPullUps, "Flexed-arm hang: 46", ""},
        {1, kPullUpsPoints, "Hang points: ", "passes"},
        {1, kName, "Name: Kira Tanaka", ""},
        {0, kTotal, "Total: ", "passes"},
        {1, kPassed, "Passed: Yes", "passes"},
        {2, kPassed, "Passed: Not scored", ""},
        {3, kName, "Name: blank", "Type here to add a cadet"},  // the blank row
    };
    // Nora's run is spoken as typed, with the reason it is held back.
    EXPECT_EQ(AccessibleCell(2, kRun)->text(QAccessible::Name), QStringLiteral("Run: 2,20"));
    EXPECT_EQ(AccessibleCell(2, kRun)->text(QAccessible::Description), Cell(2, kRun, Qt::ToolTipRole).toString());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QAccessibleInterface* cell = AccessibleCell(c.Row, c.Column);
        ASSERT_NE(cell, nullptr);
        const QString name = cell->text(QAccessible::Name);
        const QString description = cell->text(QAccessible::Description);
        EXPECT_TRUE(name.startsWith(QLatin1String(c.Name))) << name.toStdString();
        if (*c.Description == '\0') {
            EXPECT_TRUE(description.isEmpty()) << description.toStdString();
        } else {
            EXPECT_TRUE(description.startsWith(QLatin1String(c.Description))) << description.toStdString();
        }
    }
    // Each points cell's colour is said: a fail as a fail, whichever test.
    for (int column = kFirstPointsColumn; column <= kPassed; ++column) {
        const QColor colour = Cell(1, column, Qt::ForegroundRole).value<QColor>();
        const QString description = AccessibleCell(1, column)->text(QAccessible::Description);
        const bool red = colour.red() > colour.green();
        EXPECT_TRUE(description.startsWith(red ? QLatin1String("fails") : QLatin1String("passes")))
            << column << ": " << description.toStdString();
    }
}

TEST_F(SheetScreenTest, TheSelectedCellAndTheFindBoxsPlaceholderRead) {
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QPalette table = table_->palette();
        EXPECT_GE(Contrast(table.color(group, QPalette::HighlightedText), table.color(group, QPalette::Highlight)), 4.5)
            << table.color(group, QPalette::Highlight).name().toStdString();
        const QPalette find = test_support::FindControl<QLineEdit>(*window_, "txtFind")->palette();
        QColor placeholder = find.color(group, QPalette::PlaceholderText);
        const QColor base = find.color(group, QPalette::Base);
        // A see-through colour as it shows on the field.
        placeholder =
            QColor::fromRgbF(placeholder.redF() * placeholder.alphaF() + base.redF() * (1 - placeholder.alphaF()),
                             placeholder.greenF() * placeholder.alphaF() + base.greenF() * (1 - placeholder.alphaF()),
                             placeholder.blueF() * placeholder.alphaF() + base.blueF() * (1 - placeholder.alphaF()));
        EXPECT_GE(Contrast(placeholder, base), 4.5) << placeholder.name().toStdString();
    }
}

// A 1366×768 laptop's work area with a taskbar, at 100, 125 and 150 %, in logical pixels.
TEST_F(SheetScreenTest, TheWindowFitsALaptopAndShowsTheVerdictWithoutScrolling) {
    for (const QSize area : {QSize(1366, 728), QSize(1093, 582), QSize(911, 485)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(area.width()).arg(area.height()).toStdString());
        const QRect available(QPoint(0, 0), area);
        window_->FitToScreen(available);
        QApplication::processEvents();
        EXPECT_TRUE(available.contains(window_->frameGeometry()))
            << window_->x() << "," << window_->y() << " " << window_->width() << "x" << window_->height();
        EXPECT_TRUE(window_->minimumSize().width() <= area.width() && window_->minimumSize().height() <= area.height());
        const QSize needed = window_->layout()->minimumSize();
        EXPECT_TRUE(needed.width() <= area.width() && needed.height() <= area.height())
            << "the contents need " << needed.width() << "x" << needed.height();
        for (const int column : {kTotal, kPassed, kDistance}) EXPECT_TRUE(ColumnInView(column)) << column;
        EXPECT_EQ(table_->horizontalScrollBar()->value(), 0);
    }
}

// With a class book open, the history and the due list show every column of their tables without scrolling sideways
// on a 1366×768 laptop; back on the summary, the verdict is in view again.
TEST_F(SheetScreenTest, TheHistoryAndTheDueListFitALaptopsScreen) {
    const QString path = folder_.filePath(QStringLiteral("class.fitbook"));
    {
        classbook::ClassBook book = classbook_test::OpenBook(path.toStdString());
        const auto read = ReadRosterFile(QStringLiteral(FITMARK_SAMPLE_ROSTER), {});
        ASSERT_TRUE(read && std::holds_alternative<OpenedRoster>(*read));
        std::vector<int> unscored;
        const std::vector<roster::ScoredCadet> cadets = ScoreRoster(
            std::get<OpenedRoster>(*read).Rows,
            [](const charts::Results& results) { return SampleCharts().Score(results); }, unscored);
        for (const char* day : {"2026-03-09", "2026-06-08"})
            ASSERT_TRUE(std::holds_alternative<classbook::ImportSummary>(
                book.ImportRoster(*classbook::ParseDate(day), SampleCharts().List(), cadets, false)));
    }
    ASSERT_TRUE(window_->OpenRoster(path));
    window_->FitToScreen(QRect(0, 0, 1366, 728));
    GoTo(0, kSitUps);
    auto* tabs = test_support::FindControl<QTabWidget>(*window_, "tabSide");
    for (const char* tab : {"history", "due"}) {
        SCOPED_TRACE(tab);
        tabs->setCurrentWidget(test_support::FindControl<QWidget>(*tabs, tab));
        auto* table = tabs->currentWidget()->findChild<QTableWidget*>();
        ASSERT_NE(table, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return table->rowCount() > 0; }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return table->horizontalHeader()->length() <= table->viewport()->width(); }))
            << table->horizontalHeader()->length() << " in " << table->viewport()->width();
        EXPECT_TRUE(ColumnInView(kName));
    }
    tabs->setCurrentIndex(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ColumnInView(kDistance); }));
}

TEST_F(SheetScreenTest, AWidenedSidePanelIsRememberedBetweenRuns) {
    window_->FitToScreen(QRect(0, 0, 1366, 728));
    auto* splitter = test_support::FindControl<QSplitter>(*window_, "splitter");
    ASSERT_GT(splitter->sizes()[1], 0) << "the panel is shown beside the table";
    const int wider = splitter->sizes()[1] + 120;
    splitter->setSizes({splitter->width() - wider, wider});
    ASSERT_TRUE(window_->close());

    window_ = std::make_unique<frmClassSheet>(SampleCharts());
    window_->show();
    QApplication::processEvents();
    splitter = test_support::FindControl<QSplitter>(*window_, "splitter");
    EXPECT_NEAR(splitter->sizes()[1], wider, 2);
}

}  // namespace
}  // namespace classsheet::test
