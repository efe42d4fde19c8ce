/*
 * Keeps a class book, an SQLite file of test dates, cadets and the cadets' rows, behind ClassBook,
 * which turns each SQLite failure and each refusal into a BookError. Open judges the file from its
 * bytes and the files beside it before SQLite touches it, then configures the connection, checks
 * mark, version and layout, and migrates the book, or, when read-only, reads an older layout
 * through a migrated copy in memory. Reads run through Guarded in one read transaction. Changes
 * run through Changing, which first checks the whole file when a leftover journal or an earlier
 * file failure left it in doubt. ImportRoster matches, answers and then hands decisions to
 * ImportDate.
 */
#include "classbook/ClassBook.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "classbook/CloseNames.h"
#include "classbook/DateRowWriter.h"
#include "classbook/Records.h"
#include "classbook/Schema.h"
#include "classbook/Sqlite.h"
#include "platform/FileHandle.h"
#include "platform/FilePermissions.h"
#include "platform/Paths.h"
#include "platform/WriteTarget.h"
#include "roster/Csv.h"
#include "roster/Roster.h"

namespace classbook {
namespace {

using records::AllCadets;
using records::DateId;
using records::FindCadet;
using records::GenderOf;
using records::GenderText;
using sqlite::SqliteFailure;
using sqlite::Statement;
using sqlite::WriteTransaction;

// The book_setting row that holds the months a pass is good for; DueMonths falls back to
// kDefaultDueMonths when the row is absent or its text is not a number in range.
constexpr char kDueMonthsSetting[] = "due_months";

// Whether the cadet `c` has left the class by the day ?1: left on it or before, and not recorded with a result since
// (a cadet recorded again after leaving is back in the class).
constexpr char kLeftBy[] =
    "(c.left_on IS NOT NULL AND c.left_on <= ?1 AND NOT EXISTS (SELECT 1 FROM date_row lr JOIN test_date ld ON "
    "ld.id = lr.test_date_id WHERE lr.cadet_id = c.id AND lr.total IS NOT NULL AND ld.day >= c.left_on))";

BookError Error(ErrorKind kind, std::string message) {
    return BookError{kind, std::move(message)};
}

// Shared by ErrorOf, for a change SQLite refuses as read-only, and by CheckWritable, for a file
// SQLite opened for reading only.
std::string ReadOnlyMessage(const std::string& path) {
    return "The class book " + path +
           " cannot be written here (a read-only medium or a read-only file): it is open read-only. Save a Copy "
           "somewhere it can be written to change it.";
}

// Whether an operation reads the book or changes it: the two say different things when they fail.
enum class Access { Read, Change };

// What is wrong with a damaged book, in the grader's words, from SQLite's integrity check (its own words go to the
// log): the first line of the check that names a known kind of damage.
std::string DamageOf(const std::string& verdict) {
    // One known kind of damage: the words to look for in the verdict, and what the grader is told.
    struct Damage {
        const char* Words;  // as SQLite's check words it (any case)
        const char* Plain;
    };
    // Searched in this order across the whole verdict, so the first entry whose words appear
    // anywhere wins: a verdict naming both a free list and a null value reads as a wrong free-page
    // list.
    static constexpr Damage kDamages[] = {
        {"freelist", "its free-page list is wrong"},
        {"never used", "some of its pages are lost"},
        {"index", "an index does not match its table"},
        {"out of order", "an index does not match its table"},
        {"null value", "a record holds a value its table does not take"},
        {"constraint", "a record holds a value its table does not take"},
    };
    std::string lower = verdict;
    // Lowered through unsigned char so that bytes above 127 do not reach tolower as negative
    // values; the table's words are all lowercase.
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const Damage& damage : kDamages)
        if (lower.find(damage.Words) != std::string::npos) return damage.Plain;
    // The plain words for any verdict that names none of the known kinds.
    return "some of its pages are wrong";
}

// The verdict goes in the details; the message gives only its plain reading.
BookError Damaged(const std::string& path, const std::string& verdict) {
    return BookError{ErrorKind::Damaged,
                     "The class book " + path + " is damaged: " + DamageOf(verdict) +
                         "; a copy made while it was being written? Open a copy saved before, or ask for the file "
                         "to be repaired.",
                     verdict};
}

// A failure of SQLite in plain words; SQLite's own words are the error's details.
BookError ErrorOf(const std::string& path, int code, const std::string& what, Access access) {
    // Reads and changes differ for a busy book and for a read-only refusal, where a failed read
    // means something else.
    const bool reading = access == Access::Read;
    const std::string details = what + " (SQLite result " + std::to_string(code) + ")";
    const auto plain = [&](ErrorKind kind, std::string message) {
        return BookError{kind, std::move(message), details};
    };
    // Configure turns on extended result codes, so the low byte is masked off to get the primary
    // code: an extended write I/O error of 778 gives 10, SQLITE_IOERR.
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            // A read that is still busy after the connection's busy wait.
            if (reading)
                return plain(ErrorKind::OpenElsewhere, "The class book " + path +
                                                           " could not be read: another program was changing it "
                                                           "for longer than the wait. Try again in a moment.");
            return plain(ErrorKind::OpenElsewhere, "The class book " + path +
                                                       " is being changed elsewhere: it can be read, but not "
                                                       "changed until the other program is done with it.");
        // The verdict-based message, but with details that also carry the result code.
        case SQLITE_CORRUPT: {
            BookError damaged = Damaged(path, what);
            damaged.Details = details;
            return damaged;
        }
        case SQLITE_NOTADB:
            return plain(ErrorKind::NotABook, path + " is not a class book, or its first page is damaged.");
        case SQLITE_FULL:
            return plain(ErrorKind::Failed, "The class book " + path + " was not changed: the disk is full.");
        case SQLITE_READONLY:
        case SQLITE_PERM:
            // A read refused as read-only is taken to be the rollback of a leftover journal, which
            // needs write access.
            if (reading)
                return plain(ErrorKind::CannotOpen, "The class book " + path +
                                                        " could not be read: a change a stopped program left "
                                                        "unfinished must be rolled back first, which needs leave to "
                                                        "write the book.");
            return plain(ErrorKind::ReadOnly, ReadOnlyMessage(path));
        case SQLITE_CANTOPEN:
            return plain(ErrorKind::CannotOpen,
                         "The class book " + path + " cannot be opened: the file or its folder cannot be reached.");
        case SQLITE_IOERR:
            return plain(ErrorKind::Failed, "The class book " + path +
                                                " was not changed: its disk could not be read or written (a stick "
                                                "taken out, or a failing disk?).");
        // SQLITE_INTERRUPT from Interrupt lands here too, as Failed.
        default:
            return plain(ErrorKind::Failed,
                         "The class book " + path + " could not be read or changed: its file failed unexpectedly.");
    }
}

// Runs a step of the book: SQLite's failures and the step's refusals come back as its BookError.
template <typename Body>
auto Caught(const std::string& path, Access access, Body&& body) -> decltype(body()) {
    // The body's type is a Result<T> or an optional<BookError>, either of which a BookError
    // converts to, so failures become values of the same type as success.
    try {
        return body();
    } catch (const SqliteFailure& failure) {
        return ErrorOf(path, failure.Code, failure.What, access);
    } catch (const BookError& refusal) {
        // A BookError thrown from inside a step, such as from the records helpers, comes back as
        // it was thrown.
        return refusal;
    }
}

// Runs one operation of the book (Caught). A read runs in one read transaction (unless the caller holds one), so
// that it sees the book as one moment.
template <typename Body>
auto Guarded(sqlite3* db, const std::string& path, Access access, Body&& body) -> decltype(body()) {
    return Caught(path, access, [&]() -> decltype(body()) {
        // A change's body opens its own write transaction, so it runs without a read transaction
        // around it.
        if (access == Access::Change) return body();
        // Held until the body has built its result, so that all of the body's statements read the
        // same moment of the book.
        const sqlite::ReadTransaction reading(db);
        return body();
    });
}

// The columns of a result row as DateResult reads them, after a cadet's id, name and gender and the day.
constexpr char kResultColumns[] =
    "c.id, c.name, c.gender, d.day, r.situps, r.pullups, r.pushups, r.run, r.jump, r.situps_points, "
    "r.pullups_points, r.pushups_points, r.run_points, r.jump_points, r.total, r.passed, d.pass_mark";

