// The bounds of roster/Limits.h: text beyond them is refused with a message naming the line and the bound, before it
// is held in memory, by every reader of roster text; text just within them is read as before.

#include <gtest/gtest.h>

#include <string>

#include "roster/Limits.h"
#include "roster/Roster.h"
#include "roster/RosterReader.h"

namespace roster {
namespace {

const std::string kHeader = std::string(kRosterHeader) + "\r\n";

std::string Repeated(char c, std::size_t count) {
    return std::string(count, c);
}

// A row of a cadet with the name given and results that score.
std::string Row(const std::string& name) {
    return name + ",M,40,10,30,2:00,70\r\n";
}

TEST(Limits, TextBeyondABoundIsRefusedWithItsMessage) {
    struct Case {
        const char* What;
        std::string Text;
        const char* Says;
    };
    const std::string longLine = "line 3 is longer than " + std::to_string(kMaxLineBytes) + " bytes";
    const std::string longField = "line 2 has a field longer than " + std::to_string(kMaxFieldBytes) + " bytes";
    const Case cases[] = {
        {"one line of commas, no line end", kRosterHeader + Repeated(',', kMaxLineBytes), "line 1 is longer than"},
        {"a line of many short fields", kHeader + Row("Ann") + Repeated(',', kMaxLineBytes + 1) + "\r\n",
         longLine.c_str()},
        {"a quoted field never closed", kHeader + Row("Ann") + "\"" + Repeated('a', kMaxLineBytes + 1),
         longLine.c_str()},
        {"a quoted field over many lines", kHeader + Row("Ann") + "\"" + Repeated('\n', kMaxLineBytes + 1) + "\"",
         longLine.c_str()},
        {"text after a closing quote, read again literally",
         kHeader + Row("Ann") + "\"a\"b" + Repeated('c', kMaxLineBytes + 1), longLine.c_str()},
        {"a long field in a short line", kHeader + Row(Repeated('a', kMaxFieldBytes + 1)), longField.c_str()},
        {"a long quoted field", kHeader + Row("\"" + Repeated('a', kMaxFieldBytes + 1) + "\""), longField.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const std::optional<LenientRoster> read = ReadRosterLenient(c.Text);
        ASSERT_TRUE(read);
        EXPECT_NE(read->Refusal.find(c.Says), std::string::npos) << read->Refusal;
        EXPECT_TRUE(read->Rows.empty()) << "a refused roster gives no rows";

        RosterReader reader(c.Text);
        while (reader.Next()) {
        }
        EXPECT_NE(reader.Refusal().find(c.Says), std::string::npos) << reader.Refusal();
    }
    // Pasted text is bounded by the same rules.
    const PastedText pasted = ParsePastedText("a\tb\n" + Repeated('\t', kMaxLineBytes + 1));
    EXPECT_TRUE(pasted.Rows.empty());
    EXPECT_NE(pasted.Refusal.find("line 2 is longer than"), std::string::npos) << pasted.Refusal;
}

TEST(Limits, TextWithinTheBoundsIsReadAsBefore) {
    // A field of the largest size in a line of the largest size, the line ending included.
    const std::string field = Repeated('x', kMaxFieldBytes);
    std::string line = "Ann,M,40,10,30,2:00,70," + field + "," + field + "," + field + ",";
    line += Repeated('y', kMaxLineBytes - line.size() - 2) + "\r\n";
    ASSERT_EQ(line.size(), kMaxLineBytes);
    const std::optional<LenientRoster> read =
        ReadRosterLenient(std::string(kRosterHeader) + ",a,b,c,d\r\n" + line + Row(Repeated('n', kMaxNameCharacters)));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Refusal, "");
    ASSERT_EQ(read->Rows.size(), 2u);
    EXPECT_EQ(read->Rows[0].Row.Extra.front(), field);
    EXPECT_TRUE(std::holds_alternative<Cadet>(ParseRow(read->Rows[1].Row))) << "a name of the largest length scores";
}

TEST(Limits, ANameLongerThanANameIsNotScored) {
    // Counted in characters: 100 two-byte letters are a name, 101 are not.
    std::string name;
    for (std::size_t i = 0; i < kMaxNameCharacters; ++i) name += "\xC3\xA9";
    RosterRow row{.Name = "  " + name + "  ", .Gender = "M", .Results = {"40", "10", "30", "2:00", "70"}};
    EXPECT_TRUE(std::holds_alternative<Cadet>(ParseRow(row))) << "blanks around it do not count";
    row.Name = name + "\xC3\xA9";
    const RowCheck check = CheckRow(row);
    EXPECT_EQ(check.Cells[kNameField].State, CellState::Unreadable);
    EXPECT_EQ(check.Cells[kNameField].Message, "Name is 101 characters long; a cadet's name has at most 100");
    EXPECT_FALSE(check.Results) << "the sheet does not score the row";
    const std::variant<Cadet, RowProblem> parsed = ParseRow(row);
    const auto* problem = std::get_if<RowProblem>(&parsed);
    ASSERT_TRUE(problem) << "a file's row is not scored";
    EXPECT_EQ(problem->Field, kNameField);
}

}  // namespace
}  // namespace roster
