#pragma once

// A roster as CSV (RFC 4180): one cadet per record, with the header
// name,gender,situps,pullups,pushups,run,jump; and the scored roster written back as CSV.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "charts/Scoring.h"
#include "charts/TestKind.h"

namespace batch {

inline constexpr char kRosterHeader[] = "name,gender,situps,pullups,pushups,run,jump";
inline constexpr char kScoredHeader[] = "name,gender,situps,pullups,pushups,run,jump,total,passed,distance";

// One record's fields, unquoted, and the line it starts on.
struct CsvRecord {
    int Line = 0;
    std::vector<std::string> Fields;
};

// Cuts CSV text into records: fields separated by commas, records by CR LF (or LF, or CR),
// quoted fields with "" for a quote that may span lines.
class CsvReader {
  public:
    explicit CsvReader(std::string_view text);

    // The next record, or the reason it cannot be read (the reader then goes on after it);
    // nothing at the end of the text. A record of blanks alone (an empty line) is skipped.
    struct Problem {
        int Line = 0;
        std::string What;
    };
    std::optional<std::variant<CsvRecord, Problem>> Next();

  private:
    std::variant<CsvRecord, Problem> ReadRecord();
    bool AtEnd() const { return at_ >= text_.size(); }
    bool AtRecordEnd() const;
    void SkipRecordEnd();
    void SkipRestOfRecord();

    std::string_view text_;
    std::size_t at_ = 0;
    int line_ = 1;
};

// One cadet of the roster, ready for scoring.
struct Cadet {
    std::string Name;
    charts::Results Results;
};

// The cadet of a record, or what is wrong with it (wrong number of fields, an unknown gender,
// a value that is not a number).
std::variant<Cadet, std::string> ParseCadet(const CsvRecord& record);

// True when the record is the roster header (fields compared without blanks around them, in any case).
bool IsRosterHeader(const CsvRecord& record);

// "M" or "F", male or female in any case; nothing otherwise.
std::optional<charts::Gender> ParseGender(std::string_view text);

// A run time as total seconds ("105.5") or minutes and seconds ("1:45.5"); nothing otherwise.
std::optional<double> ParseRunTime(std::string_view text);

// One output record, ended by CR LF: name, gender letter, the five tests' points, total, "Yes" or
// "No", and the distance (empty when passed).
std::string ScoredRecord(const Cadet& cadet, const charts::ScoreSummary& summary);

// A field as CSV writes it: quoted when it holds a comma, a quote or a line end.
std::string CsvField(std::string_view text);

}  // namespace batch