// Column indexes follow kResultColumns: 0 to 3 the cadet and day, 4 to 8 the texts as entered, 9
// to 13 the points, 14 the total, 15 passed and 16 the date's pass mark.
DateResult ReadResult(const Statement& row) {
    DateResult result;
    result.Cadet = {row.Integer(0), row.Text(1), GenderOf(row.Text(2)), std::nullopt};
    // A day the book holds in a form ParseDate rejects becomes the default Date rather than
    // failing the read.
    result.Day = ParseDate(row.Text(3)).value_or(Date{});
    for (int i = 0; i < charts::kTestKindCount; ++i) {
        result.Entered[static_cast<std::size_t>(i)] = row.Text(4 + i);
        result.Points[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(row.Integer(9 + i));
    }
    result.Total = row.Integer(14);
    result.Passed = row.Integer(15) != 0;
    // Worked out from the date's own pass mark, so a mark of 250 and a total of 240 give 10.
    result.Distance = row.Integer(16) - result.Total;
    return result;
}

// A row of a date with nothing typed in it (the sheet's rows put in before they are typed into).
bool IsBlankRow(const roster::RosterRow& row) {
    // Blank in every field: the name, the gender and all five results.
    return roster::IsBlankText(row.Name) && roster::IsBlankText(row.Gender) &&
           std::ranges::all_of(row.Results, [](const std::string& text) { return roster::IsBlankText(text); });
}

// ---- Knowing a book before SQLite opens it ----

// What the first 100 bytes of an SQLite file say, read as plain bytes.
constexpr std::size_t kHeaderSize = 100;
// Compared through std::end, so the terminating zero is part of the match and all 16 bytes must
// agree.
constexpr char kSqliteMagic[] = "SQLite format 3";  // with its terminating zero, the first 16 bytes

// SQLite's header stores its numbers most significant byte first.
std::int32_t BigEndian32(const unsigned char* bytes) {
    return static_cast<std::int32_t>((std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
                                     (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]});
}

BookError NotOurs(const std::string& path, const std::string& why) {
    return Error(ErrorKind::NotABook,
                 path + " is not a class book this program wrote (" + why + "). It was left as it was.");
}

// Why a book of the layout version is not read: a version below 0, which no program writes (user_version is a
// signed number), or one above this program's.
std::optional<BookError> RefusedVersion(const std::string& path, std::int32_t version) {
    // user_version is a signed 32-bit field, so it can hold a negative value.
    if (version < 0) return NotOurs(path, "its layout version is " + std::to_string(version));
    if (version > kSchemaVersion)
        return Error(ErrorKind::Newer, "The class book " + path +
                                           " was written by a newer version of the program (book version " +
                                           std::to_string(version) + "; this one reads up to version " +
                                           std::to_string(kSchemaVersion) + "). Open it with that version.");
    return std::nullopt;
}

// Why the file is no class book, judged from its header alone; nothing when it is one (or empty, a book being made).
std::optional<BookError> RefusedHeader(const std::string& path) {
    // Opened as plain bytes, without SQLite, so a file that is not a book is never changed by
    // opening it.
    std::ifstream file(platform::NativePath(path), std::ios::binary);
    if (!file) return Error(ErrorKind::CannotOpen, "The class book " + path + " cannot be opened (it cannot be read).");
    unsigned char header[kHeaderSize] = {};
    file.read(reinterpret_cast<char*>(header), kHeaderSize);
    const auto read = static_cast<std::size_t>(file.gcount());
    // A file of zero bytes passes, as the file Open makes for a new book.
    if (read == 0) return std::nullopt;
    // A file shorter than the header, or without SQLite's 16-byte mark, is no SQLite database at
    // all.
    if (read < kHeaderSize || !std::equal(std::begin(kSqliteMagic), std::end(kSqliteMagic), header))
        return Error(ErrorKind::NotABook, path + " is not a class book.");
    // Offset 68 holds the application id, which a class book sets to kApplicationId.
    if (BigEndian32(header + 68) != kApplicationId) return Error(ErrorKind::NotABook, path + " is not a class book.");
    // Bytes 18 and 19 are 2 in a database kept with a write-ahead log, which class books never are.
    if (header[18] != 1 || header[19] != 1) return NotOurs(path, "it is kept with a write-ahead log");
    // Offset 60 holds user_version, the book's layout version.
    return RefusedVersion(path, BigEndian32(header + 60));
}

// Why a file beside the book, which SQLite would apply to it, refuses the opening: a write-ahead log (a class book
// never has one), or a journal that is not a regular file of the book's owner. A journal of the book's owner is the
// book's own unfinished change, which SQLite rolls back.
std::optional<BookError> RefusedSideFiles(const std::string& path) {
    // Any entry at the log's name refuses the book: only a not-found status passes, and
    // symlink_status sees a link itself rather than its target.
    const std::string wal = path + "-wal";
    std::error_code error;
    if (std::filesystem::symlink_status(platform::NativePath(wal), error).type() !=
        std::filesystem::file_type::not_found)
        return Error(ErrorKind::CannotOpen, "The class book " + path + " was not opened: a write-ahead log " + wal +
                                                " lies beside it, which this program never writes. Both were left "
                                                "as they were; move the log away to open the book.");
    const std::string journal = path + "-journal";
    // Checked against the book path; the helper gives the reason the journal is not accepted.
    if (const std::optional<std::string> why = platform::RefusedCompanionFile(journal, path))
        return Error(ErrorKind::CannotOpen, "The class book " + path + " was not opened: the journal " + journal +
                                                " beside it is not the book's own (" + *why +
                                                "). Both were left as they were; move the journal away to open the "
                                                "book.");
    return std::nullopt;
}

// Why the file may not be opened as a book at all, before SQLite touches it.
std::optional<BookError> RefusedFile(const std::string& path, bool exists) {
    // The path itself is checked first, then the header only when the file exists, and the side
    // files in every case, since even a new book may find a stale journal beside it.
    if (const std::optional<std::string> why = platform::RefusedWholeFileTarget(path))
        return Error(ErrorKind::CannotOpen, "The class book " + path + " was not opened. " + *why + ".");
    if (exists)
        if (std::optional<BookError> header = RefusedHeader(path)) return header;
    return RefusedSideFiles(path);
}

// SQLite's settings for a file from anywhere: no writes to its own tables of the schema, no function of the
// schema's that is not harmless, no trigger or view run.
void Distrust(sqlite3* db) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
}

// The book's connection settings: foreign keys kept, and every change written through before it is reported.
void Configure(sqlite3* db, const OpenOptions& options) {
    // The extended codes carry more detail, which ErrorOf masks back to the primary codes.
    sqlite3_extended_result_codes(db, 1);
    // sqlite3_busy_timeout takes milliseconds, so BusyWait's count is read as milliseconds.
    sqlite3_busy_timeout(db, static_cast<int>(options.BusyWait.count()));
    Distrust(db);
    // With synchronous FULL each commit is synced to disk before it returns.
    sqlite::Execute(db, "PRAGMA foreign_keys = ON; PRAGMA synchronous = FULL");
}

// Checks what SQLite reads of the book: its mark and version (again, now that an unfinished change is rolled back),
// its layout and every page.
std::optional<BookError> CheckOpenedBook(sqlite3* db, const std::string& path) {
    // Read after SQLite has opened the file and rolled back any leftover journal, which may have
    // changed what RefusedHeader saw.
    const int version = schema::BookVersion(db);
    const auto application = static_cast<std::int32_t>(sqlite::QueryInteger(db, "PRAGMA application_id"));
    const bool empty = sqlite::QueryInteger(db, "SELECT count(*) FROM sqlite_schema") == 0;
    // A file of no pages reads as version 0, id 0 and an empty schema, and passes as a new book
    // that Migrate then lays out.
    if (version == 0 && application == 0 && empty) return std::nullopt;
    if (application != kApplicationId) return Error(ErrorKind::NotABook, path + " is not a class book.");
    if (std::optional<BookError> refused = RefusedVersion(path, version)) return refused;
    if (!schema::HoldsLayout(db, version))
        return NotOurs(path, "it holds tables, indexes or other things a class book of its version does not");
    // The whole file is not read here: see ClassBook::CheckWhole for where it is (docs/class-book.md).
    return std::nullopt;
}

// The failure of an operation, if it failed.
const BookError* FailureOf(const std::optional<BookError>& outcome) {
    // Both overloads let Changing judge the outcome of a body whatever its result type.
    return outcome ? &*outcome : nullptr;
}
template <typename T>
const BookError* FailureOf(const Result<T>& outcome) {
    return std::get_if<BookError>(&outcome);
}

