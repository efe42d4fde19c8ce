#include "classbook/ClassBook.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "classbook/Schema.h"
#include "classbook/Sqlite.h"
#include "platform/FilePermissions.h"
#include "platform/Paths.h"
#include "platform/WriteTarget.h"

namespace classbook {
namespace {

using sqlite::SqliteFailure;
using sqlite::Statement;
using sqlite::WriteTransaction;

constexpr char kDueMonthsSetting[] = "due_months";

const char* GenderText(charts::Gender gender) {
    return gender == charts::Gender::Male ? "M" : "F";
}

charts::Gender GenderOf(const std::string& text) {
    return text == "M" ? charts::Gender::Male : charts::Gender::Female;
}

BookError Error(ErrorKind kind, std::string message) {
    return BookError{kind, std::move(message)};
}

// The columns of a result row as DateResult reads them, after a cadet's id, name and gender and the day.
constexpr char kResultColumns[] =
    "c.id, c.name, c.gender, d.day, r.situps, r.pullups, r.pushups, r.run, r.jump, r.situps_points, "
    "r.pullups_points, r.pushups_points, r.run_points, r.jump_points, r.total, r.passed, d.pass_mark";

DateResult ReadResult(const Statement& row) {
    DateResult result;
    result.Cadet = {row.Integer(0), row.Text(1), GenderOf(row.Text(2))};
    result.Day = ParseDate(row.Text(3)).value_or(Date{});
    for (int i = 0; i < charts::kTestKindCount; ++i) {
        result.Entered[static_cast<std::size_t>(i)] = row.Text(4 + i);
        result.Points[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(row.Integer(9 + i));
    }
    result.Total = row.Integer(14);
    result.Passed = row.Integer(15) != 0;
    result.Distance = row.Integer(16) - result.Total;
    return result;
}

// The id of the test date, or nothing.
std::optional<std::int64_t> DateId(sqlite3* db, Date day) {
    Statement find(db, "SELECT id FROM test_date WHERE day = ?1");
    find.Bind(1, DateText(day));
    if (!find.Step()) return std::nullopt;
    return find.Integer(0);
}

std::optional<BookCadet> FindCadet(sqlite3* db, CadetId id) {
    Statement find(db, "SELECT id, name, gender FROM cadet WHERE id = ?1");
    find.Bind(1, id);
    if (!find.Step()) return std::nullopt;
    return BookCadet{find.Integer(0), find.Text(1), GenderOf(find.Text(2))};
}

std::vector<BookCadet> AllCadets(sqlite3* db) {
    std::vector<BookCadet> cadets;
    Statement all(db, "SELECT id, name, gender FROM cadet ORDER BY name, id");
    while (all.Step()) cadets.push_back({all.Integer(0), all.Text(1), GenderOf(all.Text(2))});
    return cadets;
}

std::string MatchKey(std::string_view name, charts::Gender gender) {
    return MatchingName(name) + '\n' + GenderText(gender);
}

// A name the book takes: blanks around it dropped, not empty.
std::optional<std::string> CadetName(std::string_view name) {
    const auto first = name.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    const auto last = name.find_last_not_of(" \t");
    return std::string(name.substr(first, last - first + 1));
}

bool IsBlankText(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

// A row of a date with nothing typed in it (the sheet's rows put in before they are typed into).
bool IsBlankRow(const roster::RosterRow& row) {
    return IsBlankText(row.Name) && IsBlankText(row.Gender) &&
           std::ranges::all_of(row.Results, [](const std::string& text) { return IsBlankText(text); });
}

}  // namespace

BookError NoSuchDate(const std::string& bookPath, Date day) {
    return Error(ErrorKind::NoSuchDate, "The class book " + bookPath + " has no test date " + DateText(day) + ".");
}

std::string MatchingName(std::string_view name) {
    std::string folded;
    bool blank = false;
    for (const char c : name) {
        if (c == ' ' || c == '\t') {
            blank = !folded.empty();
            continue;
        }
        if (blank) folded += ' ';
        blank = false;
        folded += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return folded;
}

BookError ClassBook::ErrorOf(int code, const std::string& what) const {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Error(ErrorKind::OpenElsewhere, "The class book " + path_ +
                                                       " is being changed elsewhere: it can be read, but not "
                                                       "changed until the other program is done with it.");
        case SQLITE_CORRUPT:
            return Error(ErrorKind::Damaged, "The class book " + path_ + " is damaged (" + what +
                                                 "): open a copy saved before, or ask for the file to be repaired.");
        case SQLITE_NOTADB:
            return Error(ErrorKind::NotABook, path_ + " is not a class book, or its first page is damaged.");
        case SQLITE_FULL:
            return Error(ErrorKind::Failed, "The class book " + path_ + " was not changed: the disk is full.");
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return Error(ErrorKind::Failed,
                         "The class book " + path_ + " was not changed: it is read-only (" + what + ").");
        case SQLITE_CANTOPEN:
            return Error(ErrorKind::CannotOpen, "The class book " + path_ + " cannot be opened (" + what + ").");
        default:
            return Error(ErrorKind::Failed, "The class book " + path_ + " failed: " + what + ".");
    }
}

Result<ClassBook> ClassBook::Open(const std::string& path, const OpenOptions& options) {
    std::error_code error;
    const bool exists = std::filesystem::exists(platform::NativePath(path), error);
    if (!exists && !options.Create) return Error(ErrorKind::CannotOpen, "There is no class book " + path + ".");
    // A new book is its user's alone (its journal takes the book's permissions).
    if (!exists) platform::CreateFileWithPermissions(path, platform::kPrivateFilePermissions);

    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (options.Create ? SQLITE_OPEN_CREATE : 0);
    const int opened = sqlite3_open_v2(sqlite::FileName(path).c_str(), &db, flags, nullptr);
    ClassBook book(db, path);
    if (opened != SQLITE_OK)
        return Error(ErrorKind::CannotOpen, "The class book " + path + " cannot be opened (" +
                                                (db ? sqlite3_errmsg(db) : sqlite3_errstr(opened)) + ").");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, static_cast<int>(options.BusyWait.count()));
    try {
        // The rollback journal: the book file alone is whole after every change (see docs/class-book.md).
        sqlite::Execute(db, "PRAGMA foreign_keys = ON; PRAGMA synchronous = FULL");
        {
            Statement mode(db, "PRAGMA journal_mode = DELETE");
            mode.Step();
        }
        const int version = schema::BookVersion(db);
        const auto application = static_cast<std::int32_t>(sqlite::QueryInteger(db, "PRAGMA application_id"));
        const bool empty = sqlite::QueryInteger(db, "SELECT count(*) FROM sqlite_schema") == 0;
        if (application != kApplicationId && !(version == 0 && application == 0 && empty))
            return Error(ErrorKind::NotABook, path + " is not a class book.");
        if (version > kSchemaVersion)
            return Error(ErrorKind::Newer, "The class book " + path +
                                               " was written by a newer version of the program (book version " +
                                               std::to_string(version) + "; this one reads up to version " +
                                               std::to_string(kSchemaVersion) + "). Open it with that version.");
        if (!empty) {
            // Every page of the file, its cells, its links and the free list, before anything is read or added; the
            // full integrity_check would also look every row up in each index, which costs more than recording a
            // date (docs/class-book.md).
            Statement check(db, "PRAGMA quick_check(1)");
            const std::string verdict = check.Step() ? check.Text(0) : "no verdict";
            if (verdict != "ok")
                return Error(ErrorKind::Damaged, "The class book " + path + " is damaged (" + verdict +
                                                     "): open a copy saved before, or ask for the file to be "
                                                     "repaired.");
        }
        schema::Migrate(db);
    } catch (const SqliteFailure& failure) {
        return book.ErrorOf(failure.Code, failure.What);
    }
    return book;
}

ClassBook::ClassBook(ClassBook&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), path_(std::move(other.path_)) {}

ClassBook& ClassBook::operator=(ClassBook&& other) noexcept {
    if (this != &other) {
        sqlite3_close_v2(db_);
        db_ = std::exchange(other.db_, nullptr);
        path_ = std::move(other.path_);
    }
    return *this;
}

ClassBook::~ClassBook() {
    sqlite3_close_v2(db_);
}

Result<std::vector<BookCadet>> ClassBook::Cadets() const {
    try {
        return AllCadets(db_);
    } catch (const SqliteFailure& failure) {
        return ErrorOf(failure.Code, failure.What);
    }
}

Result<std::vector<BookCadet>> ClassBook::FindCadets(std::string_view name) const {
    try {
        const std::string wanted = MatchingName(name);
        std::vector<BookCadet> found;
        for (BookCadet& cadet : AllCadets(db_))
            if (MatchingName(cadet.Name) == wanted) found.push_back(std::move(cadet));
        return found;
    } catch (const SqliteFailure& failure) {
        return ErrorOf(failure.Code, failure.What);
    }
}

Result<CadetMatches> ClassBook::MatchCadets(const std::vector<roster::Cadet>& cadets) const {
    try {
        std::unordered_map<std::string, std::vector<CadetId>> byKey;
        for (const BookCadet& cadet : AllCadets(db_))
            byKey[MatchKey(cadet.Name, cadet.CadetGender)].push_back(cadet.Id);
        std::unordered_map<std::string, int> rowsWithKey;
        for (const roster::Cadet& cadet : cadets) ++rowsWithKey[MatchKey(cadet.Name, cadet.Results.CadetGender)];

        CadetMatches matches;
        matches.Cadets.resize(cadets.size());
        for (std::size_t row = 0; row < cadets.size(); ++row) {
            const roster::Cadet& cadet = cadets[row];
            const std::string key = MatchKey(cadet.Name, cadet.Results.CadetGender);
            const auto found = byKey.find(key);
            if (found == byKey.end()) continue;  // a new cadet
            if (found->second.size() == 1 && rowsWithKey[key] == 1)
                matches.Cadets[row] = found->second.front();
            else
                matches.Ambiguous.push_back({row, cadet.Name, cadet.Results.CadetGender, found->second});
        }
        return matches;
    } catch (const SqliteFailure& failure) {
        return ErrorOf(failure.Code, failure.What);
    }
}

Result<ImportSummary> ClassBook::ImportDate(Date day, const charts::ChartList& edition,
                                            const std::vector<roster::ScoredCadet>& cadets,
                                            const std::vector<std::optional<CadetId>>& decided, bool replace) {
    const std::string dayText = DateText(day);
    if (!day.ok()) return Error(ErrorKind::Refused, "The test date " + dayText + " is not a calendar day.");
    if (cadets.empty())
        return Error(ErrorKind::Refused, "Nothing was recorded in " + path_ + ": the roster holds no cadets.");
    if (decided.size() != cadets.size())
        return Error(ErrorKind::Refused, "Nothing was recorded in " + path_ + ": every cadet needs a decision.");
    try {
        WriteTransaction transaction(db_);
        ImportSummary summary;
        if (const std::optional<std::int64_t> existing = DateId(db_, day)) {
            if (!replace)
                return Error(ErrorKind::DateExists,
                             "The class book " + path_ + " already holds the test date " + dayText + ".");
            Statement remove(db_, "DELETE FROM test_date WHERE id = ?1");
            remove.Bind(1, *existing).Run();
            summary.Replaced = true;
        }
        Statement addDate(db_,
                          "INSERT INTO test_date(day, created_by, designed_for, revision, pass_mark) "
                          "VALUES (?1, ?2, ?3, ?4, ?5)");
        addDate.Bind(1, dayText)
            .Bind(2, edition.CreatedBy)
            .Bind(3, edition.DesignedFor)
            .Bind(4, edition.Revision)
            .Bind(5, edition.MinimumPoints)
            .Run();
        const std::int64_t dateId = sqlite3_last_insert_rowid(db_);

        Statement addCadet(db_, "INSERT INTO cadet(name, gender) VALUES (?1, ?2)");
        Statement addResult(db_,
                            "INSERT INTO result(test_date_id, cadet_id, position, situps, pullups, pushups, run, "
                            "jump, situps_points, pullups_points, pushups_points, run_points, jump_points, total, "
                            "passed) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)");
        // The genders of the book's cadets, read once: a decision names a cadet of the book of the row's gender.
        std::unordered_map<CadetId, charts::Gender> genders;
        for (const BookCadet& known : AllCadets(db_)) genders.emplace(known.Id, known.CadetGender);
        std::unordered_set<CadetId> recorded;
        for (std::size_t row = 0; row < cadets.size(); ++row) {
            const roster::ScoredCadet& scored = cadets[row];
            const charts::Gender gender = scored.Entry.Results.CadetGender;
            const std::optional<std::string> name = CadetName(scored.Entry.Name);
            CadetId cadet = 0;
            if (decided[row]) {
                const auto known = genders.find(*decided[row]);
                if (known == genders.end() || known->second != gender)
                    return Error(ErrorKind::NoSuchCadet, "Nothing was recorded in " + path_ +
                                                             ": the cadet chosen for " + scored.Entry.Name +
                                                             " is not in the book with that gender.");
                cadet = known->first;
            } else {
                if (!name)
                    return Error(ErrorKind::Refused,
                                 "Nothing was recorded in " + path_ + ": a cadet of the roster has no name.");
                addCadet.Bind(1, *name).Bind(2, GenderText(gender)).Run();
                cadet = sqlite3_last_insert_rowid(db_);
                ++summary.NewCadets;
            }
            if (!recorded.insert(cadet).second)
                return Error(ErrorKind::Refused, "Nothing was recorded in " + path_ + ": " + scored.Entry.Name +
                                                     " stands in the roster for a cadet already recorded that day.");
            addResult.Bind(1, dateId).Bind(2, cadet).Bind(3, static_cast<std::int64_t>(row));
            for (int i = 0; i < charts::kTestKindCount; ++i) {
                addResult.Bind(4 + i, scored.Entry.Entered[static_cast<std::size_t>(i)]);
                addResult.Bind(9 + i, scored.Score.TestPoints[static_cast<std::size_t>(i)]);
            }
            addResult.Bind(14, scored.Score.Total).Bind(15, scored.Score.Passed ? 1 : 0).Run();
        }
        transaction.Commit();
        summary.Recorded = static_cast<int>(cadets.size());
        return summary;
    } catch (const SqliteFailure& failure) {
        return ErrorOf(failure.Code, failure.What);
    }
}

Result<ImportSummary> ClassBook::ImportRoster(Date day, const charts::ChartList& edition,
                                              const std::vector<roster::ScoredCadet>& cadets, bool replace) {
    std::vector<roster::Cadet> entries;
    entries.reserve(cadets.size());
    for (const roster::ScoredCadet& cadet : cadets) entries.push_back(cadet.Entry);
    Result<CadetMatches> matches = MatchCadets(entries);
    if (auto* error = std::get_if<BookError>(&matches)) return std::move(*error);
    const CadetMatches& found = std::get<CadetMatches>(matches);
    if (!found.Ambiguous.empty()) {
        std::string names;
        for (const AmbiguousRow& row : found.Ambiguous)
            names += (names.empty() ? "" : ", ") + row.Name + " (" + GenderText(row.CadetGender) + ")";
        return Error(ErrorKind::Ambiguous,
                     "Nothing was recorded in " + path_ +
                         ": these cadets of the roster match more than one cadet of the book: " + names + ".");
    }
    return ImportDate(day, edition, cadets, found.Cadets, replace);
}

Result<std::vector<DateFigures>> ClassBook::Dates() const {
    try {
        std::vector<DateFigures> dates;
        Statement all(db_,
                      "SELECT d.day, d.created_by, d.designed_for, d.revision, d.pass_mark, count(r.cadet_id), "
                      "coalesce(sum(r.passed), 0), coalesce(avg(r.total), 0) FROM test_date d "
                      "LEFT JOIN result r ON r.test_date_id = d.id GROUP BY d.id ORDER BY d.day");
        while (all.Step()) {
            DateFigures figures;
            figures.Day = ParseDate(all.Text(0)).value_or(Date{});
            figures.Edition = {all.Text(1), all.Text(2), all.Text(3), static_cast<std::int32_t>(all.Integer(4))};
            figures.ClassSize = static_cast<int>(all.Integer(5));
            figures.Passed = static_cast<int>(all.Integer(6));
            figures.MeanTotal = all.Real(7);
            dates.push_back(std::move(figures));
        }
        return dates;
    } catch (const SqliteFailure& failure) {
        return ErrorOf(failure.Code, failure.What);
    }
}

Result<std::vector<DateResult>> ClassBook::DateResults(Date day) const {
    try {
        const std::optional<std::int64_t> dateId = DateId(db_, day);
        if (!dateId)
            return NoSuchDate(path_, day);
        std::vector<DateResult> results;
        Statement rows(db_, std::string("SELECT ") + kResultColumns +
                                " FROM result r JOIN cadet c ON c.id = r.cadet_id JOIN test_date d ON "
                                "d.id = r.test_date_id WHERE r.test_date_id = ?1 ORDER BY r.position");
        rows.Bind(1, *dateId);
        while (rows.Step()) results.push_back(ReadResult(rows));
        return results;
    } catch (const SqliteFailure& failure) {
        return ErrorOf(failure.Code, failure.What);
    }
}

Result<std::vector<roster::RosterRow>> ClassBook::ExportDate(Date day) const {
    Result<std::vector<DateRow>> dateRows = DateRows(day);
    if (auto* error = std::get_if<BookError>(&dateRows)) return std::move(*error);
    std::vector<roster::RosterRow> rows;
    for (DateRow& row : std::get<std::vector<DateRow>>(dateRows))
        if (!IsBlankRow(row.Texts)) rows.push_back(std::move(row.Texts));
    return rows;
}

Result<std::vector<HistoryEntry>> ClassBook::History(CadetId cadet) const {
    try {
        if (!FindCadet(db_, cadet))
            return Error(ErrorKind::NoSuchCadet, "The class book " + path_ + " has no such cadet.");
        std::vector<HistoryEntry> history;
        Statement rows(db_, std::string("SELECT ") + kResultColumns +
                                " FROM result r JOIN cadet c ON c.id = r.cadet_id JOIN test_date d ON "
                                "d.id = r.test_date_id WHERE r.cadet_id = ?1 ORDER BY d.day");
        rows.Bind(1, cadet);
        while (rows.Step()) {
            HistoryEntry entry{ReadResult(rows), std::nullopt, std::nullopt};
            if (!history.empty()) {
                const DateResult& previous = history.back().Result;
                std::array<std::int32_t, charts::kTestKindCount> change{};
                for (std::size_t i = 0; i < change.size(); ++i) change[i] = entry.Result.Points[i] - previous.Points[i];
                entry.PointsChange = change;
                entry.TotalChange = entry.Result.Total - previous.Total;
            }
            history.push_back(std::move(entry));
        }
        return history;
    } catch (const SqliteFailure& failure) {
        return ErrorOf(failure.Code, failure.What);
    }
}

std::optional<BookError> ClassBook::RenameCadet(CadetId cadet, std::string_view name) {
    const std::optional<std::string> newName = CadetName(name);
    if (!newName) return Error(ErrorKind::Refused, "A cadet needs a name.");
    try {
        WriteTransaction transaction(db_);
        Statement rename(db_, "UPDATE cadet SET name = ?2 WHERE id = ?1");
        rename.Bind(1, cadet).Bind(2, *newName).Run();
        if (sqlite3_changes(db_) == 0)
            return Error(ErrorKind::NoSuchCadet, "The class book " + path_ + " has no such cadet.");
        transaction.Commit();
        return std::nullopt;
    } catch (const SqliteFailure& failure) {
        return ErrorOf(failure.Code, failure.What);
    }
}

std::optional<BookError> ClassBook::MergeCadets(CadetId kept, CadetId other) {
    if (kept == other) return Error(ErrorKind::Refused, "A cadet cannot be merged with itself.");
    try {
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
                         "WITH placed AS (SELECT test_date_id, cadet_id FROM result UNION ALL "
                         "SELECT test_date_id, cadet_id FROM draft_row) "
                         "SELECT d.day FROM placed a JOIN placed b ON a.test_date_id = b.test_date_id "
                         "JOIN test_date d ON d.id = a.test_date_id WHERE a.cadet_id = ?1 AND b.cadet_id = ?2 "
                         "ORDER BY d.day");
        shared.Bind(1, kept).Bind(2, other);
        std::string days;
        while (shared.Step()) days += (days.empty() ? "" : ", ") + shared.Text(0);
        if (!days.empty())
            return Error(ErrorKind::MergeConflict, keptCadet->Name + " and " + otherCadet->Name +
                                                       " were not merged: both have a result on " + days +
                                                       ". Replace that date with the cadet once first.");
        Statement move(db_, "UPDATE result SET cadet_id = ?1 WHERE cadet_id = ?2");
        move.Bind(1, kept).Bind(2, other).Run();
        Statement moveDrafts(db_, "UPDATE draft_row SET cadet_id = ?1 WHERE cadet_id = ?2");
        moveDrafts.Bind(1, kept).Bind(2, other).Run();
        Statement remove(db_, "DELETE FROM cadet WHERE id = ?1");
        remove.Bind(1, other).Run();
        transaction.Commit();
        return std::nullopt;
    } catch (const SqliteFailure& failure) {
        return ErrorOf(failure.Code, failure.What);
    }
}

Result<int> ClassBook::DueMonths() const {
    try {
        Statement setting(db_, "SELECT value FROM book_setting WHERE name = ?1");
        setting.Bind(1, kDueMonthsSetting);
        if (!setting.Step()) return kDefaultDueMonths;
        const std::string text = setting.Text(0);
        int months = 0;
        for (const char c : text) {
            if (c < '0' || c > '9' || months > kMaxDueMonths) return kDefaultDueMonths;
            months = months * 10 + (c - '0');
        }
        return months >= 1 && months <= kMaxDueMonths ? months : kDefaultDueMonths;
    } catch (const SqliteFailure& failure) {
        return ErrorOf(failure.Code, failure.What);
    }
}

std::optional<BookError> ClassBook::SetDueMonths(int months) {
    if (months < 1 || months > kMaxDueMonths)
        return Error(ErrorKind::Refused, "A pass is good for 1 to " + std::to_string(kMaxDueMonths) + " months, not " +
                                             std::to_string(months) + ".");
    try {
        WriteTransaction transaction(db_);
        Statement set(db_, "INSERT OR REPLACE INTO book_setting(name, value) VALUES (?1, ?2)");
        set.Bind(1, kDueMonthsSetting).Bind(2, std::to_string(months)).Run();
        transaction.Commit();
        return std::nullopt;
    } catch (const SqliteFailure& failure) {
        return ErrorOf(failure.Code, failure.What);
    }
}

Result<std::vector<DueEntry>> ClassBook::DueList(Date today) const {
    Result<int> months = DueMonths();
    if (auto* error = std::get_if<BookError>(&months)) return std::move(*error);
    try {
        std::vector<DueEntry> due;
        Statement rows(db_,
                       "SELECT c.id, c.name, c.gender, (SELECT max(d.day) FROM result r JOIN test_date d ON "
                       "d.id = r.test_date_id WHERE r.cadet_id = c.id AND r.passed = 1) FROM cadet c "
                       "ORDER BY c.name, c.id");
        while (rows.Step()) {
            DueEntry entry;
            entry.Cadet = {rows.Integer(0), rows.Text(1), GenderOf(rows.Text(2))};
            if (!rows.IsNull(3)) entry.LastPassed = ParseDate(rows.Text(3));
            entry.Due = IsDue(entry.LastPassed, today, std::get<int>(months));
            due.push_back(std::move(entry));
        }
        return due;
    } catch (const SqliteFailure& failure) {
        return ErrorOf(failure.Code, failure.What);
    }
}

std::optional<BookError> ClassBook::SaveCopy(const std::string& asked) const {
    // Only to a new name or over a regular file other than the book; a link stays a link and its target is replaced.
    if (const auto refusal = platform::RefusedWholeFileTarget(asked, {path_}))
        return Error(ErrorKind::Failed, "The copy " + asked + " of the class book was not saved (" + *refusal + ").");
    const std::string path = platform::WholeFileTargetName(asked);
    const std::string partial = path + ".partial";
    std::error_code stale;
    std::filesystem::remove(platform::NativePath(partial), stale);
    // The copy is as private as the book from its first byte.
    platform::CreateFileWithPermissions(partial,
                                        platform::PermissionsOf(path_).value_or(platform::kPrivateFilePermissions));
    sqlite3* copy = nullptr;
    int code =
        sqlite3_open_v2(sqlite::FileName(partial).c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::string what = copy ? sqlite3_errmsg(copy) : sqlite3_errstr(code);
    if (code == SQLITE_OK) {
        if (sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db_, "main")) {
            // Whole book in one step: the copy is one moment of the book, and the book's read lock is held only
            // while it is taken.
            code = sqlite3_backup_step(backup, -1);
            const int finished = sqlite3_backup_finish(backup);
            if (code == SQLITE_DONE) code = finished;
        } else {
            code = sqlite3_errcode(copy);
        }
        what = sqlite3_errmsg(copy);
    }
    sqlite3_close_v2(copy);
    std::error_code error;
    if (code == SQLITE_OK) {
        std::filesystem::rename(platform::NativePath(partial), platform::NativePath(path), error);
        if (error) what = error.message();
    }
    if (code != SQLITE_OK || error) {
        std::error_code ignored;
        std::filesystem::remove(platform::NativePath(partial), ignored);
        return Error(code == SQLITE_BUSY ? ErrorKind::OpenElsewhere : ErrorKind::Failed,
                     "The copy " + path + " of the class book was not saved (" + what + ").");
    }
    return std::nullopt;
}

// ---- The class sheet's rows of a date ----

namespace {

// The date's rows: its results, then the rows kept as typed (the cadet's name and gender when the row is one).
constexpr char kDateRowsSql[] =
    "SELECT r.position, c.id, c.name, c.gender, r.situps, r.pullups, r.pushups, r.run, r.jump FROM result r "
    "JOIN cadet c ON c.id = r.cadet_id WHERE r.test_date_id = ?1 UNION ALL "
    "SELECT w.position, c.id, coalesce(c.name, w.name), coalesce(c.gender, w.gender), w.situps, w.pullups, "
    "w.pushups, w.run, w.jump FROM draft_row w LEFT JOIN cadet c ON c.id = w.cadet_id WHERE w.test_date_id = ?1 "
    "ORDER BY 1";

// No cadet: the book's cadets are numbered from 1.
constexpr CadetId kNoCadet = 0;

// Changes the rows of one date inside a change's transaction; a refusal is thrown as a BookError.
class DateRowWriter {
  public:
    DateRowWriter(sqlite3* db, std::int64_t dateId, const std::string& path) : db_(db), dateId_(dateId), path_(path) {}

