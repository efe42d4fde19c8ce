/*
 * Checks the roster's text handling in both directions: the CSV reader's quoting and line
 * numbering, the parsers of run times, jump lengths and genders, ParseCadet's checks of one row
 * with the column each problem points at, and the writers that quote fields and guard spreadsheet
 * formula starts. Most tests are tables of inputs and expected results run in one loop, with the
 * input streamed into the failure message so that a failing case names itself. The round-trip
 * tests write a row and read it back through CsvReader and ReadRosterText, so writer and reader
 * are held to the same rules.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "roster/Csv.h"
#include "roster/Roster.h"

namespace roster {
namespace {

// The records and problems of a CSV text in one line each: "LINE:[field][field]" or "LINE:!what".
std::vector<std::string> ReadAll(std::string_view text) {
    std::vector<std::string> out;
    CsvReader reader(text);
    // Next returns an empty optional at the end of the text, which ends the loop; each value it
    // returns holds either a CsvRecord or a Problem.
    while (auto next = reader.Next()) {
        if (const auto* problem = std::get_if<CsvReader::Problem>(&*next)) {
            out.push_back(std::to_string(problem->Line) + ":!" + problem->What);
            continue;
        }
        const CsvRecord& record = std::get<CsvRecord>(*next);
        std::string line = std::to_string(record.Line) + ":";
        // Brackets make empty fields visible: a trailing comma shows as [], and a field that holds
        // a comma or a line end stays one bracketed item.
        for (const std::string& field : record.Fields) line += "[" + field + "]";
        out.push_back(line);
    }
    return out;
}

TEST(CsvReader, FollowsTheQuotingRules) {
    // Each pair is a CSV text and its ReadAll lines. The quoted CR LF stays inside one field while
    // the next record is numbered 3, so Line counts physical lines. A line of spaces is skipped
    // like an empty one, and a last line without a line end is still read. An unclosed quote runs
    // to the end of the text: the problem is given at the line the quote opened on, and the b
    // after it never becomes a record.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"a,b\r\n\"c,d\",\"e\"\"f\"\r\n", {"1:[a][b]", "2:[c,d][e\"f]"}},
        {"\"x\r\ny\",z\r\nnext,\r\n", {"1:[x\r\ny][z]", "3:[next][]"}},  // a quoted line end; line numbers go on
        {"a\n\n  \r\nb", {"1:[a]", "4:[b]"}},                            // blank lines skipped, LF served
        {"\xEF\xBB\xBFname,x\r\n", {"1:[name][x]"}},                     // byte order mark
        {"\"a\"b,c\r\nd\r\n", {"1:!text follows a closing quote", "2:[d]"}},
        {"a\r\n\"open,\r\nb\r\n", {"1:[a]", "2:!a quoted field is never closed"}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ReadAll(text), expected) << text;
}

TEST(ParseRunTime, TotalSecondsOrMinutesAndSeconds) {
    // 400 nines of minutes are all digits but make a number near 10^400, beyond the range of a
    // double; the table expects nullopt for it, not an infinite time.
    const std::string tooManyMinutes = std::string(400, '9') + ":00";
    // Minutes and seconds combine as minutes * 60 + seconds: 1:45.5 gives 60 + 45.5 = 105.5, the
    // same as the plain 105.5. Seconds of 60 or more, a sign on either part, an empty side of the
    // colon, a second colon and a decimal comma all give nullopt, while spaces around the text are
    // allowed.
    const std::pair<std::string, std::optional<double>> cases[] = {
        {"105.5", 105.5},        {"1:45.5", 105.5},      {"2:00", 120},
        {" 1:45 ", 105},         {"0:59.9", 59.9},       {"1:60", std::nullopt},
        {"a:10", std::nullopt},  {"1:", std::nullopt},   {":30", std::nullopt},
        {"-1:30", std::nullopt}, {"1:-5", std::nullopt}, {"1:2:3", std::nullopt},
        {"", std::nullopt},      {"1,5", std::nullopt},  {tooManyMinutes, std::nullopt}};
    // The text is quoted in the failure message so that leading or trailing spaces of a case can
    // be seen.
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseRunTime(text), expected) << '"' << text << '"';
}

TEST(ParseJumpLength, TotalInchesOrFeetAndInches) {
    // Feet and inches combine as feet * 12 + inches: 5'10 gives 60 + 10 = 70 and 5'10.5" gives
    // 70.5. An inch mark is taken only after a foot mark, so a plain 70" is refused, as are inches
    // of 12 or more, a missing side, a sign and a second foot mark.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"70.5", 70.5},         {"5'10", 70},         {"5'10.5\"", 70.5},      {" 6'0 ", 72},
        {"5'12", std::nullopt}, {"5'", std::nullopt}, {"'10", std::nullopt},   {"-5'1", std::nullopt},
        {"70\"", std::nullopt}, {"", std::nullopt},   {"5'1'2", std::nullopt}, {"five", std::nullopt}};
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseJumpLength(text), expected) << '"' << text << '"';
}

TEST(ParseGender, LettersAndWordsInAnyCase) {
    // Only the single letters and the whole words are accepted, in any case and with spaces
    // trimmed; man starts with the right letter and is still refused, so the match is not by
    // prefix.
    const std::pair<const char*, std::optional<charts::Gender>> cases[] = {{"M", charts::Gender::Male},
                                                                           {"m", charts::Gender::Male},
                                                                           {"MALE", charts::Gender::Male},
                                                                           {" Female ", charts::Gender::Female},
                                                                           {"f", charts::Gender::Female},
                                                                           {"x", std::nullopt},
                                                                           {"", std::nullopt},
                                                                           {"man", std::nullopt}};
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseGender(text), expected) << text;
}

TEST(ParseCadet, SaysWhatIsWrongWithARowAndWhereByTheColumnsCaption) {
    const std::string tooManyMinutes = std::string(400, '9') + ":00";
    const std::string longField = std::string(2000, 'x');
    // Each case is one row with the column index its problem should point at and the exact
    // message. By the messages, columns 2 to 6 are sit-ups, pull-ups, push-ups, run and jump.
    // Column 3 is named by gender: Pull-ups for an M row and Flexed-arm hang for an F row.
    // kWholeRow is expected when the problem concerns the row rather than one cell. An overlong
    // value is cut to 24 bytes plus a three-byte mark. For a value with a point, the suggested
    // whole number is the digits without the point: 4.1 suggests 41.
    const std::tuple<std::vector<std::string>, std::size_t, std::string> cases[] = {
        {{"A", "M", "1", "2"}, kWholeRow, "wrong number of fields: 4 instead of 7"},
        {{"A", "Q", "1", "2", "3", "100", "50"}, kGenderField, "Gender \"Q\" is not M, F, male or female"},
        {{"A", "", "1", "2", "3", "100", "50"}, kGenderField, "Gender is not entered yet"},
        {{"A", "M", "1", "two", "3", "100", "50"}, 3, "Pull-ups \"two\" is not a number"},
        {{"A", "F", "1", "2", "3", "1:75", "50"}, 5, "Run \"1:75\": the seconds after the colon must be below 60"},
        {{"A", "F", "1", "2", "3", "100", "5'12"}, 6, "Jump \"5'12\": the inches after the foot mark must be below 12"},
        {{"A", "F", "1", "2", "3", "100", "70,5"},
         6,
         "Jump \"70,5\" is not a number: write decimals with a point (70.5)"},
        {{"A", "F", "1", "2", "3", "100", ""}, 6, "Jump is not entered yet"},
        // The advice for a decimal comma reads as meant; a count takes no point at all.
        {{"A", "M", "1", "2", "3", "2,06", "50"}, 5, "Run \"2,06\" is not a number: did you mean 2:06?"},
        {{"A", "M", "99,9", "2", "3", "100", "50"}, 2, "Sit-ups \"99,9\" is not a number"},
        {{"A", "M", "4.1", "2", "3", "100", "50"}, 2, "Sit-ups \"4.1\" is not a whole number: did you mean 41?"},
        {{"A", "M", "1", "2.5", "3", "100", "50"}, 3, "Pull-ups \"2.5\" is not a whole number: did you mean 25?"},
        // Typing errors that would otherwise be scored.
        {{"A", "F", "1", "2", "3", tooManyMinutes, "50"},
         5,
         "Run \"" + tooManyMinutes.substr(0, 24) + "\xE2\x80\xA6\" is not a number"},
        {{"A", "F", "1", "2", "3", "100", longField},
         6,
         "Jump \"" + longField.substr(0, 24) + "\xE2\x80\xA6\" is not a number"},
        {{"A", "M", "-1", "2", "3", "100", "50"}, 2, "Sit-ups \"-1\" is below 0"},
        {{"A", "M", "1", "2", "-0.5", "100", "50"}, 4, "Push-ups \"-0.5\" is below 0"},
        {{"A", "M", "1", "2", "3", "100", "-5"}, 6, "Jump \"-5\" is below 0"},
        {{"A", "M", "1", "2", "3", "0", "50"}, 5, "Run \"0\" is not above 0 seconds"},
        {{"A", "M", "1", "2", "3", "0:00", "50"}, 5, "Run \"0:00\" is not above 0 seconds"},
        {{"A", "M", "1", "2", "3", "-90", "50"}, 5, "Run \"-90\" is not above 0 seconds"},
        {{"A", "M", "1", "2", "3", "2.06", "50"},
         5,
         "Run 2.06 seconds is implausible (below 1:00): did you mean 2:06?"},
        {{"A", "F", "1", "400", "3", "100", "50"}, 3, "Flexed-arm hang 400 seconds is implausible (above 300 seconds)"},
        {{"A", "M", "1", "2", "3", "100", "6.7"},
         6,
         "Jump 6.7 inches is implausible (below 1 foot): did you mean 6'7?"},
        {{"", "", "", "", "", "", ""}, kWholeRow, "the row is empty"},
    };
    for (const auto& [fields, field, what] : cases) {
        // The line number 1 is only a placeholder here; ParseCadet is judged on the fields alone.
        const auto cadet = ParseCadet(CsvRecord{1, fields});
        // An ASSERT failure returns from the whole test body, so a case that scores when it should
        // not ends the loop early.
        ASSERT_TRUE(std::holds_alternative<RowProblem>(cadet)) << what;
        EXPECT_EQ(std::get<RowProblem>(cadet).What, what);
        EXPECT_EQ(std::get<RowProblem>(cadet).Field, field) << what;
    }
    // A good row with an empty name, spaces around a count, a fractional pull-up value, a zero and
    // both composite forms, to show what Values and Entered each keep.
    const auto cadet = ParseCadet(CsvRecord{1, {"", "female", " 1 ", "2.5", "0", "1:45.5", "5'10"}});
    ASSERT_TRUE(std::holds_alternative<Cadet>(cadet)) << "a row of a file needs no name to score";
    EXPECT_EQ(std::get<Cadet>(cadet).Results.CadetGender, charts::Gender::Female);
    // Values are in column order: sit-ups 1, pull-ups 2.5, push-ups 0, the run 1:45.5 = 60 + 45.5
    // = 105.5 and the jump 5'10 = 60 + 10 = 70; Entered keeps the same cells as trimmed text.
    EXPECT_EQ(std::get<Cadet>(cadet).Results.Values, (std::array<double, 5>{1, 2.5, 0, 105.5, 70}));
    EXPECT_EQ(std::get<Cadet>(cadet).Entered, (std::array<std::string, 5>{"1", "2.5", "0", "1:45.5", "5'10"}));
    // An accepted implausible value scores as typed, its mark left out of what was entered.
    const auto accepted = ParseCadet(CsvRecord{1, {"A", "M", "1", "2", "3", "2.06 !", "50"}});
    ASSERT_TRUE(std::holds_alternative<Cadet>(accepted));
    // Index 3 is the run, the fourth scored column. The trailing space and mark are dropped from
    // both the number and the text kept as entered.
    EXPECT_EQ(std::get<Cadet>(accepted).Results.Values[3], 2.06);
    EXPECT_EQ(std::get<Cadet>(accepted).Entered[3], "2.06");
}

// A field is quoted only when it holds a comma, a double quote or a line end; quotes inside it are
// doubled.
TEST(CsvField, QuotesOnlyWhenNeeded) {
    EXPECT_EQ(CsvField("Jane"), "Jane");
    EXPECT_EQ(CsvField("Doe, Jane"), "\"Doe, Jane\"");
    EXPECT_EQ(CsvField("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(CsvField("two\nlines"), "\"two\nlines\"");
}

// A plain number ("-1", "-0.5") is no formula: a spreadsheet reads it as the number it is, and a scored roster keeps
// the -1 of a chart that cannot be read as a number.
TEST(SpreadsheetSafe, FormulaStartsBecomePlainText) {
    // Each pair is a field and its written form, and the loop checks both directions, so
    // SpreadsheetText has to undo exactly what SpreadsheetSafe adds. An apostrophe is put before
    // =, +, @, tab and CR, and before - unless the rest is a plain number. A text already starting
    // with an apostrophe gets a second one only when the part after it would itself be guarded:
    // 'plain and '-1 stay as they are, while '=x becomes ''=x.
    const std::pair<const char*, const char*> cases[] = {{"=1+2", "'=1+2"},
                                                         {"+1", "'+1"},
                                                         {"-1", "-1"},
                                                         {"-0.5", "-0.5"},
                                                         {"-1+2", "'-1+2"},
                                                         {"-", "'-"},
                                                         {"--1", "'--1"},
                                                         {"-1:30", "'-1:30"},
                                                         {"@SUM(A1)", "'@SUM(A1)"},
                                                         {"\tx", "'\tx"},
                                                         {"\t5", "'\t5"},
                                                         {"\rx", "'\rx"},
                                                         {"Jane", "Jane"},
                                                         {"", ""},
                                                         {"a=b", "a=b"},
                                                         {"'=x", "''=x"},
                                                         {"'-1", "'-1"},
                                                         {"'plain", "'plain"},
                                                         {"5'10\"", "5'10\""}};
    for (const auto& [text, safe] : cases) {
        EXPECT_EQ(SpreadsheetSafe(text), safe) << text;
        EXPECT_EQ(SpreadsheetText(safe), text) << safe;
    }
}

// Every field of a roster, not only the name, is written spreadsheet-safe and reads back as typed.
TEST(RosterRecord, ReadsBackAsTheSameRow) {
    // Each text is placed in the name, the gender, the sit-ups and the jump of one row, covering
    // every guarded start, lone and doubled apostrophes, a comma and quotes.
    for (const char* text : {"Jane", "Doe, Jane", "=HYPERLINK(\"x\")", "-Lee", "@home", "\"quoted\"", "'plain", "'=x",
                             "''+y", "'", "-5", "+1+1", "@SUM(A1)", "\t45"}) {
        const RosterRow row{text, text, {text, "2", "3", "1:45", text}};
        const std::string record = RosterRecord(row);
        // Only the first record of the written text is read back, and it has to be a record, not a
        // problem.
        const auto written = CsvReader(record).Next();
        ASSERT_TRUE(written && std::holds_alternative<CsvRecord>(*written));
        // The fields are checked after the reader has unquoted them; - is left out of the set
        // because a plain number such as -5 is written as it is.
        for (const std::string& field : std::get<CsvRecord>(*written).Fields)
            EXPECT_TRUE(field.empty() || std::string_view("=+@\t").find(field.front()) == std::string_view::npos)
                << "a formula start begins a written field: " << record;
        // The header is put in front so that ReadRosterText finds its columns; the record then
        // becomes the single row.
        const RosterText read = ReadRosterText(std::string(kRosterHeader) + "\r\n" + record);
        ASSERT_TRUE(read.HeaderFound);
        ASSERT_EQ(read.Rows.size(), 1u) << text;
        EXPECT_EQ(read.Rows[0].Row.Name, text);
        EXPECT_EQ(read.Rows[0].Row.Gender, text);
        // Results are compared as text, so the guarding of the sit-ups and jump cells has to undo
        // itself on reading.
        EXPECT_EQ(read.Rows[0].Row.Results, row.Results);
    }
}

TEST(ScoredRecord, NameIsSpreadsheetSafe) {
    Cadet cadet;
    cadet.Name = "=cmd|' /C calc'!A0";
    cadet.Results.CadetGender = charts::Gender::Female;
    // The five points total 4 * 100 + 50 = 450, below the pass mark of 500, so Passed is No and
    // the last field, the distance, is 500 - 450 = 50.
    const charts::ScoreSummary summary = charts::SummarizeScores({100, 100, 100, 100, 50}, 500);
    // The name holds apostrophes and spaces but no comma, double quote or line end, so it is not
    // quoted; only the leading apostrophe is added.
    EXPECT_EQ(ScoredRecord(cadet, summary), "'=cmd|' /C calc'!A0,F,100,100,100,100,50,450,No,50\r\n");
}

TEST(ReadRosterText, RowsAndProblemsByLine) {
    const RosterText read = ReadRosterText(
        "Name,Gender,Situps,Pullups,Pushups,Run,Jump\r\n"
        "A,M,1,2,3,4,5\r\n"
        "B,M,1\r\n"
        "\"C,F,1,2,3,4,5\r\n");
    ASSERT_TRUE(read.HeaderFound);
    ASSERT_EQ(read.Rows.size(), 1u);
    EXPECT_EQ(read.Rows[0].Line, 2);
    EXPECT_EQ(read.Rows[0].Row.Name, "A");
    ASSERT_EQ(read.Problems.size(), 2u);
    EXPECT_EQ(read.Problems[0].Line, 3);
    EXPECT_EQ(read.Problems[1].What, "a quoted field is never closed");

    // The capitalised header above is found, as are the lower-case ones of the book tests, so case
    // does not matter; a header of only three of the columns is not found, and neither is one in
    // an empty text.
    EXPECT_FALSE(ReadRosterText("name,gender,situps\r\nA,M,1\r\n").HeaderFound);
    EXPECT_FALSE(ReadRosterText("").HeaderFound);
}

}  // namespace
}  // namespace roster