// Whether a change failed in the file itself (a full disk, an I/O error, damage found on the way), which may have
// left more damage than the change reports, rather than being refused.
bool FileFailed(const BookError* failure) {
    // Refusals such as DateExists or NoSuchCadet leave the file as it was, so they do not count.
    return failure && (failure->Kind == ErrorKind::Failed || failure->Kind == ErrorKind::Damaged);
}

// A copy of the book in memory brought up to this program's layout, for reading a book of an older layout without
// changing it; the file's connection is closed.
sqlite3* UpToDateInMemory(sqlite3* file, const OpenOptions& options) {
    sqlite3* memory = nullptr;
    // Opened without SQLite's create flag, because a memory database needs no file.
    sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr);
    sqlite3_backup* backup = sqlite3_backup_init(memory, "main", file, "main");
    // A step of -1 copies every page at once; SQLITE_DONE is the step's success.
    int code = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(memory);
    if (backup) {
        const int finished = sqlite3_backup_finish(backup);
        // A successful step takes its final code from sqlite3_backup_finish; a failed step keeps
        // its own code.
        if (code == SQLITE_DONE) code = finished;
    }
    // The file's connection is closed on both paths, so the caller must no longer use it.
    sqlite3_close_v2(file);
    if (code != SQLITE_OK) {
        const std::string what = sqlite3_errstr(code);
        sqlite3_close_v2(memory);
        // Thrown as a SqliteFailure, so Caught turns it into the book's error.
        throw SqliteFailure{code, what};
    }
    try {
        Configure(memory, options);
        // Migrate changes only the memory copy; the file keeps its older layout.
        schema::Migrate(memory);
    } catch (const SqliteFailure&) {
        sqlite3_close_v2(memory);
        throw;
    }
    return memory;
}

}  // namespace

// The header row ends in CRLF. Only due entries are written, the group column is left empty, and
// last_passed is empty for a cadet who never passed.
std::string DueListCsv(const std::vector<DueEntry>& due) {
    std::string csv = "name,gender,group,last_passed,due_since\r\n";
    for (const DueEntry& entry : due)
        if (entry.Due)
            csv += roster::CsvLine({entry.Cadet.Name, GenderText(entry.Cadet.CadetGender), "",
                                    entry.LastPassed ? DateText(*entry.LastPassed) : "", DateText(entry.DueSince)});
    return csv;
}

BookError NoSuchDate(const std::string& bookPath, Date day) {
    return Error(ErrorKind::NoSuchDate, "The class book " + bookPath + " has no test date " + DateText(day) + ".");
}

Result<ClassBook> ClassBook::Open(const std::string& path, const OpenOptions& options) {
    std::error_code error;
    const bool exists = std::filesystem::exists(platform::NativePath(path), error);
    // A missing file is only made when Create is asked for and the book is not opened read-only.
    if (!exists && (!options.Create || options.ReadOnly))
        return Error(ErrorKind::CannotOpen, "There is no class book " + path + ".");
    if (std::optional<BookError> refused = RefusedFile(path, exists)) return std::move(*refused);
    // A journal beside the book is a change that a stopped program left unfinished: SQLite rolls it back, and the
    // whole book is checked before it is changed again.
    const bool unfinished = exists && platform::PathExists(path + "-journal");
    // A new book is its user's alone (its journal takes the book's permissions).
    if (!exists) platform::CreateFileWithPermissions(path, platform::kPrivateFilePermissions);

    sqlite3* db = nullptr;
    // The file already exists here, so SQLite's create flag is passed only for a path that did not
    // exist when Open began.
    const int flags = SQLITE_OPEN_READWRITE | (exists ? 0 : SQLITE_OPEN_CREATE);
    const int opened = sqlite3_open_v2(sqlite::FileName(path).c_str(), &db, flags, nullptr);
    // Made before the open result is checked, so that the destructor closes any handle SQLite gave
    // back even on failure.
    ClassBook book(db, path);
    book.checkFirst_ = unfinished;
    if (opened != SQLITE_OK)
        return ErrorOf(path, opened, db ? sqlite3_errmsg(db) : sqlite3_errstr(opened), Access::Read);
    // A read-only opening reports its failures in a reader's words.
    const Access access = options.ReadOnly ? Access::Read : Access::Change;
    return Caught(path, access, [&]() -> Result<ClassBook> {
        Configure(db, options);
        {
            // The rollback journal: the book file alone is whole after every change (see docs/class-book.md).
            Statement mode(db, "PRAGMA journal_mode = DELETE");
            mode.Step();
        }
        // Done before any migration, so a book that is not ours or is too new is never written.
        if (std::optional<BookError> refused = CheckOpenedBook(db, path)) return std::move(*refused);
        if (!options.ReadOnly) {
            // Writes the book up to kSchemaVersion; a book already there is left as it is.
            schema::Migrate(db);
            return std::move(book);
        }
        if (schema::BookVersion(db) < kSchemaVersion) {
            // Taken out of the book first, so that the book never holds the file handle
            // UpToDateInMemory closes, even when that call throws.
            sqlite3* file = std::exchange(book.db_, nullptr);
            book.db_ = db = UpToDateInMemory(file, options);
        }
        // From here on SQLite refuses every statement that would write, whether the connection is
        // the file or the memory copy.
        sqlite::Execute(db, "PRAGMA query_only = ON");
        return std::move(book);
    });
}

// Holds one read transaction while it lives, so the reads made under it, each through Guarded, see
// one moment of the book.
ClassBook::Snapshot::Snapshot(const ClassBook& book) : reading_(std::make_unique<sqlite::ReadTransaction>(book.db_)) {}

ClassBook::Snapshot::~Snapshot() = default;

// The source is left with a null handle, so its destructor closes nothing.
ClassBook::ClassBook(ClassBook&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), path_(std::move(other.path_)), checkFirst_(other.checkFirst_) {}

ClassBook& ClassBook::operator=(ClassBook&& other) noexcept {
    if (this != &other) {
        // The handle this book held is closed before it takes the other's.
        sqlite3_close_v2(db_);
        db_ = std::exchange(other.db_, nullptr);
        path_ = std::move(other.path_);
        checkFirst_ = other.checkFirst_;
    }
    return *this;
}

ClassBook::~ClassBook() {
    sqlite3_close_v2(db_);
}

std::optional<BookError> ClassBook::CheckWhole() const {
    return Guarded(db_, path_, Access::Read, [&]() -> std::optional<BookError> {
        // The argument 1 stops the check at its first problem, so the verdict is one line.
        Statement check(db_, "PRAGMA integrity_check(1)");
        // A check that gives no row is treated as damage too.
        const std::string verdict = check.Step() ? check.Text(0) : "no verdict";
        if (verdict != "ok") return Damaged(path_, verdict);
        return std::nullopt;
    });
}

void ClassBook::Interrupt() const {
    // A statement running at that moment fails, and its operation reports Failed through ErrorOf.
    sqlite3_interrupt(db_);
}

template <typename Body>
auto ClassBook::Changing(Body&& body) -> decltype(body()) {
    // Only a clean check clears the flag; a damaged book refuses each change and is checked again
    // every time.
    if (checkFirst_) {
        if (std::optional<BookError> damaged = CheckWhole()) return std::move(*damaged);
        checkFirst_ = false;
    }
    auto outcome = Guarded(db_, path_, Access::Change, std::forward<Body>(body));
    // A file failure may have left more damage than the change reported, so the next change checks
    // the whole book first.
    if (FileFailed(FailureOf(outcome))) checkFirst_ = true;
    return outcome;
}

Result<std::vector<BookCadet>> ClassBook::Cadets() const {
    return Guarded(db_, path_, Access::Read, [&]() -> Result<std::vector<BookCadet>> { return AllCadets(db_); });
}

Result<std::vector<BookCadet>> ClassBook::FindCadets(std::string_view name) const {
    return Guarded(db_, path_, Access::Read, [&]() -> Result<std::vector<BookCadet>> {
        // Compared by roster::NameKey, so names with the same key match; the order is AllCadets'
        // order.
        const std::string wanted = roster::NameKey(name);
        std::vector<BookCadet> found;
        for (BookCadet& cadet : AllCadets(db_))
            if (roster::NameKey(cadet.Name) == wanted) found.push_back(std::move(cadet));
        return found;
    });
}

