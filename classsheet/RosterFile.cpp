/*
 * Reads and writes class rosters for the sheet, converting between the sheet's rows of cell texts
 * and the roster library's rows. Reading passes the file's bytes to the lenient reader and builds
 * an OpenedRoster whose LineFaults list has one entry per kept row. Every write goes through
 * WriteWhole: a save into one of the inputs is refused before anything is opened, and otherwise
 * QSaveFile replaces the file only on commit. The scoring helpers build scored cadets either from
 * rows the model has already scored or by checking a roster's rows and calling a given scorer.
 */
#include "classsheet/RosterFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <numeric>

#include "classsheet/ClassSheetModel.h"
#include "platform/FileHandle.h"
#include "platform/WriteTarget.h"
#include "platform/gui/ProgramText.h"
#include "platform/gui/SavePermissions.h"
#include "roster/Roster.h"

namespace classsheet {
namespace {

// Ends only the scored header line; each record's own ending comes from roster::ScoredRecord.
constexpr char kLineEnd[] = "\r\n";

// std::array and vector subscripts take size_t, while column and test indices here are ints.
std::size_t At(int index) {
    return static_cast<std::size_t>(index);
}

// The text without blanks (spaces and tabs) around it.
std::string Trimmed(const std::string& text) {
    // Example: "  Ann Ames \t" gives "Ann Ames"; a text of only blanks gives npos here and so an
    // empty string, and whenever a first non-blank exists a last one does too.
    const std::size_t first = text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

QString Text(const std::string& text) {
    return platform::FromContentText(text);
}

// Writes the text through a save file, so that the old file stays whole until the new one is; with the old file's
// permissions, or the user's alone when new or private.
std::optional<QString> WriteWhole(const QString& path, const std::string& text, const std::vector<std::string>& inputs,
                                  bool isPrivate = false) {
    // The refusal is checked before QSaveFile is made, so a path that names an input is never
    // opened for writing.
    const std::string target = platform::ToProgramText(path);
    if (const auto refusal = platform::RefusedWholeFileTarget(target, inputs))
        return platform::FromProgramText(*refusal);
    QSaveFile file(path);
    // A failure to open or to set permissions returns before any byte is written, and the old file
    // is untouched.
    if (!file.open(QIODevice::WriteOnly) || !platform::GiveWholeFilePermissions(file, target, isPrivate))
        return file.errorString();
    // A short write or a failed commit leaves the old file in place, because QSaveFile discards
    // its temporary file when destroyed without a commit.
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) || !file.commit())
        return file.errorString();
    return std::nullopt;
}

}  // namespace

// Name and gender come from their own cells, and test kind k comes from column kFirstTestColumn +
// k; the fields after jump are carried over unchanged.
roster::RosterRow RowOf(const RowTexts& texts) {
    const CellTexts& cells = texts.Cells;
    roster::RosterRow row{cells[kName], cells[kGender], {}, texts.Extra};
    for (int kind = 0; kind < charts::kTestKindCount; ++kind)
        row.Results[At(kind)] = cells[At(kFirstTestColumn + kind)];
    return row;
}

// The inverse of RowOf: only the name, the gender and the test columns are filled from the roster
// row.
RowTexts CellsOf(const roster::RosterRow& row) {
    CellTexts cells;
    cells[kName] = row.Name;
    cells[kGender] = row.Gender;
    for (int kind = 0; kind < charts::kTestKindCount; ++kind)
        cells[At(kFirstTestColumn + kind)] = row.Results[At(kind)];
    return {std::move(cells), row.Extra};
}

