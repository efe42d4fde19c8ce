/*
 * Reads CSV text into records and writes records back as CSV. CsvReader walks the text by a byte
 * position and a line count that every read advances; Next and NextLenient call ReadRecord, and
 * NextLenient rewinds to a broken record's start to reread its first line with ReadLineLiterally.
 * A line or field past the bounds of Limits.h sets the refusal, and no method reads further after
 * it. CsvLine runs each field through SpreadsheetSafe and then CsvField, and SpreadsheetText
 * undoes the mark that SpreadsheetSafe adds.
 */
#include "roster/Csv.h"

#include <algorithm>

#include "charts/NumberText.h"
#include "roster/Limits.h"

namespace roster {
namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr std::string_view kFormulaStarts = "=+-@\t\r";
constexpr char kPlainTextMark = '\'';

// True when the text, after any plain-text marks it begins with, begins as a formula and is not a plain number.
// Such text is written with one more mark, and a field with a mark before such text loses that one mark, so that
// every field reads back as it was written ("=x" as "'=x", "'=x" as "''=x").
bool NeedsPlainTextMark(std::string_view text) {
    // Leading marks are looked past, so "''=x" is judged as "=x". Text made only of marks has no
    // other character, so npos is capped at the size, the text becomes empty and needs no mark.
    text.remove_prefix(std::min(text.find_first_not_of(kPlainTextMark), text.size()));
    if (text.empty() || kFormulaStarts.find(text.front()) == std::string_view::npos) return false;
    return !charts::ParseDecimal(text);
}

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

bool IsBlankRecord(const CsvRecord& record) {
    // Only a single field of blanks counts: a line "," gives two empty fields and is kept.
    return record.Fields.size() == 1 && record.Fields.front().find_first_not_of(" \t") == std::string::npos;
}

// True when a field runs over a line end and holds as many separators as a record: a stray quote has then
// taken whole lines into one field.
bool SwallowsRecords(const CsvRecord& record, char separator, std::size_t expectedFields) {
    return std::ranges::any_of(record.Fields, [&](const std::string& field) {
        // Example with expectedFields 7: a field "x\ny,a,b,c,d,e" holds a line end and 5 commas,
        // and 5 + 1 < 7, so it does not swallow records; with 6 commas it would.
        return field.find_first_of("\r\n") != std::string::npos &&
               static_cast<std::size_t>(std::ranges::count(field, separator)) + 1 >= expectedFields;
    });
}

}  // namespace

CsvReader::CsvReader(std::string_view text, char separator) : text_(text), separator_(separator) {
    // A byte order mark, as spreadsheets write it, is not part of the first field.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text_.starts_with(kByteOrderMark)) at_ = kByteOrderMark.size();
}

bool CsvReader::AtRecordEnd() const {
    return AtEnd() || IsLineEnd(text_[at_]);
}