Result<CadetMatches> ClassBook::MatchCadets(const std::vector<roster::Cadet>& cadets) const {
    return Guarded(db_, path_, Access::Read, [&]() -> Result<CadetMatches> {
        // Book cadets keyed by name and gender: several cadets under one key make that key
        // ambiguous.
        const std::vector<BookCadet> known = AllCadets(db_);
        std::unordered_map<std::string, std::vector<CadetId>> byKey;
        std::vector<std::string> knownNames;  // each cadet's roster::NameKey, worked out once
        for (const BookCadet& cadet : known) {
            byKey[records::MatchKey(cadet.Name, cadet.CadetGender)].push_back(cadet.Id);
            knownNames.push_back(roster::NameKey(cadet.Name));
        }
        const std::vector<CadetId> none;
        std::unordered_map<std::string, int> rowsWithKey;
        // Counts roster rows per key, so that a cadet named twice in the roster is caught before
        // either row is matched.
        for (const roster::Cadet& cadet : cadets)
            ++rowsWithKey[records::MatchKey(cadet.Name, cadet.Results.CadetGender)];

        CadetMatches matches;
        matches.Cadets.resize(cadets.size());
        for (std::size_t row = 0; row < cadets.size(); ++row) {
            const roster::Cadet& cadet = cadets[row];
            const charts::Gender gender = cadet.Results.CadetGender;
            const std::string key = records::MatchKey(cadet.Name, gender);
            const auto found = byKey.find(key);
            const std::vector<CadetId>& named = found == byKey.end() ? none : found->second;
            const auto ask = [&](std::vector<CadetId> candidates, AskedWhy why) {
                matches.Ambiguous.push_back({row, cadet.Name, gender, std::move(candidates), why});
            };
            // The cases go in this order: a key repeated in the roster is asked about even when
            // the book holds exactly one such cadet; then several book cadets; then exactly one,
            // which is a match; then a search for close names.
            if (rowsWithKey[key] > 1) {
                ask(named, AskedWhy::Repeated);
            } else if (named.size() > 1) {
                ask(named, AskedWhy::SeveralCadets);
            } else if (named.size() == 1) {
                matches.Cadets[row] = named.front();
            } else {
                // A cadet of the book whom no row names may be this row misspelt.
                const std::string name = roster::NameKey(cadet.Name);
                std::vector<CadetId> close;
                // Only book cadets of the row's gender, with a close name, whose own key no roster
                // row uses; a row with none of these stays unmatched and is recorded as a new
                // cadet.
                for (std::size_t other = 0; other < known.size(); ++other)
                    if (known[other].CadetGender == gender && NamesClose(name, knownNames[other]) &&
                        !rowsWithKey.contains(records::MatchKey(known[other].Name, gender)))
                        close.push_back(known[other].Id);
                if (!close.empty()) ask(std::move(close), AskedWhy::CloseName);
            }
        }
        return matches;
    });
}

Result<ImportSummary> ClassBook::ImportDate(Date day, const charts::ChartList& edition,
                                            const std::vector<roster::ScoredCadet>& cadets,
                                            const std::vector<std::optional<CadetId>>& decided, bool replace) {
    const std::string dayText = DateText(day);
    // Checked before any transaction, so a refused call never touches the book.
    if (!day.ok()) return Error(ErrorKind::Refused, "The test date " + dayText + " is not a calendar day.");
    if (cadets.empty())
        return Error(ErrorKind::Refused, "Nothing was recorded in " + path_ + ": the roster holds no cadets.");
    // decided[i] is the book cadet for roster row i, or nothing for a cadet to be added.
    if (decided.size() != cadets.size())
        return Error(ErrorKind::Refused, "Nothing was recorded in " + path_ + ": every cadet needs a decision.");
    return Changing([&]() -> Result<ImportSummary> {
        WriteTransaction transaction(db_);
        ImportSummary summary;
        // With replace, the old date goes first, and its rows go with it, so the new rows of the
        // day start afresh.
        if (const std::optional<std::int64_t> existing = DateId(db_, day)) {
            if (!replace)
                return Error(ErrorKind::DateExists,
                             "The class book " + path_ + " already holds the test date " + dayText + ".");
            Statement remove(db_, "DELETE FROM test_date WHERE id = ?1");
            remove.Bind(1, *existing).Run();
            summary.Replaced = true;
        }
        // The rows are added under the new date's id.
        records::RowAdder rows(db_, records::AddDate(db_, day, edition));
        // The genders of the book's cadets, read once: a decision names a cadet of the book of the row's gender.
        std::unordered_map<CadetId, charts::Gender> genders;
        // Read once for the whole roster, instead of looking up a cadet for each row.
        for (const BookCadet& known : AllCadets(db_)) genders.emplace(known.Id, known.CadetGender);
        std::unordered_set<CadetId> recorded;
        for (std::size_t row = 0; row < cadets.size(); ++row) {
            const roster::ScoredCadet& scored = cadets[row];
            const charts::Gender gender = scored.Entry.Results.CadetGender;
            CadetId cadet = 0;
            if (decided[row]) {
                const auto known = genders.find(*decided[row]);
                // A decision must name a cadet of the book with the row's gender; returning here
                // leaves the transaction uncommitted.
                if (known == genders.end() || known->second != gender)
                    return Error(ErrorKind::NoSuchCadet, "Nothing was recorded in " + path_ +
                                                             ": the cadet chosen for " + scored.Entry.Name +
                                                             " is not in the book with that gender.");
                cadet = known->first;
            } else {
                // An undecided row becomes a new cadet, which needs a name CadetName accepts.
                const std::optional<std::string> name = records::CadetName(scored.Entry.Name);
                if (!name)
                    return Error(ErrorKind::Refused,
                                 "Nothing was recorded in " + path_ + ": a cadet of the roster has no name.");
                cadet = records::AddCadet(db_, *name, gender);
                ++summary.NewCadets;
            }
            // A cadet may appear once on a date, whether through decisions or through new cadets.
            if (!recorded.insert(cadet).second)
                return Error(ErrorKind::Refused, "Nothing was recorded in " + path_ + ": " + scored.Entry.Name +
                                                     " stands in the roster for a cadet already recorded that day.");
            // A row's position on the date is its index in the roster.
            rows.Add({.Position = static_cast<int>(row),
                      .Cadet = cadet,
                      .Name = {},
                      .Gender = {},
                      .Entered = &scored.Entry.Entered,
                      .Score = &scored.Score});
        }
        transaction.Commit();
        // Counts every roster row, the new cadets included.
        summary.Recorded = static_cast<int>(cadets.size());
        return summary;
    });
}

namespace {

// "Ann Lee (F)".
std::string NameAndGender(const std::string& name, charts::Gender gender) {
    // Uses GenderText for the gender's letter.
    return name + " (" + GenderText(gender) + ")";
}

// Why an import of the rows asked about, with the answers taken, is refused: the first kind of fault its rows have,
// each row of that kind named.
std::optional<BookError> RefusedRows(const std::string& path, const std::vector<AmbiguousRow>& asked,
                                     const std::vector<roster::Cadet>& cadets,
                                     const std::unordered_map<CadetId, std::string>& names) {
    std::string repeated;
    std::unordered_set<std::string> said;
    for (const AmbiguousRow& row : asked) {
        const std::string key = records::MatchKey(row.Name, row.CadetGender);
        // Each repeated key is reported once, however many of its rows were asked about.
        if (row.Why != AskedWhy::Repeated || !said.insert(key).second) continue;
        std::string rows;
        for (std::size_t other = 0; other < cadets.size(); ++other)
            if (records::MatchKey(cadets[other].Name, cadets[other].Results.CadetGender) == key)
                rows += (rows.empty() ? "" : ", ") + std::to_string(other + 1);
        repeated += (repeated.empty() ? "" : "; ") + NameAndGender(row.Name, row.CadetGender) + " on rows " + rows;
    }
    if (!repeated.empty())
        return Error(ErrorKind::RepeatedName,
                     "Nothing was recorded in " + path + ": the roster holds one name more than once (" + repeated +
                         "), and a cadet is recorded once a date. Leave out the rows that repeat a cadet, or tell "
                         "namesakes apart by their names.");
    std::string several;
    std::string close;
    for (const AmbiguousRow& row : asked) {
        if (row.Why == AskedWhy::SeveralCadets)
            several += (several.empty() ? "" : ", ") + NameAndGender(row.Name, row.CadetGender);
        if (row.Why != AskedWhy::CloseName) continue;
        std::string candidates;
        for (const CadetId candidate : row.Candidates)
            candidates += (candidates.empty() ? "" : " or ") + names.at(candidate);
        close += (close.empty() ? "" : "; ") + NameAndGender(row.Name, row.CadetGender) + " may be " + candidates;
    }
    if (!several.empty())
        return Error(ErrorKind::Ambiguous,
                     "Nothing was recorded in " + path +
                         ": these cadets of the roster match more than one cadet of the book: " + several + ".");
    if (!close.empty())
        return Error(ErrorKind::CloseName, "Nothing was recorded in " + path +
                                               ": these new names of the roster are close to a cadet's of the book, "
                                               "a misspelling perhaps: " +
                                               close + ".");
    return std::nullopt;
}

}  // namespace

