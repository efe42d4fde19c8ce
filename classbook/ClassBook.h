#pragma once

// The class book: one file (".fitbook", an SQLite database) holding a class's cadets, its test dates and every
// result. A test date keeps the results as typed, the points, total and verdict as scored that day and the chart
// edition that scored them, so a later chart edition never rewrites history. A cadet is one person across dates.
//
// Every change is one transaction: it happens whole or not at all, a kill included. A book is opened with its
// header, side files and layout checked; every page and index is checked where that protects (CheckWhole); a book being
// changed by another program can still be read, and a change waits a moment for the other writer, then is refused. A
// book comes from anywhere (a stick, a shared folder, another PC), so nothing in it or beside it is trusted before it
// is known to be a class book of this program's layout.

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "charts/ChartFile.h"
#include "charts/TestKind.h"
#include "classbook/BookDate.h"
#include "roster/Roster.h"

struct sqlite3;

namespace classbook {

namespace sqlite {
class ReadTransaction;
}

inline constexpr char kBookExtension[] = ".fitbook";
// The book's layout as this program writes it (PRAGMA user_version); older books are brought up to it on opening.
inline constexpr int kSchemaVersion = 4;
// Marks an SQLite file as a class book (PRAGMA application_id): "FTBK".
inline constexpr std::int32_t kApplicationId = 0x4654424B;
inline constexpr int kDefaultDueMonths = 6;
inline constexpr int kMaxDueMonths = 120;
// Every date, where an operation reads the latest so many (SQLite's LIMIT without a limit).
inline constexpr std::int64_t kAllDates = -1;

enum class ErrorKind {
    CannotOpen,     // missing, unreadable, or not written
    NotABook,       // another kind of file
    Damaged,        // fails its integrity check
    Newer,          // written by a newer program (a later schema version)
    OpenElsewhere,  // another program is changing it: it may be read, not changed
    DateExists,
    NoSuchDate,
    NoSuchCadet,
    Ambiguous,      // roster rows that match more than one cadet, for the caller to decide
    RepeatedName,   // a name and gender on more than one row of a roster: one cadet twice, or namesakes
    CloseName,      // a roster's new name close to a cadet's of the book: a misspelling, for the caller to decide
    MergeConflict,  // two entries with a result on the same date
    Stale,          // a change named a row as it was shown, and the book holds something else there now
    RenameAsked,    // a change would rename a cadet on other test dates, which its caller did not allow
    ReadOnly,       // the file cannot be written (a read-only medium or file): it may be read, not changed
    Refused,        // a value the book does not take (an empty name, an empty roster, a cadet used twice)
    Failed,         // any other failure of the file (a full disk, an I/O error)
};

struct BookError {
    BookError() = default;
    BookError(ErrorKind kind, std::string message, std::string details = {})
        : Kind(kind), Message(std::move(message)), Details(std::move(details)) {}

