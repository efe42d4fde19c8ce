/*
 * Checks how ReadProgress compares each cadet's totals at two dates of a class book, how it
 * refuses dates the book lacks or gives in the wrong order, and how MostImproved ranks the rises.
 * The fixture's constructor imports three rosters in date order into a fresh book in a scratch
 * folder. Each test then reads progress as of 2026-08-01. Compared flattens the cadets into one
 * string, so a whole ordering is checked in one expectation.
 */
#include <gtest/gtest.h>

#include "classbook/Progress.h"
#include "tests/classbook/BookFixtures.h"

namespace classbook {
namespace {

using charts_test::ScratchFolder;
using classbook_test::Day;
using classbook_test::ErrorOf;
using classbook_test::kEdition;
using classbook_test::Man;
using classbook_test::Value;
using classbook_test::Woman;

// A class over three dates: Ann rises by 200 overall, Bob and Cy by 100 (a tie, by name), Dee falls, Eve joins at
// the second date, and Fay leaves after the first.
class ProgressTest : public ::testing::Test {
  protected:
    // A cadet's total is five times the points given, as Ann's 60 shows as 300 below. Eve is
    // absent from the first import and Fay from the last, which gives the missing ends the tests
    // expect.
    ProgressTest() {
        Import("2026-01-10", {Woman("Ann", 60), Man("Bob", 80), Man("Cy", 90), Woman("Dee", 120), Woman("Fay", 100)});
        Import("2026-04-10", {Woman("Ann", 70), Man("Bob", 90), Man("Cy", 95), Woman("Dee", 110), Woman("Eve", 50)});
        Import("2026-07-10", {Woman("Ann", 100), Man("Bob", 100), Man("Cy", 110), Woman("Dee", 100), Woman("Eve", 90)});
    }

    void Import(const char* day, const std::vector<roster::ScoredCadet>& cadets) {
        // The false last argument adds a new date rather than replacing one. A failing ASSERT here
        // returns only from this helper, so the constructor goes on to the next import.
        const Result<ImportSummary> imported = book_.ImportRoster(Day(day), kEdition, cadets, false);
        ASSERT_TRUE(std::holds_alternative<ImportSummary>(imported)) << std::get<BookError>(imported).Message;
    }

    // Each cadet as "name:from>to", a missing date as "-".
    static std::string Compared(const std::vector<CadetProgress>& cadets) {
        std::string text;
        // A missing date prints as "-", so a cadet absent at one end is still listed, as Eve and
        // Fay are.
        const auto total = [](const std::optional<DateResult>& r) { return r ? std::to_string(r->Total) : "-"; };
        for (const CadetProgress& cadet : cadets)
            text += cadet.Cadet.Name + ":" + total(cadet.From) + ">" + total(cadet.To) + " ";
        return text;
    }

    ScratchFolder folder_;
    // Members are built in declaration order, so folder_ exists before the book is opened inside
    // it.
    ClassBook book_ = classbook_test::OpenBook(folder_.Folder() + "class.fitbook");
};

TEST_F(ProgressTest, ComparesTheFirstAndLatestDatesUnlessOthersAreChosen) {
    // With no dates chosen, the first and latest dates are compared. Cadets come out in name
    // order, each compared over the two ends only; the middle date never shows.
    const BookProgress whole = Value(ReadProgress(book_, std::nullopt, std::nullopt, Day("2026-08-01")));
    EXPECT_EQ(DateText(whole.From), "2026-01-10");
    EXPECT_EQ(DateText(whole.To), "2026-07-10");
    EXPECT_EQ(whole.Dates.size(), 3u);
    EXPECT_EQ(Compared(whole.Cadets), "Ann:300>500 Bob:400>500 Cy:450>550 Dee:600>500 Eve:->450 Fay:500>- ");
    EXPECT_EQ(whole.DueMonths, 6);
    EXPECT_EQ(whole.Due.size(), 6u);

    // Starting at 2026-04-10, Eve has both ends (50 points, so 250 to 450). Fay is on neither date
    // and is left out altogether.
    const BookProgress chosen = Value(ReadProgress(book_, Day("2026-04-10"), std::nullopt, Day("2026-08-01")));
    EXPECT_EQ(Compared(chosen.Cadets), "Ann:350>500 Bob:450>500 Cy:475>550 Dee:550>500 Eve:250>450 ");
    // The same date at both ends gives every cadet a change of zero.
    const BookProgress one = Value(ReadProgress(book_, Day("2026-04-10"), Day("2026-04-10"), Day("2026-08-01")));
    EXPECT_EQ(one.Cadets.front().TotalChange(), 0);
}

TEST_F(ProgressTest, RefusesDatesTheBookDoesNotHoldOrInTheWrongOrder) {
    EXPECT_EQ(ErrorOf(ReadProgress(book_, Day("2026-02-01"), std::nullopt, Day("2026-08-01"))).Kind,
              ErrorKind::NoSuchDate);
    EXPECT_EQ(ErrorOf(ReadProgress(book_, std::nullopt, Day("2026-02-01"), Day("2026-08-01"))).Kind,
              ErrorKind::NoSuchDate);
    // Dates the book holds but in reverse order are refused with their own kind of error, which
    // names both days.
    const BookError reversed = ErrorOf(ReadProgress(book_, Day("2026-07-10"), Day("2026-01-10"), Day("2026-08-01")));
    EXPECT_EQ(reversed.Kind, ErrorKind::Refused);
    EXPECT_EQ(reversed.Message, "The first test date compared (2026-07-10) comes after the second (2026-01-10).");

    ClassBook empty = classbook_test::OpenBook(folder_.Folder() + "empty.fitbook");
    EXPECT_EQ(ErrorOf(ReadProgress(empty, std::nullopt, std::nullopt, Day("2026-08-01"))).Message,
              "The class book " + folder_.Folder() + "empty.fitbook has no test dates.");
}

TEST_F(ProgressTest, MostImprovedAreTheLargestRisesWithTiesByName) {
    const BookProgress progress = Value(ReadProgress(book_, std::nullopt, std::nullopt, Day("2026-08-01")));
    // Dee fell and Eve and Fay lack a date: none of them is among the most improved.
    EXPECT_EQ(Compared(MostImproved(progress.Cadets, 5)), "Ann:300>500 Bob:400>500 Cy:450>550 ");
    EXPECT_EQ(Compared(MostImproved(progress.Cadets, 2)), "Ann:300>500 Bob:400>500 ");
    EXPECT_EQ(Compared(MostImproved(progress.Cadets, 0)), "");
}

}  // namespace
}  // namespace classbook
