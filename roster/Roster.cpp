#include "roster/Roster.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "charts/NumberText.h"

namespace roster {
namespace {

constexpr double kSecondsPerMinute = 60;
constexpr double kInchesPerFoot = 12;
constexpr char kMinutesSeparator = ':';
constexpr char kFeetSeparator = '\'';
constexpr char kInchesMark = '"';
constexpr std::string_view kFormulaStarts = "=+-@\t\r";
constexpr char kPlainTextMark = '\'';

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::optional<double> ParseNumber(std::string_view text) {
    return charts::ParseDecimal(Trimmed(text));
}

bool AllDigits(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

bool StartsFormula(std::string_view text) {
    return !text.empty() && kFormulaStarts.find(text.front()) != std::string_view::npos;
}

// True when the text, after any plain-text marks it begins with, begins as a formula. Such text is
// written with one more mark, and a text read with a mark before such text loses that one mark, so
// that every name reads back as it was written ("=x" as "'=x", "'=x" as "''=x").
bool NeedsPlainTextMark(std::string_view text) {
    return StartsFormula(text.substr(std::min(text.find_first_not_of(kPlainTextMark), text.size())));
}

// "WHOLE<separator>PART" as a count of parts: whole units (digits only) and a part below one whole
// unit; a number of parts when there is no separator. Nothing for a value too large to hold.
std::optional<double> WholeAndPart(std::string_view text, char separator, double partsPerWhole) {
    text = Trimmed(text);
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos) return ParseNumber(text);
    const std::string_view whole = text.substr(0, at);
    const std::optional<double> wholeValue = AllDigits(whole) ? ParseNumber(whole) : std::nullopt;
    const std::optional<double> part = ParseNumber(text.substr(at + 1));
    if (!wholeValue || !part || *part < 0 || *part >= partsPerWhole) return std::nullopt;
    const double value = *wholeValue * partsPerWhole + *part;
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::string ReadName(const std::string& field) {
    if (field.starts_with(kPlainTextMark) && NeedsPlainTextMark(std::string_view(field).substr(1)))
        return field.substr(1);
    return field;
}

}  // namespace

std::variant<RosterRow, RowProblem> RowOfRecord(const CsvRecord& record) {
    if (record.Fields.size() != kRosterFieldCount)
        return RowProblem{kWholeRow, "wrong number of fields: " + std::to_string(record.Fields.size()) +
                                         " instead of " + std::to_string(kRosterFieldCount)};
    RosterRow row;
    row.Name = ReadName(record.Fields[kNameField]);
    row.Gender = record.Fields[kGenderField];
    std::copy_n(record.Fields.begin() + kFirstTestField, charts::kTestKindCount, row.Results.begin());
    return row;
}

std::variant<double, std::string> ParseTestResult(charts::TestKind kind, std::string_view text) {
    const std::string quoted =
        std::string(kRosterFieldNames[kFirstTestField + int(kind)]) + " \"" + std::string(text) + "\"";
    std::optional<double> value;
    if (kind == charts::TestKind::Run)
        value = ParseRunTime(text);
    else if (kind == charts::TestKind::LongJump)
        value = ParseJumpLength(text);
    else
        value = ParseNumber(text);
    if (!value) return quoted + " is not a number";
    // Entered results are counts, times and lengths: below 0, or a run of no time, is a typing error.
    if (kind == charts::TestKind::Run && *value <= 0) return quoted + " is not above 0 seconds";
    if (*value < 0) return quoted + " is below 0";
    return *value;
}

std::variant<Cadet, RowProblem> ParseRow(const RosterRow& row) {
    Cadet cadet;
    cadet.Name = row.Name;
    const std::optional<charts::Gender> gender = ParseGender(row.Gender);
    if (!gender) return RowProblem{kGenderField, "unknown gender \"" + row.Gender + "\" (M, F, male or female)"};
    cadet.Results.CadetGender = *gender;
    for (int kind = 0; kind < charts::kTestKindCount; ++kind) {
        const std::string& text = row.Results[kind];
        const std::variant<double, std::string> value = ParseTestResult(charts::TestKind(kind), text);
        if (const auto* what = std::get_if<std::string>(&value)) return RowProblem{kFirstTestField + kind, *what};
        cadet.Results.Values[kind] = std::get<double>(value);
        cadet.Entered[kind] = Trimmed(text);
    }
    return cadet;
}

std::variant<Cadet, RowProblem> ParseCadet(const CsvRecord& record) {
    std::variant<RosterRow, RowProblem> row = RowOfRecord(record);
    if (auto* problem = std::get_if<RowProblem>(&row)) return std::move(*problem);
    return ParseRow(std::get<RosterRow>(row));
}

RosterText ReadRosterText(std::string_view text) {
    RosterText roster;
    CsvReader reader(text);
    const auto header = reader.Next();
    roster.HeaderFound =
        header && std::holds_alternative<CsvRecord>(*header) && IsRosterHeader(std::get<CsvRecord>(*header));
    if (!roster.HeaderFound) return roster;
    while (auto next = reader.Next()) {
        if (const auto* problem = std::get_if<CsvReader::Problem>(&*next)) {
            roster.Problems.push_back({problem->Line, problem->What});
            continue;
        }
        const CsvRecord& record = std::get<CsvRecord>(*next);
        std::variant<RosterRow, RowProblem> row = RowOfRecord(record);
        if (auto* problem = std::get_if<RowProblem>(&row))
            roster.Problems.push_back({record.Line, std::move(problem->What)});
        else
            roster.Rows.push_back({record.Line, std::move(std::get<RosterRow>(row))});
    }
    return roster;
}

bool IsRosterHeader(const CsvRecord& record) {
    if (record.Fields.size() != kRosterFieldCount) return false;
    for (std::size_t i = 0; i < kRosterFieldCount; ++i)
        if (!EqualsIgnoringCase(Trimmed(record.Fields[i]), kRosterFieldNames[i])) return false;
    return true;
}

std::optional<charts::Gender> ParseGender(std::string_view text) {
    text = Trimmed(text);
    if (EqualsIgnoringCase(text, "m") || EqualsIgnoringCase(text, "male")) return charts::Gender::Male;
    if (EqualsIgnoringCase(text, "f") || EqualsIgnoringCase(text, "female")) return charts::Gender::Female;
    return std::nullopt;
}

std::optional<double> ParseRunTime(std::string_view text) {
    return WholeAndPart(text, kMinutesSeparator, kSecondsPerMinute);
}

std::optional<double> ParseJumpLength(std::string_view text) {
    text = Trimmed(text);
    if (text.find(kFeetSeparator) != std::string_view::npos && text.ends_with(kInchesMark)) text.remove_suffix(1);
    return WholeAndPart(text, kFeetSeparator, kInchesPerFoot);
}

std::string SpreadsheetSafe(std::string_view text) {
    return NeedsPlainTextMark(text) ? kPlainTextMark + std::string(text) : std::string(text);
}

std::string RosterRecord(const RosterRow& row) {
    std::vector<std::string> fields = {SpreadsheetSafe(row.Name), row.Gender};
    fields.insert(fields.end(), row.Results.begin(), row.Results.end());
    return CsvLine(fields);
}

std::string ScoredRecord(const Cadet& cadet, const charts::ScoreSummary& summary) {
    const char* genderLetter = cadet.Results.CadetGender == charts::Gender::Male ? "M" : "F";
    std::vector<std::string> fields = {SpreadsheetSafe(cadet.Name), genderLetter};
    for (const std::int32_t points : summary.TestPoints) fields.push_back(std::to_string(points));
    fields.push_back(std::to_string(summary.Total));
    fields.push_back(summary.Passed ? "Yes" : "No");
    fields.push_back(summary.Passed ? "" : std::to_string(summary.Distance));
    return CsvLine(fields);
}

}  // namespace roster
