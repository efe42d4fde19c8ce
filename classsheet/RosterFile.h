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
    Roster Rows;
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
std::optional<QString> SaveRosterFile(const QString& path, const Roster& roster,
                                      const std::vector<std::string>& inputs = {});

// The cadets of the sheet that score, as the roster reads them; the rows (from 0) of those that do
// not, blank rows aside, in leftOut.
std::vector<roster::ScoredCadet> ScoredCadets(const ClassSheetModel& model, std::vector<int>& leftOut);

struct ExportOutcome {
    std::optional<QString> Failure;
    std::vector<int> LeftOut;  // rows (from 0) that do not score and were not written
};

// Writes the cadets as the recovery copy of unsaved changes: as SaveRosterFile, but the user's alone.
std::optional<QString> SaveRecoveryFile(const QString& path, const Roster& roster);

// Writes every scored cadet of the sheet in fitmark-batch's scored format, replacing the file only
// once all is written; never over one of the inputs.
ExportOutcome ExportScoredFile(const QString& path, const ClassSheetModel& model,
                               const std::vector<std::string>& inputs = {});

}  // namespace classsheet
