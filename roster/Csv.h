#pragma once

// CSV as RFC 4180 has it, read and written: fields separated by commas, records by CR LF (LF and CR
// alone read too), quoted fields with "" for a quote, which may span lines. The reader takes another
// separator too (a semicolon or a tab, as spreadsheets write under some locales and when copying). It reads
// records within the bounds of Limits.h: one that passes them ends the reading, and Refusal says why.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace roster {

// One record's fields, unquoted, and the line it starts on.
struct CsvRecord {
    int Line = 0;
    std::vector<std::string> Fields;
};

// Cuts CSV text into records.
class CsvReader {
  public:
    explicit CsvReader(std::string_view text, char separator = ',');

    // The next record, or the reason it cannot be read (the reader then goes on after it);
    // nothing at the end of the text. A record of blanks alone (an empty line) is skipped.
    struct Problem {
        int Line = 0;
        std::string What;
    };
    std::optional<std::variant<CsvRecord, Problem>> Next();

    // The next record as Next reads it, but never lost: a record whose quoting is broken (a quote
    // never closed, text after a closing quote), or one that runs over several lines into other than
    // expectedFields fields (0 for any number), is read instead from its first line alone with its
    // quotes taken as plain characters, and Fault says why. Nothing at the end of the text.
    struct LenientRecord {
        CsvRecord Record;
        std::string Fault;
    };
    std::optional<LenientRecord> NextLenient(std::size_t expectedFields = 0);

    // From now on an empty line is a record of one empty field rather than skipped.
    void KeepBlankRecords() { keepBlank_ = true; }

    // How far the reader has got: the bytes of the text read so far.
    std::size_t Offset() const { return at_; }

    // Why the reading ended before the end of the text: a record longer than a line's bound, or a field longer
    // than a field's (Limits.h); nothing while it has not.
    const std::optional<Problem>& Refusal() const { return refusal_; }

  private:
    std::variant<CsvRecord, Problem> ReadRecord();
    bool AtEnd() const { return at_ >= text_.size(); }
    bool AtRecordEnd() const;
    void SkipRecordEnd();
    void SkipRestOfRecord();
    CsvRecord ReadLineLiterally();
    // Refuses the rest of the text when the record begun at `start` has passed a line's bound; true then.
    bool LineTooLong(std::size_t start, int line);
    // The same for a field of the record.
    bool FieldTooLong(const std::string& field, int line);

    std::string_view text_;
    char separator_ = ',';
    bool keepBlank_ = false;
    std::size_t at_ = 0;
    int line_ = 1;
    std::optional<Problem> refusal_;
};

// A field as CSV writes it: quoted when it holds a comma, a quote or a line end.
std::string CsvField(std::string_view text);

// Text that a spreadsheet would run as a formula (it begins with =, +, -, @, a tab or a CR) with a leading ' that
// makes it plain text; any other text unchanged, a plain number too ("-1", "-0.5": a spreadsheet reads it as the
// number, and a chart that cannot be read scores -1). Text that already begins with ' before such a start gets one
// more, so that SpreadsheetText gives back the text as it was.
std::string SpreadsheetSafe(std::string_view text);

// A field written by SpreadsheetSafe read back as it was typed: the one ' that it added dropped.
std::string SpreadsheetText(std::string_view field);

// The fields as one record, each made spreadsheet-safe and written by CsvField, ended by CR LF. Every CSV file the
// programs write is made of such records.
std::string CsvLine(const std::vector<std::string>& fields);

}  // namespace roster
