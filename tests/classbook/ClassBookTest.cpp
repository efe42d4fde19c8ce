#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "classbook/ClassBook.h"
#include "classbook/CloseNames.h"
#include "tests/classbook/BookFixtures.h"

namespace classbook {
namespace {

using charts::Gender;
using charts_test::ScratchFolder;
using classbook_test::Day;
using classbook_test::ErrorIn;
using classbook_test::ErrorOf;
using classbook_test::kEdition;
using classbook_test::Man;
using classbook_test::Value;
using classbook_test::Woman;

class ClassBookTest : public ::testing::Test {
  protected:
    std::string BookPath() const { return folder_.Folder() + "class" + kBookExtension; }

    ClassBook& Book() {
        if (!book_) book_.emplace(classbook_test::OpenBook(BookPath()));
        return *book_;
    }

    void Import(const char* day, const std::vector<roster::ScoredCadet>& cadets, bool replace = false) {
        const Result<ImportSummary> imported = Book().ImportRoster(Day(day), kEdition, cadets, replace);
        ASSERT_TRUE(std::holds_alternative<ImportSummary>(imported)) << std::get<BookError>(imported).Message;
    }

    CadetId IdOf(const std::string& name) {
        const std::vector<BookCadet> found = Value(Book().FindCadets(name));
        EXPECT_EQ(found.size(), 1u) << name;
        return found.empty() ? 0 : found.front().Id;
    }

    std::vector<std::string> HistoryDays(CadetId cadet) {
        std::vector<std::string> days;
        for (const HistoryEntry& entry : Value(Book().History(cadet)))
            days.push_back(DateText(entry.Result.Day) + "=" + std::to_string(entry.Result.Total));
        return days;
    }

