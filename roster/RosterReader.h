#pragma once

// A roster read as spreadsheets write it, never losing a line: the separator (comma, semicolon or tab)
// found from the header, bytes that are not UTF-8 read as Windows-1252, columns past the roster's seven
// kept in each row's extra fields, and every line after the header kept as a row, however it is broken: a short row
// is filled with empty cells, a long row keeps its extra fields in its last cell, and a line with broken
// quoting is read with its quotes taken as plain characters. Rows come one at a time, so that a large
// roster needs no more memory than its text. Also the parsing of text pasted from a spreadsheet.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "roster/Csv.h"
#include "roster/Roster.h"
#include "roster/TextEncoding.h"

namespace roster {

// A row of the roster's text and the line it starts on; Fault says how the line was not taken as it
// stands (empty when it was).
struct KeptRow {
    int Line = 0;
    RosterRow Row;
    std::string Fault;
};

// Reads the rows of a roster's text (UTF-8, see DecodedRosterText) one at a time.
class RosterReader {
  public:
    explicit RosterReader(std::string_view text);

    // Whether the text begins with the roster header (in one of the separators); else there are no rows.
    bool HeaderFound() const { return headerFound_; }
    char Separator() const { return separator_; }
    // The captions of the header's columns after the roster's seven; each row keeps its fields under them as its
    // extra fields, one for each column.
    const std::vector<std::string>& ExtraColumns() const { return extraColumns_; }

    // The next row; nothing at the end of the text.
    std::optional<KeptRow> Next();

    // The share of the text read so far, 0 to 1.
    double Progress() const;

    // Why the text was not read to its end (a line or a field beyond its bound, Limits.h): the reading stopped
    // there, the header's line included. Empty while it has not.
    std::string Refusal() const;

  private:
    std::string_view text_;
    CsvReader reader_;
    bool headerFound_ = false;
    char separator_ = ',';
    std::size_t headerFields_ = kRosterFieldCount;
    std::vector<std::string> extraColumns_;
    std::string headerRefusal_;
};

// The text of a roster's bytes: as they are when they are UTF-8, else read as Windows-1252.
struct DecodedRosterText {
    TextEncoding Encoding = TextEncoding::Utf8;
    std::string Converted;  // the UTF-8 text when the bytes were converted
    std::string_view Text;  // the text to read: the bytes themselves or Converted
};
DecodedRosterText DecodeRosterBytes(std::string_view bytes);

// Told the share of the text read so far (0 to 1); false breaks the reading off.
using ReadProgress = std::function<bool(double)>;

// A whole roster read with RosterReader, and what the reader had to do that the grader should know: the
// encoding, the separator and the faulty lines, one note each (the first 20 of them, and
// then how many more).
struct LenientRoster {
    bool HeaderFound = false;
    TextEncoding Encoding = TextEncoding::Utf8;
    char Separator = ',';
    std::vector<std::string> ExtraColumns;  // see RosterReader::ExtraColumns
    std::vector<KeptRow> Rows;
    std::vector<std::string> Notes;
    std::string Refusal;  // see RosterReader::Refusal; no rows then
};

// Reads the roster's bytes; nothing when the progress callback broke the reading off. The callback is
// told every few thousand rows.
std::optional<LenientRoster> ReadRosterLenient(std::string_view bytes, const ReadProgress& progress = {});

// Rows of cells as a spreadsheet copies them: tab-separated (quoted cells as spreadsheets quote a cell
// holding a tab or a line end), a line end after the last row or not; a roster header line is left out.
struct PastedText {
    std::vector<std::vector<std::string>> Rows;
    bool HeaderLeftOut = false;
    std::string Refusal;  // why the text is not taken (see RosterReader::Refusal); no rows then
};
PastedText ParsePastedText(std::string_view text);

}  // namespace roster
