/*
 * Writes class reports to a PDF in a scratch folder and reads them back as text, page count, page
 * size and font list, then checks what the pages say and how they are laid out. SampleClass builds
 * a report scored on the sample charts. The fixture writes it through WriteClassReportPdf and
 * keeps any failure's reason in error_. Further tests check ResultText and MeanPointsText on their
 * own, and check that both plots paint only inside the rectangle they are given.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <string>
#include <vector>

#include "platform/Paths.h"
#include "report/ClassReport.h"
#include "report/Plots.h"
#include "roster/ClassSummary.h"
#include "roster/ScoringCharts.h"
#include "tests/charts/ChartFixtures.h"
#include "tests/report/PdfText.h"

namespace report {
namespace {

using charts_test::ScratchFolder;

// A class of the given size scored on the sample charts: men and women, some failing, a name outside
// ASCII, one that a spreadsheet would run, and one whose letters a font would join.
ClassReport SampleClass(int size) {
    // The charts folder is given with a trailing separator before it is read.
    const std::optional<roster::ScoringCharts> charts =
        roster::ScoringCharts::Read(platform::WithTrailingSeparator(charts_test::kSampleCharts));
    EXPECT_TRUE(charts);
    ClassReport report{charts->List(), QDate(2026, 12, 13), {}};
    for (int i = 0; i < size; ++i) {
        roster::Cadet cadet;
        // Cadets 1 to 3 take these three names in order; every other cadet is "Cadet<i> Rowe", so
        // cadet 0 is "Cadet0 Rowe".
        const char* const special[] = {"Zoë Ångström", "=Formula Name", "Fifi Griffin"};         // a ligature's letters
        cadet.Name = i >= 1 && i <= 3 ? special[i - 1] : "Cadet" + std::to_string(i) + " Rowe";  // UTF-8, as rosters
        // Every third cadet, starting with cadet 0, is a woman; that is why cadet 0 is Female in
        // the gender test.
        cadet.Results.CadetGender = i % 3 == 0 ? charts::Gender::Female : charts::Gender::Male;
        // Multiplying by 37 and taking the remainder scatters the levels: cadet 1 gets 0.37, cadet
        // 2 gets 0.74 and cadet 3 gets 0.11, always within 0 to 0.99.
        const double level = (i * 37 % 100) / 100.0;  // spread over the range, not in order
        // Each of the five results rises with level, except the run, which falls: level 0.37 gives
        // a run of 150 - 18.5 = 131.5.
        cadet.Results.Values = {20 + 50 * level, 2 + 30 * level, 10 + 50 * level, 150 - 50 * level, 55 + 35 * level};
        for (int kind = 0; kind < charts::kTestKindCount; ++kind)
            cadet.Entered[kind] = QString::number(cadet.Results.Values[kind]).toStdString();
        // Each cadet is scored on the same charts the report lists, so totals and passes come from
        // the charts and not from the test.
        report.Cadets.push_back({cadet, charts->Score(cadet.Results)});
    }
    return report;
}

class ClassReportTest : public ::testing::Test {
  protected:
    // Each test's fixture has its own scratch folder, so every test writes and reads a fresh
    // report.pdf.
    std::string Pdf() const { return folder_.Folder() + "report.pdf"; }

    RenderOutcome Write(const ClassReport& report, const QLocale& locale = QLocale::c(),
                        const ReportProgress& progress = {}) {
        // A failure's reason lands in error_, which the tests print when a write does not finish.
        return WriteClassReportPdf(QString::fromStdString(Pdf()), report, locale, error_, progress);
    }

    ScratchFolder folder_;
    QString error_;
};

TEST_F(ClassReportTest, EveryCadetsNameAndTotalAndThePassedLineReadBackAsText) {
    const ClassReport report = SampleClass(40);
    ASSERT_EQ(Write(report), RenderOutcome::Finished) << error_.toStdString();
    const std::string text = report_test::PdfText(Pdf());
    ASSERT_FALSE(text.empty());

    int passed = 0;
    for (const roster::ScoredCadet& cadet : report.Cadets) {
        passed += cadet.Score.Passed;
        const std::string total = "Total points: " + std::to_string(cadet.Score.Total);
        // The scorecard: the name as the heading, its total below it. The text read back is UTF-8.
        const std::string& heading = cadet.Entry.Name;
        // The name followed by a line break is the scorecard heading on a line of its own. The
        // total is then looked for only after that heading.
        const std::size_t name = text.find(heading + "\n");
        ASSERT_NE(name, std::string::npos) << heading;
        EXPECT_NE(text.find(total, name), std::string::npos) << heading;
    }
    // The sample has to hold both passes and failures, or the passed line would not show the count
    // being worked out.
    ASSERT_GT(passed, 0);
    ASSERT_LT(passed, 40);
    // The passed line is built from the same scores with pass mark 500, so the test expects
    // exactly the line the summary page must print.
    const std::string passedLine = roster::PassedLine(roster::SummarizeClass(
        [&] {
            std::vector<charts::ScoreSummary> scores;
            for (const auto& cadet : report.Cadets) scores.push_back(cadet.Score);
            return scores;
        }(),
        500));
    EXPECT_TRUE(passedLine.starts_with("Passed: " + std::to_string(passed) + " of 40 ("));
    EXPECT_NE(text.find(passedLine), std::string::npos) << passedLine;
    EXPECT_NE(text.find("Sample charts invented for trying out Fitmark"), std::string::npos);
    EXPECT_NE(text.find("Pass mark 500"), std::string::npos);
}

// Forty scorecards at three a page need 14 pages; with the summary page and one table page that
// makes 16.
TEST_F(ClassReportTest, FortyCadetsTakeSixteenA4PagesEachNumbered) {
    const ClassReport report = SampleClass(40);
    ASSERT_EQ(Write(report), RenderOutcome::Finished);
    // A summary page, one page of the class table, and fourteen pages of three scorecards.
    EXPECT_EQ(report_test::PdfPageCount(Pdf()), 16);
    const std::string text = report_test::PdfText(Pdf());
    for (int page = 1; page <= 16; ++page)
        EXPECT_NE(text.find("Page " + std::to_string(page) + " of 16"), std::string::npos) << page;
    // The C locale gives A4, as PageSizeFollowsTheLocale checks.
    EXPECT_NE(report_test::PdfInfo(Pdf()).find("(A4)"), std::string::npos);
}

TEST_F(ClassReportTest, TheTableHeaderIsRepeatedOnEachOfItsPages) {
    const ClassReport report = SampleClass(120);
    ASSERT_EQ(Write(report), RenderOutcome::Finished);
    const std::string text = report_test::PdfText(Pdf());
    // pdftotext -layout pads the columns with blanks, so the header words may be separated by any
    // number of spaces.
    const QRegularExpression header(QStringLiteral("Name +Gender +Sit-ups +Pull-ups +Push-ups +Run +Jump +Total"));
    EXPECT_EQ(QString::fromStdString(text).count(header), 3);  // 120 rows at 52 a page
    // One summary page, three table pages, and 120 scorecards at three a page, which is 40 pages.
    EXPECT_EQ(report_test::PdfPageCount(Pdf()), 1 + 3 + 40);
}

// Cadets with no score count in the class, are named on the summary page and close the class table, and get no
// scorecard: 52 scored and 3 not scored fill two pages of the table (52 rows a page) and 18 of scorecards.
TEST_F(ClassReportTest, CadetsNotScoredCountInTheClassAndCloseTheTable) {
    ClassReport report = SampleClass(52);
    // The blank name is printed as "(no name)". With the 52 scored cadets the class counts 55, and
    // 55 rows at 52 a page take two table pages.
    report.NotScored = {{"Gabriel Stone", QStringLiteral("row 1")},
                        {" ", QStringLiteral("row 7")},
                        {"Ann Lee", QStringLiteral("row 60")}};
    ASSERT_EQ(Write(report), RenderOutcome::Finished);
    const std::string text = report_test::PdfText(Pdf());
    EXPECT_NE(text.find("Class size: 55"), std::string::npos) << text;
    EXPECT_NE(text.find("3 not scored: Gabriel Stone (row 1), (no name) (row 7), Ann Lee (row 60)"), std::string::npos);
    // This is the first place the last scored cadet's name shows up. The not-scored rows must come
    // later in the text.
    const std::size_t lastScored = text.find(report.Cadets.back().Entry.Name);
    for (const char* row : {"Gabriel Stone (row 1): not scored", "(no name) (row 7): not scored"})
        EXPECT_GT(text.find(row), lastScored) << row << ": after the scored cadets";
    // A name followed by a line break would be a scorecard heading, and a cadet with no score gets
    // none. The 52 scorecards at three a page take 18 pages.
    EXPECT_EQ(text.find("Gabriel Stone\n"), std::string::npos) << "no scorecard";
    EXPECT_EQ(report_test::PdfPageCount(Pdf()), 1 + 2 + 18);
}

TEST_F(ClassReportTest, FontsAreEmbedded) {
    ASSERT_EQ(Write(SampleClass(3)), RenderOutcome::Finished);
    const std::string fonts = report_test::PdfFonts(Pdf());
    // pdffonts: a header of two lines, then one line per font whose "emb" column says yes.
    std::istringstream lines(fonts);
    std::string line;
    int count = 0;
    // The first two lines of pdffonts output are its header, so only the lines after them are
    // counted as fonts.
    for (int i = 0; std::getline(lines, line); ++i) {
        if (i < 2) continue;
        ++count;
        EXPECT_NE(line.find(" yes "), std::string::npos) << line;
    }
    EXPECT_GT(count, 0) << fonts;
}

TEST_F(ClassReportTest, PageSizeFollowsTheLocale) {
    // The United States and Canada get Letter; the United Kingdom, Germany and the C locale get
    // A4.
    EXPECT_EQ(PageSizeForLocale(QLocale(QLocale::English, QLocale::UnitedStates)), QPageSize::Letter);
    EXPECT_EQ(PageSizeForLocale(QLocale(QLocale::French, QLocale::Canada)), QPageSize::Letter);
    EXPECT_EQ(PageSizeForLocale(QLocale(QLocale::English, QLocale::UnitedKingdom)), QPageSize::A4);
    EXPECT_EQ(PageSizeForLocale(QLocale(QLocale::German, QLocale::Germany)), QPageSize::A4);
    EXPECT_EQ(PageSizeForLocale(QLocale::c()), QPageSize::A4);

    ASSERT_EQ(Write(SampleClass(3), QLocale(QLocale::English, QLocale::UnitedStates)), RenderOutcome::Finished);
    // Letter is 8.5 by 11 inches, which at 72 points an inch is 612 by 792 points.
    EXPECT_NE(report_test::PdfInfo(Pdf()).find("612 x 792 pts (letter)"), std::string::npos);
}

TEST_F(ClassReportTest, ProgressAfterEveryPageAndCancelLeavesTheFileAsItWas) {
    const ClassReport report = SampleClass(10);
    std::vector<std::pair<int, int>> calls;
    ASSERT_EQ(Write(report, QLocale::c(),
                    [&](int done, int count) {
                        calls.emplace_back(done, count);
                        return true;
                    }),
              RenderOutcome::Finished);
    // One summary page, one table page, and ten scorecards at three a page, which is four pages.
    const int pages = 1 + 1 + 4;
    ASSERT_EQ(calls.size(), std::size_t(pages));
    // The callback runs once per page, in order, with the pages done so far and the total: (1, 6)
    // up to (6, 6).
    for (int page = 1; page <= pages; ++page) EXPECT_EQ(calls[page - 1], std::make_pair(page, pages));

    charts_test::WriteFile(Pdf(), "the old report");
    // The callback returns false once three pages are done. The write must then report Cancelled
    // and leave the existing file's content untouched.
    EXPECT_EQ(Write(report, QLocale::c(), [](int done, int) { return done < 3; }), RenderOutcome::Cancelled);
    EXPECT_EQ(charts_test::ReadFile(Pdf()), "the old report");
}

TEST_F(ClassReportTest, AFileThatCannotBeWrittenIsAFailureWithItsReason) {
    // The "missing" folder is never created, so the file cannot be opened for writing.
    const QString path = QString::fromStdString(folder_.Folder() + "missing/report.pdf");
    EXPECT_EQ(WriteClassReportPdf(path, SampleClass(3), QLocale::c(), error_), RenderOutcome::Failed);
    EXPECT_FALSE(error_.isEmpty());
}

TEST_F(ClassReportTest, AnEmptyClassStillGivesASummaryAndATable) {
    // With no cadets there are no scorecards, so only the summary page and the table page remain.
    ASSERT_EQ(Write(SampleClass(0)), RenderOutcome::Finished);
    EXPECT_EQ(report_test::PdfPageCount(Pdf()), 2);
    const std::string text = report_test::PdfText(Pdf());
    EXPECT_NE(text.find("Passed: 0 of 0"), std::string::npos);
    EXPECT_NE(text.find("\u2013"), std::string::npos) << "a mean of no cadets is a dash";
    // No mean may be printed as 0.0 when no cadet was scored.
    EXPECT_EQ(text.find(": 0.0"), std::string::npos) << text;
}

// The run is in seconds and printed as m:ss with a tenth only when there is one: 65.5 gives
// 1:05.5. 59.96 rounds to 60.0 and carries to 1:00. Long jumps are in inches, printed as feet and
// inches with the inches after: 70 gives 5'10". A woman's pull-ups are printed in seconds.
TEST(ReportTexts, EachResultInOneFormWithItsUnit) {
    using charts::Gender;
    using charts::TestKind;
    const struct {
        TestKind Kind;
        Gender CadetGender;
        double Value;
        const char* Printed;
    } cases[] = {
        {TestKind::SitUps, Gender::Male, 45, "45"},
        {TestKind::PullUps, Gender::Male, 12, "12"},
        {TestKind::PullUps, Gender::Female, 30, "30 s"},
        {TestKind::PullUps, Gender::Female, 7.5, "7.5 s"},
        {TestKind::PushUps, Gender::Female, 0, "0"},
        {TestKind::Run, Gender::Male, 110, "1:50"},
        {TestKind::Run, Gender::Male, 126, "2:06"},
        {TestKind::Run, Gender::Male, 65.5, "1:05.5"},
        {TestKind::Run, Gender::Male, 59.96, "1:00"},
        {TestKind::Run, Gender::Female, 45, "0:45"},
        {TestKind::LongJump, Gender::Male, 70, "5'10\" (70 in)"},
        {TestKind::LongJump, Gender::Male, 72, "6'0\" (72 in)"},
        {TestKind::LongJump, Gender::Female, 62.5, "5'2.5\" (62.5 in)"},
        {TestKind::LongJump, Gender::Female, 11, "0'11\" (11 in)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResultText(c.Kind, c.CadetGender, c.Value, QLocale::c()).toStdString(), c.Printed) << c.Value;
    // The German locale uses a decimal comma in the tenths of the run.
    EXPECT_EQ(ResultText(TestKind::Run, Gender::Male, 65.5, QLocale(QLocale::German)), QStringLiteral("1:05,5"));
}

TEST(ReportTexts, AMeanOfAnEmptyClassIsADash) {
    // The first value is printed to one decimal, so 45.25 gives 45.3. A count of zero alone gives
    // the dash; a mean of 0 over three cadets still prints 0.0.
    EXPECT_EQ(MeanPointsText(0, 0, QLocale::c()), QStringLiteral("\u2013"));
    EXPECT_EQ(MeanPointsText(0, 3, QLocale::c()), QStringLiteral("0.0"));
    EXPECT_EQ(MeanPointsText(45.25, 3, QLocale::c()), QStringLiteral("45.3"));
}

TEST_F(ClassReportTest, ClassGraderAndResultsAreOnTheScorecards) {
    ClassReport report = SampleClass(3);
    report.ClassName = QStringLiteral("Unit 7");
    report.GraderName = QStringLiteral("Sgt. Lee");
    // A run of 126 seconds should show as 2:06 on that cadet's scorecard.
    report.Cadets[0].Entry.Results.Values[int(charts::TestKind::Run)] = 126;
    ASSERT_EQ(Write(report), RenderOutcome::Finished) << error_.toStdString();
    const std::string text = report_test::PdfText(Pdf());
    EXPECT_NE(text.find("Class: Unit 7"), std::string::npos);
    EXPECT_NE(text.find("Sgt. Lee"), std::string::npos);
    EXPECT_NE(text.find("2:06"), std::string::npos);
    // " in)" is the tail of a long jump's form, so the long jumps are printed too.
    EXPECT_NE(text.find(" in)"), std::string::npos);
}

// A result the grader accepted though implausible is marked where it shows (its scorecard, its points in the table),
// and the report says what the mark means; a class with none has neither mark nor note.
TEST_F(ClassReportTest, AcceptedImplausibleResultsAreMarkedAndTheMarkExplained) {
    const std::string note = "! marks a result outside its test's plausible range that the grader accepted as typed";
    // A class with no accepted result must leave out the note entirely.
    ClassReport plain = SampleClass(3);
    ASSERT_EQ(Write(plain), RenderOutcome::Finished);
    EXPECT_EQ(report_test::PdfText(Pdf()).find(note), std::string::npos);

    ClassReport report = SampleClass(3);
    roster::Cadet& fast = report.Cadets[1].Entry;
    // The 2.1-second run is marked as accepted. Its points are set straight on the score to 200,
    // so the table's "200!" comes from this value and not from rescoring.
    fast.Results.Values[int(charts::TestKind::Run)] = 2.1;
    fast.Accepted[int(charts::TestKind::Run)] = true;
    report.Cadets[1].Score.TestPoints[int(charts::TestKind::Run)] = 200;
    ASSERT_EQ(Write(report), RenderOutcome::Finished);
    const std::string text = report_test::PdfText(Pdf());
    EXPECT_NE(text.find("0:02.1!"), std::string::npos) << text;
    EXPECT_NE(text.find("200!"), std::string::npos) << "the points in the class table";
    std::size_t notes = 0;
    for (std::size_t at = text.find(note); at != std::string::npos; at = text.find(note, at + 1)) ++notes;
    EXPECT_EQ(notes, 2u) << "on the summary page and the marked cadet's scorecard";
    // No sample name or other text holds "!", so four means the two marks plus the two notes.
    EXPECT_EQ(std::ranges::count(text, '!'), 4) << "the two marks and the two notes, nothing else";
}

// A gender unlike the class book's for the name on the date before is marked on the cadet's scorecard and table row,
// and the report says what the mark means.
TEST_F(ClassReportTest, AGenderToCheckIsMarkedAndTheMarkExplained) {
    ClassReport report = SampleClass(3);
    // Cadet 0 is a woman in SampleClass, so the mark shows as "Female?".
    ASSERT_EQ(report.Cadets[0].Entry.Results.CadetGender, charts::Gender::Female);
    report.Cadets[0].Entry.GenderDiffers = true;
    ASSERT_EQ(Write(report), RenderOutcome::Finished);
    const std::string text = report_test::PdfText(Pdf());
    EXPECT_NE(text.find("Gender: Female?"), std::string::npos) << text;
    const std::string note = "? marks a gender unlike the class book's for the name on the test date before";
    std::size_t notes = 0;
    for (std::size_t at = text.find(note); at != std::string::npos; at = text.find(note, at + 1)) ++notes;
    EXPECT_EQ(notes, 2u) << "on the summary page and the marked cadet's scorecard";
    // The first "Female?" is on the scorecard; another one later in the text is the class table
    // row.
    const std::size_t card = text.find("Female?");
    EXPECT_NE(text.find("Female?", card + 1), std::string::npos) << "in the class table too";
}

// The plots paint inside their rectangle only, whatever the class.
TEST(Plots, PaintInsideTheirRectangle) {
    // An empty class, a single cadet and a full class each have to stay within the rectangle.
    for (const int size : {0, 1, 40}) {
        const ClassReport report = SampleClass(size);
        std::vector<charts::ScoreSummary> scores;
        for (const auto& cadet : report.Cadets) scores.push_back(cadet.Score);
        const roster::ClassSummary summary = roster::SummarizeClass(scores, 500);
        for (const auto paint : {PaintTotalsHistogram, PaintMeanPointsBars}) {
            QImage image(400, 300, QImage::Format_RGB32);
            image.fill(Qt::white);
            // The area leaves a white margin on every side of the image, so any stray paint
            // outside it shows up.
            const QRect area(50, 40, 300, 200);
            {
                QPainter painter(&image);
                paint(painter, area, summary);
            }
            int inside = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    if (image.pixel(x, y) == qRgb(255, 255, 255)) continue;
                    // Every non-white pixel must lie within the area grown by one pixel on each
                    // side.
                    ASSERT_TRUE(area.adjusted(-1, -1, 1, 1).contains(x, y)) << size << ": " << x << "," << y;
                    ++inside;
                }
            // Something must be painted even for an empty class.
            EXPECT_GT(inside, 0);
        }
    }
}

}  // namespace
}  // namespace report
