// Times the class sheet, measured by one program:
//
//   fitmark-class-harness open ROSTER.csv START_NANOSECONDS_SINCE_EPOCH
//     the chart archive beside this program loaded, the window shown and the roster opened, as
//     fitmark-class starts; at the table's first paint prints the nanoseconds since the moment given
//     (the caller's clock just before it started this program), the peak memory and the processor
//     time (see FirstPaint.h), then ends.
//   fitmark-class-harness edit ROWS EDITS
//     a sheet of ROWS cadets on screen; one cell typed EDITS times over, each edit rescoring its
//     row; prints the median nanoseconds of an edit to the row rescored (edits one after another),
//     and of an edit with the window's follow-up (the summary and the repaint) done each time. Each edit leaves
//     the sheet unsaved, so each one writes the recovery copy too.
//   fitmark-class-harness recovery ROWS WRITES
//     a sheet of ROWS cadets on screen; the recovery copy of the sheet written WRITES times over, as each step
//     that leaves the sheet unsaved writes it (the rows taken from the model, written whole, handed to the disk);
//     prints the median and the slowest nanoseconds of one write.

#include <QAbstractItemView>
#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "bench/FirstPaint.h"
#include "charts/ChartSet.h"
#include "classsheet/ClassSheetModel.h"
#include "classsheet/RosterDocument.h"
#include "classsheet/RosterFile.h"
#include "classsheet/RosterGuard.h"
#include "classsheet/frmClassSheet.h"
#include "platform/DataFolders.h"
#include "roster/ScoringCharts.h"

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitNotStarted = 1;

long long NowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::optional<roster::ScoringCharts> LoadCharts() {
    auto loaded = roster::LoadChartArchive(platform::FindProgramData(charts::kChartArchiveName));
    if (auto* charts = std::get_if<roster::ScoringCharts>(&loaded)) return std::move(*charts);
    std::fprintf(stderr, "the chart archive beside the harness cannot be loaded\n");
    return std::nullopt;
}

int TimeOpen(const QString& rosterPath, long long start) {
    const std::optional<roster::ScoringCharts> charts = LoadCharts();
    if (!charts) return kExitNotStarted;
    FirstPaint firstPaint(start);
    classsheet::frmClassSheet window(*charts);
    window.findChild<QAbstractItemView*>(QStringLiteral("tblCadets"))->viewport()->installEventFilter(&firstPaint);
    window.show();
    if (!window.OpenRoster(rosterPath)) return kExitNotStarted;
    return QApplication::exec();
}

long long Median(std::vector<long long> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

// The window's model showing a new roster of the given number of cadets, each of them scored.
classsheet::ClassSheetModel& ShowCadets(classsheet::frmClassSheet& window, int rows) {
    window.show();
    classsheet::RosterTexts roster(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i)
        roster[static_cast<std::size_t>(i)].Cells = {"Cadet " + std::to_string(i), i % 2 ? "M" : "F",
                                                     std::to_string(20 + i % 60),  std::to_string(i % 30),
                                                     std::to_string(10 + i % 60),  "1:" + std::to_string(30 + i % 30),
                                                     std::to_string(40 + i % 50)};
    classsheet::ClassSheetModel& model = window.Model();
    model.SetRoster(roster);
    QApplication::processEvents();
    return model;
}

int TimeEdits(int rows, int edits) {
    const std::optional<roster::ScoringCharts> charts = LoadCharts();
    if (!charts) return kExitNotStarted;
    classsheet::frmClassSheet window(*charts);
    classsheet::ClassSheetModel& model = ShowCadets(window, rows);
    const QModelIndex cell = model.index(rows / 2, classsheet::kSitUps);
    const auto edit = [&](int i) { model.setData(cell, QString::number(20 + i % 60)); };
    // Edits one after another, as fast typing makes them: each to its row rescored and the views told.
    std::vector<long long> rescored;
    for (int i = 0; i < edits; ++i) {
        const long long start = NowNanoseconds();
        edit(i);
        rescored.push_back(NowNanoseconds() - start);
    }
    QApplication::processEvents();
    // Edits each followed by the window's follow-up: the class summary worked out again and the repaint.
    std::vector<long long> settled;
    for (int i = 0; i < edits; ++i) {
        const long long start = NowNanoseconds();
        edit(i);
        QApplication::processEvents();
        settled.push_back(NowNanoseconds() - start);
    }
    std::printf("%lld %lld\n", Median(rescored), Median(settled));
    // The harness's sheet is no work of anyone's to recover.
    classsheet::RosterDocument::DropRecoveryOf({});
    return 0;
}

int TimeRecoveryWrites(int rows, int writes) {
    const std::optional<roster::ScoringCharts> charts = LoadCharts();
    if (!charts) return kExitNotStarted;
    classsheet::frmClassSheet window(*charts);
    const classsheet::ClassSheetModel& model = ShowCadets(window, rows);
    const QString copy = classsheet::RosterGuard::RecoveryPath({});
    std::vector<long long> times;
    for (int i = 0; i < writes; ++i) {
        const long long start = NowNanoseconds();
        if (const auto failure = classsheet::SaveRecoveryFile(copy, model.EnteredRoster(), {})) {
            std::fprintf(stderr, "the recovery copy cannot be written: %s\n", qPrintable(*failure));
            return kExitNotStarted;
        }
        times.push_back(NowNanoseconds() - start);
    }
    classsheet::RosterDocument::DropRecoveryOf({});
    std::printf("%lld %lld\n", Median(times), *std::ranges::max_element(times));
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const std::string mode = argc == 4 ? argv[1] : "";
    if (mode == "open") return TimeOpen(QString::fromLocal8Bit(argv[2]), std::atoll(argv[3]));
    if (mode == "edit") return TimeEdits(std::atoi(argv[2]), std::atoi(argv[3]));
    if (mode == "recovery") return TimeRecoveryWrites(std::atoi(argv[2]), std::atoi(argv[3]));
    std::fprintf(stderr,
                 "usage: fitmark-class-harness open ROSTER.csv START_NANOSECONDS_SINCE_EPOCH\n"
                 "       fitmark-class-harness edit ROWS EDITS\n"
                 "       fitmark-class-harness recovery ROWS WRITES\n");
    return kExitUsage;
}