    void Apply(const RowChange& change) {
        switch (change.Op) {
            case RowChange::Kind::Insert:
                Shift(change.Position, 1);
                Write(change.Position, change.Texts, change.Score);
                break;
            case RowChange::Kind::Remove: {
                const CadetId old = CadetAt(change.Position);
                Clear(change.Position);
                Shift(change.Position + 1, -1);
                DropIfUnplaced(old);
                break;
            }
            case RowChange::Kind::Write:
                Write(change.Position, change.Texts, change.Score);
                break;
        }
    }

    std::vector<Renaming> Renamed;

  private:
    // The cadet of the row at the position; kNoCadet when there is no row there or the row is no cadet.
    CadetId CadetAt(int position) {
        Statement find(db_,
                       "SELECT cadet_id FROM result WHERE test_date_id = ?1 AND position = ?2 UNION ALL "
                       "SELECT cadet_id FROM draft_row WHERE test_date_id = ?1 AND position = ?2");
        find.Bind(1, dateId_).Bind(2, std::int64_t{position});
        return find.Step() && !find.IsNull(0) ? find.Integer(0) : kNoCadet;
    }

    void Clear(int position) {
        for (const char* sql : {"DELETE FROM result WHERE test_date_id = ?1 AND position = ?2",
                                "DELETE FROM draft_row WHERE test_date_id = ?1 AND position = ?2"}) {
            Statement remove(db_, sql);
            remove.Bind(1, dateId_).Bind(2, std::int64_t{position}).Run();
        }
    }

