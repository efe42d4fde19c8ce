#include <gtest/gtest.h>

#include <QRegularExpression>
#include <string>

#include "classbook/Progress.h"
#include "report/ProgressReport.h"
#include "tests/classbook/BookFixtures.h"
#include "tests/report/PdfText.h"

namespace report {
namespace {

using charts_test::ScratchFolder;
using classbook_test::Day;
using classbook_test::Man;
using classbook_test::Woman;

class ProgressReportTest : public ::testing::Test {
  protected:
    std::string Pdf() const { return folder_.Folder() + "progress.pdf"; }

    void Import(const char* day, const std::vector<roster::ScoredCadet>& cadets) {
        const classbook::Result<classbook::ImportSummary> imported =
            book_.ImportRoster(Day(day), classbook_test::kEdition, cadets, false);
        ASSERT_TRUE(std::holds_alternative<classbook::ImportSummary>(imported))
            << std::get<classbook::BookError>(imported).Message;
    }

    // The report of the whole book on 2026-08-01, written and read back as text.
    std::string WrittenText(std::optional<classbook::Date> from = std::nullopt) {
        const ProgressReport report{
            classbook_test::Value(classbook::ReadProgress(book_, from, std::nullopt, Day("2026-08-01"))),
            QStringLiteral("class.fitbook"), QStringLiteral("Alpha Flight")};
        QString error;
        EXPECT_EQ(WriteProgressReportPdf(QString::fromStdString(Pdf()), report, QLocale::c(), error),
                  RenderOutcome::Finished)
            << error.toStdString();
        return report_test::PdfText(Pdf());
    }

    // True when a line of the text (a page's first line after its form feed) starts with the words in order, with
    // any blanks between them; more words may follow.
    static bool HasLine(const std::string& text, const QStringList& words) {
        QStringList escaped;
        for (const QString& word : words) escaped << QRegularExpression::escape(word);
        const QRegularExpression line(QStringLiteral("(^|[\\n\\f]) *") + escaped.join(QStringLiteral(" +")) +
                                      QStringLiteral("( [^\\n]*)?(\\n|$)"));
        return QString::fromStdString(text).contains(line);
    }