    ScratchFolder folder_;
    std::optional<ClassBook> book_;
};

// A book with Ann Lee (F), Bob (M), Kevin O'Neill (M) and two cadets called Sam (M); each roster row below is
// matched against it.
TEST_F(ClassBookTest, MatchesRowsByNameAndGenderAndAsksAboutTheRest) {
    std::vector<roster::ScoredCadet> first = {Woman("Ann Lee", 100), Man("Bob", 100), Man("Kevin O'Neill", 100),
                                              Man("Sam", 100), Man("Sam", 90)};
    // Two rows of one name are refused unless decided: here, namesakes.
    EXPECT_EQ(ErrorOf(Book().ImportRoster(Day("2026-01-10"), kEdition, first, false)).Kind, ErrorKind::RepeatedName);
    ASSERT_FALSE(
        ErrorIn(Book().ImportDate(Day("2026-01-10"), kEdition, first, std::vector<std::optional<CadetId>>(5), false)));
    const CadetId ann = IdOf("Ann Lee");
    const CadetId kevin = IdOf("Kevin O'Neill");
    struct Case {
        roster::ScoredCadet Row;
        const char* Expected;  // "Ann", "new", or why it is asked: "several", "repeated", "close"
    };
    const std::vector<Case> cases = {
        {Woman("  ann   LEE ", 1), "Ann"},  // blanks and case do not matter
        {Man("Ann Lee", 1), "new"},         // the gender does
        {Woman("Ann Leigh", 1), "new"},     // two letters off
        {Man("Sam", 1), "several"},         // two cadets of that name
        {Man("Bob", 1), "repeated"},        // two rows for one cadet
        {Man("bob", 1), "repeated"},
        {Woman("Zoe", 1), "repeated"},  // two rows that no cadet matches: one cadet twice, or namesakes
        {Woman("Zoe", 1), "repeated"},
        {Man("Kevin O'Neil", 1), "close"},  // one letter off a cadet no row names
        {Man("Kevin ONeill", 1), "close"},
    };
    std::vector<roster::Cadet> rows;
    for (const Case& c : cases) rows.push_back(c.Row.Entry);
    const CadetMatches matches = Value(Book().MatchCadets(rows));
    ASSERT_EQ(matches.Cadets.size(), cases.size());
    for (std::size_t row = 0; row < cases.size(); ++row) {
        SCOPED_TRACE(row);
        const auto asked = std::ranges::find(matches.Ambiguous, row, &AmbiguousRow::Row);
        const std::string expected = cases[row].Expected;
        const char* why = asked == matches.Ambiguous.end()        ? "-"
                          : asked->Why == AskedWhy::SeveralCadets ? "several"
                          : asked->Why == AskedWhy::Repeated      ? "repeated"
                                                                  : "close";
        EXPECT_EQ(why, expected == "Ann" || expected == "new" ? "-" : expected);
        EXPECT_EQ(matches.Cadets[row], expected == "Ann" ? std::optional(ann) : std::nullopt);
        if (expected == "close") {
            EXPECT_EQ(asked->Candidates, std::vector<CadetId>{kevin});
        }
    }
    EXPECT_EQ(matches.Ambiguous.size(), 7u);
    EXPECT_EQ(matches.Ambiguous.front().Candidates.size(), 2u);

    // The whole roster is refused while rows are asked about, the repeated name first, the real fault; decided, it
    // is recorded as decided.
    std::vector<roster::ScoredCadet> scored;
    for (const Case& c : cases) scored.push_back(c.Row);
    const BookError refused = ErrorOf(Book().ImportRoster(Day("2026-04-10"), kEdition, scored, false));
    EXPECT_EQ(refused.Kind, ErrorKind::RepeatedName);
    EXPECT_NE(refused.Message.find("more than once (Bob (M) on rows 5, 6; Zoe (F) on rows 7, 8)"), std::string::npos)
        << refused.Message;
    EXPECT_EQ(refused.Message.find("more than one cadet of the book"), std::string::npos) << refused.Message;
    EXPECT_EQ(classbook_test::DatesText(Book()), "2026-01-10:5/4 ");

    std::vector<std::optional<CadetId>> decided = matches.Cadets;
    decided[3] = matches.Ambiguous[0].Candidates[1];
    decided[4] = IdOf("Bob");  // the other Bob row stays a new cadet
    decided[8] = kevin;
    const ImportSummary summary = Value(Book().ImportDate(Day("2026-04-10"), kEdition, scored, decided, false));
    EXPECT_EQ(summary.Recorded, 10);
    EXPECT_EQ(summary.NewCadets, 6);
    EXPECT_EQ(HistoryDays(matches.Ambiguous[0].Candidates[1]).size(), 2u);
    EXPECT_EQ(HistoryDays(kevin).size(), 2u);

    decided[5] = decided[4];
    EXPECT_EQ(ErrorOf(Book().ImportDate(Day("2026-05-10"), kEdition, scored, decided, false)).Kind, ErrorKind::Refused)
        << "one cadet twice on a date";
}

// Which names are close enough to be one cadet's misspelt, compared as roster::NameKey gives them.
TEST(CloseNamesTest, OneLetterOffPunctuationOrOneSurnamePart) {
    const struct {
        const char* Left;
        const char* Right;
        bool Close;
    } cases[] = {
        {"isla mackenzie", "isla mckenzie", true},  // a letter left out
        {"kevin o'neil", "kevin o'neill", true},    // a letter added at the end
        {"kira tanaka", "kira tanska", true},       // a letter changed
        {"kira tanaka", "kria tanaka", true},       // two side by side swapped
        {"kira tanaka", "kira tnaaka", true},
        {"mary-jane ruiz", "maryjane ruiz", true},  // punctuation and spaces
        {"kevin o'neill", "kevin oneill", true},
        {"ana ruiz", "ana ruiz soto", true},  // one surname part more
        {"ana ruiz soto", "ana soto", true},  // one fewer, in the middle
        {"ana ruiz", "ana-ruiz soto", true},
        {"ana ruiz", "ana ruiz", false},             // the same name is no misspelling
        {"ann lee", "ann leigh", false},             // two letters off
        {"kira tanaka", "akir tanaka", false},       // letters moved further
        {"ana ruiz", "eva ruiz soto", false},        // another first name
        {"ana", "ana soto", false},                  // a name of one part gains no surname part
        {"ana ruiz", "ana ruiz soto lopez", false},  // two parts more
        {"ab", "ba", true},
        {"a", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Left) + " / " + c.Right);
        EXPECT_EQ(NamesClose(c.Left, c.Right), c.Close);
        EXPECT_EQ(NamesClose(c.Right, c.Left), c.Close);
    }
}

// A roster's new names close to a cadet's are refused, each pair named, until the caller says who each is.
TEST_F(ClassBookTest, ACloseNameIsRecordedOnlyAsTold) {
    Import("2026-01-10", {Woman("Isla McKenzie", 100), Man("Kevin O'Neill", 100), Woman("Ana Ruiz", 100)});
    const std::vector<roster::ScoredCadet> roster = {Woman("Isla MacKenzie", 110), Man("Kevin O'Neil", 90),
                                                     Woman("Ana Ruiz Soto", 120), Woman("Cleo", 100)};
    struct Case {
        const char* What;
        NameAnswers Answers;
        std::optional<ErrorKind> Error;
        const char* Says;
    };
    const Case cases[] = {
        {"no answers",
         {},
         ErrorKind::CloseName,
         "close to a cadet's of the book, a misspelling perhaps: Isla MacKenzie (F) may be Isla McKenzie; Kevin "
         "O'Neil (M) may be Kevin O'Neill; Ana Ruiz Soto (F) may be Ana Ruiz."},
        {"one left unanswered",
         {{"isla mackenzie", "Isla McKenzie"}, {"kevin o'neil", std::nullopt}},
         ErrorKind::CloseName,
         ": Ana Ruiz Soto (F) may be Ana Ruiz."},
        {"an answer naming no cadet",
         {{"isla mackenzie", "Isla Mac"}, {"kevin o'neil", std::nullopt}, {"ana ruiz soto", std::nullopt}},
         ErrorKind::Refused,
         "the book has no cadet Isla Mac (F) for Isla MacKenzie."},
        {"an answer naming no row",
         {{"isla mackenzie", std::nullopt},
          {"kevin o'neil", std::nullopt},
          {"ana ruiz soto", std::nullopt},
          {"nobody", std::nullopt}},
         ErrorKind::Refused,
         "the roster has no new name \"nobody\""},
        {"all answered",
         {{"isla mackenzie", "isla mckenzie"}, {"kevin o'neil", std::nullopt}, {"ana ruiz soto", "Ana Ruiz"}},
         std::nullopt,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const Result<ImportSummary> imported =
            Book().ImportRoster(Day("2026-04-10"), kEdition, roster, false, c.Answers);
        const std::optional<BookError> error = ErrorIn(imported);
        EXPECT_EQ(error ? std::optional(error->Kind) : std::nullopt, c.Error);
        if (error) {
            EXPECT_NE(error->Message.find(c.Says), std::string::npos) << error->Message;
            EXPECT_EQ(classbook_test::DatesText(Book()), "2026-01-10:3/3 ");
        }
    }
    EXPECT_EQ(HistoryDays(IdOf("Isla McKenzie")), (std::vector<std::string>{"2026-01-10=500", "2026-04-10=550"}));
    EXPECT_EQ(HistoryDays(IdOf("Kevin O'Neil")), (std::vector<std::string>{"2026-04-10=450"}));
    EXPECT_EQ(HistoryDays(IdOf("Ana Ruiz")).size(), 2u);
    EXPECT_EQ(Value(Book().Cadets()).size(), 5u);
}

TEST_F(ClassBookTest, KeepsEachDatesScoresEditionAndHistory) {
    Import("2026-01-10", {Woman("Ann", 90), Man("Bob", 110)});
    const charts::ChartList laterEdition{"Charts by the test", "For the test class", "Revision 2", 450};
    ASSERT_TRUE(std::holds_alternative<ImportSummary>(
        Book().ImportRoster(Day("2026-04-10"), laterEdition, {Man("Bob", 100), Woman("Ann", 105)}, false)));

    const std::vector<DateFigures> dates = Value(Book().Dates());
    ASSERT_EQ(dates.size(), 2u);
    EXPECT_EQ(dates[0].Edition.Revision, "Revision 1");
    EXPECT_EQ(dates[0].Edition.MinimumPoints, 500);
    EXPECT_EQ(dates[1].Edition.Revision, "Revision 2");
    EXPECT_EQ(dates[0].ClassSize, 2);
    EXPECT_EQ(dates[0].Passed, 1);
    EXPECT_DOUBLE_EQ(dates[0].MeanTotal, 500.0);
    EXPECT_DOUBLE_EQ(dates[1].MeanTotal, 512.5);

    const std::vector<HistoryEntry> ann = Value(Book().History(IdOf("Ann")));
    ASSERT_EQ(ann.size(), 2u);
    EXPECT_EQ(ann[0].Result.Total, 450);
    EXPECT_FALSE(ann[0].Result.Passed);
    EXPECT_EQ(ann[0].Result.Distance, 50);
    EXPECT_FALSE(ann[0].TotalChange);
    EXPECT_EQ(ann[1].TotalChange, 75);
    EXPECT_EQ(ann[1].PointsChange->at(3), 15);
    EXPECT_EQ(ann[1].Result.Entered[0], "105");

    // Recorded in roster order, exported with the results as typed.
    const std::vector<roster::RosterRow> exported = Value(Book().ExportDate(Day("2026-04-10")));
    ASSERT_EQ(exported.size(), 2u);
    EXPECT_EQ(exported[0].Name, "Bob");
    EXPECT_EQ(exported[1].Gender, "F");
    EXPECT_EQ(exported[1].Results[4], "105");
    EXPECT_EQ(ErrorOf(Book().ExportDate(Day("2026-04-11"))).Kind, ErrorKind::NoSuchDate);
}

TEST_F(ClassBookTest, ImportingADateTwiceNeedsReplace) {
    Import("2026-01-10", {Woman("Ann", 90), Man("Bob", 110)});
    const BookError refused = ErrorOf(Book().ImportRoster(Day("2026-01-10"), kEdition, {Man("Bob", 120)}, false));
    EXPECT_EQ(refused.Kind, ErrorKind::DateExists);
    EXPECT_EQ(classbook_test::DatesText(Book()), "2026-01-10:2/1 ");

    Import("2026-01-10", {Man("Bob", 120)}, true);
    EXPECT_EQ(classbook_test::DatesText(Book()), "2026-01-10:1/1 ");
    EXPECT_EQ(HistoryDays(IdOf("Bob")), std::vector<std::string>{"2026-01-10=600"});
    EXPECT_TRUE(HistoryDays(IdOf("Ann")).empty());
    EXPECT_EQ(ErrorOf(Book().ImportRoster(Day("2026-02-10"), kEdition, {}, false)).Kind, ErrorKind::Refused);
}

TEST_F(ClassBookTest, RenamingACadetRenamesEveryDate) {
    Import("2026-01-10", {Woman("Ann", 90), Man("Bob", 110)});
    Import("2026-04-10", {Woman("Ann", 100), Man("Bob", 110)});
    ASSERT_FALSE(Book().RenameCadet(IdOf("Ann"), "  Ann Marsh "));
    for (const char* day : {"2026-01-10", "2026-04-10"})
        EXPECT_EQ(Value(Book().ExportDate(Day(day)))[0].Name, "Ann Marsh") << day;
    // The next roster's "Ann Marsh" is the same cadet.
    Import("2026-07-10", {Woman("Ann Marsh", 110)});
    EXPECT_EQ(HistoryDays(IdOf("Ann Marsh")).size(), 3u);

    EXPECT_EQ(Book().RenameCadet(IdOf("Bob"), " ")->Kind, ErrorKind::Refused);
    EXPECT_EQ(Book().RenameCadet(9999, "Nobody")->Kind, ErrorKind::NoSuchCadet);
}

TEST_F(ClassBookTest, MergesTwoEntriesOfOneCadetUnlessTheyShareADate) {
    // "Ann" became "Anne" in the second roster, so the book holds two entries of one cadet.
    Import("2026-01-10", {Woman("Ann", 90), Man("Bob", 100), Woman("Cleo", 100)});
    ASSERT_FALSE(ErrorIn(Book().ImportRoster(
        Day("2026-04-10"), kEdition, {Woman("Anne", 100), Man("Bob", 100), Woman("Cleo", 100), Woman("Cleo B", 100)},
        false, {{"anne", std::nullopt}})));
    struct Case {
        const char* Kept;
        const char* Other;
        std::optional<ErrorKind> Error;
    };
    const Case cases[] = {
        {"Cleo", "Cleo B", ErrorKind::MergeConflict},  // both tested on 2026-04-10
        {"Ann", "Bob", ErrorKind::Refused},            // genders differ
        {"Ann", "Ann", ErrorKind::Refused},
        {"Ann", "Anne", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Kept) + " + " + c.Other);
        const std::string before = classbook_test::DatesText(Book());
        const std::optional<BookError> error = Book().MergeCadets(IdOf(c.Kept), IdOf(c.Other));
        EXPECT_EQ(error ? std::optional(error->Kind) : std::nullopt, c.Error);
        if (error) {
            EXPECT_EQ(Value(Book().Cadets()).size(), 5u);
        }
        if (error && *c.Error == ErrorKind::MergeConflict) {
            EXPECT_NE(error->Message.find("2026-04-10"), std::string::npos) << error->Message;
        }
        EXPECT_EQ(classbook_test::DatesText(Book()), before);
    }
    EXPECT_EQ(HistoryDays(IdOf("Ann")), (std::vector<std::string>{"2026-01-10=450", "2026-04-10=500"}));
    EXPECT_TRUE(Value(Book().FindCadets("Anne")).empty());
    EXPECT_EQ(Book().MergeCadets(IdOf("Ann"), 9999)->Kind, ErrorKind::NoSuchCadet);
}

TEST_F(ClassBookTest, DueListGoesByTheLastPassAndTheBooksPeriod) {
    Import("2025-08-31", {Woman("Ann", 100), Man("Bob", 100), Man("Cal", 90)});
    Import("2026-01-15", {Woman("Ann", 100), Man("Bob", 90), Man("Cal", 90)});
    EXPECT_EQ(Value(Book().DueMonths()), kDefaultDueMonths);

    const auto dueOn = [&](const char* today) {
        std::string text;
        for (const DueEntry& entry : Value(Book().DueList(Day(today))))
            text += entry.Cadet.Name + ":" + (entry.LastPassed ? DateText(*entry.LastPassed) : "never") +
                    (entry.Due ? ":due " : " ");
        return text;
    };
    EXPECT_EQ(dueOn("2026-02-28"), "Ann:2026-01-15 Bob:2025-08-31 Cal:never:due ");
    EXPECT_EQ(dueOn("2026-03-01"), "Ann:2026-01-15 Bob:2025-08-31:due Cal:never:due ");
    EXPECT_EQ(dueOn("2026-07-16"), "Ann:2026-01-15:due Bob:2025-08-31:due Cal:never:due ");

    ASSERT_FALSE(Book().SetDueMonths(12));
    EXPECT_EQ(dueOn("2026-07-16"), "Ann:2026-01-15 Bob:2025-08-31 Cal:never:due ");
    EXPECT_EQ(Book().SetDueMonths(0)->Kind, ErrorKind::Refused);
    EXPECT_EQ(Book().SetDueMonths(kMaxDueMonths + 1)->Kind, ErrorKind::Refused);
    EXPECT_EQ(Value(Book().DueMonths()), 12);
}

// The gender each name had on the last date before a day: a later date's gender counts, a name both genders share on
// that date counts for neither, and dates from the day on do not count.
TEST_F(ClassBookTest, GendersBeforeADayAreThoseOfEachNamesLastDate) {
    Import("2026-01-10", {classbook_test::Man("Ann Lee", 100), classbook_test::Man("Sam", 100),
                          classbook_test::Woman("Sam", 90), classbook_test::Man("Kit", 100)});
    Import("2026-03-10", {classbook_test::Woman("Ann Lee", 100)});  // another cadet of that name
    Import("2026-05-10", {classbook_test::Woman("Kit", 100)});
    const auto genders = [&](const char* day) {
        std::string text;
        std::map<std::string, EarlierGender> sorted;
        for (const auto& [key, earlier] : classbook_test::Value(Book().GendersBefore(classbook_test::Day(day))))
            sorted.emplace(key, earlier);
        for (const auto& [key, earlier] : sorted)
            text += key + ":" + (earlier.CadetGender == charts::Gender::Male ? "M" : "F") + "@" +
                    DateText(earlier.Day) + " ";
        return text;
    };
    EXPECT_EQ(genders("2026-01-10"), "");
    EXPECT_EQ(genders("2026-03-10"), "ann lee:M@2026-01-10 kit:M@2026-01-10 ");
    EXPECT_EQ(genders("2026-06-01"), "ann lee:F@2026-03-10 kit:F@2026-05-10 ");
}

// A cadet who leaves keeps the dates they took, is never due from that day, and is not on the dates started later;
// a leave over a date they have results on is refused. The due list is judged as of the day asked, each cadet due
// since the day after their pass ran out, or since their first date when never passed.
TEST_F(ClassBookTest, ACadetWhoLeftKeepsTheirDatesAndIsNeverDue) {
    Import("2025-08-31", {Woman("Ann", 100), Man("Bob", 90), Man("Cal", 100)});
    Import("2026-01-15", {Woman("Ann", 100), Man("Bob", 90), Man("Cal", 100), Woman("Dee", 90)});
    ASSERT_EQ(Book().StartDate(Day("2026-04-01"), kEdition), std::nullopt);  // Cal is on it with nothing typed

    const BookError over = *Book().LeaveClass(IdOf("Cal"), Day("2026-01-15"));
    EXPECT_EQ(over.Kind, ErrorKind::Refused);
    EXPECT_NE(over.Message.find("they have results on 2026-01-15"), std::string::npos) << over.Message;
    ASSERT_EQ(Book().LeaveClass(IdOf("Cal"), Day("2026-02-01")), std::nullopt);
    EXPECT_EQ(classbook_test::RowsText(Book()).find("2026-04-01 3 Cal"), std::string::npos) << "the empty row went";
    EXPECT_EQ(Value(Book().DateRows(Day("2026-04-01"))).size(), 3u);
    EXPECT_EQ(HistoryDays(IdOf("Cal")).size(), 2u);
    EXPECT_EQ(classbook_test::DatesText(Book()), "2025-08-31:3/2 2026-01-15:4/2 2026-04-01:0/0 ");
    ASSERT_EQ(Book().StartDate(Day("2026-05-01"), kEdition), std::nullopt);
    EXPECT_EQ(Value(Book().DateRows(Day("2026-05-01"))).size(), 3u) << "a new date starts without Cal";

    const auto due = [&](const char* asOf, std::optional<int> months = std::nullopt) {
        std::string text;
        for (const DueEntry& entry : Value(Book().DueList(Day(asOf), months)))
            text += entry.Cadet.Name + (entry.Due ? ":due since " + DateText(entry.DueSince) : ":passed") + " ";
        return text;
    };
    struct Case {
        const char* AsOf;
        std::optional<int> Months;
        const char* Expected;
    };
    const Case cases[] = {
        // Before Dee's first date she is not in the class; Cal is, until the day he left.
        {"2025-12-01", std::nullopt, "Ann:passed Bob:due since 2025-08-31 Cal:passed "},
        {"2026-02-01", std::nullopt, "Ann:passed Bob:due since 2025-08-31 Dee:due since 2026-01-15 "},
        // Ann's pass of 2026-01-15 is good through 2026-07-15.
        {"2026-07-15", std::nullopt, "Ann:passed Bob:due since 2025-08-31 Dee:due since 2026-01-15 "},
        {"2026-07-16", std::nullopt, "Ann:due since 2026-07-16 Bob:due since 2025-08-31 Dee:due since 2026-01-15 "},
        {"2026-03-01", 1, "Ann:due since 2026-02-16 Bob:due since 2025-08-31 Dee:due since 2026-01-15 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.AsOf);
        EXPECT_EQ(due(c.AsOf, c.Months), c.Expected);
    }
    EXPECT_EQ(ErrorOf(Book().DueList(Day("2026-03-01"), 0)).Kind, ErrorKind::Refused);

    // Recorded again after leaving, a cadet is back in the class.
    Import("2026-06-01", {Woman("Ann", 100), Man("Bob", 90), Man("Cal", 80), Woman("Dee", 90)}, true);
    EXPECT_EQ(due("2026-06-02"), "Ann:passed Bob:due since 2025-08-31 Cal:passed Dee:due since 2026-01-15 ");
}

}  // namespace
}  // namespace classbook
