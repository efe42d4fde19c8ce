#pragma once

// The class book's records as the library reads and writes them, shared by the book's operations and the writer of
// a date's rows: a cadet, a test date, a row of a date (scored or kept as typed) and the way names are matched.

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "classbook/ClassBook.h"
#include "classbook/Sqlite.h"

namespace classbook::records {

const char* GenderText(charts::Gender gender);
charts::Gender GenderOf(const std::string& text);

// A name and gender as the book matches them (roster::NameKey on the name, the gender as is).
std::string MatchKey(std::string_view name, charts::Gender gender);

// A name the book takes: blanks around it dropped, not empty.
std::optional<std::string> CadetName(std::string_view name);

std::optional<BookCadet> FindCadet(sqlite3* db, CadetId id);
// A cadet from a row of id, name, gender and left_on.
BookCadet ReadCadet(const sqlite::Statement& row);
std::vector<BookCadet> AllCadets(sqlite3* db);
// The cadets' ids by MatchKey.
std::unordered_map<std::string, std::vector<CadetId>> CadetsByKey(sqlite3* db);
// Adds a cadet and gives its id.
CadetId AddCadet(sqlite3* db, std::string_view name, charts::Gender gender);

// The id of the test date, or nothing.
std::optional<std::int64_t> DateId(sqlite3* db, Date day);
// Adds a test date scored by the edition and gives its id.
std::int64_t AddDate(sqlite3* db, Date day, const charts::ChartList& edition);

// A row of a date as stored: its place, its cadet once it names one (else the name and gender as typed), the
// results as typed and, for a result, its score.
struct StoredRow {
    int Position = 0;
    std::optional<CadetId> Cadet;
    std::string Name;
    std::string Gender;
    const std::array<std::string, charts::kTestKindCount>* Entered = nullptr;
    const charts::ScoreSummary* Score = nullptr;  // a result when given (and then Cadet is given too)
};

// Adds rows to one date, with one statement prepared for them all.
class RowAdder {
  public:
    RowAdder(sqlite3* db, std::int64_t dateId);
    void Add(const StoredRow& row);

  private:
    std::int64_t dateId_;
    sqlite::Statement insert_;
};

}  // namespace classbook::records