    ScratchFolder folder_;
    classbook::ClassBook book_ = classbook_test::OpenBook(folder_.Folder() + "class.fitbook");
};

// Ann rises from failing to passing, Bob falls, Cy joins at the second date and Dee is only on the first.
TEST_F(ProgressReportTest, TheClassPageTheCadetsSideBySideAndWhoIsDueReadBack) {
    Import("2026-01-12", {Woman("Ann Ames", 80), Man("Bob Burr", 120), Woman("Dee Dunn", 100)});
    Import("2026-04-13", {Woman("Ann Ames", 110), Man("Bob Burr", 90), Man("Cy Cole", 100)});
    const std::string text = WrittenText();
    ASSERT_FALSE(text.empty());

    EXPECT_TRUE(HasLine(text, {"Progress Report"}));
    EXPECT_TRUE(HasLine(text, {"Class book: class.fitbook"}));
    EXPECT_TRUE(HasLine(text, {"Class: Alpha Flight"}));
    EXPECT_TRUE(HasLine(text, {"Test dates: 2, from 2026-01-12 to 2026-04-13"}));
    EXPECT_TRUE(HasLine(text, {"Compared: 2026-01-12 and 2026-04-13"}));
    // Date, class size, passed, pass rate, mean total, pass mark.
    EXPECT_TRUE(HasLine(text, {"2026-01-12", "3", "2", "66.7%", "500.0", "500"})) << text;
    EXPECT_TRUE(HasLine(text, {"2026-04-13", "3", "2", "66.7%", "500.0", "500"}));
    // The plots' dates along their bottoms, twice each.
    EXPECT_TRUE(HasLine(text, {"2026-01-12", "2026-04-13", "2026-01-12", "2026-04-13"}));

    // Only Ann rose.
    const std::size_t improved = text.find("Most improved");
    ASSERT_NE(improved, std::string::npos);
    EXPECT_TRUE(HasLine(text.substr(improved), {"Ann Ames", "400", "550", "+150"}));
    EXPECT_EQ(text.find("Bob Burr", improved), text.find("Bob Burr (Male)"));

    EXPECT_TRUE(HasLine(text, {"Cadets: 2026-01-12 and 2026-04-13"}));
    EXPECT_TRUE(HasLine(text, {"Test", "2026-01-12", "Points", "2026-04-13", "Points", "Change"}));
    const std::size_t ann = text.find("Ann Ames (Female)");
    ASSERT_NE(ann, std::string::npos);
    // The results (here the points), the points, and the change; a woman hangs, in seconds.
    EXPECT_TRUE(HasLine(text.substr(ann), {"Flexed-arm hang", "80 s", "80", "110 s", "110", "+30"}));
    EXPECT_TRUE(HasLine(text.substr(ann), {"Total", "400", "550", "+150"}));
    EXPECT_TRUE(HasLine(text.substr(ann), {"Passed", "No", "Yes"}));
    const std::size_t bob = text.find("Bob Burr (Male)");
    EXPECT_TRUE(HasLine(text.substr(bob), {"Pull-ups", "120", "120", "90", "90", "-30"}));
    const std::size_t cy = text.find("Cy Cole (Male)");
    EXPECT_TRUE(HasLine(text.substr(cy), {"Sit-ups", "not tested", "\u2013", "100", "100"}));
    EXPECT_TRUE(HasLine(text.substr(cy), {"Total", "\u2013", "500"}));
    const std::size_t dee = text.find("Dee Dunn (Female)");
    EXPECT_TRUE(HasLine(text.substr(dee), {"Total", "500", "\u2013"}));

    // Passes are good for six months: the April passes still hold, the January ones ran out in July.
    const std::size_t due = text.find("Who is due");
    ASSERT_NE(due, std::string::npos);
    EXPECT_TRUE(HasLine(text, {"A pass is good for 6 months. On 2026-08-01, 2 of 4 cadets are due."}));
    EXPECT_TRUE(HasLine(text.substr(due), {"Name", "Gender", "Last passed", "Due"}));
    EXPECT_TRUE(HasLine(text.substr(due), {"Ann Ames", "Female", "2026-04-13"}));
    EXPECT_FALSE(HasLine(text.substr(due), {"Ann Ames", "Female", "2026-04-13", "due"}));
    EXPECT_TRUE(HasLine(text.substr(due), {"Bob Burr", "Male", "2026-01-12", "due"}));
    EXPECT_TRUE(HasLine(text.substr(due), {"Cy Cole", "Male", "2026-04-13"}));
    EXPECT_TRUE(HasLine(text.substr(due), {"Dee Dunn", "Female", "2026-01-12", "due"}));
}

// Each result in the one form the class report prints it in, whichever form it was typed in.
TEST_F(ProgressReportTest, ResultsArePrintedAsTheClassReportPrintsThem) {
    const auto typed = [](roster::ScoredCadet cadet, std::array<std::string, charts::kTestKindCount> entered) {
        cadet.Entry.Entered = std::move(entered);
        return cadet;
    };
    Import("2026-01-12", {typed(Woman("Kira Tanaka", 80), {"49", "46", "35", "119", "81"}),
                          typed(Man("Aaron Whitfield", 80), {"47", "9", "45", "1:54", "6'5"})});
    Import("2026-04-13", {typed(Woman("Kira Tanaka", 90), {"50", "47.5", "36", "1:59", "6'9"}),
                          typed(Man("Aaron Whitfield", 90), {"47", "9", "45", "2.06!", "77.5"})});
    const std::string text = WrittenText();
    const std::string kira = text.substr(text.find("Kira Tanaka (Female)"));
    EXPECT_TRUE(HasLine(kira, {"Flexed-arm hang", "46 s", "80", "47.5 s", "90"})) << kira;
    EXPECT_TRUE(HasLine(kira, {"600-yd run", "1:59", "80", "1:59", "90"}));
    EXPECT_TRUE(HasLine(kira, {"Standing long jump", "6'9\" (81 in)", "80", "6'9\" (81 in)", "90"}));
    const std::string aaron = text.substr(text.find("Aaron Whitfield (Male)"));
    EXPECT_TRUE(HasLine(aaron, {"Pull-ups", "9", "80", "9", "90"}));
    EXPECT_TRUE(HasLine(aaron, {"600-yd run", "1:54", "80", "0:02.1!", "90"})) << "an accepted value keeps its mark";
    EXPECT_TRUE(HasLine(aaron, {"Standing long jump", "6'5\" (77 in)", "80", "6'5.5\" (77.5 in)", "90"}));
}

TEST_F(ProgressReportTest, NoRiseIsSaidSoAndOneDateComparesWithItself) {
    Import("2026-01-12", {Woman("Ann Ames", 80), Man("Bob Burr", 120)});
    const std::string text = WrittenText();
    EXPECT_TRUE(HasLine(text, {"No cadet's total rose from 2026-01-12 to 2026-01-12."}));
    EXPECT_TRUE(HasLine(text, {"Total", "400", "400", "0"}));
    EXPECT_TRUE(HasLine(text, {"Ann Ames", "Female", "never", "due"}));
}

// Sixty cadets: the class page, five cadets a page on A4, and the due list over two pages, each page numbered.
TEST_F(ProgressReportTest, ALargeClassRunsOverNumberedPages) {
    std::vector<roster::ScoredCadet> cadets;
    for (int i = 0; i < 60; ++i) cadets.push_back(Man("Cadet " + std::to_string(100 + i), 90 + i % 20));
    Import("2026-01-12", cadets);
    const std::string text = WrittenText();
    const int pages = 1 + 12 + 2;
    EXPECT_EQ(report_test::PdfPageCount(Pdf()), pages);
    for (int page = 1; page <= pages; ++page)
        EXPECT_NE(text.find("Page " + std::to_string(page) + " of " + std::to_string(pages)), std::string::npos);
    for (int i = 0; i < 60; ++i) {
        const std::string name = "Cadet " + std::to_string(100 + i);
        EXPECT_NE(text.find(name + " (Male)"), std::string::npos) << name;
        EXPECT_TRUE(HasLine(text.substr(text.find("Who is due")), {name.c_str(), "Male"})) << name;
    }
}

}  // namespace
}  // namespace report
