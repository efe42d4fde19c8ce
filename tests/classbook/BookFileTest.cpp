#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "classbook/ClassBook.h"
#include "tests/ChildProcess.h"
#include "tests/classbook/BookFixtures.h"
#include "tests/classbook/OldBooks.h"
#ifndef _WIN32
#include "tests/FileSizeLimit.h"
#include "tests/WriteTargets.h"
#endif

namespace classbook {
namespace {

namespace fs = std::filesystem;
using charts_test::ScratchFolder;
using classbook_test::DatesText;
using classbook_test::Day;
using classbook_test::ErrorOf;
using classbook_test::kEdition;
using classbook_test::kVersion1Book;
using classbook_test::kVersion2Rows;
using classbook_test::kVersion3Book;
using classbook_test::Man;
using classbook_test::Value;
using classbook_test::Woman;

// Runs SQL on the file through SQLite itself, beside the book's own code.
void RunSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

class BookFileTest : public ::testing::Test {
  protected:
    std::string BookPath() const { return folder_.Folder() + "class.fitbook"; }

    // A book of one date with `cadets` cadets.
    void MakeBook(int cadets) {
        ClassBook book = classbook_test::OpenBook(BookPath());
        std::vector<roster::ScoredCadet> roster;
        for (int i = 0; i < cadets; ++i) roster.push_back(Man("Cadet " + std::to_string(i), 80 + i % 40));
        ASSERT_TRUE(
            std::holds_alternative<ImportSummary>(book.ImportRoster(Day("2026-01-10"), kEdition, roster, false)));
    }

