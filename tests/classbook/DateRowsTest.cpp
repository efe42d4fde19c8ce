// The class sheet's rows of a date: rows put in, taken out and written as one change each, the cadet a written row
// names, and a new date started from the latest one.

#include <gtest/gtest.h>

#include <filesystem>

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
    RowChange change{op, position, {name, gender, {}}, std::nullopt};
    if (points >= 0) {
        change.Texts.Results.fill(std::to_string(points));
        change.Score = charts::SummarizeScores({points, points, points, points, points}, kEdition.MinimumPoints);
    }
    return change;
}

RowChange Remove(int position) {
    return {Kind::Remove, position, {}, std::nullopt};
}

class DateRowsTest : public ::testing::Test {
  protected:
    // Ann Lee (F), Bob (M) and two cadets named Sam (M) tested on the first date; the second date started from it.
    DateRowsTest() : book_(classbook_test::OpenBook(folder_.Folder() + "class.fitbook")) {
        EXPECT_TRUE(std::holds_alternative<ImportSummary>(book_.ImportRoster(
            Day(kFirst), kEdition, {Woman("Ann Lee", 100), Man("Bob", 100), Man("Sam", 100), Man("Sam", 90)}, false)));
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
        const Result<std::vector<Renaming>> outcome = book_.ChangeDateRows(Day(kSecond), changes);
        const auto* error = std::get_if<BookError>(&outcome);
        return error ? error->Message : std::string();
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
    const std::string setUp = folder_.Folder() + "set-up.fitbook";
    ASSERT_EQ(book_.SaveCopy(setUp), std::nullopt);
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Each case on a copy of the book as set up.
        const std::string path = folder_.Folder() + "case-" + std::to_string(++number) + ".fitbook";
        std::filesystem::copy_file(setUp, path);
        book_ = classbook_test::OpenBook(path, {});
        const Result<std::vector<Renaming>> outcome = book_.ChangeDateRows(Day(kSecond), c.Changes);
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
