#pragma once

// Rosters on disk for the class sheet, in fitmark-batch's formats: read into rows of texts as
// typed by the roster's lenient reader (every line kept), saved atomically as UTF-8 with commas, and
// exported scored.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "classsheet/SheetRow.h"
#include "roster/Roster.h"
#include "roster/RosterReader.h"

namespace classsheet {

class ClassSheetModel;

struct OpenedRoster {
    RosterTexts Rows;
    std::vector<std::string> LineFaults;  // for each row, how its line was not read as it stands (or empty)
    QStringList Notes;  // what the reader had to do: encoding, separator, ignored columns, faulty lines
};

// Told the share of the file read so far (0 to 1); false breaks the reading off.
using ReadProgress = roster::ReadProgress;

// A sheet row's texts as a roster row, and back.
roster::RosterRow RowOf(const CellTexts& cells);
CellTexts CellsOf(const roster::RosterRow& row);

// The roster in the file, or why it cannot be read (no roster header, not readable); nothing when
// the progress callback broke the reading off.
std::optional<std::variant<OpenedRoster, QString>> ReadRosterFile(const QString& path, const ReadProgress& progress);

// Writes the cadets as a roster, replacing the file only once all is written; the reason when it fails, and when the
// path is one of the inputs (files the sheet reads, such as the open book).
std::optional<QString> SaveRosterFile(const QString& path, const RosterTexts& roster,
                                      const std::vector<std::string>& inputs = {});

// Writes the cadets as the recovery copy of unsaved changes: as SaveRosterFile, but the user's alone.
std::optional<QString> SaveRecoveryFile(const QString& path, const RosterTexts& roster);

// A sheet row's texts that read as these results, with the score they give, as a scored cadet: the name and the
// results as typed, blanks around them dropped (an accepted value keeps its accept mark), which results the grader
// accepted and whether the gender asks for a look (their cells' states).
roster::ScoredCadet ScoredCadetOf(const CellTexts& cells, const std::array<CellState, kEnteredColumnCount>& states,
                                  const charts::Results& results, const charts::ScoreSummary& score);

// The cadets of the sheet's rows (model rows, in the order given) that score; the rows of those that do not,
// blank rows aside, in leftOut.
std::vector<roster::ScoredCadet> ScoredCadets(const ClassSheetModel& model, const std::vector<int>& rows,
                                              std::vector<int>& leftOut);

// A roster's rows scored by the scorer; the rows (from 0) that do not score, blank rows aside, in unscored.
std::vector<roster::ScoredCadet> ScoreRoster(const RosterTexts& roster,
                                             const std::function<charts::ScoreSummary(const charts::Results&)>& scorer,
                                             std::vector<int>& unscored);

struct ExportOutcome {
    std::optional<QString> Failure;
    std::vector<int> LeftOut;  // rows (from 0) that do not score and were not written
};

// Writes every scored cadet of the sheet in fitmark-batch's scored format, replacing the file only
// once all is written; never over one of the inputs.
ExportOutcome ExportScoredFile(const QString& path, const ClassSheetModel& model,
                               const std::vector<std::string>& inputs = {});

}  // namespace classsheet
