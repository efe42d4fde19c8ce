// The class report as the grader hands it out: the cadets in the order the sheet shows them, all of
// them, those shown or those selected, with the test date, the class and the grader's name chosen
// once and remembered.

#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <string>

#include "tests/classsheet/SheetWindowFixture.h"
#include "tests/report/PdfText.h"

namespace classsheet::test {
namespace {

class SheetReportTest : public SheetWindowTest {
  protected:
    // The PDF's text for the report made with the scope chosen (the other choices as they stand).
    std::string Report(const char* scope) {
        const QString pdf = folder_.filePath(QStringLiteral("report-%1.pdf").arg(++reports_));
        reportChoice_ = [scope](QDialog& dialog) {
            auto* option = dialog.findChild<QRadioButton*>(QLatin1String(scope));
            ASSERT_NE(option, nullptr);
            ASSERT_TRUE(option->isEnabled()) << scope;
            option->setChecked(true);
        };
        dialogAnswers_ = {pdf};
        Trigger("actExportPdf");
        return report_test::PdfText(pdf.toStdString());
    }
    // The names in the order they first appear in the text; those missing are left out.
    static std::vector<std::string> Order(const std::string& text, const std::vector<std::string>& names) {
        std::vector<std::pair<std::size_t, std::string>> found;
        for (const std::string& name : names)
            if (const std::size_t at = text.find(name); at != std::string::npos) found.emplace_back(at, name);
        std::ranges::sort(found);
        std::vector<std::string> order;
        for (const auto& [at, name] : found) order.push_back(name);
        return order;
    }
    int reports_ = 0;
};

const std::vector<std::string> kNames = {"Ada Lin", "Ben Okafor", "Carlos Mendez", "Dana Price"};

TEST_F(SheetReportTest, FollowsTheOrderShownAndTheChoiceOfCadets) {
    ASSERT_TRUE(window_->OpenRoster(WriteFile(QStringLiteral("class.csv"), kFourCadets)));
    table_->sortByColumn(kName, Qt::DescendingOrder);
    QTest::keySequence(window_.get(), QKeySequence(QStringLiteral("Ctrl+L")));  // Dana and Ada fail

    EXPECT_EQ(Order(Report("optShownCadets"), kNames), (std::vector<std::string>{"Dana Price", "Ada Lin"}));
    EXPECT_EQ(Order(Report("optAllCadets"), kNames),
              (std::vector<std::string>{"Dana Price", "Carlos Mendez", "Ben Okafor", "Ada Lin"}))
        << "all cadets, in the order of the sort";

    QTest::keySequence(window_.get(), QKeySequence(QStringLiteral("Ctrl+L")));
    table_->selectionModel()->select(table_->model()->index(2, kRun), QItemSelectionModel::ClearAndSelect);
    table_->selectionModel()->select(table_->model()->index(0, kName), QItemSelectionModel::Select);
    EXPECT_EQ(Order(Report("optSelectedCadets"), kNames), (std::vector<std::string>{"Dana Price", "Ben Okafor"}));
    EXPECT_TRUE(seams_.Messages.empty());
}

// A cadet with no score yet (a held-back typo) stays on the retest list and in the report's count of the class.
TEST_F(SheetReportTest, ACadetNotScoredIsShownAndCountedNeverDropped) {
    const QByteArray four(kFourCadets);
    const qsizetype rows = four.indexOf('\n') + 1;
    ASSERT_TRUE(window_->OpenRoster(WriteFile(
        QStringLiteral("class.csv"), four.left(rows) + "Gabriel Stone,M,40,8,30,2.06,80\r\n" + four.mid(rows))));
    QTest::keySequence(window_.get(), QKeySequence(QStringLiteral("Ctrl+L")));
    ASSERT_EQ(Cell(0, kName).toString(), QStringLiteral("Gabriel Stone"));
    EXPECT_EQ(Cell(0, kPassed).toString(), QStringLiteral("Not scored"));

    struct Case {
        const char* Scope;
        const char* ClassSize;
    };
    for (const Case& report : {Case{"optShownCadets", "Class size: 3"}, Case{"optAllCadets", "Class size: 5"}}) {
        SCOPED_TRACE(report.Scope);
        seams_.Messages.clear();
        const std::string text = Report(report.Scope);
        EXPECT_NE(text.find(report.ClassSize), std::string::npos) << text;
        EXPECT_NE(text.find("1 not scored: Gabriel Stone (row 1)"), std::string::npos) << text;
        EXPECT_NE(text.find("Gabriel Stone (row 1): not scored"), std::string::npos) << "in the class table";
        ASSERT_EQ(seams_.Messages.size(), 1u);
        EXPECT_TRUE(seams_.Messages[0].text.contains(QStringLiteral("the report names them as not scored")))
            << seams_.Messages[0].text.toStdString();
    }
    // The summary beside the table counts the class as the report of all cadets does.
    const std::string all = Report("optAllCadets");
    auto* classSize = test_support::FindControl<QLabel>(*window_, "lblClassSize");
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return classSize->text() == QStringLiteral("Class size: 5 (1 not scored yet)");
    })) << classSize->text().toStdString();
    const QString passed = test_support::FindControl<QLabel>(*window_, "lblPassed")->text();
    EXPECT_EQ(passed, QStringLiteral("Passed: 2 of 5 (40%)"));
    EXPECT_NE(all.find(passed.toStdString()), std::string::npos) << all;
}

