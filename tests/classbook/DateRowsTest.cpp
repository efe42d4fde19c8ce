// The class sheet's rows of a date: rows put in, taken out and written as one change each, the cadet a written row
// names, and a new date started from the latest one.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "classbook/ClassBook.h"
#include "tests/classbook/BookFixtures.h"

namespace classbook {
namespace {

using charts_test::ScratchFolder;
using classbook_test::DatesText;
using classbook_test::Day;
using classbook_test::kEdition;
using classbook_test::Man;
using classbook_test::Value;
using classbook_test::Woman;
using Kind = RowChange::Kind;

constexpr char kFirst[] = "2026-01-10";
constexpr char kSecond[] = "2026-04-10";

// A row as the sheet writes it; `points` given, it scores that many points a test.
RowChange Row(Kind op, int position, const std::string& name, const std::string& gender, int points = -1) {
    RowChange change{op, position, {name, gender, {}}, std::nullopt, std::nullopt};
    if (points >= 0) {
        change.Texts.Results.fill(std::to_string(points));
        change.Score = charts::SummarizeScores({points, points, points, points, points}, kEdition.MinimumPoints);
    }
    return change;
}

RowChange Remove(int position) {
    return {Kind::Remove, position, {}, std::nullopt, std::nullopt};
}

class DateRowsTest : public ::testing::Test {
  protected:
    // Ann Lee (F), Bob (M) and two cadets named Sam (M) tested on the first date; the second date started from it.
    DateRowsTest() : book_(classbook_test::OpenBook(folder_.Folder() + "class.fitbook")) {
        EXPECT_TRUE(std::holds_alternative<ImportSummary>(book_.ImportDate(
            Day(kFirst), kEdition, {Woman("Ann Lee", 100), Man("Bob", 100), Man("Sam", 100), Man("Sam", 90)},
            std::vector<std::optional<CadetId>>(4), false)));
        EXPECT_EQ(book_.StartDate(Day(kSecond), kEdition), std::nullopt);
    }

    // The rows of a date as "name (cadet id)", "-" for a row that is no cadet.
    std::string Rows(const char* day = kSecond) {
        std::string text;
        for (const DateRow& row : Value(book_.DateRows(Day(day))))
            text += row.Texts.Name + (row.Cadet ? "#" + std::to_string(*row.Cadet) : "#-") + " ";
        return text;
    }

    std::string Refusal(const std::vector<RowChange>& changes) {
        const Result<std::vector<Renaming>> outcome = book_.ChangeDateRows(Day(kSecond), changes, Renames::Everywhere);
        const auto* error = std::get_if<BookError>(&outcome);
        return error ? error->Message : std::string();
    }

    // The book as set up, afresh for each case of a table: a copy of it opened in place of the book.
    void AsSetUp(const std::string& caseName) {
        const std::string setUp = folder_.Folder() + "set-up.fitbook";
        if (!std::filesystem::exists(setUp)) {
            ASSERT_EQ(book_.SaveCopy(setUp), std::nullopt);
        }
        const std::string path = folder_.Folder() + caseName + ".fitbook";
        std::filesystem::copy_file(setUp, path);
        book_ = classbook_test::OpenBook(path, {});
    }

