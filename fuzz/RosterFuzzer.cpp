// Arbitrary bytes as a roster, through the roster reader: records cut from the CSV text, each read as a
// cadet and scored on a sample chart set. Every scored record, read back by the same reader after the output's
// header, gives the cadet's name and the ten output fields. The same bytes through the lenient reader (after
// the roster header, so that it reads them as rows), every row's cells checked, and as pasted text.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "charts/ChartFile.h"
#include "charts/Scoring.h"
#include "fuzz/FuzzSupport.h"
#include "roster/Csv.h"
#include "roster/Limits.h"
#include "roster/Roster.h"
#include "roster/RosterReader.h"
#include "roster/TextEncoding.h"

namespace {

using namespace roster;
using fuzz::Require;

constexpr std::size_t kScoredFields = 10;
constexpr std::int32_t kMinimumPoints = 500;

// One small chart for every test: enough rows for every branch of the lookup.
const std::vector<charts::ChartRow>& SampleRows() {
    static const std::vector<charts::ChartRow> rows =
        charts::ParseChart("Sample\r\nUnits\r\n0,0,0\r\n1,9,10\r\n10,10,20\r\n11,-1,30\r\n").Rows;
    return rows;
}

charts::ScoreSummary Score(const charts::Results& results) {
    std::array<std::int32_t, charts::kTestKindCount> points{};
    for (int kind = 0; kind < charts::kTestKindCount; ++kind) {
        points[kind] = charts::LookupPoints(SampleRows(), charts::TestKind(kind), results.Values[kind]);
    }
    return charts::SummarizeScores(points, kMinimumPoints);
}

void CheckReadBack(const Cadet& cadet, const std::string& scored) {
    const std::string output = std::string(kScoredHeader) + "\r\n" + scored;
    CsvReader reader(output);
    const auto header = reader.Next();
    const auto record = reader.Next();
    Require(header && std::holds_alternative<CsvRecord>(*header), "the output's header does not read back");
    Require(record && std::holds_alternative<CsvRecord>(*record), "a scored record does not read back");
    const CsvRecord& fields = std::get<CsvRecord>(*record);
    Require(fields.Fields.size() == kScoredFields && fields.Fields[0] == SpreadsheetSafe(cadet.Name),
            "a scored record reads back with other fields");
    Require(!reader.Next(), "a scored record reads back as more than one record");
}

// Whether the row written in the roster's own format stays within a roster's bounds (roster/Limits.h): quotes
// doubled, a formula's mark and the extra fields kept in Jump can take a row that was read past them, and such a
// line is refused as any other.
bool WrittenWithinBounds(const RosterRow& row) {
    const auto fits = [](const std::string& field) { return field.size() < kMaxFieldBytes; };
    return RosterRecord(row).size() <= kMaxLineBytes && fits(row.Name) && fits(row.Gender) &&
           std::ranges::all_of(row.Results, fits) && std::ranges::all_of(row.Extra, fits);
}

// A row written in the roster's own format reads back as the same row.
void CheckRowReadsBack(const RosterRow& row) {
    if (!WrittenWithinBounds(row)) return;
    const RosterText read = ReadRosterText(std::string(kRosterHeader) + "\r\n" + RosterRecord(row));
    Require(read.HeaderFound && read.Problems.empty() && read.Rows.size() == 1, "a written row does not read back");
    const RosterRow& back = read.Rows.front().Row;
    Require(back.Name == row.Name && back.Gender == row.Gender && back.Results == row.Results,
            "a written row reads back with other fields");
}

bool HasLineEnd(const RosterRow& row) {
    auto lineEnd = [](const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; };
    return lineEnd(row.Name) || lineEnd(row.Gender) || std::ranges::any_of(row.Results, lineEnd);
}

// Every row of the lenient read is checked cell by cell, and written back in the roster's format reads as itself.
void CheckLenientRead(std::string_view bytes) {
    const std::string text = std::string(kRosterHeader) + "\n" + std::string(bytes);
    const std::optional<LenientRoster> read = ReadRosterLenient(text, [](double share) {
        Require(share >= 0 && share <= 1, "the progress is not a share");
        return true;
    });
    Require(read && read->HeaderFound, "the lenient read loses the header");
    int line = 1;
    for (const KeptRow& kept : read->Rows) {
        Require(kept.Line > line, "the rows do not come in the order of their lines");
        line = kept.Line;
        const RowCheck check = CheckRow(kept.Row);
        bool scores = true;
        for (const CellCheck& cell : check.Cells) {
            scores = scores && !KeepsFromScoring(cell.State);
            Require(cell.State == CellState::Readable || !cell.Message.empty(), "a marked cell gives no reason");
        }
        Require(check.Results.has_value() == (scores && !check.Blank), "a row scores against its cells' states");
        if (check.Blank || HasLineEnd(kept.Row) || !WrittenWithinBounds(kept.Row)) continue;
        const std::optional<LenientRoster> back =
            ReadRosterLenient(std::string(kRosterHeader) + "\r\n" + RosterRecord(kept.Row));
        Require(back && back->Rows.size() == 1, "a kept row written back does not read as one row");
        const RosterRow& row = back->Rows.front().Row;
        Require(row.Name == kept.Row.Name && row.Gender == kept.Row.Gender && row.Results == kept.Row.Results,
                "a kept row written back reads with other cells");
    }
    // The bytes as a whole file: its own header (any separator), its own encoding.
    if (const std::optional<LenientRoster> own = ReadRosterLenient(bytes)) {
        int previous = 0;
        for (const KeptRow& kept : own->Rows) {
            Require(kept.Line > previous, "the rows of a file do not come in the order of their lines");
            previous = kept.Line;
        }
    }
    Require(IsUtf8(Utf8FromWindows1252(bytes)), "Windows-1252 does not convert to UTF-8");
    const PastedText pasted = ParsePastedText(bytes);
    Require(pasted.Rows.size() <= bytes.size() + 1, "pasted text gives more rows than it has bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckLenientRead(fuzz::AsText(data, size));
    CsvReader reader(fuzz::AsText(data, size));
    std::size_t records = 0;
    while (auto next = reader.Next()) {
        Require(++records <= size, "the reader gives more records than the text has bytes");
        const auto* record = std::get_if<CsvRecord>(&*next);
        if (record == nullptr) continue;
        IsRosterHeader(*record);
        const std::variant<Cadet, RowProblem> cadet = ParseCadet(*record);
        if (const auto* read = std::get_if<Cadet>(&cadet))
            CheckReadBack(*read, ScoredRecord(*read, Score(read->Results)));
        const std::variant<RosterRow, RowProblem> row = RowOfRecord(*record);
        if (const auto* written = std::get_if<RosterRow>(&row)) CheckRowReadsBack(*written);
    }
    return 0;
}
