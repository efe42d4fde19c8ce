#include "roster/Roster.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "charts/DisplayConstants.h"
#include "charts/NumberText.h"
#include "roster/Limits.h"
#include "roster/TextEncoding.h"

namespace roster {
namespace {

constexpr double kSecondsPerMinute = 60;
constexpr double kInchesPerFoot = 12;
constexpr char kMinutesSeparator = ':';
constexpr char kFeetSeparator = '\'';
constexpr char kInchesMark = '"';
constexpr std::size_t kQuotedBytes = 24;  // a message quotes at most this much of a long field
constexpr std::array<const char*, kRosterFieldCount> kFieldCaptions = {"Name",
                                                                       "Gender",
                                                                       charts::kTestCaptions[0],
                                                                       charts::kTestCaptions[1],
                                                                       charts::kTestCaptions[2],
                                                                       charts::kTestCaptions[3],
                                                                       charts::kTestCaptions[4]};

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The characters of UTF-8 text: its bytes but the ones that continue a character.
std::size_t CharacterCount(std::string_view text) {
    return static_cast<std::size_t>(
        std::ranges::count_if(text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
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

}  // namespace

bool IsBlankText(std::string_view text) {
    return Trimmed(text).empty();
}

std::variant<RosterRow, RowProblem> RowOfRecord(const CsvRecord& record) {
    if (record.Fields.size() != kRosterFieldCount)
        return RowProblem{kWholeRow, "wrong number of fields: " + std::to_string(record.Fields.size()) +
                                         " instead of " + std::to_string(kRosterFieldCount)};
    RosterRow row;
    row.Name = SpreadsheetText(record.Fields[kNameField]);
    row.Gender = SpreadsheetText(record.Fields[kGenderField]);
    std::ranges::transform(record.Fields.begin() + kFirstTestField, record.Fields.end(), row.Results.begin(),
                           SpreadsheetText);
    return row;
}

namespace {

// The typed text as a message quotes it: at most a short prefix of a long field.
std::string Quoted(std::string_view text) {
    return "\"" + ShortPrefix(text, kQuotedBytes) + "\"";
}

// The part after the separator of "WHOLE<separator>PART" when it reads as a number of at least a whole.
bool PartTooLarge(std::string_view text, char separator, double partsPerWhole) {
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos || !AllDigits(text.substr(0, at))) return false;
    const std::optional<double> part = ParseNumber(text.substr(at + 1));
    return part && *part >= partsPerWhole;
}

// The text without blanks around it and without the accept mark; accepted tells whether it had one.
std::string_view WithoutAcceptMark(std::string_view text, bool& accepted) {
    text = Trimmed(text);
    accepted = text.ends_with(kAcceptMark);
    if (accepted) text = Trimmed(text.substr(0, text.size() - 1));
    return text;
}

// A result as a message names it: the typed text, with its unit when it is a plain number.
std::string ResultText(charts::TestKind kind, bool hang, std::string_view typed) {
    std::string text(ShortPrefix(typed, kQuotedBytes));
    if (!ParseNumber(typed)) return text;
    if (kind == charts::TestKind::Run || hang) return text + " seconds";
    if (kind == charts::TestKind::LongJump) return text + " inches";
    return text;
}

// True for a test whose result is a count of repetitions: a whole number. Pull-ups count only for a male cadet: a
// female cadet's hang is in seconds.
bool IsCount(charts::TestKind kind, std::optional<charts::Gender> gender) {
    return kind == charts::TestKind::SitUps || kind == charts::TestKind::PushUps ||
           (kind == charts::TestKind::PullUps && gender == charts::Gender::Male);
}

// What the typed result most likely meant, when that reads as a plausible result of the test (see GuessIntent).
std::optional<std::string> PlausibleGuess(charts::TestKind kind, std::string_view typed,
                                          std::optional<charts::Gender> gender) {
    std::optional<std::string> guess = GuessIntent(kind, typed);
    if (!guess || CheckTestCell(kind, *guess, gender).State != CellState::Readable) return std::nullopt;
    return guess;
}

// The advice for a result typed with a decimal comma, in a form that reads as meant: the point in place of the
// comma ("write decimals with a point (70.5)") when that reads as it stands, else what it most likely meant ("did
// you mean 2:06?" for a run typed "2,06"); nothing when no form fits.
std::optional<std::string> DecimalCommaAdvice(charts::TestKind kind, std::string_view typed,
                                              std::optional<charts::Gender> gender) {
    if (typed.find(',') == std::string_view::npos || typed.find('.') != std::string_view::npos) return std::nullopt;
    std::string withPoint(typed);
    std::ranges::replace(withPoint, ',', '.');
    if (CheckTestCell(kind, withPoint, gender).State == CellState::Readable)
        return "write decimals with a point (" + withPoint + ")";
    if (const std::optional<std::string> guess = PlausibleGuess(kind, withPoint, gender))
        return "did you mean " + *guess + "?";
    return std::nullopt;
}

// One test's field as ParseTestResult reads it, the message naming the column by the caption given and its advice
// fitting a cadet of the gender.
std::variant<double, std::string> ParseResult(charts::TestKind kind, std::string_view text, const char* caption,
                                              std::optional<charts::Gender> gender) {
    bool accepted = false;
    const std::string_view typed = WithoutAcceptMark(text, accepted);
    const std::string quoted = std::string(caption) + " " + Quoted(Trimmed(text));
    std::optional<double> value;
    if (kind == charts::TestKind::Run)
        value = ParseRunTime(typed);
    else if (kind == charts::TestKind::LongJump)
        value = ParseJumpLength(typed);
    else
        value = ParseNumber(typed);
    if (!value) {
        if (kind == charts::TestKind::Run && PartTooLarge(typed, kMinutesSeparator, kSecondsPerMinute))
            return quoted + ": the seconds after the colon must be below 60";
        if (kind == charts::TestKind::LongJump && PartTooLarge(typed, kFeetSeparator, kInchesPerFoot))
            return quoted + ": the inches after the foot mark must be below 12";
        if (const std::optional<std::string> advice = DecimalCommaAdvice(kind, typed, gender))
            return quoted + " is not a number: " + *advice;
        return quoted + " is not a number";
    }
    // Entered results are counts, times and lengths: below 0, or a run of no time, is a typing error.
    if (kind == charts::TestKind::Run && *value <= 0) return quoted + " is not above 0 seconds";
    if (*value < 0) return quoted + " is below 0";
    return *value;
}

}  // namespace

const char* FieldCaption(std::size_t field) {
    return field < kRosterFieldCount ? kFieldCaptions[field] : "";
}

std::variant<double, std::string> ParseTestResult(charts::TestKind kind, std::string_view text) {
    return ParseResult(kind, text, charts::kTestCaptions[int(kind)], std::nullopt);
}

CellCheck CheckTestCell(charts::TestKind kind, std::string_view text, std::optional<charts::Gender> gender,
                        bool acceptImplausible) {
    const char* caption = gender ? charts::TestCaption(kind, *gender) : charts::kTestCaptions[int(kind)];
    if (IsBlankText(text)) return {CellState::Missing, std::string(caption) + " is not entered yet"};
    const std::variant<double, std::string> value = ParseResult(kind, text, caption, gender);
    if (const auto* what = std::get_if<std::string>(&value)) return {CellState::Unreadable, *what};
    const double read = std::get<double>(value);
    bool accepted = false;
    const std::string_view typed = WithoutAcceptMark(text, accepted);
    // A count with a point is a slip ("4.1" for 41), whatever it would score.
    if (IsCount(kind, gender) && typed.find('.') != std::string_view::npos) {
        std::string message = std::string(caption) + " " + Quoted(Trimmed(text)) + " is not a whole number";
        if (const std::optional<std::string> guess = PlausibleGuess(kind, typed, gender))
            message += ": did you mean " + *guess + "?";
        return {CellState::Unreadable, std::move(message)};
    }
    const PlausibleRange range = PlausibleRangeOf(kind, gender);
    if (IsPlausible(range, read)) return {CellState::Readable, {}, read};
    std::string message =
        std::string(caption) + " " + ResultText(kind, range.Hang, typed) + " is implausible (" +
        (read < range.Low ? "below " + std::string(range.LowText) : "above " + std::string(range.HighText)) + ")";
    if (const std::optional<std::string> guess = PlausibleGuess(kind, typed, gender))
        message += ": did you mean " + *guess + "?";
    if (accepted || acceptImplausible) return {CellState::Accepted, message + "; accepted as typed", read};
    return {CellState::Implausible, std::move(message), read};
}

RowCheck CheckRow(const FieldTexts& fields, bool acceptImplausible) {
    RowCheck check;
    check.Blank = std::ranges::all_of(fields, IsBlankText);
    if (check.Blank) return check;
    charts::Results results;
    bool scores = true;
    if (IsBlankText(fields[kNameField]))
        check.Cells[kNameField] = {CellState::Missing, std::string(kFieldCaptions[kNameField]) + " is not entered yet"};
    else if (const std::size_t length = CharacterCount(Trimmed(fields[kNameField])); length > kMaxNameCharacters)
        check.Cells[kNameField] = {CellState::Unreadable, std::string(kFieldCaptions[kNameField]) + " is " +
                                                              std::to_string(length) +
                                                              " characters long; a cadet's name has at most " +
                                                              std::to_string(kMaxNameCharacters)};
    const std::optional<charts::Gender> gender = ParseGender(fields[kGenderField]);
    if (IsBlankText(fields[kGenderField]))
        check.Cells[kGenderField] = {CellState::Missing, "Gender is not entered yet"};
    else if (!gender)
        check.Cells[kGenderField] = {
            CellState::Unreadable, "Gender " + Quoted(Trimmed(fields[kGenderField])) + " is not M, F, male or female"};
    else
        results.CadetGender = *gender;
    for (int kind = 0; kind < charts::kTestKindCount; ++kind) {
        CellCheck& cell = check.Cells[kFirstTestField + std::size_t(kind)];
        cell = CheckTestCell(charts::TestKind(kind), fields[kFirstTestField + std::size_t(kind)], gender,
                             acceptImplausible);
        results.Values[std::size_t(kind)] = cell.Value;
    }
    for (const CellCheck& cell : check.Cells) scores = scores && !KeepsFromScoring(cell.State);
    if (scores) check.Results = results;
    return check;
}

RowCheck CheckRow(const RosterRow& row, bool acceptImplausible) {
    FieldTexts fields{row.Name, row.Gender};
    for (int kind = 0; kind < charts::kTestKindCount; ++kind)
        fields[kFirstTestField + std::size_t(kind)] = row.Results[std::size_t(kind)];
    return CheckRow(fields, acceptImplausible);
}

std::string AcceptedText(std::string_view text) {
    text = Trimmed(text);
    if (text.ends_with(kAcceptMark)) return std::string(text);
    return std::string(text) + kAcceptMark;
}

std::string NameKey(std::string_view name) {
    std::string key;
    bool space = false;
    for (const char c : Trimmed(name)) {
        if (c == ' ' || c == '\t') {
            space = true;
            continue;
        }
        if (space && !key.empty()) key += ' ';
        space = false;
        key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return key;
}

std::variant<Cadet, RowProblem> ParseRow(const RosterRow& row, bool acceptImplausible) {
    const RowCheck check = CheckRow(row, acceptImplausible);
    // A row of a file needs no name to score (fitmark-batch has always scored such rows), but a name it has must be
    // one.
    if (check.Cells[kNameField].State == CellState::Unreadable)
        return RowProblem{kNameField, check.Cells[kNameField].Message};
    for (std::size_t field = kGenderField; field < kRosterFieldCount; ++field)
        if (KeepsFromScoring(check.Cells[field].State)) return RowProblem{field, check.Cells[field].Message};
    if (check.Blank) return RowProblem{kWholeRow, "the row is empty"};
    Cadet cadet;
    cadet.Name = row.Name;
    for (int kind = 0; kind < charts::kTestKindCount; ++kind) {
        bool accepted = false;
        cadet.Entered[std::size_t(kind)] = WithoutAcceptMark(row.Results[std::size_t(kind)], accepted);
        cadet.Results.Values[std::size_t(kind)] = check.Cells[kFirstTestField + std::size_t(kind)].Value;
        cadet.Accepted[std::size_t(kind)] =
            check.Cells[kFirstTestField + std::size_t(kind)].State == CellState::Accepted;
    }
    cadet.Results.CadetGender = *ParseGender(row.Gender);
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
    return record.Fields.size() == kRosterFieldCount && StartsWithRosterHeader(record);
}

namespace {

// The letters and digits of a text, ASCII letters in lower case, every other ASCII character dropped: a header's
// field as it is compared. Bytes beyond ASCII stay, so that no other letters are taken for a roster field.
std::string HeaderKey(std::string_view text) {
    std::string key;
    for (const char c : text) {
        if (c >= 'A' && c <= 'Z')
            key += static_cast<char>(c - 'A' + 'a');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || static_cast<unsigned char>(c) >= 0x80)
            key += c;
    }
    return key;
}

}  // namespace

bool NamesRosterField(std::string_view text, std::size_t field) {
    const std::string key = HeaderKey(text);
    if (field == kFirstTestField + std::size_t(charts::TestKind::PullUps) && key == HeaderKey(charts::kHangCaption))
        return true;
    return field < kRosterFieldCount && key == kRosterFieldNames[field];
}

bool StartsWithRosterHeader(const CsvRecord& record) {
    if (record.Fields.size() < kRosterFieldCount) return false;
    for (std::size_t i = 0; i < kRosterFieldCount; ++i)
        if (!NamesRosterField(record.Fields[i], i)) return false;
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

std::string RosterRecord(const RosterRow& row) {
    std::vector<std::string> fields = {row.Name, row.Gender};
    fields.insert(fields.end(), row.Results.begin(), row.Results.end());
    fields.insert(fields.end(), row.Extra.begin(), row.Extra.end());
    return CsvLine(fields);
}

std::string RosterHeaderRecord(const std::vector<std::string>& extraColumns) {
    std::vector<std::string> fields(kRosterFieldNames.begin(), kRosterFieldNames.end());
    fields.insert(fields.end(), extraColumns.begin(), extraColumns.end());
    return CsvLine(fields);
}

std::string ScoredRecord(const Cadet& cadet, const charts::ScoreSummary& summary) {
    const char* genderLetter = cadet.Results.CadetGender == charts::Gender::Male ? "M" : "F";
    std::vector<std::string> fields = {cadet.Name, genderLetter};
    for (const std::int32_t points : summary.TestPoints) fields.push_back(std::to_string(points));
    fields.push_back(std::to_string(summary.Total));
    fields.push_back(summary.Passed ? "Yes" : "No");
    fields.push_back(summary.Passed ? "" : std::to_string(summary.Distance));
    return CsvLine(fields);
}

}  // namespace roster
