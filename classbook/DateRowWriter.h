#pragma once

// Changes the rows of one test date as the class sheet makes them (ClassBook::ChangeDateRows), inside that change's
// transaction: a row put in, taken out or written, and the cadet each row names. A refusal is thrown as a BookError
// and the caller's transaction, rolled back, leaves the book as it was.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "classbook/ClassBook.h"
#include "classbook/Records.h"

namespace classbook {

class DateRowWriter {
  public:
    DateRowWriter(sqlite3* db, std::int64_t dateId, const std::string& path, Renames renames);

    void Apply(const RowChange& change);
    // Moves the date's rows from a position on by `by` places (one place back closes the gap a row left).
    static void ShiftRows(sqlite3* db, std::int64_t dateId, int from, int by);

    // The cadets renamed on every date by the changes so far.
    std::vector<Renaming> Renamed;

  private:
    std::optional<CadetId> CadetAt(int position);
    std::optional<roster::RosterRow> RowAt(int position);
    void CheckReplaced(const RowChange& change);
    void Clear(int position);
    void Shift(int from, int by);
    bool Placed(CadetId cadet, const char* onWhichDates);
    void DropIfUnplaced(std::optional<CadetId> cadet);
    [[noreturn]] void Refuse(const std::string& why) const;
    std::unordered_map<std::string, std::vector<CadetId>>& ByKey();
    void Forget(const BookCadet& cadet);
    CadetId CadetFor(const std::string& name, charts::Gender gender, std::optional<CadetId> old);
    void Rename(const BookCadet& cadet, const std::string& name, charts::Gender gender);
    void Write(int position, const roster::RosterRow& texts, const std::optional<charts::ScoreSummary>& score);

    sqlite3* db_;
    std::int64_t dateId_;
    const std::string& path_;
    Renames renames_;
    records::RowAdder adder_;
    std::optional<std::unordered_map<std::string, std::vector<CadetId>>> byKey_;
};

}  // namespace classbook
