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

// The captions of a roster's columns after jump (none for a roster of the seven columns alone).
using ExtraColumns = std::vector<std::string>;

struct OpenedRoster {
    ExtraColumns Columns;  // the captions of the columns after jump, whose fields each row keeps
    RosterTexts Rows;
    std::vector<std::string> LineFaults;  // for each row, how its line was not read as it stands (or empty)
    QStringList Notes;  // what the reader had to do: encoding, separator, ignored columns, faulty lines
};

// Told the share of the file read so far (0 to 1); false breaks the reading off.
using ReadProgress = roster::ReadProgress;

// A sheet row's texts as a roster row, and back (the extra fields too).
roster::RosterRow RowOf(const RowTexts& texts);
RowTexts CellsOf(const roster::RosterRow& row);

// The roster in the file, or why it cannot be read (no roster header, not readable); nothing when
// the progress callback broke the reading off.
std::optional<std::variant<OpenedRoster, QString>> ReadRosterFile(const QString& path, const ReadProgress& progress);

// Writes the text as the file, whole or not at all (the old file stays until the new one is); the failure's text.
std::optional<QString> SaveTextFile(const QString& path, const std::string& text,
                                    const std::vector<std::string>& inputs = {});

// Writes the cadets as a roster, the columns after jump with each row's fields under them, replacing the file only once
// all is written; the reason when it fails, and when the path is one of the inputs (files the sheet reads, such as the
// open book).
std::optional<QString> SaveRosterFile(const QString& path, const RosterTexts& roster, const ExtraColumns& columns,
                                      const std::vector<std::string>& inputs = {});

// Writes the cadets as the recovery copy of unsaved changes: as SaveRosterFile, but the user's alone, and on the disk
// (its folder's entry too) before it returns.
std::optional<QString> SaveRecoveryFile(const QString& path, const RosterTexts& roster, const ExtraColumns& columns);

// What the sheet holds that the file does not, row by row, as a grader reads it: each cell that differs ("row 1,
// Ann Ames: Sit-ups 55 (the file has 45)") and each row past the file's last ("row 31, Cy Cole: not in the file").
// The first `named` of them, and then how many more.
QStringList SheetDifferences(const RosterTexts& sheet, const RosterTexts& file, int named);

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
