/*
 * Tests the chart file layer: building chart paths from kind and gender, parsing chart files into
 * title, unit, rows and damage, classifying rows, and reading the pass mark from the chart list.
 * ParseChart works on bytes and ReadChart on a path, and ReadChart returns nothing when the file
 * cannot be opened. Both keep the rows read before any damage and record the damage by kind, row
 * and line. ParseChartList and ReadChartList are checked the same way against the list's first
 * four lines.
 */
#include <gtest/gtest.h>

#include "charts/ChartFile.h"
#include "charts/TestKind.h"
#include "tests/charts/ChartFixtures.h"

namespace charts {
namespace {

using charts_test::kChartFixtures;

TEST(ChartFilePath, JoinsWorkspacePrefixAndLetter) {
    const std::string ws = "/opt/fitmark/tempchart/";
    EXPECT_EQ(ChartFilePath(ws, TestKind::PullUps, Gender::Female), ws + "pullups_f.dat");
    EXPECT_EQ(ChartFilePath(ws, TestKind::Run, Gender::Male), ws + "run_m.dat");
    // Gender(2) is expected to give the same _f suffix as Gender::Female; TestKind values 5 and -1
    // lie outside the accepted kinds.
    EXPECT_EQ(ChartFilePath(ws, TestKind::LongJump, Gender(2)), ws + "longjump_f.dat");
    EXPECT_EQ(ChartFilePath(ws, TestKind::SitUps, Gender::Male), ws + "situps_m.dat");
    EXPECT_FALSE(IsTestKind(TestKind(5)));
    EXPECT_FALSE(IsTestKind(TestKind(-1)));
}

TEST(ReadChart, RowsReadAlikeWhateverTheLineBreaks) {
    const auto plain = ReadChart(kChartFixtures + "/rows_one_per_line.dat");
    const auto spread = ReadChart(kChartFixtures + "/fields_one_per_line.dat");
    ASSERT_TRUE(plain && spread);
    // Each row reads as Low, High, Points; High -1 marks the open-top last row.
    const std::vector<ChartRow> expected = {{10, 14, 20}, {15, 19, 40}, {20, -1, 60}};
    EXPECT_EQ(plain->Rows, expected);
    EXPECT_EQ(spread->Rows, expected);
    EXPECT_FALSE(plain->Damage || spread->Damage);
}

TEST(ParseChart, HeadingLinesKeepTheirBlanksAndAnyLineEndServes) {
    // Leading and trailing blanks in the title and unit lines survive, and CRLF, LF or a missing
    // final line end all give the same rows.
    const Chart crlf = ParseChart("  Title\r\n\tUnit \r\n5,5,3\r\n26,-1,30\r\n");
    const Chart lf = ParseChart("  Title\n\tUnit \n5,5,3\n26,-1,30");  // no line end after the last row
    for (const Chart& chart : {crlf, lf}) {
        EXPECT_EQ(chart.Title, "  Title");
        EXPECT_EQ(chart.Unit, "\tUnit ");
        EXPECT_EQ(chart.Rows, (std::vector<ChartRow>{{5, 5, 3}, {26, -1, 30}}));
        EXPECT_FALSE(chart.Damage);
    }
    const Chart empty = ParseChart("");
    // Empty input gives an empty chart with no damage rather than a failure.
    EXPECT_TRUE(empty.Title.empty() && empty.Rows.empty() && !empty.Damage);
}

TEST(ParseChart, HeadingBytesAreReadInTheChartsCodePage) {
    // The single byte 0xE9 comes back as U+00E9, so headings are converted from a one-byte code
    // page rather than kept as raw bytes.
    EXPECT_EQ(ParseChart("Sit-Ups \xE9t\xE9\r\nUnit\r\n").Title, "Sit-Ups \u00E9t\u00E9");
}

// Damage ends the rows where it stands; the rows before it stay usable.
struct DamageCase {
    const char* Fixture;
    std::size_t RowsKept;
    ChartDamage::Kind What;
    int Row;
    int Line;
    const char* Description;
};

TEST(ReadChart, DamageEndsTheRows) {
    const DamageCase cases[] = {
        {"not_a_number.dat", 2, ChartDamage::Kind::NotANumber, 3, 5, "line 5: field \"x\" is not a number"},
        {"incomplete_last_row.dat", 2, ChartDamage::Kind::IncompleteRow, 3, 5,
         "line 5: incomplete row at the end of the file"},
        {"blank_lines_after_rows.dat", 2, ChartDamage::Kind::BlankLine, 3, 5, "line 5: blank line where a row belongs"},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.Fixture);
        const auto chart = ReadChart(kChartFixtures + "/" + c.Fixture);
        ASSERT_TRUE(chart);
        // Two rows survive in every fixture, so damage on row 3 drops only that row and whatever
        // follows it.
        EXPECT_EQ(chart->Rows.size(), c.RowsKept);
        ASSERT_TRUE(chart->Damage);
        EXPECT_EQ(chart->Damage->What, c.What);
        EXPECT_EQ(chart->Damage->Row, c.Row);
        EXPECT_EQ(chart->Damage->Line, c.Line);
        EXPECT_EQ(DescribeDamage(*chart->Damage), c.Description);
    }
}

TEST(ParseChart, PointsBeyondAWholeNumberAndEmptyFieldsAreDamage) {
    // 3000000000 is beyond the 32-bit int range, so that row is damage and only the first row is
    // kept.
    const Chart huge = ParseChart("T\r\nU\r\n1,1,5\r\n2,2,3000000000\r\n");
    EXPECT_EQ(huge.Rows.size(), 1u);
    ASSERT_TRUE(huge.Damage);
    EXPECT_EQ(huge.Damage->What, ChartDamage::Kind::PointsOutOfRange);

    const Chart trailingComma = ParseChart("T\r\nU\r\n1,1,5,\r\n");
    EXPECT_EQ(trailingComma.Rows.size(), 1u);
    ASSERT_TRUE(trailingComma.Damage);
    EXPECT_EQ(DescribeDamage(*trailingComma.Damage), "line 3: empty field where a number belongs");
}

// A chart cut off anywhere reads without a crash or a hang; only its last row can differ.
TEST(ParseChart, EveryTruncationReadsTheRowsBeforeTheCut) {
    const std::string bytes = charts_test::ReadFile(charts_test::kSampleCharts + "/run_m.dat");
    const Chart full = ParseChart(bytes);
    // Every prefix length from 0 up to the full size is parsed, including cuts in the middle of a
    // number.
    for (std::size_t length = 0; length <= bytes.size(); ++length) {
        const Chart cut = ParseChart(std::string_view(bytes).substr(0, length));
        ASSERT_LE(cut.Rows.size(), full.Rows.size()) << length;
        // A number cut short can still parse, so the last row of a cut may differ; only the rows
        // before it are compared.
        for (std::size_t row = 0; row + 1 < cut.Rows.size(); ++row) ASSERT_EQ(cut.Rows[row], full.Rows[row]) << length;
    }
}

TEST(ReadChart, NothingWhenTheFileCannotBeOpened) {
    EXPECT_FALSE(ReadChart(kChartFixtures + "/no_such_chart.dat"));
    // A folder path opens nothing as a file either, so it too gives no chart.
    EXPECT_FALSE(ReadChart(kChartFixtures));  // a folder
}

TEST(RowForm, TestsInOrder) {
    // The checks run in order: Low equal to High is a single value before High -1 can make a row
    // open-top or Low 0 open-bottom, so {0,0,4} and {-1,-1,2} are single values.
    const std::pair<ChartRow, RowForm> cases[] = {{{5, 5, 3}, RowForm::SingleValue},  {{0, 0, 4}, RowForm::SingleValue},
                                                  {{26, -1, 30}, RowForm::OpenTop},   {{0, -1, 1}, RowForm::OpenTop},
                                                  {{0, 20, 1}, RowForm::OpenBottom},  {{22, 25, 20}, RowForm::Range},
                                                  {{-1, -1, 2}, RowForm::SingleValue}};
    for (const auto& [row, form] : cases) EXPECT_EQ(FormOf(row), form) << row.Low << "," << row.High;
}

TEST(ParseChartList, PassMarkIsTheFirstFieldOfLineFourRoundedHalfToEven) {
    // Only the first comma-separated field counts and blanks around it are ignored; halves round
    // to the even neighbour, so 500.5 gives 500 and 501.5 gives 502, and negative marks are
    // accepted.
    const std::pair<const char*, std::int32_t> cases[] = {{"500", 500},    {"500.5", 500},     {"501.5", 502},
                                                          {"500,20", 500}, {"  500  ,x", 500}, {"-3", -3}};
    for (const auto& [line4, expected] : cases) {
        // The first three lines are kept as CreatedBy, DesignedFor and Revision, with their blanks
        // intact.
        const auto list =
            ParseChartList(std::string(" Made by\r\nDesigned for\r\nRev 1 \r\n") + line4 + "\r\nmore\r\n");
        ASSERT_TRUE(list) << line4;
        EXPECT_EQ(list->MinimumPoints, expected) << line4;
        EXPECT_EQ(list->CreatedBy, " Made by");
        EXPECT_EQ(list->DesignedFor, "Designed for");
        EXPECT_EQ(list->Revision, "Rev 1 ");
    }
}

TEST(ParseChartList, NoPassMarkNoList) {
    // Each case fails a different way: no fourth line, a blank fourth line, a non-number, or a
    // number too large for 32 bits.
    const char* cases[] = {"",
                           "a\r\nb\r\nc\r\n",         // three lines
                           "a\r\nb\r\nc",             // three lines, no line end
                           "a\r\nb\r\nc\r\n\r\n500",  // line 4 blank
                           "a\r\nb\r\nc\r\nfive hundred\r\n",
                           "a\r\nb\r\nc\r\n9999999999\r\n"};
    for (const char* text : cases) EXPECT_FALSE(ParseChartList(text)) << text;
}

TEST(ReadChartList, ReadsFromTheWorkspace) {
    const auto list = ReadChartList(charts_test::kSampleCharts + "/");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->MinimumPoints, 500);
    // The sample set's list gives the pass mark 500, while the fixtures folder gives no list.
    EXPECT_FALSE(ReadChartList(kChartFixtures + "/"));
}

}  // namespace
}  // namespace charts