    // Moves the rows from a position on by `by` places.
    void Shift(int from, int by) {
        for (const char* sql : {"UPDATE result SET position = position + ?3 WHERE test_date_id = ?1 AND position >= ?2",
                                "UPDATE draft_row SET position = position + ?3 WHERE test_date_id = ?1 AND "
                                "position >= ?2"}) {
            Statement shift(db_, sql);
            shift.Bind(1, dateId_).Bind(2, std::int64_t{from}).Bind(3, std::int64_t{by}).Run();
        }
    }

    bool OnOtherDates(CadetId cadet) {
        Statement find(db_,
                       "SELECT 1 FROM result WHERE cadet_id = ?1 AND test_date_id <> ?2 UNION ALL "
                       "SELECT 1 FROM draft_row WHERE cadet_id = ?1 AND test_date_id <> ?2 LIMIT 1");
        find.Bind(1, cadet).Bind(2, dateId_);
        return find.Step();
    }

    bool OnThisDate(CadetId cadet) {
        Statement find(db_,
                       "SELECT 1 FROM result WHERE cadet_id = ?1 AND test_date_id = ?2 UNION ALL "
                       "SELECT 1 FROM draft_row WHERE cadet_id = ?1 AND test_date_id = ?2 LIMIT 1");
        find.Bind(1, cadet).Bind(2, dateId_);
        return find.Step();
    }

