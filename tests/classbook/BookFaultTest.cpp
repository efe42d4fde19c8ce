// A disk that fails one write or one sync in the middle of a change: swept over every write and every sync of an
// import and of an edit of a date's rows, the book afterwards opens and holds either what it held before or the
// whole change, never a part of it.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "classbook/ClassBook.h"
#include "tests/classbook/BookFixtures.h"
#include "tests/classbook/FaultVfs.h"

namespace classbook {
namespace {

namespace fs = std::filesystem;
using classbook_test::Day;
using classbook_test::FaultVfs;
using classbook_test::kEdition;
using classbook_test::Man;
using classbook_test::Value;
using classbook_test::Woman;

// Everything the book holds, as text: the cadets, each date's figures and every row of every date.
std::string BookState(const ClassBook& book) {
    std::string state;
    for (const BookCadet& cadet : Value(book.Cadets())) state += std::to_string(cadet.Id) + "=" + cadet.Name + ";";
    return state + "\n" + classbook_test::DatesText(book) + "\n" + classbook_test::RowsText(book);
}

class BookFaultTest : public ::testing::TestWithParam<FaultVfs::Kind> {
  protected:
    std::string Pristine() const { return folder_.Folder() + "pristine.fitbook"; }
    std::string BookPath() const { return folder_.Folder() + "class.fitbook"; }

    // The state of the book as it opens now, through the system's own files.
    std::string StateNow() const { return BookState(classbook_test::OpenBook(BookPath(), {})); }

    // Runs the change on a fresh copy of the pristine book with the Nth call failing, for N = 1, 2, ... until the
    // change no longer reaches the failing call; after each, the book holds the state before or after.
    // The book as the pristine one is; removed first, as Windows' copy does not replace a file.
    void FreshBook() const {
        fs::remove(BookPath());
        fs::copy_file(Pristine(), BookPath());
    }

    void Sweep(const std::function<bool(ClassBook&)>& change) {
        FreshBook();
        const std::string before = StateNow();
        {
            ClassBook book = classbook_test::OpenBook(BookPath(), {});
            ASSERT_TRUE(change(book));
        }
        const std::string after = StateNow();
        ASSERT_NE(before, after);
        int failures = 0;
        for (int n = 1;; ++n) {
            SCOPED_TRACE("call " + std::to_string(n));
            FreshBook();
            bool failed = false;
            bool reported = false;
            {
                FaultVfs vfs;
                vfs.FailAt(GetParam(), n);
                Result<ClassBook> opened = ClassBook::Open(BookPath());
                if (auto* book = std::get_if<ClassBook>(&opened)) reported = change(*book);
                failed = vfs.Failed();
            }
            const std::string now = StateNow();
            EXPECT_TRUE(now == before || now == after) << now;
            if (failed) {
                ++failures;
                // A failure reported as success would have to leave the whole change behind.
                if (reported) {
                    EXPECT_EQ(now, after);
                }
            }
            if (!failed) break;
            ASSERT_LT(n, 2000) << "the sweep does not end";
        }
        EXPECT_GT(failures, 0);
        RecordProperty("failed_calls", failures);
    }

    void SetUp() override {
        ClassBook book = classbook_test::OpenBook(Pristine());
        std::vector<roster::ScoredCadet> roster;
        for (int i = 0; i < 60; ++i) roster.push_back(Man("Cadet " + std::to_string(i), 80 + i % 40));
        ASSERT_TRUE(
            std::holds_alternative<ImportSummary>(book.ImportRoster(Day("2026-01-10"), kEdition, roster, false)));
        ASSERT_FALSE(book.StartDate(Day("2026-02-10"), kEdition));
    }

    charts_test::ScratchFolder folder_;
};

TEST_P(BookFaultTest, AnImportIsWholeOrAbsentAfterAnyFailedCall) {
    Sweep([](ClassBook& book) {
        std::vector<roster::ScoredCadet> roster;
        for (int i = 0; i < 400; ++i) roster.push_back(Woman("New " + std::to_string(i), 90 + i % 30));
        roster.push_back(Man("Cadet 7", 120));
        return std::holds_alternative<ImportSummary>(book.ImportRoster(Day("2026-03-10"), kEdition, roster, false));
    });
}

TEST_P(BookFaultTest, AnEditOfADatesRowsIsWholeOrAbsentAfterAnyFailedCall) {
    Sweep([](ClassBook& book) {
        roster::RosterRow typed{"Cadet 3", "M", {"100", "100", "100", "100", "100"}};
        const roster::ScoredCadet scored = Man("Cadet 3", 100);
        std::vector<RowChange> changes = {
            {RowChange::Kind::Remove, 0, {}, std::nullopt, std::nullopt},
            {RowChange::Kind::Insert, 5, {"Someone new", "F", {"1", "", "", "", ""}}, std::nullopt, std::nullopt},
            {RowChange::Kind::Write, 2, typed, scored.Score, std::nullopt},
        };
        for (int i = 10; i < 50; ++i)
            changes.push_back(
                {RowChange::Kind::Write, i, {"Renamed " + std::to_string(i), "M", {}}, std::nullopt, std::nullopt});
        return std::holds_alternative<std::vector<Renaming>>(
            book.ChangeDateRows(Day("2026-02-10"), changes, Renames::Everywhere));
    });
}

// A book on a read-only medium (SQLite opens it for reading only) is read as ever; every change is refused as the
// book's own, in plain words.
TEST(ReadOnlyMediumTest, ABookIsReadAndEveryChangeRefusedInPlainWords) {
    charts_test::ScratchFolder folder;
    const std::string path = folder.Folder() + "class.fitbook";
    {
        ClassBook book = classbook_test::OpenBook(path);
        ASSERT_TRUE(std::holds_alternative<ImportSummary>(
            book.ImportRoster(Day("2026-01-10"), kEdition, {Man("Bob", 120)}, false)));
    }
    FaultVfs medium;
    medium.SetReadOnlyMedium(true);
    Result<ClassBook> opened = ClassBook::Open(path);
    ASSERT_TRUE(std::holds_alternative<ClassBook>(opened)) << std::get<BookError>(opened).Message;
    ClassBook& book = std::get<ClassBook>(opened);
    EXPECT_EQ(classbook_test::DatesText(book), "2026-01-10:1/1 ");
    const std::function<std::optional<BookError>()> changes[] = {
        [&] { return book.CheckWritable(); },
        [&] { return book.SetDueMonths(12); },
        [&] { return book.StartDate(Day("2026-02-10"), kEdition); },
        [&] { return book.DeleteDate(Day("2026-01-10")); },
        [&] { return book.RenameCadet(Value(book.Cadets()).front().Id, "Robert"); },
    };
    for (const auto& change : changes) {
        const std::optional<BookError> error = change();
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->Kind, ErrorKind::ReadOnly) << error->Message;
        EXPECT_NE(error->Message.find("cannot be written here (a read-only medium"), std::string::npos)
            << error->Message;
        EXPECT_NE(error->Message.find("Save a Copy"), std::string::npos) << error->Message;
        EXPECT_EQ(error->Message.find("database"), std::string::npos) << error->Message;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWriteAndEverySync, BookFaultTest,
                         ::testing::Values(FaultVfs::Kind::Write, FaultVfs::Kind::Sync),
                         [](const auto& info) { return info.param == FaultVfs::Kind::Write ? "Write" : "Sync"; });

}  // namespace
}  // namespace classbook