// Runs in four steps: match the roster against the book, apply the caller's answers for new and
// close names, refuse whatever is still unanswered, then record the decisions through ImportDate.
Result<ImportSummary> ClassBook::ImportRoster(Date day, const charts::ChartList& edition,
                                              const std::vector<roster::ScoredCadet>& cadets, bool replace,
                                              const NameAnswers& answers) {
    std::vector<roster::Cadet> entries;
    entries.reserve(cadets.size());
    for (const roster::ScoredCadet& cadet : cadets) entries.push_back(cadet.Entry);
    // The matches and the cadets answers name as one moment of the book; the import checks its decisions again.
    Result<CadetMatches> matches = CadetMatches{};
    std::unordered_map<CadetId, std::string> names;
    std::unordered_map<std::string, CadetId> idByKey;
    // A key held by two book cadets cannot be the target of an answer, because the name alone does
    // not tell the two apart.
    std::unordered_set<std::string> keysTwice;
    {
        // Matches and the cadet list are read in one read transaction, so they agree with each
        // other.
        const Snapshot snapshot(*this);
        matches = MatchCadets(entries);
        Result<std::vector<BookCadet>> all = Cadets();
        if (auto* error = std::get_if<BookError>(&all)) return std::move(*error);
        for (const BookCadet& cadet : std::get<std::vector<BookCadet>>(all)) {
            names.emplace(cadet.Id, cadet.Name);
            const std::string key = records::MatchKey(cadet.Name, cadet.CadetGender);
            if (!idByKey.emplace(key, cadet.Id).second) keysTwice.insert(key);
        }
    }
    if (auto* error = std::get_if<BookError>(&matches)) return std::move(*error);
    CadetMatches& found = std::get<CadetMatches>(matches);

    // Each answer applies to the rows of its name that are new or close to a cadet's.
    std::unordered_set<std::string> used;
    std::vector<AmbiguousRow> unanswered;
    // An answer of nothing keeps the row undecided, so ImportDate adds the cadet as new; an answer
    // naming a book cadet decides the row with the cadet of that name and the row's gender.
    const auto answer = [&](std::size_t row) -> std::optional<BookError> {
        const auto told = answers.find(roster::NameKey(entries[row].Name));
        if (told == answers.end()) return std::nullopt;
        // Marked as used even when the answer is nothing, so the check below sees it was applied.
        used.insert(told->first);
        if (!told->second) return std::nullopt;
        const charts::Gender gender = entries[row].Results.CadetGender;
        const std::string key = records::MatchKey(*told->second, gender);
        const auto cadet = idByKey.find(key);
        if (cadet == idByKey.end() || keysTwice.contains(key))
            return Error(ErrorKind::Refused, "Nothing was recorded in " + path_ + ": the book has " +
                                                 (cadet == idByKey.end() ? "no cadet " : "several cadets ") +
                                                 NameAndGender(*told->second, gender) + " for " + entries[row].Name +
                                                 ".");
        found.Cadets[row] = cadet->second;
        return std::nullopt;
    };
    std::unordered_set<std::size_t> asked;
    for (const AmbiguousRow& row : found.Ambiguous) asked.insert(row.Row);
    // Rows neither matched nor asked about are new names, and each one may carry an answer.
    for (std::size_t row = 0; row < entries.size(); ++row)
        if (!found.Cadets[row] && !asked.contains(row))
            if (std::optional<BookError> refused = answer(row)) return std::move(*refused);
    for (AmbiguousRow& row : found.Ambiguous) {
        // Only close-name rows can be settled by an answer; repeated names and several cadets stay
        // unanswered.
        if (row.Why == AskedWhy::CloseName && answers.contains(roster::NameKey(row.Name))) {
            if (std::optional<BookError> refused = answer(row.Row)) return std::move(*refused);
            continue;
        }
        unanswered.push_back(std::move(row));
    }
    if (std::optional<BookError> refused = RefusedRows(path_, unanswered, entries, names)) return std::move(*refused);
    // Every answer must have found a row, or the caller answered about a name the roster lacks.
    for (const auto& [name, cadet] : answers)
        if (!used.contains(name))
            return Error(ErrorKind::Refused, "Nothing was recorded in " + path_ + ": the roster has no new name \"" +
                                                 name + "\" to record as told.");
    // ImportDate checks the decisions again inside its own write transaction.
    return ImportDate(day, edition, cadets, found.Cadets, replace);
}

Result<std::vector<DateFigures>> ClassBook::Dates(std::int64_t latest) const {
    // The latest dates, newest first, limited to latest (-1 means no limit in SQLite), then given
    // oldest first.
    return Guarded(db_, path_, Access::Read, [&]() -> Result<std::vector<DateFigures>> {
        std::vector<DateFigures> dates;
        // A date's figures count its results, not the rows kept as typed.
        Statement all(db_,
                      "SELECT d.day, d.created_by, d.designed_for, d.revision, d.pass_mark, count(r.total), "
                      "coalesce(sum(r.passed), 0), coalesce(avg(r.total), 0) "
                      "FROM (SELECT * FROM test_date ORDER BY day DESC LIMIT ?1) d "
                      "LEFT JOIN date_row r ON r.test_date_id = d.id AND r.total IS NOT NULL GROUP BY d.id "
                      "ORDER BY d.day");
        // A negative latest lets SQLite take every date.
        all.Bind(1, latest);
        while (all.Step()) {
            DateFigures figures;
            figures.Day = ParseDate(all.Text(0)).value_or(Date{});
            figures.Edition = {all.Text(1), all.Text(2), all.Text(3), static_cast<std::int32_t>(all.Integer(4))};
            // Counts the rows with a total; a date with none gets size 0, 0 passed and a mean of
            // 0.
            figures.ClassSize = static_cast<int>(all.Integer(5));
            figures.Passed = static_cast<int>(all.Integer(6));
            figures.MeanTotal = all.Real(7);
            dates.push_back(std::move(figures));
        }
        return dates;
    });
}

std::optional<BookError> ClassBook::MoveDate(Date day, Date to) {
    // Only the target day is checked here; the source day just has to be in the book.
    if (!to.ok()) return Error(ErrorKind::Refused, "The test date " + DateText(to) + " is not a calendar day.");
    return Changing([&]() -> std::optional<BookError> {
        WriteTransaction transaction(db_);
        const std::optional<std::int64_t> dateId = DateId(db_, day);
        if (!dateId) return NoSuchDate(path_, day);
        // The day column stays one date per day, so moving onto a held day is refused.
        if (DateId(db_, to))
            return Error(ErrorKind::DateExists, "The class book " + path_ + " already holds the test date " +
                                                    DateText(to) + ": " + DateText(day) + " was not moved.");
        Statement move(db_, "UPDATE test_date SET day = ?2 WHERE id = ?1");
        move.Bind(1, *dateId).Bind(2, DateText(to)).Run();
        transaction.Commit();
        return std::nullopt;
    });
}

std::optional<BookError> ClassBook::DeleteDate(Date day) {
    return Changing([&]() -> std::optional<BookError> {
        WriteTransaction transaction(db_);
        const std::optional<std::int64_t> dateId = DateId(db_, day);
        if (!dateId) return NoSuchDate(path_, day);
        // The date's rows go with it (ON DELETE CASCADE), and so does every cadet then left without a date.
        Statement remove(db_, "DELETE FROM test_date WHERE id = ?1");
        remove.Bind(1, *dateId).Run();
        // Removes every cadet without a row left on any date, not only those of the deleted date.
        sqlite::Execute(db_, "DELETE FROM cadet WHERE NOT EXISTS (SELECT 1 FROM date_row WHERE cadet_id = cadet.id)");
        transaction.Commit();
        return std::nullopt;
    });
}

