#pragma once

// fitmark-batch: a whole roster scored with the charts and the scoring Fitmark uses, and a chart
// set checked before it ships.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "roster/Roster.h"
#include "roster/ScoringCharts.h"

namespace batch {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitProblems = 1;  // rows left out, a chart set that fails, a file that cannot be read or
                                         // is not a regular file
inline constexpr int kExitUsage = 2;

// A row of the roster that does not score: its line and the name typed.
struct LeftOutRow {
    int Line = 0;
    std::string Name;
};

// A roster's cadets scored on a chart set's charts.
struct ScoredRoster {
    roster::ScoringCharts Charts;
    std::vector<roster::ScoredCadet> Cadets;  // in the roster's order
    bool AllScored = true;                    // else rows were left out, each reported on err with its line
    std::vector<LeftOutRow> LeftOut;          // those rows, in the roster's order
};

// Loads the chart archive as ScoreRoster does and scores the roster; nothing when the charts or the
// roster cannot be used (the reason reported on err).
std::optional<ScoredRoster> ScoreRosterFile(const std::string& archivePath, const std::string& rosterPath,
                                            bool acceptImplausible, std::ostream& err);

// Unpacks the chart archive into a private temporary folder, runs Fitmark's start-up check on it,
// reads the roster (a regular file only; read as the class sheet reads it: the separator found from the
// header, Windows-1252 when not UTF-8), scores every row and writes each scored cadet to out as it goes;
// rows that cannot be read, and rows with an implausible result that is neither marked accepted (a
// trailing !) nor accepted by acceptImplausible, are reported on err with their line numbers and left out.
int ScoreRoster(const std::string& archivePath, const std::string& rosterPath, bool acceptImplausible,
                std::ostream& out, std::ostream& err);

// Unpacks the chart archive into a private temporary folder and writes one line per problem of
// its chart set to out.
int CheckChartArchive(const std::string& archivePath, std::ostream& out, std::ostream& err);

// False, with the reason on err, when the tool's standard output was sent into one of the inputs (">>" in a shell),
// which the output would grow or spoil while it is read.
bool StandardOutputSpared(const std::vector<std::string>& inputs, std::ostream& err);

// The command line without the program name: "[--accept-implausible] CHARTS.sbx ROSTER.csv" or
// "--check CHARTS.sbx".
int RunBatch(std::vector<std::string> arguments, std::ostream& out, std::ostream& err);

}  // namespace batch
