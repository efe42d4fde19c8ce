#pragma once

// Every chart of a chart set and its chart list, read into memory once, so that a whole class is
// scored without touching a file again; and the chart set loaded straight from its archive.

#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "charts/ChartFile.h"
#include "charts/ChartSet.h"
#include "charts/Scoring.h"
#include "charts/TestKind.h"

namespace roster {

class ScoringCharts {
  public:
    // The charts in the workspace (with its trailing separator); nothing when the chart list
    // holds no pass mark. A chart that cannot be read scores -1, as in Fitmark.
    static std::optional<ScoringCharts> Read(const std::string& workspace);

    // The points of each test, the total and the verdict, exactly as Fitmark's results window has them.
    charts::ScoreSummary Score(const charts::Results& results) const;

    // The chart list: the chart edition's three lines and the pass mark.
    const charts::ChartList& List() const { return list_; }
    std::int32_t PassMark() const { return list_.MinimumPoints; }

  private:
    static constexpr int kGenderCount = 2;
    const std::vector<charts::ChartRow>& RowsFor(charts::Gender gender, int kind) const;

    std::array<std::array<std::vector<charts::ChartRow>, charts::kTestKindCount>, kGenderCount> rows_;
    charts::ChartList list_;
};

// Why a chart archive could not be loaded: Fitmark's start-up message for an archive that is
// missing or fails the check, or else the reason the private folder could not be made.
struct ChartLoadFailure {
    std::optional<charts::StartupMessage> Startup;
    std::string FolderProblem;
};

// Unpacks the archive into a private temporary folder, checks it as Fitmark's start-up does and
// reads every chart into memory. The folder is gone again when this returns, whatever happened.
std::variant<ScoringCharts, ChartLoadFailure> LoadChartArchive(const std::string& archivePath);

}  // namespace roster