    ErrorKind Kind = ErrorKind::Failed;
    std::string Message;  // a sentence for the user, naming the book's file
    std::string Details;  // SQLite's own words, when it gave any: for the log, never for the user
};

template <typename T>
using Result = std::variant<T, BookError>;

// The refusal of a date the book does not hold.
BookError NoSuchDate(const std::string& bookPath, Date day);

using CadetId = std::int64_t;

struct BookCadet {
    CadetId Id = 0;
    std::string Name;
    charts::Gender CadetGender = charts::Gender::Male;
    std::optional<Date> LeftOn;  // the day the cadet left the class, if they have
};

// One cadet's result on one date, as recorded.
struct DateResult {
    BookCadet Cadet;
    Date Day;
    std::array<std::string, charts::kTestKindCount> Entered;  // the results as typed, in TestKind order
    std::array<std::int32_t, charts::kTestKindCount> Points{};
    std::int64_t Total = 0;
    bool Passed = false;
    std::int64_t Distance = 0;  // the date's pass mark minus the total
};

// A date of a cadet's history and the change since the cadet's previous date (none on the first).
struct HistoryEntry {
    DateResult Result;
    std::optional<std::array<std::int32_t, charts::kTestKindCount>> PointsChange;
    std::optional<std::int64_t> TotalChange;
};

// One test date in figures.
struct DateFigures {
    Date Day;
    charts::ChartList Edition;  // the chart edition's lines and pass mark that scored the date
    int ClassSize = 0;
    int Passed = 0;
    double MeanTotal = 0;
};

// Why a roster row is asked about.
enum class AskedWhy {
    SeveralCadets,  // its name and gender are several cadets' of the book
    Repeated,       // its name and gender are on another row of the roster too: one cadet twice, or namesakes
    CloseName,      // a new name close to a cadet's of the book (one letter off, a surname part changed)
};

// A roster row the caller decides about: which of the candidates it is, or that it is a new cadet (a repeated row
// may also be left out). A repeated row with no cadet of that name in the book has no candidates.
struct AmbiguousRow {
    std::size_t Row = 0;  // index into the cadets given
    std::string Name;
    charts::Gender CadetGender = charts::Gender::Male;
    std::vector<CadetId> Candidates;
    AskedWhy Why = AskedWhy::SeveralCadets;
};

// How the cadets of a roster match the book's: per row the cadet it is, or nothing for a new cadet; the rows asked
// about (in row order) hold nothing until the caller decides.
struct CadetMatches {
    std::vector<std::optional<CadetId>> Cadets;
    std::vector<AmbiguousRow> Ambiguous;
};

// What the caller has said about roster names that are asked about, by roster::NameKey of the roster's name: the
// book's cadet of the name given (of the row's gender), or a new cadet (nothing).
using NameAnswers = std::unordered_map<std::string, std::optional<std::string>>;

struct ImportSummary {
    int Recorded = 0;
    int NewCadets = 0;
    bool Replaced = false;
};

// A cadet's last pass and whether the cadet is due for a test: due since the day after the last pass runs out, or
// since the cadet's first test date when never passed.
struct DueEntry {
    BookCadet Cadet;
    std::optional<Date> LastPassed;
    bool Due = true;
    Date DueSince;
};

// The due list as CSV ("name,gender,group,last_passed,due_since", CRLF lines): only those due, in the order given.
// Groups are not kept yet: the group column is empty.
std::string DueListCsv(const std::vector<DueEntry>& due);

// ---- The class sheet's rows of a date ----

// A row of a date as the class sheet shows it: the texts as typed (the name and gender are the cadet's once the row
// is one) and the cadet, once the row has a name and a gender.
struct DateRow {
    std::optional<CadetId> Cadet;
    roster::RosterRow Texts;
};

// One change of a date's rows as the sheet makes it: a row put in at a position (those from it on move down), the
// row at a position taken out (those after it move up), or the row at a position written. A row put in or written
// carries its texts and, when they score, their score. A row taken out or written may name the row it replaces,
// as the sheet last showed it: the change is refused when the book holds another row there by then.
struct RowChange {
    enum class Kind { Insert, Remove, Write };
    Kind Op = Kind::Write;
    int Position = 0;
    roster::RosterRow Texts;
    std::optional<charts::ScoreSummary> Score;
    std::optional<roster::RosterRow> Replaces;
};

// Whether a change of a date's rows may rename a cadet who has rows on other test dates (the new name reaches
// them all), or is refused with ErrorKind::RenameAsked so that its caller can ask first.
enum class Renames { AskFirst, Everywhere };

// A cadet renamed on every date by a change of rows: the name and gender before and after.
struct Renaming {
    std::string Before;
    std::string After;
};

// The gender a cadet's name has on an earlier test date, and that date.
struct EarlierGender {
    charts::Gender CadetGender = charts::Gender::Male;
    Date Day;
};
// Earlier genders by name (roster::NameKey): see ClassBook::GendersBefore.
using EarlierGenders = std::unordered_map<std::string, EarlierGender>;

// Why a cadet of the name and gender asks for a look, when the name had the other gender earlier ("Ann Lee was M on
// 2026-01-10, the last test date before this one: check the gender (...)"); nothing otherwise.
std::optional<std::string> GenderLook(const EarlierGenders& earlier, std::string_view name, charts::Gender gender);

// ---- end of the class sheet's rows ----

struct OpenOptions {
    bool Create = false;                       // create the book when the file is missing
    std::chrono::milliseconds BusyWait{3000};  // how long a change waits for another writer
    // Only to be read: the file is never changed, except that SQLite rolls back a change a stopped program left
    // unfinished when the user may write the book. A book of an older layout is brought up to date in memory, and
    // a book the user may not write is read all the same; every change is refused.
    bool ReadOnly = false;
};

class ClassBook {
  public:
    // Opens the book (creating it when asked and missing), checks its integrity and brings an older layout up to
    // date. Before SQLite opens the file, its header must be a class book's (or the file empty), its path must not
    // be another user's link in a shared folder, and no write-ahead log, nor a journal that is not the book's
    // owner's, may lie beside it; SQLite then opens it defensively, and its tables and indexes must be exactly the
    // layout's. Whatever is refused is left as it was, the file and what lies beside it.
    static Result<ClassBook> Open(const std::string& path, const OpenOptions& options = {});

