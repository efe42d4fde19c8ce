// The rules the class sheet and fitmark-batch share: each cell's state and message, the plausible ranges,
// the lenient read that keeps every line, the text encodings and separators, and pasted text.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "roster/Roster.h"
#include "roster/RosterReader.h"
#include "roster/TextEncoding.h"
#include "tests/roster/PlausibilityCases.h"

namespace roster {
namespace {

TEST(Plausibility, TheTableOfCasesThroughTheRowCheck) {
    for (const roster_test::PlausibilityCase& plausibility : roster_test::PlausibilityCases()) {
        // The cell checked is the one RowWith filled: the test's index into Results, offset by
        // kFirstTestField into the row's cells.
        const std::size_t field = kFirstTestField + static_cast<std::size_t>(plausibility.Kind);
        const RowCheck check = CheckRow(roster_test::RowWith(plausibility));
        const CellCheck& cell = check.Cells[field];
        EXPECT_EQ(cell.State, plausibility.State) << plausibility.Typed << ": " << cell.Message;
        // Missing, Unreadable and Implausible cells all keep the row from scoring.
        const bool scores = plausibility.State == CellState::Readable || plausibility.State == CellState::Accepted;
        EXPECT_EQ(check.Results.has_value(), scores) << plausibility.Typed;
        // An empty Guess demands that no advice be offered at all, not merely a different one.
        if (plausibility.Guess.empty())
            EXPECT_EQ(cell.Message.find("did you mean"), std::string::npos) << cell.Message;
        else
            EXPECT_NE(cell.Message.find("did you mean " + plausibility.Guess + "?"), std::string::npos) << cell.Message;
        // What the grader may accept scores once accepted, as typed.
        if (plausibility.State == CellState::Implausible) {
            // Passing true accepts the implausible value; the score then uses the very value the
            // unaccepted check read, so acceptance changes the cell's state and not its reading.
            const RowCheck accepted = CheckRow(roster_test::RowWith(plausibility), true);
            EXPECT_EQ(accepted.Cells[field].State, CellState::Accepted) << plausibility.Typed;
            ASSERT_TRUE(accepted.Results) << plausibility.Typed;
            EXPECT_EQ(accepted.Results->Values[static_cast<std::size_t>(plausibility.Kind)], cell.Value);
            RosterRow marked = roster_test::RowWith(plausibility);
            // The accept mark written into the text does the same without the flag, as the table's
            // "2.06!" shows.
            marked.Results[static_cast<std::size_t>(plausibility.Kind)] = AcceptedText(plausibility.Typed);
            EXPECT_EQ(CheckRow(marked).Cells[field].State, CellState::Accepted) << plausibility.Typed;
        }
    }
}

// With no gender the pull-ups cell takes the wider of the two ranges: 250 is above the male
// count's limit of 100 but within the female hang's 300 seconds.
TEST(Plausibility, TheUnknownGendersPullUpsTakeTheWiderRange) {
    EXPECT_EQ(CheckTestCell(charts::TestKind::PullUps, "250", std::nullopt).State, CellState::Readable);
    EXPECT_EQ(CheckTestCell(charts::TestKind::PullUps, "250", charts::Gender::Male).State, CellState::Implausible);
    EXPECT_EQ(CheckTestCell(charts::TestKind::PullUps, "250", charts::Gender::Female).State, CellState::Readable);
}

TEST(CheckRow, EmptyCellsOfAStartedRowTheNameIncluded) {
    // A row whose cells hold only blanks or tabs is blank: nothing in it is missing and it does
    // not score.
    const RowCheck blank = CheckRow(RosterRow{" ", "", {"", "", "\t", "", ""}});
    EXPECT_TRUE(blank.Blank);
    EXPECT_FALSE(blank.Results);
    for (const CellCheck& cell : blank.Cells) EXPECT_EQ(cell.State, CellState::Readable);

    // Once any cell is typed, an empty name or gender is Missing, not Readable as in a blank row.
    const RowCheck nameless = CheckRow(RosterRow{"", "M", {"40", "8", "30", "2:06", "6'7"}});
    EXPECT_EQ(nameless.Cells[kNameField].State, CellState::Missing);
    EXPECT_EQ(nameless.Cells[kNameField].Message, "Name is not entered yet");
    EXPECT_FALSE(nameless.Results);

    const RowCheck started = CheckRow(RosterRow{"Ann", "", {"40", "", "30", "2:06", "6'7"}});
    EXPECT_EQ(started.Cells[kGenderField].State, CellState::Missing);
    // Cells[3] is the pull-ups cell, the second result, and its message uses the test's caption.
    EXPECT_EQ(started.Cells[3].Message, "Pull-ups is not entered yet");
    EXPECT_FALSE(started.Results);
}

// Runs of spaces or tabs become one space and outer blanks go, but a space between words is kept,
// so "Ann Lee" and "AnnLee" stay two names.
TEST(NameKey, BlanksAndCaseDoNotMakeANameDifferent) {
    EXPECT_EQ(NameKey("  Ann   Lee "), "ann lee");
    EXPECT_EQ(NameKey("ANN LEE"), NameKey("ann\tlee"));
    EXPECT_NE(NameKey("Ann Lee"), NameKey("AnnLee"));
    EXPECT_EQ(NameKey("  "), "");
}

TEST(TextEncoding, Utf8IsTakenAsItIsAndAnythingElseAsWindows1252) {
    // The true cases hold multi-byte characters too, so the check follows UTF-8's sequence rules
    // rather than refusing every byte above 0x7F.
    const std::pair<std::string, bool> utf8[] = {{"plain", true},
                                                 {"Jos\xC3\xA9", true},
                                                 {"\xE2\x82\xAC", true},
                                                 {"\xF0\x9F\x98\x80", true},
                                                 {"Jos\xE9", false},
                                                 {"\xC3", false},
                                                 {"\xC0\xAF", false},
                                                 {"\xED\xA0\x80", false},
                                                 {"\xF4\x90\x80\x80", false},
                                                 {"\xE2\x82", false},
                                                 {"\x80", false}};
    for (const auto& [bytes, expected] : utf8) EXPECT_EQ(IsUtf8(bytes), expected) << bytes;
    // Plain ASCII passes unchanged and every byte above 0x7F, 0x81 included, becomes a multi-byte
    // UTF-8 sequence.
    EXPECT_EQ(Utf8FromWindows1252("Jos\xE9 N\xFA\xF1\x65z \x80 \x93x\x94 \x81"),
              "Jos\xC3\xA9 N\xC3\xBA\xC3\xB1\x65z \xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D \xC2\x81");
    EXPECT_EQ(ShortPrefix("abc", 3), "abc");
    EXPECT_EQ(ShortPrefix("ab\xC3\xA9", 3), "ab\xE2\x80\xA6");  // never half a character
}

// A lenient read in one line a row: "LINE:name|gender|...|jump" and " !fault" when there is one.
std::vector<std::string> Rows(std::string_view bytes) {
    std::vector<std::string> out;
    const std::optional<LenientRoster> read = ReadRosterLenient(bytes);
    // A failed read and a file without the roster's header both come out as "no header", so a case
    // expects the same line for either.
    if (!read || !read->HeaderFound) return {"no header"};
    for (const KeptRow& kept : read->Rows) {
        std::string line = std::to_string(kept.Line) + ":" + kept.Row.Name + "|" + kept.Row.Gender;
        for (const std::string& result : kept.Row.Results) line += "|" + result;
        for (const std::string& extra : kept.Row.Extra) line += "+" + extra;
        if (!kept.Fault.empty()) line += " !" + kept.Fault;
        out.push_back(line);
    }
    return out;
}

TEST(ReadRosterLenient, EveryLineIsKeptAsARow) {
    const std::string header = "name,gender,situps,pullups,pushups,run,jump\r\n";
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        // A stray quote costs its own line only, which keeps its text.
        {header + "A,M,1,2,3,100,50\r\n\"B,F,1,2,3,100,50\r\nC,M,1,2,3,100,50\r\n",
         {"2:A|M|1|2|3|100|50", "3:\"B|F|1|2|3|100|50 !a quoted field is never closed", "4:C|M|1|2|3|100|50"}},
        // Two stray quotes would swallow the lines between them into one field.
        {header + "\"A,M,1,2,3,100,50\r\nB,M,1,2,3,100,50\r\nC\",M,1,2,3,100,50\r\n",
         {"2:\"A|M|1|2|3|100|50 !a quoted field runs over 3 lines", "3:B|M|1|2|3|100|50", "4:C\"|M|1|2|3|100|50"}},
        {header + "\"A\"x,M,1,2,3,100,50\r\n", {"2:\"A\"x|M|1|2|3|100|50 !text follows a closing quote"}},
        // A quoted line end inside a name stays one row.
        {header + "\"A\nB\",M,1,2,3,100,50\r\nC,M,1,2,3,100,50\r\n", {"2:A\nB|M|1|2|3|100|50", "4:C|M|1|2|3|100|50"}},
        // Short and long rows; a spreadsheet's trailing separators are nothing.
        {header + "A,M,1\r\nB,M,1,2,3,100,50,,,\r\nC,M,1,2,3,100,50,x,,y,\r\n",
         {"2:A|M|1|||| !3 fields instead of 7", "3:B|M|1|2|3|100|50",
          "4:C|M|1|2|3|100|50,x,,y !11 fields instead of 7; the ones past Jump are kept in Jump"}},
        // Columns the roster does not use are kept as each row's extra fields (a missing one empty, a formula-safe one
        // as typed); a field past them goes into Jump.
        {"name,gender,situps,pullups,pushups,run,jump,notes,coach\r\nA,M,1,2,3,100,50,fast,Kim\r\n"
         "B,M,1,2,3,100,50,x,'=y,z\r\nC,M,1,2,3,100,50\r\n",
         {"2:A|M|1|2|3|100|50+fast+Kim",
          "3:B|M|1|2|3|100|50,z+x+=y !10 fields instead of 9; the ones past coach are kept in Jump",
          "4:C|M|1|2|3|100|50++"}},
        // Semicolons and tabs, as spreadsheets write them; a byte order mark; any case in the header.
        {"\xEF\xBB\xBFName;Gender;Situps;Pullups;Pushups;Run;Jump\r\n\"Doe; "
         "Jane\";F;1;2;3;1:45,5;5'10\r\nA,B;M;1;2;3;100;50\n",
         {"2:Doe; Jane|F|1|2|3|1:45,5|5'10", "3:A,B|M|1|2|3|100|50"}},
        {"name\tgender\tsitups\tpullups\tpushups\trun\tjump\nA\tM\t1\t2\t3\t100\t50\n", {"2:A|M|1|2|3|100|50"}},
        // Windows-1252.
        {header + "Jos\xE9 N\xFA\xF1\x65z,M,1,2,3,100,50\r\n", {"2:Jos\xC3\xA9 N\xC3\xBA\xC3\xB1\x65z|M|1|2|3|100|50"}},
        {"name,gender\r\nA,M\r\n", {"no header"}},
        {"", {"no header"}},
    };
    // Surplus fields that are all empty are no fault, as spreadsheets write them; otherwise the
    // fault counts every field, and the surplus, trailing empties left off, is joined back with
    // the separator into Jump. A missing extra column reads empty, and only the line's own
    // separator splits it, so "A,B" in a semicolon file is one name.
    for (const auto& [text, expected] : cases) EXPECT_EQ(Rows(text), expected) << text;
}

// The lone high byte is not UTF-8, so the whole file is read as Windows-1252; the notes here come
// as encoding, then separator, then the line's fault with its line number.
TEST(ReadRosterLenient, NotesSayWhatTheReaderHadToDo) {
    const std::optional<LenientRoster> read =
        ReadRosterLenient("name;gender;situps;pullups;pushups;run;jump;notes\r\nJos\xE9;M;1;2;3;100;50;x\r\n\"B;M\r\n");
    ASSERT_TRUE(read && read->HeaderFound);
    EXPECT_EQ(read->Encoding, TextEncoding::Windows1252);
    EXPECT_EQ(read->Separator, ';');
    EXPECT_EQ(read->ExtraColumns, std::vector<std::string>{"notes"});
    EXPECT_EQ(read->Notes,
              (std::vector<std::string>{"the file is not UTF-8 and was read as Windows-1252; it is saved as UTF-8",
                                        "the fields are separated by semicolons; the roster is saved with commas",
                                        "line 3: a quoted field is never closed"}));
}

// Ten thousand rows give the callback work enough to be called; the shares it gets never fall and
// lie above 0 and at most 1.
TEST(ReadRosterLenient, ProgressIsToldAndCanBreakTheReadingOff) {
    std::string text = "name,gender,situps,pullups,pushups,run,jump\n";
    for (int i = 0; i < 10000; ++i) text += "A,M,1,2,3,100,50\n";
    std::vector<double> shares;
    const auto whole = ReadRosterLenient(text, [&shares](double share) {
        shares.push_back(share);
        return true;
    });
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->Rows.size(), 10000u);
    ASSERT_FALSE(shares.empty());
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
    EXPECT_GT(shares.front(), 0);
    EXPECT_LE(shares.back(), 1);
    // A callback that returns false stops the read, which then gives no roster at all rather than
    // the rows read so far.
    EXPECT_FALSE(ReadRosterLenient(text, [](double) { return false; }));
}