Result<std::vector<DateResult>> ClassBook::DateResults(Date day) const {
    return Guarded(db_, path_, Access::Read, [&]() -> Result<std::vector<DateResult>> {
        const std::optional<std::int64_t> dateId = DateId(db_, day);
        if (!dateId) return NoSuchDate(path_, day);
        std::vector<DateResult> results;
        // Only rows with a total, in the sheet's order on the date.
        Statement rows(db_, std::string("SELECT ") + kResultColumns +
                                " FROM date_row r JOIN cadet c ON c.id = r.cadet_id JOIN test_date d ON "
                                "d.id = r.test_date_id WHERE r.test_date_id = ?1 AND r.total IS NOT NULL "
                                "ORDER BY r.position");
        rows.Bind(1, *dateId);
        while (rows.Step()) results.push_back(ReadResult(rows));
        return results;
    });
}

Result<std::vector<roster::RosterRow>> ClassBook::ExportDate(Date day) const {
    // Reads through DateRows, which runs its own read.
    Result<std::vector<DateRow>> dateRows = DateRows(day);
    if (auto* error = std::get_if<BookError>(&dateRows)) return std::move(*error);
    std::vector<roster::RosterRow> rows;
    for (DateRow& row : std::get<std::vector<DateRow>>(dateRows))
        if (!IsBlankRow(row.Texts)) rows.push_back(std::move(row.Texts));
    return rows;
}

Result<std::vector<HistoryEntry>> ClassBook::History(CadetId cadet, std::int64_t latest) const {
    return Guarded(db_, path_, Access::Read, [&]() -> Result<std::vector<HistoryEntry>> {
        if (!FindCadet(db_, cadet))
            return Error(ErrorKind::NoSuchCadet, "The class book " + path_ + " has no such cadet.");
        // One date more than asked, latest first, so that the first date given has its change too.
        std::vector<DateResult> results;
        Statement rows(db_, std::string("SELECT ") + kResultColumns +
                                " FROM date_row r JOIN cadet c ON c.id = r.cadet_id JOIN test_date d ON "
                                "d.id = r.test_date_id WHERE r.cadet_id = ?1 AND r.total IS NOT NULL "
                                "ORDER BY d.day DESC LIMIT ?2");
        // A negative latest passes through as no limit. With latest 3, the 4 newest results are
        // read, turned oldest first, and each after the first gets its change; then the oldest,
        // which has no change, is dropped, leaving 3.
        rows.Bind(1, cadet).Bind(2, latest < 0 ? latest : latest + 1);
        while (rows.Step()) results.push_back(ReadResult(rows));
        std::ranges::reverse(results);
        std::vector<HistoryEntry> history;
        for (DateResult& result : results) {
            HistoryEntry entry{std::move(result), std::nullopt, std::nullopt};
            if (!history.empty()) {
                const DateResult& previous = history.back().Result;
                std::array<std::int32_t, charts::kTestKindCount> change{};
                // Per-test change, -1 points included as they stand.
                for (std::size_t i = 0; i < change.size(); ++i) change[i] = entry.Result.Points[i] - previous.Points[i];
                entry.PointsChange = change;
                entry.TotalChange = entry.Result.Total - previous.Total;
            }
            history.push_back(std::move(entry));
        }
        // Dropped only when the extra date was there: with just 2 results and latest 3, both stay
        // and the first has no change.
        if (latest >= 0 && history.size() > static_cast<std::size_t>(latest)) history.erase(history.begin());
        return history;
    });
}

std::optional<BookError> ClassBook::RenameCadet(CadetId cadet, std::string_view name) {
    const std::optional<std::string> newName = records::CadetName(name);
    // Checked before the transaction, so an empty name never opens one.
    if (!newName) return Error(ErrorKind::Refused, "A cadet needs a name.");
    return Changing([&]() -> std::optional<BookError> {
        WriteTransaction transaction(db_);
        Statement rename(db_, "UPDATE cadet SET name = ?2 WHERE id = ?1");
        rename.Bind(1, cadet).Bind(2, *newName).Run();
        // No row changed means no cadet has that id; the transaction is left uncommitted.
        if (sqlite3_changes(db_) == 0)
            return Error(ErrorKind::NoSuchCadet, "The class book " + path_ + " has no such cadet.");
        transaction.Commit();
        return std::nullopt;
    });
}

std::optional<BookError> ClassBook::MergeCadets(CadetId kept, CadetId other) {
    // Refused before any reading, since merging a cadet with itself would delete that cadet.
    if (kept == other) return Error(ErrorKind::Refused, "A cadet cannot be merged with itself.");
    return Changing([&]() -> std::optional<BookError> {
        WriteTransaction transaction(db_);
        const std::optional<BookCadet> keptCadet = FindCadet(db_, kept);
        const std::optional<BookCadet> otherCadet = FindCadet(db_, other);
        if (!keptCadet || !otherCadet)
            return Error(ErrorKind::NoSuchCadet, "The class book " + path_ + " has no such cadet.");
        if (keptCadet->CadetGender != otherCadet->CadetGender)
            return Error(ErrorKind::Refused, keptCadet->Name + " and " + otherCadet->Name +
                                                 " were not merged: their genders differ, and so do their charts.");
        // A row the sheet keeps as typed is the cadet's place on its date as much as a result is.
        Statement shared(db_,
                         "SELECT d.day FROM date_row a JOIN date_row b ON a.test_date_id = b.test_date_id "
                         "JOIN test_date d ON d.id = a.test_date_id WHERE a.cadet_id = ?1 AND b.cadet_id = ?2 "
                         "ORDER BY d.day");
        shared.Bind(1, kept).Bind(2, other);
        std::string days;
        while (shared.Step()) days += (days.empty() ? "" : ", ") + shared.Text(0);
        if (!days.empty())
            return Error(ErrorKind::MergeConflict, keptCadet->Name + " and " + otherCadet->Name +
                                                       " were not merged: both have a result on " + days +
                                                       ". Replace that date with the cadet once first.");
        // Every row of the other cadet goes to the kept cadet before the other is deleted, so no
        // row is left without its cadet.
        Statement move(db_, "UPDATE date_row SET cadet_id = ?1 WHERE cadet_id = ?2");
        move.Bind(1, kept).Bind(2, other).Run();
        Statement remove(db_, "DELETE FROM cadet WHERE id = ?1");
        remove.Bind(1, other).Run();
        transaction.Commit();
        return std::nullopt;
    });
}

Result<int> ClassBook::DueMonths() const {
    return Guarded(db_, path_, Access::Read, [&]() -> Result<int> {
        Statement setting(db_, "SELECT value FROM book_setting WHERE name = ?1");
        setting.Bind(1, kDueMonthsSetting);
        // No row means the setting was never made.
        if (!setting.Step()) return kDefaultDueMonths;
        const std::string text = setting.Text(0);
        int months = 0;
        for (const char c : text) {
            // Stops once the value passes the maximum, so a long run of digits cannot overflow;
            // any non-digit gives the default.
            if (c < '0' || c > '9' || months > kMaxDueMonths) return kDefaultDueMonths;
            months = months * 10 + (c - '0');
        }
        // Empty text or "0" gives 0, which is out of range and gives the default.
        return months >= 1 && months <= kMaxDueMonths ? months : kDefaultDueMonths;
    });
}

std::optional<BookError> ClassBook::SetDueMonths(int months) {
    // Checked before the transaction, so the stored text is always a number DueMonths accepts.
    if (months < 1 || months > kMaxDueMonths)
        return Error(ErrorKind::Refused, "A pass is good for 1 to " + std::to_string(kMaxDueMonths) + " months, not " +
                                             std::to_string(months) + ".");
    return Changing([&]() -> std::optional<BookError> {
        WriteTransaction transaction(db_);
        Statement set(db_, "INSERT OR REPLACE INTO book_setting(name, value) VALUES (?1, ?2)");
        set.Bind(1, kDueMonthsSetting).Bind(2, std::to_string(months)).Run();
        transaction.Commit();
        return std::nullopt;
    });
}