    void DropIfUnplaced(CadetId cadet) {
        if (cadet == kNoCadet) return;
        const std::optional<BookCadet> known = FindCadet(db_, cadet);
        Statement drop(db_,
                       "DELETE FROM cadet WHERE id = ?1 AND NOT EXISTS (SELECT 1 FROM result WHERE cadet_id = ?1) "
                       "AND NOT EXISTS (SELECT 1 FROM draft_row WHERE cadet_id = ?1)");
        drop.Bind(1, cadet).Run();
        if (known && sqlite3_changes(db_) > 0) Forget(*known);
    }

    [[noreturn]] void Refuse(const std::string& why) const {
        throw Error(ErrorKind::Refused, "The class book " + path_ + " was not changed: " + why);
    }

    // The book's cadets by name and gender as they match, read once for the change and kept up with it, so that a
    // paste of many rows does not read every cadet for each.
    std::unordered_map<std::string, std::vector<CadetId>>& ByKey() {
        if (!byKey_) {
            byKey_.emplace();
            for (const BookCadet& cadet : AllCadets(db_))
                (*byKey_)[MatchKey(cadet.Name, cadet.CadetGender)].push_back(cadet.Id);
        }
        return *byKey_;
    }

    void Forget(const BookCadet& cadet) {
        std::erase(ByKey()[MatchKey(cadet.Name, cadet.CadetGender)], cadet.Id);
    }