TEST(ParsePastedText, TabSeparatedRowsAsASpreadsheetCopiesThem) {
    // A blank line is a row of one empty cell, so a column copied with a gap keeps its rows
    // aligned, but a final line end adds no row. Quotes only group a field that opens with one and
    // closes; a quote inside a field, or one never closed, stays as typed.
    const std::pair<std::string, std::vector<std::vector<std::string>>> cases[] = {
        {"45", {{"45"}}},
        {"45\r\n50\r\n", {{"45"}, {"50"}}},
        {"45\n\n50\n", {{"45"}, {""}, {"50"}}},  // an empty cell in a column keeps its place
        {"A\tM\t1\nB\tF\t2", {{"A", "M", "1"}, {"B", "F", "2"}}},
        {"\"two\nlines\"\tx\n", {{"two\nlines", "x"}}},
        {"5'10\"\t\"x\n", {{"5'10\"", "\"x"}}},
        {"name\tgender\tsitups\tpullups\tpushups\trun\tjump\nA\tM\t1\t2\t3\t100\t50\n",
         {{"A", "M", "1", "2", "3", "100", "50"}}},
        {"", {}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParsePastedText(text).Rows, expected) << text;
    // A header row is dropped from Rows and HeaderLeftOut tells the caller so, as the seventh case
    // above also shows.
    EXPECT_TRUE(ParsePastedText("Name\tGender\tSitups\tPullups\tPushups\tRun\tJump\n").HeaderLeftOut);
}

// A header is the roster's whatever a spreadsheet made of its case, spaces and punctuation, in a file read as in a
// paste alike; a field that names something else is no header.
TEST(RosterHeader, FieldsAreComparedByTheirLettersAndDigitsAlone) {
    // Fields are compared by letters and digits with case ignored, so spaces, hyphens,
    // underscores, dots, colons and quotes do not matter. The order and count of the seven columns
    // do matter, columns after them are allowed, and a different letter, even an accented one,
    // makes another name.
    const std::pair<std::string, bool> cases[] = {
        {"name,gender,situps,pullups,pushups,run,jump", true},
        {"Name,Gender,Sit-ups,Pull-ups,Push-ups,Run,Jump", true},  // the sheet's own captions
        {" NAME ,Gender,SIT UPS,pull_ups,Push.Ups,\"Run:\",Jump", true},
        {"Name,Gender,Sit-ups,Flexed-arm hang,Push-ups,Run,Jump", true},  // the pull-ups caption of a female cadet
        {"Name,Gender,Sit-ups,Pull-ups,Push-ups,Run,Jump,Notes", true},
        {"Name,Sex,Sit-ups,Pull-ups,Push-ups,Run,Jump", false},
        {"Name,Gender,Sit-ups,Pull-ups,Push-ups,Run,Jump length", false},
        {"Name,Gender,Sit-ups,Push-ups,Pull-ups,Run,Jump", false},  // in another order
        {"Name,Gender,Sit-ups,Pull-ups,Push-ups,Run", false},
        {"N\xC3\xA4me,Gender,Sit-ups,Pull-ups,Push-ups,Run,Jump", false},
    };
    for (const auto& [header, isHeader] : cases) {
        const std::optional<LenientRoster> read = ReadRosterLenient(header + "\r\nA,M,1,2,3,100,50\r\n");
        EXPECT_EQ(read && read->HeaderFound, isHeader) << header;
        std::string pasted = header + "\nA\tM\t1\t2\t3\t100\t50\n";
        // Every comma becomes a tab, so the same header is tried with the paste's separator and
        // the quoted "Run:" must be unquoted by the paste reader as well.
        std::ranges::replace(pasted, ',', '\t');
        EXPECT_EQ(ParsePastedText(pasted).HeaderLeftOut, isHeader) << header;
    }
}

}  // namespace
}  // namespace roster
