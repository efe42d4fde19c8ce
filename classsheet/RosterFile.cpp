#include "classsheet/RosterFile.h"

#include <QFile>
#include <QSaveFile>

#include "classsheet/ClassSheetModel.h"
#include "platform/gui/ProgramText.h"
#include "roster/Roster.h"

namespace classsheet {
namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr int kRecordsBetweenReports = 2000;

std::size_t At(int index) {
    return static_cast<std::size_t>(index);
}

QString Text(const std::string& text) {
    return platform::FromProgramText(text);
}

// The texts of a record in the roster's columns, as the roster reads a row (a name written
// spreadsheet-safe reads back as it was typed). A record with fields missing or to spare is kept as
// far as the columns go, with a note, since the sheet has no column for the rest.
CellTexts CellsOf(roster::CsvRecord& record, QStringList& notes) {
    CellTexts cells;
    if (auto row = roster::RowOfRecord(record); auto* read = std::get_if<roster::RosterRow>(&row)) {
        cells[kName] = std::move(read->Name);
        cells[kGender] = std::move(read->Gender);
        for (int kind = 0; kind < charts::kTestKindCount; ++kind)
            cells[At(kFirstTestColumn + kind)] = std::move(read->Results[At(kind)]);
        return cells;
    }
    for (std::size_t field = 0; field < record.Fields.size() && field < cells.size(); ++field)
        cells[field] = std::move(record.Fields[field]);
    notes
        << QObject::tr("line %1: %2 fields instead of %3").arg(record.Line).arg(record.Fields.size()).arg(cells.size());
    return cells;
}

roster::RosterRow RowOf(const CellTexts& cells) {
    roster::RosterRow row{cells[kName], cells[kGender], {}};
    for (int kind = 0; kind < charts::kTestKindCount; ++kind)
        row.Results[At(kind)] = cells[At(kFirstTestColumn + kind)];
    return row;
}

// Writes the text through a save file, so that the old file stays whole until the new one is.
std::optional<QString> WriteWhole(const QString& path, const std::string& text) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) || !file.commit())
        return file.errorString();
    return std::nullopt;
}

}  // namespace

std::optional<std::variant<OpenedRoster, QString>> ReadRosterFile(const QString& path, const ReadProgress& progress) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QObject::tr("It cannot be read: %1").arg(file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return QObject::tr("It cannot be read: %1").arg(file.errorString());

    roster::CsvReader reader(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    const auto header = reader.Next();
    if (!header || !std::holds_alternative<roster::CsvRecord>(*header) ||
        !roster::IsRosterHeader(std::get<roster::CsvRecord>(*header)))
        return QObject::tr("It does not begin with the roster header %1")
            .arg(QString::fromLatin1(roster::kRosterHeader));

    OpenedRoster opened;
    int records = 0;
    const double lines = static_cast<double>(std::max<qsizetype>(1, bytes.count('\n')));
    while (auto next = reader.Next()) {
        if (const auto* problem = std::get_if<roster::CsvReader::Problem>(&*next)) {
            opened.Notes << QObject::tr("line %1: %2").arg(problem->Line).arg(Text(problem->What));
            continue;
        }
        auto& record = std::get<roster::CsvRecord>(*next);
        const int line = record.Line;
        opened.Rows.push_back(CellsOf(record, opened.Notes));
        if (++records % kRecordsBetweenReports == 0 && progress && !progress(static_cast<double>(line) / lines))
            return std::nullopt;
    }
    return opened;
}

std::optional<QString> SaveRosterFile(const QString& path, const Roster& roster) {
    std::string text = std::string(roster::kRosterHeader) + kLineEnd;
    for (const CellTexts& cells : roster) text += roster::RosterRecord(RowOf(cells));
    return WriteWhole(path, text);
}

std::vector<roster::ScoredCadet> ScoredCadets(const ClassSheetModel& model, std::vector<int>& leftOut) {
    std::vector<roster::ScoredCadet> scored;
    for (int row = 0; row < model.CadetCount(); ++row) {
        const SheetRow& cadet = model.Cadet(row);
        if (cadet.IsBlank()) continue;
        auto parsed = roster::ParseRow(RowOf(cadet.Cells));
        if (!cadet.Score || !std::holds_alternative<roster::Cadet>(parsed)) {
            leftOut.push_back(row);
            continue;
        }
        scored.push_back({std::move(std::get<roster::Cadet>(parsed)), *cadet.Score});
    }
    return scored;
}

ExportOutcome ExportScoredFile(const QString& path, const ClassSheetModel& model) {
    ExportOutcome outcome;
    std::string text = std::string(roster::kScoredHeader) + kLineEnd;
    for (const roster::ScoredCadet& cadet : ScoredCadets(model, outcome.LeftOut))
        text += roster::ScoredRecord(cadet.Entry, cadet.Score);
    outcome.Failure = WriteWhole(path, text);
    return outcome;
}

}  // namespace classsheet