    ScratchFolder folder_;
    ClassBook book_;
};

TEST_F(DateRowsTest, ANewDateStartsWithTheLatestDatesCadetsAndNoResults) {
    EXPECT_EQ(Rows(), "Ann Lee#1 Bob#2 Sam#3 Sam#4 ");
    for (const DateRow& row : Value(book_.DateRows(Day(kSecond))))
        EXPECT_EQ(row.Texts.Results, (std::array<std::string, 5>{})) << row.Texts.Name;
    // Rows without results are no test taken: the figures count only results.
    EXPECT_EQ(DatesText(book_), "2026-01-10:4/3 2026-04-10:0/0 ");
    EXPECT_EQ(book_.StartDate(Day(kSecond), kEdition)->Kind, ErrorKind::DateExists);
    EXPECT_EQ(Value(book_.CadetAt(Day(kSecond), 1)), std::optional<CadetId>(2));
}

// Each case is one change of the second date, made on the book above; the rows after it, or the refusal's words.
TEST_F(DateRowsTest, AWrittenRowNamesTheCadetItMatchesAsTheSheetExpects) {
    struct Case {
        const char* What;
        std::vector<RowChange> Changes;
        const char* Rows;     // the second date's rows after the change
        const char* Refused;  // part of the refusal, or nothing
        const char* Renamed;  // "before>after" of a renaming, or nothing
    };
    const std::vector<Case> cases = {
        {"the same cadet typed another way",
         {Row(Kind::Write, 0, "ann  LEE", "f", 100)},
         "ann  LEE#1 Bob#2 Sam#3 Sam#4 ",
         nullptr,
         "Ann Lee (F)>ann  LEE (F)"},
        {"a new name renames the cadet on every date",
         {Row(Kind::Write, 1, "Robert", "M")},
         "Ann Lee#1 Robert#2 Sam#3 Sam#4 ",
         nullptr,
         "Bob (M)>Robert (M)"},
        {"renaming onto another cadet", {Row(Kind::Write, 1, "Ann Lee", "F")}, nullptr, "cannot be renamed", nullptr},
        {"a cadet twice on the date",
         {Row(Kind::Insert, 4, "Ann Lee", "F")},
         nullptr,
         "is on this date already",
         nullptr},
        {"a new name is a new cadet",
         {Row(Kind::Insert, 2, "Cy", "M", 90)},
         "Ann Lee#1 Bob#2 Cy#5 Sam#3 Sam#4 ",
         nullptr,
         nullptr},
        {"a row being typed is no cadet yet",
         {Row(Kind::Insert, 0, "Dee", "")},
         "Dee#- Ann Lee#1 Bob#2 Sam#3 Sam#4 ",
         nullptr,
         nullptr},
        {"a cadet back on the date",
         {Remove(0), Row(Kind::Insert, 3, "ANN LEE", "F")},
         "Bob#2 Sam#3 Sam#4 Ann Lee#1 ",
         nullptr,
         nullptr},
        {"a name two cadets share",
         {Remove(2), Remove(2), Row(Kind::Insert, 2, "Sam", "M")},
         nullptr,
         "is the name of several cadets",
         nullptr},
        {"a refusal after a change undoes it",
         {Row(Kind::Insert, 0, "Cy", "M"), Row(Kind::Write, 2, "Ann Lee", "F")},
         nullptr,
         "cannot be renamed",
         nullptr},
    };
    const std::string before = Rows();
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        AsSetUp("case-" + std::to_string(++number));
        const Result<std::vector<Renaming>> outcome =
            book_.ChangeDateRows(Day(kSecond), c.Changes, Renames::Everywhere);
        if (c.Refused) {
            const auto* error = std::get_if<BookError>(&outcome);
            ASSERT_NE(error, nullptr);
            EXPECT_NE(error->Message.find(c.Refused), std::string::npos) << error->Message;
            EXPECT_EQ(Rows(), before) << "a refused change changes nothing";
            EXPECT_EQ(Value(book_.Cadets()).size(), 4u);
            continue;
        }
        const std::vector<Renaming> renamed = Value(outcome);
        EXPECT_EQ(Rows(), c.Rows);
        ASSERT_EQ(renamed.size(), c.Renamed ? 1u : 0u);
        if (c.Renamed) {
            EXPECT_EQ(renamed[0].Before + ">" + renamed[0].After, c.Renamed);
        }
    }
}

// A change names the row it replaces as the sheet showed it, and is refused when another program has changed that row
// since; a rename that would reach other test dates is refused until allowed, so that the sheet can ask first.
TEST_F(DateRowsTest, AChangeOverAnotherProgramsOrARenameOfOtherDatesIsRefusedUntilAllowed) {
    const auto over = [](RowChange change, roster::RosterRow shown) {
        change.Replaces = std::move(shown);
        return change;
    };
    const roster::RosterRow bobShown{"Bob", "M", {}};
    const roster::RosterRow bobElsewhere{"Bob", "M", {"49", "", "", "", ""}};
    struct Case {
        const char* What;
        std::vector<RowChange> Changes;
        std::optional<ErrorKind> Refused;
        const char* Rows;  // the second date's rows after the change
    };
    const std::vector<Case> cases = {
        {"a result over the row as shown", {over(Row(Kind::Write, 1, "Bob", "M", 120), bobShown)}, {}, nullptr},
        {"the row shown as typed, the name's blanks and case and the gender written another way",
         {over(Row(Kind::Write, 1, "Bob", "M", 120), {" BOB ", "m", {}})},
         {},
         nullptr},
        {"a result over a row another program has changed",
         {over(Row(Kind::Write, 1, "Bob", "M", 120), bobElsewhere)},
         ErrorKind::Stale,
         nullptr},
        {"a row taken out that another program has changed",
         {over(Remove(1), bobElsewhere)},
         ErrorKind::Stale,
         nullptr},
        {"a row another program has taken out",
         {over(Row(Kind::Write, 4, "Cy", "M"), bobShown)},
         ErrorKind::Stale,
         nullptr},
        {"a rename of a cadet on another date", {Row(Kind::Write, 1, "Robert", "M")}, ErrorKind::RenameAsked, nullptr},
        {"a name put right while the cadet is on this date only",
         {Row(Kind::Insert, 4, "Zed", "M"), Row(Kind::Write, 4, "Zedd", "M")},
         {},
         "Ann Lee#1 Bob#2 Sam#3 Sam#4 Zedd#5 "},
    };
    const std::string before = Rows();
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        AsSetUp("asked-" + std::to_string(++number));
        const Result<std::vector<Renaming>> outcome = book_.ChangeDateRows(Day(kSecond), c.Changes);
        const auto* error = std::get_if<BookError>(&outcome);
        EXPECT_EQ(error ? std::optional(error->Kind) : std::nullopt, c.Refused) << (error ? error->Message : "");
        // A refused change changes nothing; a result leaves the names as they were.
        EXPECT_EQ(Rows(), c.Rows ? c.Rows : before);
    }
}