Result<std::vector<DueEntry>> ClassBook::DueList(Date asOf, std::optional<int> period) const {
    // A given period overrides the book's setting and is held to the same range.
    if (period && (*period < 1 || *period > kMaxDueMonths))
        return Error(ErrorKind::Refused, "A pass is good for 1 to " + std::to_string(kMaxDueMonths) + " months, not " +
                                             std::to_string(*period) + ".");
    return Guarded(db_, path_, Access::Read, [&]() -> Result<std::vector<DueEntry>> {
        // With a period given, the setting is not read at all.
        Result<int> bookMonths = period ? Result<int>(*period) : DueMonths();
        if (auto* error = std::get_if<BookError>(&bookMonths)) return std::move(*error);
        const int months = std::get<int>(bookMonths);
        std::vector<DueEntry> due;
        // A cadet is in the class from their first test date and until they leave.
        Statement rows(db_, std::string("SELECT c.id, c.name, c.gender, c.left_on, (SELECT max(d.day) FROM date_row "
                                        "r JOIN test_date d ON d.id = r.test_date_id WHERE r.cadet_id = c.id AND "
                                        "r.passed = 1 AND d.day <= ?1), (SELECT min(d.day) FROM date_row r JOIN "
                                        "test_date d ON d.id = r.test_date_id WHERE r.cadet_id = c.id AND d.day <= "
                                        "?1) AS first FROM cadet c WHERE first IS NOT NULL AND NOT ") +
                                kLeftBy + " ORDER BY c.name, c.id");
        // ?1 is asOf, used by the subqueries and by kLeftBy.
        rows.Bind(1, DateText(asOf));
        while (rows.Step()) {
            DueEntry entry;
            entry.Cadet = records::ReadCadet(rows);
            if (!rows.IsNull(4)) entry.LastPassed = ParseDate(rows.Text(4));
            entry.Due = IsDue(entry.LastPassed, asOf, months);
            // The day after the last good day; a cadet who never passed is due since their first
            // test date, and asOf is used when that date cannot be parsed.
            entry.DueSince =
                entry.LastPassed
                    ? Date{std::chrono::sys_days(PassGoodThrough(*entry.LastPassed, months)) + std::chrono::days(1)}
                    : ParseDate(rows.Text(5)).value_or(asOf);
            due.push_back(std::move(entry));
        }
        return due;
    });
}

std::optional<BookError> ClassBook::LeaveClass(CadetId cadet, Date day) {
    // Checked before the transaction, as the day is written as the cadet's leaving day.
    if (!day.ok()) return Error(ErrorKind::Refused, "The day " + DateText(day) + " is not a calendar day.");
    return Guarded(db_, path_, Access::Change, [&]() -> std::optional<BookError> {
        WriteTransaction transaction(db_);
        const std::optional<BookCadet> leaving = FindCadet(db_, cadet);
        if (!leaving) return Error(ErrorKind::NoSuchCadet, "The class book " + path_ + " has no such cadet.");
        // A date from the day on with anything typed for the cadet says they were still there.
        Statement typed(db_,
                        "SELECT d.day FROM date_row r JOIN test_date d ON d.id = r.test_date_id WHERE "
                        "r.cadet_id = ?1 AND d.day >= ?2 AND (r.total IS NOT NULL OR r.situps <> '' OR "
                        "r.pullups <> '' OR r.pushups <> '' OR r.run <> '' OR r.jump <> '') ORDER BY d.day");
        typed.Bind(1, cadet).Bind(2, DateText(day));
        std::string days;
        while (typed.Step()) days += (days.empty() ? "" : ", ") + typed.Text(0);
        if (!days.empty())
            return Error(ErrorKind::Refused, leaving->Name + " was not marked as left on " + DateText(day) +
                                                 ": they have results on " + days +
                                                 ". Choose the day after their last test date.");
        // Their empty rows on those dates go, and the rows after each close up.
        Statement empty(db_,
                        "SELECT r.test_date_id, r.position FROM date_row r JOIN test_date d ON d.id = "
                        "r.test_date_id WHERE r.cadet_id = ?1 AND d.day >= ?2");
        empty.Bind(1, cadet).Bind(2, DateText(day));
        // Collected in full before any delete, so no row changes under the running select.
        std::vector<std::pair<std::int64_t, std::int64_t>> places;
        while (empty.Step()) places.emplace_back(empty.Integer(0), empty.Integer(1));
        for (const auto& [dateId, position] : places) {
            Statement remove(db_, "DELETE FROM date_row WHERE test_date_id = ?1 AND position = ?2");
            remove.Bind(1, dateId).Bind(2, position).Run();
            // The rows after the removed one move up by one, so the date's positions stay without
            // a gap.
            DateRowWriter::ShiftRows(db_, dateId, static_cast<int>(position) + 1, -1);
        }
        Statement leave(db_, "UPDATE cadet SET left_on = ?2 WHERE id = ?1");
        leave.Bind(1, cadet).Bind(2, DateText(day)).Run();
        transaction.Commit();
        return std::nullopt;
    });
}

std::optional<BookError> ClassBook::SaveCopy(const std::string& asked) const {
    // Only to a new name or over a regular file other than the book; a link stays a link and its target is replaced.
    if (const auto refusal = platform::RefusedWholeFileTarget(asked, {path_}))
        return Error(ErrorKind::Failed, "The copy " + asked + " of the class book was not saved (" + *refusal + ").");
    // The target's resolved name, used both for the partial copy and for the rename.
    const std::string path = platform::WholeFileTargetName(asked);
    const std::string partial = path + ".partial";
    std::error_code stale;
    // A partial copy left by an earlier attempt is removed first; a failure to remove it is
    // ignored.
    std::filesystem::remove(platform::NativePath(partial), stale);
    // The copy is as private as the book from its first byte.
    platform::CreateFileWithPermissions(partial,
                                        platform::PermissionsOf(path_).value_or(platform::kPrivateFilePermissions));
    sqlite3* copy = nullptr;
    int code =
        sqlite3_open_v2(sqlite::FileName(partial).c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Gives an open failure its message; a successful open overwrites it below.
    std::string what = copy ? sqlite3_errmsg(copy) : sqlite3_errstr(code);
    if (code == SQLITE_OK) {
        if (sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db_, "main")) {
            // Whole book in one step: the copy is one moment of the book, and the book's read lock is held only
            // while it is taken.
            code = sqlite3_backup_step(backup, -1);
            const int finished = sqlite3_backup_finish(backup);
            // The finish code replaces the step's SQLITE_DONE, so only a clean finish counts as
            // success.
            if (code == SQLITE_DONE) code = finished;
        } else {
            code = sqlite3_errcode(copy);
        }
        // The copy's connection's message for whatever the copy did last.
        what = sqlite3_errmsg(copy);
    }
    sqlite3_close_v2(copy);
    std::error_code error;
    if (code == SQLITE_OK) {
        // The name only appears once the copy is whole; the old file there stays until the rename.
        std::filesystem::rename(platform::NativePath(partial), platform::NativePath(path), error);
        if (error) what = error.message();
    }
    if (code != SQLITE_OK || error) {
        std::error_code ignored;
        std::filesystem::remove(platform::NativePath(partial), ignored);
        // The extended code is masked, so any busy variant counts as busy.
        const bool busy = (code & 0xff) == SQLITE_BUSY;
        return BookError{busy ? ErrorKind::OpenElsewhere : ErrorKind::Failed,
                         "The copy " + path + " of the class book was not saved: " +
                             (busy ? "another program was changing the book; try again in a moment."
                                   : "it could not be written there (a full disk, or a folder that cannot be "
                                     "written?)."),
                         what};
    }
    return std::nullopt;
}

// ---- The class sheet's rows of a date ----

Result<std::vector<Date>> ClassBook::Days(std::int64_t latest) const {
    // The latest dates' days, limited as in Dates, oldest first; an unparsable day gives the
    // default Date.
    return Guarded(db_, path_, Access::Read, [&]() -> Result<std::vector<Date>> {
        std::vector<Date> days;
        Statement all(db_, "SELECT day FROM (SELECT day FROM test_date ORDER BY day DESC LIMIT ?1) ORDER BY day");
        all.Bind(1, latest);
        while (all.Step()) days.push_back(ParseDate(all.Text(0)).value_or(Date{}));
        return days;
    });
}

Result<std::int64_t> ClassBook::DayCount() const {
    return Guarded(db_, path_, Access::Read, [&]() -> Result<std::int64_t> {
        // Counts every test date, whether or not it has any rows.
        return sqlite::QueryInteger(db_, "SELECT count(*) FROM test_date");
    });
}