std::optional<std::variant<OpenedRoster, QString>> ReadRosterFile(const QString& path, const ReadProgress& progress) {
    QFile file(path);
    // A file that cannot be opened and one that fails partway through reading both give the same
    // kind of message.
    if (!file.open(QIODevice::ReadOnly)) return QObject::tr("It cannot be read: %1").arg(file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return QObject::tr("It cannot be read: %1").arg(file.errorString());

    std::optional<roster::LenientRoster> read = roster::ReadRosterLenient(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), progress);
    // Nothing comes back from the reader only when the progress callback stopped it, and that is
    // passed on as nothing, not as an error.
    if (!read) return std::nullopt;
    // A refusal is reported before the missing header is checked, so a refused file never gets the
    // header message.
    if (!read->Refusal.empty()) return QObject::tr("It was not read: %1.").arg(Text(read->Refusal));
    if (!read->HeaderFound)
        return QObject::tr("It does not begin with the roster header %1 (separated by commas, semicolons or tabs)")
            .arg(QString::fromLatin1(roster::kRosterHeader));
    OpenedRoster opened;
    opened.Columns = std::move(read->ExtraColumns);
    opened.Rows.reserve(read->Rows.size());
    opened.LineFaults.reserve(read->Rows.size());
    for (roster::KeptRow& kept : read->Rows) {
        opened.Rows.push_back(CellsOf(kept.Row));
        opened.LineFaults.push_back(kept.Fault.empty() ? std::string()
                                                       : "line " + std::to_string(kept.Line) + ": " + kept.Fault);
    }
    for (const std::string& note : read->Notes) opened.Notes << Text(note);
    return opened;
}

namespace {

// The roster's text in the roster's own format: every row with one field under each column after jump.
std::string RosterFileText(const RosterTexts& roster, const ExtraColumns& columns) {
    std::string text = roster::RosterHeaderRecord(columns);
    for (const RowTexts& texts : roster) {
        roster::RosterRow row = RowOf(texts);
        // Each record gets exactly one field per column after jump. With columns {"Team"}, a row
        // with no extra fields gets one empty field, and a row with three loses the last two.
        row.Extra.resize(columns.size());
        text += roster::RosterRecord(row);
    }
    return text;
}

}  // namespace

std::optional<QString> SaveRosterFile(const QString& path, const RosterTexts& roster, const ExtraColumns& columns,
                                      const std::vector<std::string>& inputs) {
    return WriteWhole(path, RosterFileText(roster, columns), inputs);
}

std::optional<QString> SaveTextFile(const QString& path, const std::string& text,
                                    const std::vector<std::string>& inputs) {
    return WriteWhole(path, text, inputs);
}

// Private and with no inputs to check against; unlike the other saves, it also syncs the folder.
std::optional<QString> SaveRecoveryFile(const QString& path, const RosterTexts& roster, const ExtraColumns& columns) {
    if (auto failure = WriteWhole(path, RosterFileText(roster, columns), {}, true)) return failure;
    // The save file hands its bytes to the disk before it renames them into place; the folder's new entry follows,
    // so that the copy outlives a power cut as well as a killed run.
    if (!platform::SyncFolder(platform::ToProgramText(QFileInfo(path).absolutePath())))
        return QObject::tr("Its folder cannot be written to the disk");
    return std::nullopt;
}

// Rows are compared by position only, and cells by exact text without trimming; file rows past the
// sheet's last are not reported.
QStringList SheetDifferences(const RosterTexts& sheet, const RosterTexts& file, int named) {
    QStringList lines;
    int more = 0;
    // Past the cap, differences are only counted. With named = 2 and five differences, the result
    // is two lines followed by "and 3 more".
    const auto add = [&](const QString& difference) {
        if (lines.size() < named)
            lines << difference;
        else
            ++more;
    };
    for (std::size_t row = 0; row < sheet.size(); ++row) {
        const CellTexts& cells = sheet[row].Cells;
        // The row number counts from 1, and the name is shown trimmed even though the comparison
        // is not.
        const QString where = QObject::tr("row %1, %2").arg(row + 1).arg(Text(Trimmed(cells[kName])));
        // A row past the file's end gives one line, and its cells are not compared.
        if (row >= file.size()) {
            add(QObject::tr("%1: not in the file").arg(where));
            continue;
        }
        for (std::size_t column = 0; column < cells.size(); ++column) {
            const std::string& before = file[row].Cells[column];
            if (cells[column] == before) continue;
            const QString caption = QString::fromLatin1(roster::FieldCaption(column));
            const QString now = cells[column].empty() ? QObject::tr("empty") : Text(cells[column]);
            add(before.empty() ? QObject::tr("%1: %2 %3 (empty in the file)").arg(where, caption, now)
                               : QObject::tr("%1: %2 %3 (the file has %4)").arg(where, caption, now, Text(before)));
        }
    }
    if (more > 0) lines << QObject::tr("and %n more", nullptr, more);
    return lines;
}