// A wrong date is moved to the day meant or deleted, each as one change; a cadet on no other date goes with a
// deleted date, the others stay.
TEST_F(DateRowsTest, ADateIsMovedOrDeletedWhole) {
    ASSERT_EQ(Refusal({Row(Kind::Insert, 4, "Zed", "M", 80)}), "");
    const auto days = [&] {
        std::string text;
        for (const Date& day : Value(book_.Days())) text += DateText(day) + " ";
        return text;
    };
    struct Case {
        const char* What;
        std::function<std::optional<BookError>()> Change;
        std::optional<ErrorKind> Refused;
        const char* Days;  // the book's dates after the change
    };
    const std::vector<Case> cases = {
        {"moved onto a date the book holds", [&] { return book_.MoveDate(Day(kSecond), Day(kFirst)); },
         ErrorKind::DateExists, "2026-01-10 2026-04-10 "},
        {"a date the book does not hold", [&] { return book_.MoveDate(Day("2031-01-01"), Day("2026-05-01")); },
         ErrorKind::NoSuchDate, "2026-01-10 2026-04-10 "},
        {"moved before the first",
         [&] { return book_.MoveDate(Day(kSecond), Day("2025-12-01")); },
         {},
         "2025-12-01 2026-01-10 "},
        {"deleted", [&] { return book_.DeleteDate(Day("2025-12-01")); }, {}, "2026-01-10 "},
        {"deleted again", [&] { return book_.DeleteDate(Day("2025-12-01")); }, ErrorKind::NoSuchDate, "2026-01-10 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const std::optional<BookError> error = c.Change();
        EXPECT_EQ(error ? std::optional(error->Kind) : std::nullopt, c.Refused) << (error ? error->Message : "");
        EXPECT_EQ(days(), c.Days);
    }
    EXPECT_EQ(Value(book_.FindCadets("Zed")).size(), 0u) << "on the deleted date only";
    EXPECT_EQ(Value(book_.Cadets()).size(), 4u);
    EXPECT_EQ(Rows(kFirst), "Ann Lee#1 Bob#2 Sam#3 Sam#4 ");
}

TEST_F(DateRowsTest, ARenameReachesEveryDateAndAResultCountsOnceItScores) {
    ASSERT_EQ(Refusal({Row(Kind::Write, 1, "Robert", "M", 110)}), "");
    EXPECT_EQ(Value(book_.ExportDate(Day(kFirst)))[1].Name, "Robert");
    EXPECT_EQ(DatesText(book_), "2026-01-10:4/3 2026-04-10:1/1 ");
    const std::vector<HistoryEntry> history = Value(book_.History(2));
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[1].TotalChange, 50);
    // Written again without a score (a result cleared), the row is kept as typed and no longer counts.
    ASSERT_EQ(Refusal({Row(Kind::Write, 1, "Robert", "M")}), "");
    EXPECT_EQ(DatesText(book_), "2026-01-10:4/3 2026-04-10:0/0 ");
}

TEST_F(DateRowsTest, ACadetLeftWithoutARowGoesAndTheRowsCloseUp) {
    ASSERT_EQ(Refusal({Row(Kind::Insert, 4, "Zed", "M", 80)}), "");
    const CadetId zed = *Value(book_.CadetAt(Day(kSecond), 4));
    // The name cleared: the row is no cadet, and Zed, on no other date, is no longer in the book.
    ASSERT_EQ(Refusal({Row(Kind::Write, 4, "", "M", 80)}), "");
    EXPECT_EQ(Value(book_.FindCadets("Zed")).size(), 0u);
    EXPECT_EQ(std::get<BookError>(book_.History(zed)).Kind, ErrorKind::NoSuchCadet);
    // A cadet taken off one date stays in the book for the others.
    ASSERT_EQ(Refusal({Remove(0), Remove(3)}), "");
    EXPECT_EQ(Rows(), "Bob#2 Sam#3 Sam#4 ");
    EXPECT_EQ(Value(book_.FindCadets("Ann Lee")).size(), 1u);
    // The export leaves the rows with nothing typed out and keeps the others as typed.
    EXPECT_EQ(Value(book_.ExportDate(Day(kSecond))).size(), 3u);
}

}  // namespace
}  // namespace classbook
