// Arbitrary bytes as a roster, through the roster reader: records cut from the CSV text, each read as a
// cadet and scored on a sample chart set. Every scored record, read back by the same reader after the output's
// header, gives the cadet's name and the ten output fields.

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
#include "roster/Roster.h"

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

// A row written in the roster's own format reads back as the same row.
void CheckRowReadsBack(const RosterRow& row) {
    const RosterText read = ReadRosterText(std::string(kRosterHeader) + "\r\n" + RosterRecord(row));
    Require(read.HeaderFound && read.Problems.empty() && read.Rows.size() == 1, "a written row does not read back");
    const RosterRow& back = read.Rows.front().Row;
    Require(back.Name == row.Name && back.Gender == row.Gender && back.Results == row.Results,
            "a written row reads back with other fields");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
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
