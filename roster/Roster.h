#pragma once

// A class roster: one cadet a record, under the header name,gender,situps,pullups,pushups,run,jump;
// its rows read into cadets ready for scoring, and the scored roster written back as CSV. The rules
// of what a row may hold live here, for fitmark-batch and the class sheet alike.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "charts/Scoring.h"
#include "charts/TestKind.h"
#include "roster/Csv.h"
#include "roster/Plausibility.h"

namespace roster {

inline constexpr char kRosterHeader[] = "name,gender,situps,pullups,pushups,run,jump";
inline constexpr char kScoredHeader[] = "name,gender,situps,pullups,pushups,run,jump,total,passed,distance";

// The fields of a roster row, in header order: the name, the gender, then the tests in TestKind order.
inline constexpr std::size_t kRosterFieldCount = 7;
inline constexpr std::size_t kNameField = 0;
inline constexpr std::size_t kGenderField = 1;
inline constexpr std::size_t kFirstTestField = 2;
inline constexpr std::array<const char*, kRosterFieldCount> kRosterFieldNames = {
    "name", "gender", "situps", "pullups", "pushups", "run", "jump"};

// One roster row as typed: nothing is read or dropped yet.
struct RosterRow {
    std::string Name;
    std::string Gender;
    std::array<std::string, charts::kTestKindCount> Results;  // in TestKind order
    std::vector<std::string> Extra = {};  // the fields under the columns after jump, kept but not used
};

// One cadet of the roster, ready for scoring.
struct Cadet {
    std::string Name;
    charts::Results Results;
    std::array<std::string, charts::kTestKindCount> Entered;  // the results as typed, blanks around them dropped
    std::array<bool, charts::kTestKindCount> Accepted{};      // implausible results the grader accepted as typed
    bool GenderDiffers = false;  // the gender is not the one the class book had for the name on the date before
};

// A cadet and the score the charts gave.
struct ScoredCadet {
    Cadet Entry;
    charts::ScoreSummary Score;
};

// What is wrong with a row, and the field at fault (kWholeRow when the row has the wrong number of fields).
inline constexpr std::size_t kWholeRow = kRosterFieldCount;
struct RowProblem {
    std::size_t Field = kWholeRow;
    std::string What;
};

// The state of one cell of a roster row, as the class sheet marks it and fitmark-batch reports it.
enum class CellState {
    Readable,     // reads, or is empty in a row that holds nothing
    Missing,      // empty in a row that holds something
    Unreadable,   // typed, but not a value of its column
    Implausible,  // a value outside its test's plausible range (see Plausibility.h), not yet accepted
    Accepted,     // an implausible value the grader accepted (it ends with the accept mark)
    Duplicate,    // a name another cadet of the roster has too
    LineFault,    // the row's line could not be read as it stands and was read another way
    Differs,      // a gender other than the cadet's on the last test date of the class book
};

// True for the states that keep a row from being scored.
constexpr bool KeepsFromScoring(CellState state) {
    return state == CellState::Missing || state == CellState::Unreadable || state == CellState::Implausible;
}

// One cell checked: its state, the reason for a marked state (naming the column by its caption), and
// the value read for a test's cell.
struct CellCheck {
    CellState State = CellState::Readable;
    std::string Message;
    double Value = 0;
};

// A row's cells checked, in field order, and the results when no cell keeps the row from scoring.
struct RowCheck {
    bool Blank = true;  // every cell is empty (or blanks alone)
    std::array<CellCheck, kRosterFieldCount> Cells;
    std::optional<charts::Results> Results;
};

// The texts of a row's fields, in field order.
using FieldTexts = std::array<std::string_view, kRosterFieldCount>;

// Checks every cell of a row. An empty cell of a row that holds something is Missing (the name too);
// an implausible result is Implausible unless it carries the accept mark or acceptImplausible is set.
RowCheck CheckRow(const FieldTexts& fields, bool acceptImplausible = false);
RowCheck CheckRow(const RosterRow& row, bool acceptImplausible = false);

// One test's cell of a row that holds something, for a cadet of the gender (nothing when it does not read).
CellCheck CheckTestCell(charts::TestKind kind, std::string_view text, std::optional<charts::Gender> gender,
                        bool acceptImplausible = false);

// The text with the accept mark after it (blanks around the text dropped); text that already has it unchanged.
std::string AcceptedText(std::string_view text);

// The caption of a roster field as the class sheet shows it ("Name", "Gender", "Sit-ups", ... "Jump").
const char* FieldCaption(std::size_t field);

// True for a text that holds nothing but blanks (spaces and tabs): an empty cell.
bool IsBlankText(std::string_view text);

// A name as duplicates are found: blanks around and repeated inside dropped, letters in lower case.
std::string NameKey(std::string_view name);

// The row of a record: exactly seven fields. A field written spreadsheet-safe (see SpreadsheetSafe)
// reads back as it was typed.
std::variant<RosterRow, RowProblem> RowOfRecord(const CsvRecord& record);

// The cadet of a row, or its first problem (see CheckRow): a missing cell, an unknown gender, a result
// that is not a number, a result below 0, a run that is not above 0 seconds, an implausible result
// (unless accepted). The name may be empty.
std::variant<Cadet, RowProblem> ParseRow(const RosterRow& row, bool acceptImplausible = false);

// RowOfRecord, then ParseRow.
std::variant<Cadet, RowProblem> ParseCadet(const CsvRecord& record);

// One test's field as the roster scores it, or what is wrong with it ("Run \"1:75\": seconds must be
// below 60"); the range is not checked here, and an accept mark after the value is allowed.
std::variant<double, std::string> ParseTestResult(charts::TestKind kind, std::string_view text);

// A problem of one line of a roster's text.
struct LineProblem {
    int Line = 0;
    std::string What;
};

// A roster row and the line of the text it starts on.
struct NumberedRow {
    int Line = 0;
    RosterRow Row;
};

// The rows of a roster's text, and the records that could not be cut into rows (a CSV fault, the
// wrong number of fields), in the order of the text.
struct RosterText {
    bool HeaderFound = false;  // else no rows: the text must begin with kRosterHeader
    std::vector<NumberedRow> Rows;
    std::vector<LineProblem> Problems;
};
RosterText ReadRosterText(std::string_view text);

// True when the field names the roster field: compared by letters and digits alone, in any case, so that spaces and
// punctuation do not count ("Sit-ups", "SIT UPS" and "sit_ups" all name situps). The pull-ups field is also named by
// its caption for a female cadet ("Flexed-arm hang").
bool NamesRosterField(std::string_view text, std::size_t field);

// True when the record is the roster header (each field naming its roster field, see NamesRosterField).
bool IsRosterHeader(const CsvRecord& record);

// True when the record begins with the roster header's seven fields; any fields after them are columns
// the roster does not use.
bool StartsWithRosterHeader(const CsvRecord& record);

// "M" or "F", male or female in any case; nothing otherwise.
std::optional<charts::Gender> ParseGender(std::string_view text);

// A run time as total seconds ("105.5") or minutes and seconds ("1:45.5"); nothing otherwise.
std::optional<double> ParseRunTime(std::string_view text);

// A jump as total inches ("70.5") or feet and inches ("5'10.5", "5'10\""); nothing otherwise.
std::optional<double> ParseJumpLength(std::string_view text);

// One roster record in the roster's own format (every field spreadsheet-safe), ended by CR LF: the seven fields,
// then the extra ones.
std::string RosterRecord(const RosterRow& row);

// The roster header as a record of the roster's own format, with the captions of the columns after jump.
std::string RosterHeaderRecord(const std::vector<std::string>& extraColumns);

// One scored record, ended by CR LF (spreadsheet-safe): the name, the gender letter, the five
// tests' points, the total, "Yes" or "No", and the distance (empty when passed).
std::string ScoredRecord(const Cadet& cadet, const charts::ScoreSummary& summary);

}  // namespace roster