    // Holds the book still for several reads: while it lives, every read sees the book as one moment, another
    // program's change waiting until it ends. Only for reads.
    class Snapshot {
      public:
        explicit Snapshot(const ClassBook& book);
        ~Snapshot();
        Snapshot(const Snapshot&) = delete;
        Snapshot& operator=(const Snapshot&) = delete;

      private:
        std::unique_ptr<sqlite::ReadTransaction> reading_;
    };

    ClassBook(ClassBook&& other) noexcept;
    ClassBook& operator=(ClassBook&& other) noexcept;
    ~ClassBook();

    const std::string& Path() const { return path_; }

    // SQLite's full check of the book: every page, every row and every index entry; Damaged when anything is wrong.
    // Opening does not run it (it reads the whole file); a change runs it first when the change before it failed in
    // the file, or when a stopped program's unfinished change was rolled back on opening.
    std::optional<BookError> CheckWhole() const;
    // Breaks off what the book is reading or changing on another thread (a CheckWhole), which then fails; safe from
    // any thread while the book lives.
    void Interrupt() const;

    // Every cadet, by name.
    Result<std::vector<BookCadet>> Cadets() const;
    // The cadets whose name matches (roster::NameKey).
    Result<std::vector<BookCadet>> FindCadets(std::string_view name) const;

    // How the roster's cadets (name and gender) match the book's. A row whose name and gender another row shares is
    // asked about (Repeated); a row whose name and gender several cadets have is asked about (SeveralCadets); a row
    // whose name and gender exactly one cadet has is that cadet; a row whose name and gender no cadet has is a new
    // cadet, unless its name is close to one of the book's cadets of its gender that no row is (CloseName, see
    // NamesClose).
    Result<CadetMatches> MatchCadets(const std::vector<roster::Cadet>& cadets) const;

    // Records the scored roster as the date, with the chart edition that scored it, each row as the cadet the
    // caller decided (nothing: a new cadet). A date that exists is refused unless `replace`.
    Result<ImportSummary> ImportDate(Date day, const charts::ChartList& edition,
                                     const std::vector<roster::ScoredCadet>& cadets,
                                     const std::vector<std::optional<CadetId>>& decided, bool replace);
    // MatchCadets, the answers taken for the rows they name (a new name or one asked about), then ImportDate.
    // Refused, each row named, when a name is repeated (ErrorKind::RepeatedName), when a row is several cadets'
    // (ErrorKind::Ambiguous), when a close name has no answer (ErrorKind::CloseName), and when an answer names no
    // such row or no such cadet (ErrorKind::Refused).
    Result<ImportSummary> ImportRoster(Date day, const charts::ChartList& edition,
                                       const std::vector<roster::ScoredCadet>& cadets, bool replace,
                                       const NameAnswers& answers = {});

    // The test dates in date order: the latest `latest` of them, or all.
    Result<std::vector<DateFigures>> Dates(std::int64_t latest = kAllDates) const;
    // Moves the test date, its rows and its chart edition, to another day; refused when that day is a test date.
    std::optional<BookError> MoveDate(Date day, Date to);
    // Deletes the test date and its rows; a cadet left with no row on any date goes.
    std::optional<BookError> DeleteDate(Date day);
    // The results of a date in the order they were recorded.
    Result<std::vector<DateResult>> DateResults(Date day) const;
    // The date as roster rows (the cadets' names as they are now, the results as typed).
    Result<std::vector<roster::RosterRow>> ExportDate(Date day) const;
    // The cadet's dates in date order: the latest `latest` of them, or all.
    Result<std::vector<HistoryEntry>> History(CadetId cadet, std::int64_t latest = kAllDates) const;