void CsvReader::SkipRecordEnd() {
    if (AtEnd()) return;
    // CR LF is taken as one line end, and a lone CR or LF as one too, so each adds exactly one
    // line.
    if (text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n') ++at_;
    ++at_;
    ++line_;
}

void CsvReader::SkipRestOfRecord() {
    while (!AtRecordEnd()) ++at_;
    SkipRecordEnd();
}

bool CsvReader::LineTooLong(std::size_t start, int line) {
    // The length is measured from the record's start to the current position. Next and NextLenient
    // check the refusal this sets and then stop for good.
    if (at_ - start <= kMaxLineBytes) return false;
    refusal_ = Problem{line, "line " + std::to_string(line) + " is longer than " + std::to_string(kMaxLineBytes) +
                                 " bytes, far beyond a roster's line"};
    return true;
}

bool CsvReader::FieldTooLong(const std::string& field, int line) {
    if (field.size() <= kMaxFieldBytes) return false;
    refusal_ = Problem{line, "line " + std::to_string(line) + " has a field longer than " +
                                 std::to_string(kMaxFieldBytes) + " bytes, far beyond a roster's cell"};
    return true;
}

std::optional<std::variant<CsvRecord, CsvReader::Problem>> CsvReader::Next() {
    while (!AtEnd() && !refusal_) {
        std::variant<CsvRecord, Problem> record = ReadRecord();
        if (refusal_) break;
        if (const auto* read = std::get_if<CsvRecord>(&record); read && !keepBlank_ && IsBlankRecord(*read)) continue;
        return record;
    }
    return std::nullopt;
}

std::optional<CsvReader::LenientRecord> CsvReader::NextLenient(std::size_t expectedFields) {
    while (!AtEnd() && !refusal_) {
        const std::size_t start = at_;
        const int startLine = line_;
        std::variant<CsvRecord, Problem> record = ReadRecord();
        if (refusal_) break;
        if (auto* read = std::get_if<CsvRecord>(&record)) {
            if (!keepBlank_ && IsBlankRecord(*read)) continue;
            // After a one-line record SkipRecordEnd adds one line, so the difference is 1 (0 for a
            // last record with no line end). A quoted field holding one line end makes it 2.
            const bool spansLines = line_ - startLine > 1;
            if (!spansLines || expectedFields == 0 ||
                (read->Fields.size() == expectedFields && !SwallowsRecords(*read, separator_, expectedFields)))
                return LenientRecord{std::move(*read), {}};
        }
        // Read again from the record's first line alone, so that one stray quote costs one line.
        std::string fault = std::holds_alternative<Problem>(record)
                                ? std::get<Problem>(record).What
                                : "a quoted field runs over " + std::to_string(line_ - startLine) + " lines";
        // Rewinding undoes everything ReadRecord consumed, including the lines it counted, so the
        // literal read starts at the same byte and line.
        at_ = start;
        line_ = startLine;
        CsvRecord literal = ReadLineLiterally();
        if (refusal_) break;
        if (!keepBlank_ && IsBlankRecord(literal)) continue;
        return LenientRecord{std::move(literal), std::move(fault)};
    }
    return std::nullopt;
}

CsvRecord CsvReader::ReadLineLiterally() {
    CsvRecord record;
    record.Line = line_;
    std::size_t start = at_;
    const std::size_t lineStart = at_;
    while (true) {
        if (LineTooLong(lineStart, record.Line)) return record;
        if (AtRecordEnd() || text_[at_] == separator_) {
            record.Fields.emplace_back(text_.substr(start, at_ - start));
            if (FieldTooLong(record.Fields.back(), record.Line)) return record;
            if (AtRecordEnd()) break;
            start = ++at_;
            continue;
        }
        ++at_;
    }
    SkipRecordEnd();
    return record;
}

std::variant<CsvRecord, CsvReader::Problem> CsvReader::ReadRecord() {
    CsvRecord record;
    record.Line = line_;
    const std::size_t recordStart = at_;
    while (true) {
        std::string field;
        // Only a quote as the field's first byte opens quoting; a quote later in an unquoted field
        // stays an ordinary character.
        if (!AtEnd() && text_[at_] == '"') {
            ++at_;
            while (true) {
                if (LineTooLong(recordStart, record.Line)) return *refusal_;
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
            if (!AtRecordEnd() && text_[at_] != separator_) {
                SkipRestOfRecord();
                return Problem{record.Line, "text follows a closing quote"};
            }
        } else {
            const std::size_t start = at_;
            while (!AtRecordEnd() && text_[at_] != separator_) ++at_;
            if (LineTooLong(recordStart, record.Line)) return *refusal_;
            field.assign(text_.substr(start, at_ - start));
        }
        if (FieldTooLong(field, record.Line)) return *refusal_;
        record.Fields.push_back(std::move(field));
        if (AtRecordEnd()) break;
        ++at_;  // the separator
    }
    SkipRecordEnd();
    return record;
}

std::string CsvField(std::string_view text) {
    // Only a comma triggers quoting, as CsvLine always writes commas. Example: a"b becomes "a""b",
    // with the quote doubled and the whole field wrapped.
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string SpreadsheetSafe(std::string_view text) {
    // Example: "=1+1" becomes "'=1+1", "-1" is unchanged, and "'=x" becomes "''=x".
    return NeedsPlainTextMark(text) ? kPlainTextMark + std::string(text) : std::string(text);
}

std::string SpreadsheetText(std::string_view field) {
    // A mark is dropped only where SpreadsheetSafe would have added one: "''=x" gives "'=x", while
    // "'abc" stays as it is because "abc" needs no mark.
    if (field.starts_with(kPlainTextMark) && NeedsPlainTextMark(field.substr(1))) field.remove_prefix(1);
    return std::string(field);
}

std::string CsvLine(const std::vector<std::string>& fields) {
    std::string line;
    for (const std::string& field : fields) {
        if (&field != &fields.front()) line += ',';
        line += CsvField(SpreadsheetSafe(field));
    }
    return line + kLineEnd;
}

}  // namespace roster
