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
inline constexpr int kExitProblems = 1;  // rows left out, a chart set that fails, a file that cannot be read
inline constexpr int kExitUsage = 2;

// A roster's cadets scored on a chart set's charts.
struct ScoredRoster {
    roster::ScoringCharts Charts;
    std::vector<roster::ScoredCadet> Cadets;  // in the roster's order
    bool AllScored = true;                    // else rows were left out, each reported on err with its line
};

// Loads the chart archive as ScoreRoster does and scores the roster; nothing when the charts or the
// roster cannot be used (the reason reported on err).
std::optional<ScoredRoster> ScoreRosterFile(const std::string& archivePath, const std::string& rosterPath,
                                            std::ostream& err);

// Unpacks the chart archive into a private temporary folder, runs Fitmark's start-up check on it,
// scores every roster row and writes the scored roster to out; rows that cannot be read are
// reported on err with their line numbers and left out.
int ScoreRoster(const std::string& archivePath, const std::string& rosterPath, std::ostream& out, std::ostream& err);

// Unpacks the chart archive into a private temporary folder and writes one line per problem of
// its chart set to out.
int CheckChartArchive(const std::string& archivePath, std::ostream& out, std::ostream& err);

// The command line without the program name: "CHARTS.sbx ROSTER.csv" or "--check CHARTS.sbx".
int RunBatch(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace batch