    // Renames the cadet everywhere.
    std::optional<BookError> RenameCadet(CadetId cadet, std::string_view name);
    // Makes `other` part of `kept`: its results become kept's and the entry goes. Refused when the genders differ
    // or both have a result on one date (each such date named); nothing changes then.
    std::optional<BookError> MergeCadets(CadetId kept, CadetId other);
    // The cadet leaves the class on the day: kept with every date they took, never due and left out of the dates
    // started from then on; their rows with nothing typed on dates from that day go. Refused when they have
    // anything typed on a date from that day on.
    std::optional<BookError> LeaveClass(CadetId cadet, Date day);

    // How many months a pass is good for (six unless changed).
    Result<int> DueMonths() const;
    std::optional<BookError> SetDueMonths(int months);
    // Every cadet in the class on `asOf` (on a test date by then, and not left) with the last date passed by then,
    // whether due and since when, by name; a pass is good for `months`, or for the book's period without it.
    Result<std::vector<DueEntry>> DueList(Date asOf, std::optional<int> months = std::nullopt) const;

    // A copy of the whole book at `path`, through SQLite's backup, taken while others may be using the book; the
    // copy is written beside `path` and renamed into place once complete, so `path` is whole or untouched.
    std::optional<BookError> SaveCopy(const std::string& path) const;

    // ---- The class sheet's rows of a date ----

    // The test days in date order, without their figures (a chooser of dates reads only these): the latest
    // `latest` of them, or all.
    Result<std::vector<Date>> Days(std::int64_t latest = kAllDates) const;
    // How many test dates the book holds.
    Result<std::int64_t> DayCount() const;
    // The chart edition that scored the date.
    Result<charts::ChartList> DateEdition(Date day) const;
    // Every row of the date in the sheet's order: the results, and the rows that do not score yet.
    Result<std::vector<DateRow>> DateRows(Date day) const;
    // The cadet of the row at the position, if the row is one.
    Result<std::optional<CadetId>> CadetAt(Date day, int position) const;
    // A new date scored by the edition, whose rows are the latest date's cadets with no results; refused when the
    // date exists.
    std::optional<BookError> StartDate(Date day, const charts::ChartList& edition);
    // The changes in order, as one transaction. A written row that scores and names a cadet is a result; any other
    // row is kept as typed. A row names a cadet once it has a name and a gender: the row's cadet when the name and
    // gender still match it; else the row's cadet renamed on every date, when no other cadet matches; else the one
    // cadet of the book that matches and has no row on the date, when the row's cadet had no other date. Anything
    // else (a rename onto another cadet, a cadet twice on the date, a name several cadets share) is refused with
    // nothing changed, and so is a change whose row replaced is not the one the book holds (ErrorKind::Stale), and
    // a rename of a cadet with other dates unless `renames` allows it (ErrorKind::RenameAsked). A cadet left with
    // no row on any date goes.
    Result<std::vector<Renaming>> ChangeDateRows(Date day, const std::vector<RowChange>& changes,
                                                 Renames renames = Renames::AskFirst);
    // A number that moves whenever another program (another connection) has changed the book, never for this
    // one's own changes: a view of the book read at one number is as the book holds it while the number stays.
    Result<std::int64_t> ChangeCount() const;
    // For each name of the book's cadets (by roster::NameKey), the gender the name has on the last date before `day`
    // on which a cadet of that name has a row; a name that cadets of both genders have on that date is left out. A
    // row of `day` typed with the other gender most likely holds a slip (M then F turns pull-ups into seconds of
    // hang).
    Result<EarlierGenders> GendersBefore(Date day) const;
    // Waits (the busy wait) for the book's write lock and lets it go again: OpenElsewhere while another program is
    // changing the book, ReadOnly when its file cannot be written.
    std::optional<BookError> CheckWritable();

  private:
    ClassBook(::sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}
    // Runs a change of the book, with CheckWhole first when it is due.
    template <typename Body>
    auto Changing(Body&& body) -> decltype(body());

    ::sqlite3* db_ = nullptr;
    std::string path_;
    bool checkFirst_ = false;  // a change failed in the file, or an unfinished one was rolled back
};

}  // namespace classbook
