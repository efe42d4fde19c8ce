/*
 * Reads a roster's text leniently, row by row. The constructor finds the separator by trying each
 * candidate on the header line, and keeps the reader that read it, so reading resumes after the
 * header. Next then shapes each following record into exactly seven roster fields plus the fields
 * under the extra columns, noting any fault. DecodeRosterBytes supplies the UTF-8 text,
 * ReadRosterLenient drives the reader over a whole roster while gathering rows and notes for the
 * grader, and ParsePastedText reads tab-separated pasted cells. A refusal, at the header or later,
 * leaves no rows.
 */
#include "roster/RosterReader.h"

#include <algorithm>
#include <iterator>

namespace roster {
namespace {

// Tried in this order on the header line; the first separator under which the header reads as the
// roster header wins.
constexpr char kSeparators[] = {',', ';', '\t'};
// With 2000, the progress callback is told at rows 2000, 4000 and so on.
constexpr int kRowsBetweenReports = 2000;
constexpr std::size_t kLineNotes = 20;  // the faulty lines named one by one; the rest are counted

std::string SeparatorName(char separator) {
    if (separator == ';') return "semicolons";
    if (separator == '\t') return "tabs";
    return "commas";
}

}  // namespace

RosterReader::RosterReader(std::string_view text) : text_(text), reader_(text) {
    // Each separator gets a fresh reader over the whole text, so a failed attempt consumes
    // nothing, and the winning reader replaces reader_ already past the header.
    for (const char separator : kSeparators) {
        CsvReader candidate(text, separator);
        const auto header = candidate.Next();
        // A refusal ends the search at once, with no other separator tried; HeaderFound stays
        // false and Refusal reports it.
        if (candidate.Refusal()) {
            headerRefusal_ = candidate.Refusal()->What;
            return;
        }
        if (!header || !std::holds_alternative<CsvRecord>(*header)) continue;
        const CsvRecord& record = std::get<CsvRecord>(*header);
        if (!StartsWithRosterHeader(record)) continue;
        headerFound_ = true;
        separator_ = separator;
        headerFields_ = record.Fields.size();
        // StartsWithRosterHeader held, so there are at least seven fields: the columns from the
        // eighth on are the extra ones, and headerFields_ is at least seven.
        extraColumns_.assign(record.Fields.begin() + kRosterFieldCount, record.Fields.end());
        reader_ = candidate;
        return;
    }
}

std::optional<KeptRow> RosterReader::Next() {
    if (!headerFound_) return std::nullopt;
    // The header's field count is the expected width; the lenient read yields a record for every
    // line, with Fault set when the line had to be read another way.
    std::optional<CsvReader::LenientRecord> next = reader_.NextLenient(headerFields_);
    if (!next) return std::nullopt;
    std::vector<std::string>& fields = next->Record.Fields;
    KeptRow kept{next->Record.Line, {}, std::move(next->Fault)};
    const std::size_t count = fields.size();
    // Fields under the header's extra columns are the row's extra fields; past them, blank fields (a spreadsheet's
    // trailing separators) are dropped and the others kept in the last cell, so that nothing is lost.
    const std::size_t firstSpare = std::max(headerFields_, kRosterFieldCount);
    // With a seven-column header, "a,M,1,2,3,4,5,6,," gives ten fields; past index 6 they are "6",
    // "", "", so spareEnd is 8, Jump becomes "5,6" and the note reads "10 fields instead of 7; the
    // ones past Jump are kept in Jump".
    std::size_t spareEnd = firstSpare;
    for (std::size_t field = firstSpare; field < count; ++field)
        if (!IsBlankText(fields[field])) spareEnd = field + 1;
    if (spareEnd > firstSpare) {
        std::string& last = fields[kRosterFieldCount - 1];
        for (std::size_t field = firstSpare; field < spareEnd; ++field) last += separator_ + fields[field];
        // A fault from the lenient read takes precedence over the field-count note, so a row
        // carries one fault at most.
        if (kept.Fault.empty())
            kept.Fault = std::to_string(count) + " fields instead of " + std::to_string(headerFields_) +
                         "; the ones past " + (extraColumns_.empty() ? std::string("Jump") : extraColumns_.back()) +
                         " are kept in Jump";
    } else if (count < kRosterFieldCount && kept.Fault.empty()) {
        // Only rows under seven fields get this note; a row that reaches Jump but stops short of
        // the header's extra columns is padded without one.
        kept.Fault = std::to_string(count) + " fields instead of " + std::to_string(headerFields_);
    }
    // Pads a short row with empty cells and drops the spare fields already folded into Jump.
    fields.resize(firstSpare);
    std::vector<std::string> extra(std::make_move_iterator(fields.begin() + kRosterFieldCount),
                                   std::make_move_iterator(fields.end()));
    // RowOfRecord takes exactly seven fields, so the extra fields are moved out first.
    fields.resize(kRosterFieldCount);
    const std::variant<RosterRow, RowProblem> row = RowOfRecord(next->Record);
    kept.Row = std::get<RosterRow>(row);
    std::ranges::transform(extra, std::back_inserter(kept.Row.Extra), SpreadsheetText);
    return kept;
}

std::string RosterReader::Refusal() const {
    // The header's refusal comes first; after it, reader_ was never read.
    if (!headerRefusal_.empty()) return headerRefusal_;
    return reader_.Refusal() ? reader_.Refusal()->What : std::string();
}

double RosterReader::Progress() const {
    // Empty text counts as fully read, which also avoids dividing by zero.
    return text_.empty() ? 1.0 : static_cast<double>(reader_.Offset()) / static_cast<double>(text_.size());
}

DecodedRosterText DecodeRosterBytes(std::string_view bytes) {
    DecodedRosterText decoded;
    decoded.Encoding = DetectEncoding(bytes);
    if (decoded.Encoding == TextEncoding::Utf8) {
        // Text then views the caller's bytes, which must outlive the result; otherwise it views
        // Converted.
        decoded.Text = bytes;
        return decoded;
    }
    decoded.Converted = Utf8FromWindows1252(bytes);
    decoded.Text = decoded.Converted;
    return decoded;
}

std::optional<LenientRoster> ReadRosterLenient(std::string_view bytes, const ReadProgress& progress) {
    const DecodedRosterText decoded = DecodeRosterBytes(bytes);
    RosterReader reader(decoded.Text);
    LenientRoster roster;
    // Only a header refusal can be set here, and returning leaves the encoding and separator at
    // their defaults.
    roster.Refusal = reader.Refusal();
    if (!roster.Refusal.empty()) return roster;
    roster.HeaderFound = reader.HeaderFound();
    roster.Encoding = decoded.Encoding;
    roster.Separator = reader.Separator();
    if (!roster.HeaderFound) return roster;
    if (roster.Encoding == TextEncoding::Windows1252)
        roster.Notes.push_back("the file is not UTF-8 and was read as Windows-1252; it is saved as UTF-8");
    if (roster.Separator != ',')
        roster.Notes.push_back("the fields are separated by " + SeparatorName(roster.Separator) +
                               "; the roster is saved with commas");
    roster.ExtraColumns = reader.ExtraColumns();
    int rows = 0;
    std::size_t faults = 0;
    while (std::optional<KeptRow> row = reader.Next()) {
        // Every faulty row is counted, but only the first 20 get a note with their line; the count
        // also feeds the closing "and N more" note.
        if (!row->Fault.empty() && ++faults <= kLineNotes)
            roster.Notes.push_back("line " + std::to_string(row->Line) + ": " + row->Fault);
        roster.Rows.push_back(std::move(*row));
        // A false answer from the callback drops everything read and yields nothing at all, unlike
        // a refusal, which still returns the notes.
        if (++rows % kRowsBetweenReports == 0 && progress && !progress(reader.Progress())) return std::nullopt;
    }
    roster.Refusal = reader.Refusal();
    if (!roster.Refusal.empty()) {
        // A refusal midway discards the rows but keeps the notes gathered so far.
        roster.Rows.clear();
        return roster;
    }
    if (faults > kLineNotes)
        roster.Notes.push_back("and " + std::to_string(faults - kLineNotes) + " more lines not read as they stand");
    return roster;
}

PastedText ParsePastedText(std::string_view text) {
    PastedText pasted;
    CsvReader reader(text, '\t');
    reader.KeepBlankRecords();  // an empty cell copied alone is a line of its own
    while (std::optional<CsvReader::LenientRecord> next = reader.NextLenient()) {
        // The header is left out only as the very first record; a header line after a row, or a
        // second one, is kept as a row.
        if (pasted.Rows.empty() && !pasted.HeaderLeftOut && StartsWithRosterHeader(next->Record)) {
            pasted.HeaderLeftOut = true;
            continue;
        }
        pasted.Rows.push_back(std::move(next->Record.Fields));
    }
    if (reader.Refusal()) {
        // As with a roster file, a refusal leaves no rows.
        pasted.Rows.clear();
        pasted.Refusal = reader.Refusal()->What;
    }
    return pasted;
}

}  // namespace roster