// A value the grader accepted though implausible is marked on the report, which says what the mark means.
TEST_F(SheetReportTest, AnAcceptedImplausibleValueIsMarkedOnTheReport) {
    ASSERT_TRUE(window_->OpenRoster(WriteFile(QStringLiteral("class.csv"), kFourCadets)));
    GoTo(0, kRun);
    Type(QStringLiteral("2.06\n"));
    GoTo(0, kRun);
    Trigger("actAcceptImplausible");
    ASSERT_TRUE(Cell(0, kTotal).isValid());
    const std::string text = Report("optAllCadets");
    EXPECT_NE(text.find("0:02.1!"), std::string::npos) << text;
    EXPECT_NE(text.find("! marks a result outside its test's plausible range that the grader accepted as typed"),
              std::string::npos);
    EXPECT_EQ(text.find("1:45!"), std::string::npos) << "Ben's run is as typed";
}

TEST_F(SheetReportTest, DateClassAndGraderAreOnTheReportAndRemembered) {
    ASSERT_TRUE(window_->OpenRoster(WriteFile(QStringLiteral("class.csv"), kFourCadets)));
    const QDate testDate(2026, 5, 4);
    QDate offered;
    reportChoice_ = [&](QDialog& dialog) {
        auto* date = dialog.findChild<QDateEdit*>(QStringLiteral("dtTestDate"));
        ASSERT_NE(date, nullptr);
        offered = date->date();
        date->setDate(testDate);
        dialog.findChild<QLineEdit*>(QStringLiteral("txtClassName"))->setText(QStringLiteral("Unit 7"));
        dialog.findChild<QLineEdit*>(QStringLiteral("txtGraderName"))->setText(QStringLiteral("Sgt. Lee"));
    };
    const QString pdf = folder_.filePath(QStringLiteral("report.pdf"));
    dialogAnswers_ = {pdf};
    Trigger("actExportPdf");
    EXPECT_EQ(offered, QDate::currentDate()) << "today by default";
    const std::string text = report_test::PdfText(pdf.toStdString());
    EXPECT_NE(text.find("Unit 7"), std::string::npos);
    EXPECT_NE(text.find("Sgt. Lee"), std::string::npos);
    const std::string shortDate = QLocale().toString(testDate, QLocale::ShortFormat).toStdString();
    std::size_t cards = 0;
    for (std::size_t at = text.find("Test date: " + shortDate); at != std::string::npos;
         at = text.find("Test date: " + shortDate, at + 1))
        ++cards;
    EXPECT_EQ(cards, 4u) << "the date on every scorecard";
    // Each result in one form, with its unit.
    EXPECT_NE(text.find("1:55"), std::string::npos);
    EXPECT_NE(text.find("6'8\" (80 in)"), std::string::npos);
    EXPECT_TRUE(text.find("hang                    5 s") != std::string::npos || text.find("5s ") != std::string::npos)
        << "Dana's hang in seconds";

    // A new window offers the class and the grader again.
    window_ = std::make_unique<frmClassSheet>(SampleCharts());
    ASSERT_TRUE(window_->OpenRoster(folder_.filePath(QStringLiteral("class.csv"))));
    QString className;
    QString graderName;
    reportChoice_ = [&](QDialog& dialog) {
        className = dialog.findChild<QLineEdit*>(QStringLiteral("txtClassName"))->text();
        graderName = dialog.findChild<QLineEdit*>(QStringLiteral("txtGraderName"))->text();
    };
    dialogAnswers_ = {folder_.filePath(QStringLiteral("again.pdf"))};
    Trigger("actExportPdf");
    EXPECT_EQ(className, QStringLiteral("Unit 7"));
    EXPECT_EQ(graderName, QStringLiteral("Sgt. Lee"));
}

}  // namespace
}  // namespace classsheet::test
