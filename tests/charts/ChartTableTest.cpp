/*
 * Tests how a chart becomes the text shown to the user. RenderChart lays out the title, a heading
 * and one line per row, with the result padded to a 15-character column and followed by the
 * points. It also builds the recommended caption from the rows, the test kind, a recommended
 * points value and a decimal separator. ShowChart reads the chart file for a kind and gender from
 * a folder and renders it the same way.
 */
#include <gtest/gtest.h>

#include "charts/ChartTable.h"
#include "tests/charts/ChartFixtures.h"

namespace charts {
namespace {

std::string Spaces(int count) {
    return std::string(count, ' ');
}

// Builds a chart with a fixed title and no damage, so only the rows and the unit vary between
// cases.
Chart MakeChart(std::vector<ChartRow> rows, std::string unit = "Reps") {
    return Chart{"Title line", std::move(unit), std::move(rows), std::nullopt};
}

// The lines after the title and heading.
std::string RowLines(const ChartView& view) {
    // Finds the second CRLF, the end of the heading; every line of the table ends with CRLF.
    const std::size_t headingEnd = view.ChartTable.find("\r\n", view.ChartTable.find("\r\n") + 2);
    return view.ChartTable.substr(headingEnd + 2);
}

TEST(RenderChart, EachRowFormFillsTheResultColumn) {
    // Each result is padded to 15 characters before the points, e.g. "26 & up" is 7 characters
    // plus 8 spaces; a result of exactly 15 characters gets no space, and a longer one still gets
    // a single space.
    const std::pair<ChartRow, std::string> cases[] = {
        {{5, 5, 3}, "5" + Spaces(14) + "3"},
        {{26, -1, 30}, "26 & up" + Spaces(8) + "30"},
        {{0, 20, 1}, "20 & lower" + Spaces(5) + "1"},
        {{22, 25, 20}, "22-25" + Spaces(10) + "20"},
        {{0, 0, 4}, "0" + Spaces(14) + "4"},
        {{1.5, 2.5, 7.5}, "1.5-2.5" + Spaces(8) + "7.5"},  // points shown as stored
        {{123456789012345, 123456789012345, 1},
         "123456789012345"
         "1"},                                                 // exactly fills the column
        {{123456789, 987654321, 5}, "123456789-987654321 5"},  // too wide: one space still parts them
    };
    for (const auto& [row, line] : cases)
        EXPECT_EQ(RowLines(RenderChart(MakeChart({row}), TestKind::SitUps, 0, ".")), line + "\r\n");
}

TEST(RenderChart, TitleHeadingAndDecimalSeparator) {
    const ChartView view =
        RenderChart(MakeChart({{1.5, -1, 2.5}, {3, 3, 0}}, "Repetitions in two minutes"), TestKind::SitUps, 0, ",");
    // The unit is cut to 13 characters so that the two spaces after it bring Points to column 16;
    // the same cut unit appears in the caption, and the comma replaces the decimal point in
    // results, points and caption.
    EXPECT_EQ(view.ChartTable,
              "Title line\r\n"
              "Repetitions i" +
                  Spaces(2) +
                  "Points\r\n"
                  "1,5 & up" +
                  Spaces(7) + "2,5\r\n");  // the 0-point row has no line
    EXPECT_EQ(view.RecommendedCaption, "Recommended Repetitions i For Sit-Ups: 1,5");
}

struct CaptionCase {
    const char* Name;
    TestKind Kind;
    std::vector<ChartRow> Rows;
    std::int32_t Recommended;
    std::string Unit;
    const char* Caption;
};

TEST(RenderChart, RecommendedCaption) {
    // Count charts rise in points and run charts fall, so a count takes the first Low that reaches
    // the recommended points and a run the last Low that still reaches them.
    const std::vector<ChartRow> count = {{0, 9, 0}, {10, 14, 50}, {15, 19, 100}, {20, -1, 150}};
    const std::vector<ChartRow> run = {{0, 95, 200}, {96, 100, 100}, {101, 105, 60}, {106, -1, 0}};
    // With 100 recommended, the first count row with at least 100 points is {15,19,100}, giving
    // 15; in the run chart {0,95,200} and {96,100,100} reach 100, and 96 is the last of them. When
    // no row qualifies a count falls back to its last Low and a run to 0; with 0 recommended every
    // run row qualifies, giving 106.
    const CaptionCase cases[] = {
        {"count reaching the mark", TestKind::PushUps, count, 100, "Reps", "Recommended Reps For Push-Ups: 15"},
        {"count, recommended 0: a 0-point first row qualifies", TestKind::SitUps, count, 0, "Reps",
         "Recommended Reps For Sit-Ups: 0"},
        {"count never reaching the mark: last Low", TestKind::LongJump, count, 999, "Inches",
         "Recommended Inches For Standing Long Jump: 20"},
        {"run: the Low before the points drop", TestKind::Run, run, 100, "Seconds", "Recommended Seconds For Run: 96"},
        {"run, first row already below: 0", TestKind::Run, run, 201, "Seconds", "Recommended Seconds For Run: 0"},
        {"run, recommended 0: last Low", TestKind::Run, run, 0, "Seconds", "Recommended Seconds For Run: 106"},
        {"unit containing TEST", TestKind::PullUps, count, 100, "TEST done",
         "Recommended Pull-Ups done For Pull-Ups: 15"},
        {"no rows", TestKind::SitUps, {}, 100, "Reps", "Recommended Reps For Sit-Ups: "},
    };
    // TEST in the unit is replaced by the test's name, as the Pull-Ups case shows; with no rows
    // the number is left empty.
    for (const CaptionCase& c : cases)
        EXPECT_EQ(RenderChart(MakeChart(c.Rows, c.Unit), c.Kind, c.Recommended, ".").RecommendedCaption, c.Caption)
            << c.Name;
}

TEST(RenderChart, ChartWithoutRowsIsTwoLines) {
    // Without rows the table is just the title and the heading.
    EXPECT_EQ(RenderChart(MakeChart({}), TestKind::Run, 100, ".").ChartTable,
              "Title line\r\nReps" + Spaces(11) + "Points\r\n");
}

TEST(ShowChart, ReadsTheChartOfKindAndGender) {
    const std::string samples = charts_test::kSampleCharts + "/";
    const auto view = ShowChart(samples, TestKind::SitUps, Gender::Male, 100, ".");
    ASSERT_TRUE(view);
    EXPECT_TRUE(
        view->ChartTable.starts_with("Sit-Ups in 2 Minutes, Men (invented sample chart)\r\nRepetitions    Points\r\n"));
    EXPECT_EQ(view->RecommendedCaption, "Recommended Repetitions For Sit-Ups: 45");
    // A kind outside the accepted range, or a folder without that chart, gives no view.
    EXPECT_FALSE(ShowChart(samples, TestKind(5), Gender::Male, 100, "."));
    EXPECT_FALSE(ShowChart(charts_test::kChartFixtures + "/", TestKind::SitUps, Gender::Male, 100, "."));
}

TEST(ShowChart, DamagedChartShowsTheRowsBeforeTheDamage) {
    charts_test::ScratchFolder ws;
    std::filesystem::copy_file(charts_test::kChartFixtures + "/not_a_number.dat", ws.Path() / "situps_m.dat");
    // not_a_number.dat keeps two rows before its damage, and only those are rendered; with 100
    // recommended neither row reaches it, so the caption falls back to the last Low, 15.
    const auto view = ShowChart(ws.Folder(), TestKind::SitUps, Gender::Male, 100, ".");
    ASSERT_TRUE(view);
    EXPECT_EQ(RowLines(*view), "10-14" + Spaces(10) + "20\r\n" + "15-19" + Spaces(10) + "40\r\n");
    EXPECT_EQ(view->RecommendedCaption, "Recommended Repetitions For Sit-Ups: 15");
}

}  // namespace
}  // namespace charts