    ScratchFolder folder_;
};

TEST_F(BookFileTest, OpensAFirstVersionBookAsItWasWritten) {
    RunSql(BookPath(), kVersion1Book);
    ClassBook book = classbook_test::OpenBook(BookPath(), {});
    EXPECT_EQ(DatesText(book), "2025-09-01:1/1 ");
    EXPECT_EQ(Value(book.DueMonths()), 9);
    EXPECT_EQ(Value(book.Dates())[0].Edition.Revision, "Rev A");
    // Brought up to this program's layout, and usable as a new book is.
    ASSERT_TRUE(std::holds_alternative<ImportSummary>(
        book.ImportRoster(Day("2026-03-01"), kEdition, {Woman("ann", 110)}, false)));
    EXPECT_EQ(Value(book.History(1)).back().TotalChange, 50);
}

// A second-version book moves into the one table of rows in its order, a result before a row kept as typed at the
// same place; the cadet's second row on a date keeps the cadet's name as typed.
TEST_F(BookFileTest, OpensASecondVersionBookWithItsRowsInOrder) {
    RunSql(BookPath(), (std::string(kVersion1Book) + kVersion2Rows).c_str());
    const std::string expected =
        "2025-09-01 1 Ann F,40,25,25,2:15,64\n"
        "2025-09-01 - Typed only x,41,,,,\n"
        "2025-09-01 - Ann F,,,,,\n"
        "2025-09-01 2 Bob M,10,2,3,3:00,40\n"
        "2025-10-01 2 Bob M,,,,,\n"
        "2025-10-01 1 Ann F,7,,,,\n";
    {
        // Read without changing the file: brought up to date in memory.
        const std::string file = charts_test::ReadFile(BookPath());
        const ClassBook reader = classbook_test::OpenBook(BookPath(), {.ReadOnly = true});
        EXPECT_EQ(classbook_test::RowsText(reader), expected);
        EXPECT_EQ(charts_test::ReadFile(BookPath()), file);
    }
    ClassBook book = classbook_test::OpenBook(BookPath(), {});
    EXPECT_EQ(classbook_test::RowsText(book), expected);
    EXPECT_EQ(DatesText(book), "2025-09-01:2/1 2025-10-01:0/0 ");
    EXPECT_EQ(Value(book.History(2)).front().Result.Total, 350);
    // The one table keeps one row a place and a cadet once a date.
    ASSERT_TRUE(std::holds_alternative<std::vector<Renaming>>(book.ChangeDateRows(
        Day("2025-10-01"), {{RowChange::Kind::Insert, 0, {"Cy", "M", {}}, std::nullopt, std::nullopt}})));
    EXPECT_EQ(Value(book.DateRows(Day("2025-10-01"))).size(), 3u);
    const BookError twice = ErrorOf(book.ChangeDateRows(
        Day("2025-10-01"), {{RowChange::Kind::Write, 0, {"Bob", "M", {}}, std::nullopt, std::nullopt}}));
    EXPECT_NE(twice.Message.find("is on this date already"), std::string::npos) << twice.Message;
}

// A book of every earlier layout is brought up to the fourth, which keeps the day a cadet left: read as it is, the
// layout after the steps passes the check of a book's objects when opened again, and a cadet can leave.
TEST_F(BookFileTest, EveryEarlierLayoutComesUpToTheOneThatKeepsWhoLeft) {
    const std::string version1 = kVersion1Book;
    const struct {
        const char* What;
        std::string Sql;
        const char* Dates;
    } cases[] = {
        {"version 1", version1, "2025-09-01:1/1 "},
        {"version 2", version1 + kVersion2Rows, "2025-09-01:2/1 2025-10-01:0/0 "},
        {"version 3", kVersion3Book, "2025-09-01:2/1 2026-02-01:0/0 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        fs::remove(BookPath());
        RunSql(BookPath(), c.Sql.c_str());
        {
            ClassBook book = classbook_test::OpenBook(BookPath(), {});
            EXPECT_EQ(DatesText(book), c.Dates);
            ASSERT_EQ(book.LeaveClass(1, Day("2026-03-01")), std::nullopt);
        }
        const ClassBook again = classbook_test::OpenBook(BookPath(), {.ReadOnly = true});
        EXPECT_EQ(DatesText(again), c.Dates);
        const std::vector<BookCadet> cadets = Value(again.Cadets());
        ASSERT_FALSE(cadets.empty());
        EXPECT_EQ(cadets.front().LeftOn, Day("2026-03-01"));
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(BookPath().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* version = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &version, nullptr);
        ASSERT_EQ(sqlite3_step(version), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(version, 0), 4);
        sqlite3_finalize(version);
        sqlite3_close(db);
    }
    // A third-version book read only is brought up in memory, its file left as it was.
    fs::remove(BookPath());
    RunSql(BookPath(), kVersion3Book);
    const std::string file = charts_test::ReadFile(BookPath());
    const ClassBook reader = classbook_test::OpenBook(BookPath(), {.ReadOnly = true});
    EXPECT_EQ(Value(reader.DueList(Day("2026-02-01"))).size(), 2u);
    EXPECT_EQ(charts_test::ReadFile(BookPath()), file);
}

TEST_F(BookFileTest, ANewBookCarriesItsVersionAndNoJournalAfterAChange) {
    MakeBook(1);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(BookPath().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(statement, 0), kSchemaVersion);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    EXPECT_FALSE(fs::exists(BookPath() + "-journal")) << "the rollback journal goes after each change";
    EXPECT_FALSE(fs::exists(BookPath() + "-wal"));
}

// SQLite takes file names in UTF-8, as program text is: a book with an accented name is made, copied and opened
// again under that very name.
TEST_F(BookFileTest, AnAccentedNameIsTheFilesName) {
    const std::string name = "caf\u00E9";
    const std::string path = folder_.Folder() + name + kBookExtension;
    ClassBook book = classbook_test::OpenBook(path);
    ASSERT_TRUE(std::holds_alternative<ImportSummary>(
        book.ImportRoster(Day("2026-01-10"), kEdition, {Man("Cadet 1", 120)}, false)));
    ASSERT_FALSE(book.SaveCopy(folder_.Folder() + name + " copy" + kBookExtension));
    EXPECT_TRUE(fs::exists(folder_.Path() / u8"caf\u00E9.fitbook"));
    EXPECT_TRUE(fs::exists(folder_.Path() / u8"caf\u00E9 copy.fitbook"));
    EXPECT_EQ(DatesText(classbook_test::OpenBook(path, {})), "2026-01-10:1/1 ");
}

TEST_F(BookFileTest, RefusesWhatItCannotTrust) {
    MakeBook(400);
    const std::string original = charts_test::ReadFile(BookPath());
    ASSERT_GT(original.size(), 4u * 4096);
    const std::string copy = folder_.Folder() + "copy.fitbook";
    struct Case {
        const char* What;
        std::function<void()> Spoil;
        ErrorKind Kind;
        const char* Says;
    };
    const auto overwrite = [&](std::size_t at, std::size_t length) {
        return [&, at, length] {
            std::string bytes = original;
            for (std::size_t i = at; i < at + length; ++i) bytes[i] = static_cast<char>(0xA5 ^ i);
            charts_test::WriteFile(copy, bytes);
        };
    };
    // SQLite's words for a damaged book stay in the error's details; the grader reads what is wrong in plain words.
    constexpr char kDamaged[] = "is damaged: some of its pages are wrong; a copy made while it was being written?";
    constexpr std::size_t kFreePageCount = 36;  // the header's count of free pages, 4 bytes big-endian
    const Case cases[] = {
        {"a page's header overwritten", overwrite(2 * 4096, 16), ErrorKind::Damaged, kDamaged},
        {"a middle page overwritten", overwrite(original.size() / 4096 / 2 * 4096, 4096), ErrorKind::Damaged, kDamaged},
        {"the last page overwritten", overwrite(original.size() - 4096, 4096), ErrorKind::Damaged, kDamaged},
        {"a free-page count that is wrong, as in a copy taken mid-write",
         [&] {
             charts_test::WriteFile(copy, original);
             RunSql(copy, "DELETE FROM date_row");
             std::string bytes = charts_test::ReadFile(copy);
             bytes[kFreePageCount + 3] = static_cast<char>(bytes[kFreePageCount + 3] + 5);
             charts_test::WriteFile(copy, bytes);
         },
         ErrorKind::Damaged, "is damaged: its free-page list is wrong; a copy made while it was being written?"},
        {"the file's header overwritten", overwrite(0, 16), ErrorKind::NotABook, "is not a class book"},
        {"a text file", [&] { charts_test::WriteFile(copy, "name,gender\r\n"); }, ErrorKind::NotABook,
         "is not a class book"},
        {"another program's database",
         [&] {
             fs::remove(copy);
             RunSql(copy, "CREATE TABLE t(x)");
         },
         ErrorKind::NotABook, "is not a class book"},
        {"a newer book",
         [&] {
             charts_test::WriteFile(copy, original);
             RunSql(copy, "PRAGMA user_version = 5");
         },
         ErrorKind::Newer,
         "was written by a newer version of the program (book version 5; this one reads up to version 4)"},
        {"a negative version",
         [&] {
             charts_test::WriteFile(copy, original);
             RunSql(copy, "PRAGMA user_version = -1");
         },
         ErrorKind::NotABook, "is not a class book"},
        {"no file", [&] { fs::remove(copy); }, ErrorKind::CannotOpen, "There is no class book"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        c.Spoil();
        // Opening reads the header, the side files and the layout; damage in other pages is what the full check
        // finds, when a page read on opening does not show it first.
        Result<ClassBook> opened = ClassBook::Open(copy);
        const BookError error = c.Kind == ErrorKind::Damaged && std::holds_alternative<ClassBook>(opened)
                                    ? std::get<ClassBook>(opened).CheckWhole().value_or(BookError{})
                                    : ErrorOf(opened);
        EXPECT_EQ(error.Kind, c.Kind) << error.Message;
        EXPECT_NE(error.Message.find(c.Says), std::string::npos) << error.Message;
        EXPECT_NE(error.Message.find(copy), std::string::npos) << error.Message;
        for (const char* sqliteWord : {"database", "SQLite", "***", "freelist"})
            EXPECT_EQ(error.Message.find(sqliteWord), std::string::npos) << error.Message;
        if (c.Kind == ErrorKind::Damaged) {
            EXPECT_FALSE(error.Details.empty()) << "the check's own words, for the log";
        }
    }
    EXPECT_EQ(charts_test::ReadFile(BookPath()), original);
}

// Damage that opening does not look for (an index that does not match its table) is found by the full check, which
// runs before a change that follows one that failed in the file, and before the first change after a stopped
// program's unfinished change was rolled back; otherwise the book is changed without it.
TEST_F(BookFileTest, TheFullCheckRunsWhereItProtects) {
    MakeBook(50);
    EXPECT_FALSE(classbook_test::OpenBook(BookPath(), {.ReadOnly = true}).CheckWhole()) << "a sound book";
    classbook_test::SpoilCadetIndex(BookPath());
    const std::string journal = BookPath() + "-journal";
    struct Case {
        const char* What;
        bool JournalBeside;
        bool FailFirst;
        bool Refused;
    };
    const Case cases[] = {
        {"opened and changed", false, false, false},
        {"a change after a stopped program's journal", true, false, true},
#ifndef _WIN32
        {"a change after one that failed in the file", false, true, true},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        if (c.JournalBeside) charts_test::WriteFile(journal, "");
        ClassBook book = classbook_test::OpenBook(BookPath(), {});
        EXPECT_EQ(DatesText(book), "2026-01-10:50/20 ") << "the damage does not show in reading";
#ifndef _WIN32
        if (c.FailFirst) {
            std::vector<roster::ScoredCadet> large;
            for (int i = 0; i < 5000; ++i) large.push_back(Woman("Large " + std::to_string(i), 100));
            test_support::FileSizeLimit limit(fs::file_size(BookPath()) + 8192);
            ErrorOf(book.ImportRoster(Day("2026-02-10"), kEdition, large, false));
        }
#endif
        const std::optional<BookError> change = book.SetDueMonths(7);
        EXPECT_EQ(change.has_value(), c.Refused);
        if (change) {
            EXPECT_EQ(change->Kind, ErrorKind::Damaged);
            EXPECT_NE(change->Message.find("is damaged: an index does not match its table"), std::string::npos)
                << change->Message;
        }
        fs::remove(journal);
    }
    const std::optional<BookError> check = classbook_test::OpenBook(BookPath(), {.ReadOnly = true}).CheckWhole();
    ASSERT_TRUE(check);
    EXPECT_EQ(check->Kind, ErrorKind::Damaged);
}

// A second program holds the book's write lock: the book still opens and reads, and a change waits a moment, then
// is refused with a message that says so; once the other is done, the change goes through.
TEST_F(BookFileTest, ASecondWriterWaitsThenIsToldTheBookIsOpenElsewhere) {
    MakeBook(3);
    test_support::ChildProcess other(CLASSBOOK_SECOND_WRITER, {"hold", BookPath(), folder_.Folder()});
    ASSERT_TRUE(other.Started());
    ASSERT_EQ(classbook_test::WaitForSignal(folder_.Folder(), "holding"), "y");

    ClassBook book = classbook_test::OpenBook(BookPath(), {.BusyWait = std::chrono::milliseconds(200)});
    EXPECT_EQ(DatesText(book), "2026-01-10:3/0 ");
    const BookError refused = ErrorOf(book.ImportRoster(Day("2026-02-10"), kEdition, {Man("Cadet 1", 120)}, false));
    EXPECT_EQ(refused.Kind, ErrorKind::OpenElsewhere);
    EXPECT_NE(refused.Message.find("it can be read, but not changed"), std::string::npos) << refused.Message;
    EXPECT_EQ(book.RenameCadet(1, "Someone")->Kind, ErrorKind::OpenElsewhere);

    classbook_test::Signal(folder_.Folder(), "release", "");
    EXPECT_EQ(other.Wait(), 0);
    EXPECT_TRUE(std::holds_alternative<ImportSummary>(
        book.ImportRoster(Day("2026-02-10"), kEdition, {Man("Cadet 1", 120)}, false)));
    EXPECT_EQ(DatesText(book), "2026-01-10:3/0 2026-02-10:1/1 ");
}

// While another program writes a change (its exclusive lock), a reader waits the busy timeout and then says it
// could not read, not that the book can be read.
TEST_F(BookFileTest, AReadThatWaitedOutAWriterSaysItCouldNotRead) {
    MakeBook(3);
    test_support::ChildProcess other(CLASSBOOK_SECOND_WRITER, {"hold-all", BookPath(), folder_.Folder()});
    ASSERT_TRUE(other.Started());
    ASSERT_EQ(classbook_test::WaitForSignal(folder_.Folder(), "holding"), "y");
    const BookError error =
        ErrorOf(ClassBook::Open(BookPath(), {.BusyWait = std::chrono::milliseconds(200), .ReadOnly = true}));
    EXPECT_EQ(error.Kind, ErrorKind::OpenElsewhere);
    EXPECT_NE(error.Message.find("could not be read: another program was changing it"), std::string::npos)
        << error.Message;
    classbook_test::Signal(folder_.Folder(), "release", "");
    EXPECT_EQ(other.Wait(), 0);
    EXPECT_EQ(DatesText(classbook_test::OpenBook(BookPath(), {.ReadOnly = true})), "2026-01-10:3/0 ");
}

// Another program records a second date for every cadet while this one reads each cadet's history over and over,
// each time in one snapshot: every reading has the new date for all the cadets or for none.
TEST_F(BookFileTest, ReadsInOneSnapshotSeeAWholeChangeOrNone) {
    // Enough cadets that the import takes many readings; few enough that one reading stays well inside the
    // writer's wait for its lock, even under the sanitizers.
    constexpr int kCadets = 1000;
    {
        ClassBook book = classbook_test::OpenBook(BookPath());
        std::vector<roster::ScoredCadet> roster;
        // The names the other program records (SecondWriter.cpp): each row is one of these cadets.
        for (int i = 0; i < kCadets; ++i) roster.push_back(Woman("Large " + std::to_string(i), 90 + i % 30));
        ASSERT_TRUE(
            std::holds_alternative<ImportSummary>(book.ImportRoster(Day("2026-01-10"), kEdition, roster, false)));
    }
    const ClassBook book = classbook_test::OpenBook(BookPath(), {.ReadOnly = true});
    test_support::ChildProcess other(CLASSBOOK_SECOND_WRITER,
                                     {"import", BookPath(), folder_.Folder(), std::to_string(kCadets)});
    ASSERT_TRUE(other.Started());
    ASSERT_TRUE(classbook_test::WaitForSignal(folder_.Folder(), "importing"));
    int readings = 0;
    int withTheDate = 0;
    for (bool done = false; !done;) {
        done = fs::exists(folder_.Folder() + "imported") || fs::exists(folder_.Folder() + "failed");
        const ClassBook::Snapshot snapshot(book);
        int twice = 0;
        const std::vector<BookCadet> cadets = Value(book.Cadets());
        for (const BookCadet& cadet : cadets) twice += Value(book.History(cadet.Id)).size() == 2 ? 1 : 0;
        ASSERT_TRUE(twice == 0 || twice == kCadets) << twice << " of " << kCadets << " cadets have the new date";
        ++readings;
        withTheDate += twice == kCadets ? 1 : 0;
    }
    EXPECT_EQ(other.Wait(), 0);
    EXPECT_GT(withTheDate, 0);
    RecordProperty("readings", readings);
}

// Another program imports a large date and is killed at points through it: the book then holds either the dates
// it had or those and the whole new date, never part of one.
TEST_F(BookFileTest, AKillDuringAnImportLeavesTheBookAsBeforeOrWithTheWholeDate) {
    MakeBook(50);
    constexpr int kLargeClass = 20000;
    const std::string before = "2026-01-10:50/20 ";
    const std::string after = before + "2026-02-10:" + std::to_string(kLargeClass) + "/";
    const fs::path importing = platform::NativePath(folder_.Folder() + "importing");
    int whole = 0;
    int none = 0;
    int hotJournal = 0;  // kills that left a journal for the next opening to roll back
    for (const int delayMs : {0, 5, 20, 40, 80, 160, 320, 2000}) {
        SCOPED_TRACE(delayMs);
        fs::remove(importing);
        test_support::ChildProcess other(CLASSBOOK_SECOND_WRITER,
                                         {"import", BookPath(), folder_.Folder(), std::to_string(kLargeClass)});
        ASSERT_TRUE(other.Started());
        // The delay counts from the import's start, not from the program's, whose start Wine makes slow.
        ASSERT_TRUE(classbook_test::WaitForSignal(folder_.Folder(), "importing"));
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        other.Kill();
        other.Wait();

        hotJournal += fs::exists(BookPath() + "-journal") ? 1 : 0;
        const std::string dates = DatesText(classbook_test::OpenBook(BookPath(), {}));
        if (dates == before) {
            ++none;
        } else {
            EXPECT_EQ(dates.substr(0, after.size()), after);
            ++whole;
            // The next round starts from the book without the date again.
            fs::remove(BookPath());
            MakeBook(50);
        }
    }
    EXPECT_GT(none, 0);
    RecordProperty("killed_before_commit", none);
    RecordProperty("whole_date", whole);
    RecordProperty("hot_journal", hotJournal);
}

// POSIX only: Windows sets no limit on the size of a process's files.
#ifndef _WIN32
TEST_F(BookFileTest, AFullDiskLeavesTheBookAsItWas) {
    MakeBook(50);
    const std::string original = charts_test::ReadFile(BookPath());
    ClassBook book = classbook_test::OpenBook(BookPath(), {});
    std::vector<roster::ScoredCadet> large;
    for (int i = 0; i < 5000; ++i) large.push_back(Woman("Large " + std::to_string(i), 100));
    {
        test_support::FileSizeLimit limit(original.size() + 8192);
        const BookError error = ErrorOf(book.ImportRoster(Day("2026-02-10"), kEdition, large, false));
        EXPECT_EQ(error.Kind, ErrorKind::Failed) << error.Message;
    }
    EXPECT_EQ(DatesText(book), "2026-01-10:50/20 ");
    EXPECT_EQ(DatesText(classbook_test::OpenBook(BookPath(), {})), "2026-01-10:50/20 ");
}
#endif

TEST_F(BookFileTest, SavesAWholeCopyOrNone) {
    MakeBook(30);
    ClassBook book = classbook_test::OpenBook(BookPath(), {});
    const std::string copy = folder_.Folder() + "copy.fitbook";
    charts_test::WriteFile(copy, "an older file in the way");
    ASSERT_FALSE(book.SaveCopy(copy));
    EXPECT_EQ(DatesText(classbook_test::OpenBook(copy, {})), DatesText(book));
    EXPECT_FALSE(fs::exists(copy + ".partial"));

    const std::optional<BookError> refused = book.SaveCopy(folder_.Folder() + "missing/copy.fitbook");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->Kind, ErrorKind::Failed);
    EXPECT_NE(refused->Message.find("was not saved"), std::string::npos) << refused->Message;
}

// POSIX only: pipes, sockets and device nodes under the copy's name, and permission bits.
#ifndef _WIN32
// On a shared PC (umask 022) a new book is its user's alone, and a copy is as private as the book it copies; the
// book is never copied over itself.
TEST_F(BookFileTest, BooksAndTheirCopiesStayAsPrivateAsTheyWere) {
    const mode_t umaskBefore = ::umask(022);
    MakeBook(3);
    struct stat status {};
    ASSERT_EQ(::stat(BookPath().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u) << "a new book";
    const std::string copy = folder_.Folder() + "copy.fitbook";
    for (const mode_t mode : {0600, 0640, 0644}) {
        ASSERT_EQ(::chmod(BookPath().c_str(), mode), 0);
        ClassBook book = classbook_test::OpenBook(BookPath(), {});
        ASSERT_FALSE(book.SaveCopy(copy));
        ASSERT_EQ(::stat(copy.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, mode) << std::oct << mode;
    }
    ClassBook book = classbook_test::OpenBook(BookPath(), {});
    const std::string before = charts_test::ReadFile(BookPath());
    const std::optional<BookError> refused = book.SaveCopy(folder_.Folder() + "./class.fitbook");
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->Message.find("same file as"), std::string::npos) << refused->Message;
    EXPECT_EQ(charts_test::ReadFile(BookPath()), before);
    ::umask(umaskBefore);
}

// The copy goes only to a new name or over a regular file, through a link to one (the link stays a link); a pipe,
// a device, a socket or a folder under the name is refused and left as it was.
class BookCopyTargets : public BookFileTest, public ::testing::WithParamInterface<test_support::TargetCase> {};

TEST_P(BookCopyTargets, CopyGoesOnlyWhereARegularFileMayBe) {
    MakeBook(3);
    ClassBook book = classbook_test::OpenBook(BookPath(), {});
    const std::string copy = folder_.Folder() + "copy.fitbook";
    if (const std::string why = test_support::MakeTarget(GetParam().Kind, copy); !why.empty()) GTEST_SKIP() << why;
    const std::string before = test_support::LookAt(copy);
    const std::string targetBefore = test_support::LookAt(test_support::LinkTargetOf(copy));

    const std::optional<BookError> refused = book.SaveCopy(copy);
    EXPECT_EQ(test_support::LookAt(copy), before) << "a link stays the same link; anything else refused stays";
    if (GetParam().Refused) {
        ASSERT_TRUE(refused);
        EXPECT_NE(refused->Message.find("was left as it was"), std::string::npos) << refused->Message;
        EXPECT_EQ(test_support::LookAt(test_support::LinkTargetOf(copy)), targetBefore);
    } else {
        ASSERT_FALSE(refused) << refused->Message;
        EXPECT_EQ(DatesText(classbook_test::OpenBook(test_support::LinkTargetOf(copy), {})), DatesText(book));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, BookCopyTargets, ::testing::ValuesIn(test_support::kTargetCases),
                         [](const auto& info) { return std::string(info.param.Name); });
#endif

}  // namespace
}  // namespace classbook
