/*
 * Turns a roster's CSV text into cadets and writes scored cadets back out as CSV rows. CsvReader
 * walks the text with a position and a line counter, and each call to Next yields one record, a
 * Problem, or the end. A Problem carries the line where its record began, and Next skips blank
 * lines. ParseCadet checks one record's field count, gender and test values. CsvField and
 * ScoredRecord build the output rows, quoting only the fields that need it.
 */
#include "tools/fitmark-batch/Roster.h"

#include <algorithm>
#include <cctype>

#include "charts/NumberText.h"

namespace batch {
namespace {

constexpr std::size_t kRosterFields = 7;
constexpr std::size_t kFirstTestField = 2;  // the tests follow name and gender, in TestKind order
// Each row is 8 bytes wide so the 7-letter "pullups" and "pushups" fit with their terminating
// null.
constexpr char kFieldNames[kRosterFields][8] = {"name", "gender", "situps", "pullups", "pushups", "run", "jump"};
constexpr double kSecondsPerMinute = 60;
constexpr char kLineEnd[] = "\r\n";

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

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

// A whitespace-only line reads as one field that trims to empty, so it counts as blank; ",," has
// three fields and does not.
bool IsBlankRecord(const CsvRecord& record) {
    return record.Fields.size() == 1 && Trimmed(record.Fields.front()).empty();
}

std::optional<double> ParseNumber(std::string_view text) {
    return charts::ParseDecimal(Trimmed(text));
}

bool AllDigits(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

CsvReader::CsvReader(std::string_view text) : text_(text) {
    // A byte order mark, as spreadsheets write it, is not part of the first field.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text_.starts_with(kByteOrderMark)) at_ = kByteOrderMark.size();
}

bool CsvReader::AtRecordEnd() const {
    return AtEnd() || IsLineEnd(text_[at_]);
}

// A CRLF pair counts as one line end, and so does a lone CR or a lone LF; line_ goes up by one in
// each case.
void CsvReader::SkipRecordEnd() {
    if (AtEnd()) return;
    if (text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n') ++at_;
    ++at_;
    ++line_;
}

void CsvReader::SkipRestOfRecord() {
    while (!AtRecordEnd()) ++at_;
    SkipRecordEnd();
}

// Problems are returned rather than skipped, so the caller can report a bad row and keep reading
// the records after it.
std::optional<std::variant<CsvRecord, CsvReader::Problem>> CsvReader::Next() {
    while (!AtEnd()) {
        std::variant<CsvRecord, Problem> record = ReadRecord();
        if (const auto* read = std::get_if<CsvRecord>(&record); read && IsBlankRecord(*read)) continue;
        return record;
    }
    return std::nullopt;
}

// Line is where the record starts; a quoted field may span line ends, and line_ keeps counting
// inside it.
std::variant<CsvRecord, CsvReader::Problem> CsvReader::ReadRecord() {
    CsvRecord record;
    record.Line = line_;
    while (true) {
        std::string field;
        if (!AtEnd() && text_[at_] == '"') {
            ++at_;
            while (true) {
                if (AtEnd()) return Problem{record.Line, "a quoted field is never closed"};
                const char c = text_[at_++];
                if (c == '"') {
                    if (AtEnd() || text_[at_] != '"') break;
                    ++at_;  // "" stands for one quote
                } else if (c == '\n' || (c == '\r' && (AtEnd() || text_[at_] != '\n'))) {
                    ++line_;
                }
                field += c;
            }
            if (!AtRecordEnd() && text_[at_] != ',') {
                // Skipping to the record end lets the next call start cleanly at the following
                // record.
                SkipRestOfRecord();
                return Problem{record.Line, "text follows a closing quote"};
            }
        } else {
            const std::size_t start = at_;
            while (!AtRecordEnd() && text_[at_] != ',') ++at_;
            field.assign(text_.substr(start, at_ - start));
        }
        record.Fields.push_back(std::move(field));
        // A trailing comma still yields an empty last field: "a,b," gives three fields.
        if (AtRecordEnd()) break;
        ++at_;  // the comma
    }
    SkipRecordEnd();
    return record;
}

bool IsRosterHeader(const CsvRecord& record) {
    if (record.Fields.size() != kRosterFields) return false;
    for (std::size_t i = 0; i < kRosterFields; ++i)
        if (!EqualsIgnoringCase(Trimmed(record.Fields[i]), kFieldNames[i])) return false;
    return true;
}

std::optional<charts::Gender> ParseGender(std::string_view text) {
    text = Trimmed(text);
    if (EqualsIgnoringCase(text, "m") || EqualsIgnoringCase(text, "male")) return charts::Gender::Male;
    if (EqualsIgnoringCase(text, "f") || EqualsIgnoringCase(text, "female")) return charts::Gender::Female;
    return std::nullopt;
}

// "3:25" gives 3 * 60 + 25 = 205 seconds, and a bare "205" is read as seconds. "3:60" is refused
// because its seconds are not below a minute, and "-1:30" is refused because its minutes are not
// all digits.
std::optional<double> ParseRunTime(std::string_view text) {
    text = Trimmed(text);
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return ParseNumber(text);
    const std::string_view minutes = text.substr(0, colon);
    const std::optional<double> seconds = ParseNumber(text.substr(colon + 1));
    // Minutes are whole; the seconds of a minutes-and-seconds time stay below a minute.
    if (!AllDigits(minutes) || !seconds || *seconds < 0 || *seconds >= kSecondsPerMinute) return std::nullopt;
    return *ParseNumber(minutes) * kSecondsPerMinute + *seconds;
}

std::variant<Cadet, std::string> ParseCadet(const CsvRecord& record) {
    if (record.Fields.size() != kRosterFields)
        return "wrong number of fields: " + std::to_string(record.Fields.size()) + " instead of " +
               std::to_string(kRosterFields);
    Cadet cadet;
    cadet.Name = record.Fields[0];
    const std::optional<charts::Gender> gender = ParseGender(record.Fields[1]);
    if (!gender) return "unknown gender \"" + record.Fields[1] + "\" (M, F, male or female)";
    cadet.Results.CadetGender = *gender;
    // Test k is read from field 2 + k, so field 5 holds the run, which is the only test parsed as
    // a time.
    for (int kind = 0; kind < charts::kTestKindCount; ++kind) {
        const std::string& text = record.Fields[kFirstTestField + kind];
        const std::optional<double> value =
            charts::TestKind(kind) == charts::TestKind::Run ? ParseRunTime(text) : ParseNumber(text);
        if (!value) return std::string(kFieldNames[kFirstTestField + kind]) + " \"" + text + "\" is not a number";
        cadet.Results.Values[kind] = *value;
    }
    return cadet;
}

// Text with no comma, quote or line break passes unchanged; otherwise it is wrapped in quotes with
// each quote doubled, so a"b becomes "a""b".
std::string CsvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// A row holds the name, the gender letter, each test's points, the total, a pass flag and the
// distance, and it ends with CRLF.
std::string ScoredRecord(const Cadet& cadet, const charts::ScoreSummary& summary) {
    std::string line = CsvField(cadet.Name);
    line += cadet.Results.CadetGender == charts::Gender::Male ? ",M" : ",F";
    for (const std::int32_t points : summary.TestPoints) line += "," + std::to_string(points);
    line += "," + std::to_string(summary.Total);
    // A pass writes ",Yes," and leaves the distance field empty; a fail writes ",No," followed by
    // the distance.
    line += summary.Passed ? ",Yes," : ",No," + std::to_string(summary.Distance);
    return line + kLineEnd;
}

}  // namespace batch