    // The cadet a row with this name and gender names, the row's cadet before being `old`.
    CadetId CadetFor(const std::string& name, charts::Gender gender, CadetId old) {
        const std::string key = MatchKey(name, gender);
        const std::string shown = name + " (" + GenderText(gender) + ")";
        const std::optional<BookCadet> oldCadet = old == kNoCadet ? std::nullopt : FindCadet(db_, old);
        if (oldCadet && MatchKey(oldCadet->Name, oldCadet->CadetGender) == key) {
            // The same cadet, perhaps typed another way: the name as now typed is the cadet's.
            if (oldCadet->Name != name) Rename(*oldCadet, name, gender);
            return oldCadet->Id;
        }
        std::vector<CadetId> others = ByKey()[key];
        if (others.empty()) {
            if (oldCadet) {
                Rename(*oldCadet, name, gender);
                return oldCadet->Id;
            }
            Statement add(db_, "INSERT INTO cadet(name, gender) VALUES (?1, ?2)");
            add.Bind(1, name).Bind(2, GenderText(gender)).Run();
            const CadetId added = sqlite3_last_insert_rowid(db_);
            ByKey()[key].push_back(added);
            return added;
        }
        if (oldCadet && OnOtherDates(oldCadet->Id))
            Refuse(oldCadet->Name + " cannot be renamed " + shown + ": another cadet of the book is named so.");
        std::erase_if(others, [this](CadetId cadet) { return OnThisDate(cadet); });
        if (others.empty()) Refuse(shown + " is on this date already.");
        if (others.size() > 1) Refuse(shown + " is the name of several cadets of the book.");
        return others.front();
    }