Result<charts::ChartList> ClassBook::DateEdition(Date day) const {
    return Guarded(db_, path_, Access::Read, [&]() -> Result<charts::ChartList> {
        Statement edition(db_, "SELECT created_by, designed_for, revision, pass_mark FROM test_date WHERE day = ?");
        edition.Bind(1, DateText(day));
        if (!edition.Step()) return NoSuchDate(path_, day);
        // The columns in ChartList's field order: creator, design, revision and pass mark.
        return charts::ChartList{edition.Text(0), edition.Text(1), edition.Text(2),
                                 static_cast<std::int32_t>(edition.Integer(3))};
    });
}

std::optional<std::string> GenderLook(const EarlierGenders& earlier, std::string_view name, charts::Gender gender) {
    const auto known = earlier.find(roster::NameKey(name));
    // Nothing when no earlier date names this cadet, or when it gave the same gender.
    if (known == earlier.end() || known->second.CadetGender == gender) return std::nullopt;
    // CadetName's form of the name, or an empty name when it rejects it.
    return records::CadetName(name).value_or(std::string()) + " was " + GenderText(known->second.CadetGender) + " on " +
           DateText(known->second.Day) +
           ", the last test date before this one: check the gender (it decides whether the pull-ups column counts "
           "pull-ups or seconds of hang)";
}

// Keys are roster::NameKey of the book's names, and only rows that are cadets count, as the join
// to cadet drops the others.
Result<EarlierGenders> ClassBook::GendersBefore(Date day) const {
    return Guarded(db_, path_, Access::Read, [&]() -> Result<EarlierGenders> {
        EarlierGenders genders;
        std::unordered_set<std::string> bothOnLastDate;
        // Date by date, so that a later date's gender takes the place of an earlier one's.
        Statement rows(db_,
                       "SELECT d.day, c.name, c.gender FROM date_row r JOIN test_date d ON d.id = r.test_date_id "
                       "JOIN cadet c ON c.id = r.cadet_id WHERE d.day < ?1 ORDER BY d.day");
        rows.Bind(1, DateText(day));
        while (rows.Step()) {
            const EarlierGender row{GenderOf(rows.Text(2)), ParseDate(rows.Text(0)).value_or(day)};
            const std::string key = roster::NameKey(rows.Text(1));
            const auto [known, added] = genders.try_emplace(key, row);
            if (added) continue;
            // A later day replaces the entry and clears any tie from the earlier day.
            if (known->second.Day != row.Day) {
                known->second = row;
                bothOnLastDate.erase(key);
            } else if (known->second.CadetGender != row.CadetGender) {
                // Two genders under one name on the same day leave no single gender to compare
                // with, so such names are removed at the end.
                bothOnLastDate.insert(key);
            }
        }
        for (const std::string& key : bothOnLastDate) genders.erase(key);
        return genders;
    });
}

Result<std::vector<DateRow>> ClassBook::DateRows(Date day) const {
    // A row's name and gender come from the cadet when the row is one, and otherwise from the
    // texts typed in the row.
    return Guarded(db_, path_, Access::Read, [&]() -> Result<std::vector<DateRow>> {
        const std::optional<std::int64_t> dateId = DateId(db_, day);
        if (!dateId) return NoSuchDate(path_, day);
        std::vector<DateRow> rows;
        // A row that is a cadet shows the cadet's name and gender.
        Statement all(db_,
                      "SELECT c.id, coalesce(c.name, r.name), coalesce(c.gender, r.gender), r.situps, r.pullups, "
                      "r.pushups, r.run, r.jump FROM date_row r LEFT JOIN cadet c ON c.id = r.cadet_id "
                      "WHERE r.test_date_id = ?1 ORDER BY r.position");
        all.Bind(1, *dateId);
        while (all.Step()) {
            DateRow& row = rows.emplace_back();
            if (!all.IsNull(0)) row.Cadet = all.Integer(0);
            row.Texts.Name = all.Text(1);
            row.Texts.Gender = all.Text(2);
            for (int i = 0; i < charts::kTestKindCount; ++i)
                row.Texts.Results[static_cast<std::size_t>(i)] = all.Text(3 + i);
        }
        return rows;
    });
}

Result<std::optional<CadetId>> ClassBook::CadetAt(Date day, int position) const {
    return Guarded(db_, path_, Access::Read, [&]() -> Result<std::optional<CadetId>> {
        Statement find(db_,
                       "SELECT r.cadet_id FROM date_row r JOIN test_date d ON d.id = r.test_date_id "
                       "WHERE d.day = ?1 AND r.position = ?2");
        find.Bind(1, DateText(day)).Bind(2, std::int64_t{position});
        // Nothing for a missing date, an empty position, or a row that is no cadet alike.
        if (!find.Step() || find.IsNull(0)) return std::optional<CadetId>();
        return std::optional<CadetId>(find.Integer(0));
    });
}

std::optional<BookError> ClassBook::StartDate(Date day, const charts::ChartList& edition) {
    const std::string dayText = DateText(day);
    if (!day.ok()) return Error(ErrorKind::Refused, "The test date " + dayText + " is not a calendar day.");
    return Changing([&]() -> std::optional<BookError> {
        WriteTransaction transaction(db_);
        if (DateId(db_, day))
            return Error(ErrorKind::DateExists,
                         "The class book " + path_ + " already holds the test date " + dayText + ".");
        // Found before the new date is added, so the new date is never its own source, even when
        // it is the latest.
        const std::optional<std::int64_t> latest = [this]() -> std::optional<std::int64_t> {
            Statement find(db_, "SELECT id FROM test_date ORDER BY day DESC LIMIT 1");
            if (!find.Step()) return std::nullopt;
            return find.Integer(0);
        }();
        const std::int64_t dateId = records::AddDate(db_, day, edition);
        if (latest) {
            // The latest date's cadets in its order, numbered afresh without its rows that are no cadet.
            // A cadet who has left by the new day is not in its class.
            Statement copy(db_, std::string("INSERT INTO date_row(test_date_id, position, cadet_id, name, gender, "
                                            "situps, pullups, pushups, run, jump) SELECT ?2, row_number() OVER "
                                            "(ORDER BY r.position) - 1, r.cadet_id, '', '', '', '', '', '', '' "
                                            "FROM date_row r JOIN cadet c ON c.id = r.cadet_id WHERE "
                                            "r.test_date_id = ?3 AND NOT ") +
                                    kLeftBy);
            // ?1 is the new day, for kLeftBy; ?2 the new date; ?3 the latest date.
            copy.Bind(1, DateText(day)).Bind(2, dateId).Bind(3, *latest).Run();
        }
        transaction.Commit();
        return std::nullopt;
    });
}

Result<std::vector<Renaming>> ClassBook::ChangeDateRows(Date day, const std::vector<RowChange>& changes,
                                                        Renames renames) {
    return Changing([&]() -> Result<std::vector<Renaming>> {
        WriteTransaction transaction(db_);
        const std::optional<std::int64_t> dateId = DateId(db_, day);
        if (!dateId) return NoSuchDate(path_, day);
        DateRowWriter writer(db_, *dateId, path_, renames);
        // The changes apply in the given order, each against the rows as the earlier ones left
        // them.
        for (const RowChange& change : changes) writer.Apply(change);
        transaction.Commit();
        // The renamings the writer made while applying the changes.
        return std::move(writer.Renamed);
    });
}

Result<std::int64_t> ClassBook::ChangeCount() const {
    // data_version changes when another connection commits, so a changed value tells a caller the
    // book changed elsewhere.
    return Guarded(db_, path_, Access::Read,
                   [&]() -> Result<std::int64_t> { return sqlite::QueryInteger(db_, "PRAGMA data_version"); });
}

std::optional<BookError> ClassBook::CheckWritable() {
    // SQLite opens a file it may not write (a read-only medium) for reading only, and says so.
    if (sqlite3_db_readonly(db_, "main") == 1) return Error(ErrorKind::ReadOnly, ReadOnlyMessage(path_));
    // Opens a write transaction and drops it uncommitted, so nothing is written, but a busy book
    // or refused write shows up; going through Changing also runs any whole-book check that is
    // pending.
    return Changing([&]() -> std::optional<BookError> {
        const WriteTransaction probe(db_);
        return std::nullopt;
    });
}

}  // namespace classbook