roster::ScoredCadet ScoredCadetOf(const CellTexts& cells, const std::array<CellState, kEnteredColumnCount>& states,
                                  const charts::Results& results, const charts::ScoreSummary& score) {
    // The name and each entered result lose their surrounding blanks; the parsed results are taken
    // as given.
    roster::Cadet entry{Trimmed(cells[kName]), results, {}};
    for (int kind = 0; kind < charts::kTestKindCount; ++kind) {
        entry.Entered[At(kind)] = Trimmed(cells[At(kFirstTestColumn + kind)]);
        entry.Accepted[At(kind)] = states[At(kFirstTestColumn + kind)] == CellState::Accepted;
    }
    entry.GenderDiffers = states[kGender] == CellState::Differs;
    return {std::move(entry), score};
}

std::vector<roster::ScoredCadet> ScoredCadets(const ClassSheetModel& model, const std::vector<int>& rows,
                                              std::vector<int>& leftOut) {
    std::vector<roster::ScoredCadet> scored;
    // Blank rows are skipped without a note. A row lacking either a score or results is recorded
    // in leftOut, which is appended to and never cleared.
    for (const int row : rows) {
        const SheetRow& cadet = model.Cadet(row);
        if (cadet.IsBlank()) continue;
        if (!cadet.Score || !cadet.Results) {
            leftOut.push_back(row);
            continue;
        }
        scored.push_back(ScoredCadetOf(cadet.Cells, cadet.States, *cadet.Results, *cadet.Score));
    }
    return scored;
}

std::vector<roster::ScoredCadet> ScoreRoster(const RosterTexts& roster,
                                             const std::function<charts::ScoreSummary(const charts::Results&)>& scorer,
                                             std::vector<int>& unscored) {
    std::vector<roster::ScoredCadet> scored;
    for (std::size_t i = 0; i < roster.size(); ++i) {
        // Each row is checked again through RowOf, so the scoring does not depend on states held
        // by the model.
        const roster::RowCheck check = roster::CheckRow(RowOf(roster[i]));
        if (!check.Results) {
            // A row with no results is counted as unscored only when it is not blank; the scorer
            // runs only for rows that have results.
            if (!check.Blank) unscored.push_back(static_cast<int>(i));
            continue;
        }
        std::array<CellState, kEnteredColumnCount> states{};
        // Each checked cell's State is copied to the same position in states.
        std::ranges::transform(check.Cells, states.begin(), &roster::CellCheck::State);
        scored.push_back(ScoredCadetOf(roster[i].Cells, states, *check.Results, scorer(*check.Results)));
    }
    return scored;
}

ExportOutcome ExportScoredFile(const QString& path, const ClassSheetModel& model,
                               const std::vector<std::string>& inputs) {
    ExportOutcome outcome;
    // Every model row is scored, from 0 to CadetCount() - 1 in order.
    std::vector<int> rows(static_cast<std::size_t>(model.CadetCount()));
    std::iota(rows.begin(), rows.end(), 0);
    std::string text = std::string(roster::kScoredHeader) + kLineEnd;
    for (const roster::ScoredCadet& cadet : ScoredCadets(model, rows, outcome.LeftOut))
        text += roster::ScoredRecord(cadet.Entry, cadet.Score);
    // The file is written even when every row was left out, in which case it holds the header
    // alone; LeftOut is filled whether or not the write fails.
    outcome.Failure = WriteWhole(path, text, inputs);
    return outcome;
}

}  // namespace classsheet