    void Rename(const BookCadet& cadet, const std::string& name, charts::Gender gender) {
        Statement rename(db_, "UPDATE cadet SET name = ?2, gender = ?3 WHERE id = ?1");
        rename.Bind(1, cadet.Id).Bind(2, name).Bind(3, GenderText(gender)).Run();
        Forget(cadet);
        ByKey()[MatchKey(name, gender)].push_back(cadet.Id);
        Renamed.push_back({cadet.Name + " (" + GenderText(cadet.CadetGender) + ")",
                           name + " (" + GenderText(gender) + ")"});
    }

    void Write(int position, const roster::RosterRow& texts, const std::optional<charts::ScoreSummary>& score) {
        const CadetId oldCadet = CadetAt(position);
        const std::optional<std::string> name = CadetName(texts.Name);
        const std::optional<charts::Gender> gender = roster::ParseGender(texts.Gender);
        const CadetId cadet = name && gender ? CadetFor(*name, *gender, oldCadet) : kNoCadet;
        Clear(position);
        if (cadet != kNoCadet && score) {
            Statement add(db_,
                          "INSERT INTO result(test_date_id, cadet_id, position, situps, pullups, pushups, run, jump, "
                          "situps_points, pullups_points, pushups_points, run_points, jump_points, total, passed) "
                          "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)");
            add.Bind(1, dateId_).Bind(2, cadet).Bind(3, std::int64_t{position});
            for (int i = 0; i < charts::kTestKindCount; ++i) {
                add.Bind(4 + i, texts.Results[static_cast<std::size_t>(i)]);
                add.Bind(9 + i, score->TestPoints[static_cast<std::size_t>(i)]);
            }
            add.Bind(14, score->Total).Bind(15, score->Passed ? 1 : 0).Run();
        } else {
            Statement add(db_,
                          "INSERT INTO draft_row(test_date_id, position, cadet_id, name, gender, situps, pullups, "
                          "pushups, run, jump) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
            add.Bind(1, dateId_).Bind(2, std::int64_t{position});
            const bool isCadet = cadet != kNoCadet;
            if (isCadet) add.Bind(3, cadet);
            // A row that is a cadet shows the cadet's name and gender; only others keep theirs as typed.
            add.Bind(4, isCadet ? std::string() : texts.Name).Bind(5, isCadet ? std::string() : texts.Gender);
            for (int i = 0; i < charts::kTestKindCount; ++i)
                add.Bind(6 + i, texts.Results[static_cast<std::size_t>(i)]);
            add.Run();
        }
        if (oldCadet != cadet) DropIfUnplaced(oldCadet);
    }

    sqlite3* db_;
    std::int64_t dateId_;
    const std::string& path_;
    std::optional<std::unordered_map<std::string, std::vector<CadetId>>> byKey_;
};

}  // namespace

Result<std::vector<Date>> ClassBook::Days() const {
    try {
        std::vector<Date> days;
        Statement all(db_, "SELECT day FROM test_date ORDER BY day");
        while (all.Step()) days.push_back(ParseDate(all.Text(0)).value_or(Date{}));
        return days;
    } catch (const SqliteFailure& failure) {
        return ErrorOf(failure.Code, failure.What);
    }
}

Result<charts::ChartList> ClassBook::DateEdition(Date day) const {
    try {
        Statement edition(db_, "SELECT created_by, designed_for, revision, pass_mark FROM test_date WHERE day = ?");
        edition.Bind(1, DateText(day));
        if (!edition.Step())
            return NoSuchDate(path_, day);
        return charts::ChartList{edition.Text(0), edition.Text(1), edition.Text(2),
                                 static_cast<std::int32_t>(edition.Integer(3))};
    } catch (const SqliteFailure& failure) {
        return ErrorOf(failure.Code, failure.What);
    }
}

Result<std::vector<DateRow>> ClassBook::DateRows(Date day) const {
    try {
        const std::optional<std::int64_t> dateId = DateId(db_, day);
        if (!dateId)
            return NoSuchDate(path_, day);
        std::vector<DateRow> rows;
        Statement all(db_, kDateRowsSql);
        all.Bind(1, *dateId);
        while (all.Step()) {
            DateRow& row = rows.emplace_back();
            if (!all.IsNull(1)) row.Cadet = all.Integer(1);
            row.Texts.Name = all.Text(2);
            row.Texts.Gender = all.Text(3);
            for (int i = 0; i < charts::kTestKindCount; ++i)
                row.Texts.Results[static_cast<std::size_t>(i)] = all.Text(4 + i);
        }
        return rows;
    } catch (const SqliteFailure& failure) {
        return ErrorOf(failure.Code, failure.What);
    }
}

Result<std::optional<CadetId>> ClassBook::CadetAt(Date day, int position) const {
    try {
        Statement find(db_,
                       "SELECT r.cadet_id FROM result r JOIN test_date d ON d.id = r.test_date_id "
                       "WHERE d.day = ?1 AND r.position = ?2 UNION ALL "
                       "SELECT w.cadet_id FROM draft_row w JOIN test_date d ON d.id = w.test_date_id "
                       "WHERE d.day = ?1 AND w.position = ?2");
        find.Bind(1, DateText(day)).Bind(2, std::int64_t{position});
        if (!find.Step() || find.IsNull(0)) return std::optional<CadetId>();
        return std::optional<CadetId>(find.Integer(0));
    } catch (const SqliteFailure& failure) {
        return ErrorOf(failure.Code, failure.What);
    }
}

std::optional<BookError> ClassBook::StartDate(Date day, const charts::ChartList& edition) {
    const std::string dayText = DateText(day);
    if (!day.ok()) return Error(ErrorKind::Refused, "The test date " + dayText + " is not a calendar day.");
    try {
        WriteTransaction transaction(db_);
        if (DateId(db_, day))
            return Error(ErrorKind::DateExists,
                         "The class book " + path_ + " already holds the test date " + dayText + ".");
        const std::optional<std::int64_t> latest = [this]() -> std::optional<std::int64_t> {
            Statement find(db_, "SELECT id FROM test_date ORDER BY day DESC LIMIT 1");
            if (!find.Step()) return std::nullopt;
            return find.Integer(0);
        }();
        Statement addDate(db_,
                          "INSERT INTO test_date(day, created_by, designed_for, revision, pass_mark) "
                          "VALUES (?1, ?2, ?3, ?4, ?5)");
        addDate.Bind(1, dayText)
            .Bind(2, edition.CreatedBy)
            .Bind(3, edition.DesignedFor)
            .Bind(4, edition.Revision)
            .Bind(5, edition.MinimumPoints)
            .Run();
        const std::int64_t dateId = sqlite3_last_insert_rowid(db_);
        if (latest) {
            // The latest date's cadets in its order, numbered afresh without its rows that are no cadet.
            Statement copy(db_,
                           "INSERT INTO draft_row(test_date_id, position, cadet_id, name, gender, situps, pullups, "
                           "pushups, run, jump) SELECT ?1, row_number() OVER (ORDER BY position) - 1, cadet_id, "
                           "'', '', '', '', '', '', '' FROM (SELECT position, cadet_id FROM result WHERE "
                           "test_date_id = ?2 UNION ALL SELECT position, cadet_id FROM draft_row WHERE "
                           "test_date_id = ?2 AND cadet_id IS NOT NULL)");
            copy.Bind(1, dateId).Bind(2, *latest).Run();
        }
        transaction.Commit();
        return std::nullopt;
    } catch (const SqliteFailure& failure) {
        return ErrorOf(failure.Code, failure.What);
    }
}

Result<std::vector<Renaming>> ClassBook::ChangeDateRows(Date day, const std::vector<RowChange>& changes) {
    try {
        WriteTransaction transaction(db_);
        const std::optional<std::int64_t> dateId = DateId(db_, day);
        if (!dateId)
            return NoSuchDate(path_, day);
        DateRowWriter writer(db_, *dateId, path_);
        for (const RowChange& change : changes) writer.Apply(change);
        transaction.Commit();
        return std::move(writer.Renamed);
    } catch (const SqliteFailure& failure) {
        return ErrorOf(failure.Code, failure.What);
    } catch (const BookError& refusal) {
        return refusal;
    }
}

std::optional<BookError> ClassBook::CheckWritable() {
    try {
        const WriteTransaction probe(db_);
        return std::nullopt;
    } catch (const SqliteFailure& failure) {
        return ErrorOf(failure.Code, failure.What);
    }
}

}  // namespace classbook
