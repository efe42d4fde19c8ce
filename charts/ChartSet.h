#pragma once

// The chart set as one whole: the eleven files the chart archive must provide, the start-up check
// both Fitmark and fitmark-batch run on an unpacked set, and its two failure messages.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace charts {

inline constexpr char kChartArchiveName[] = "charts.sbx";

// The files of the chart set, in the order the start-up check tries them (and the archive holds them).
inline constexpr std::array<const char*, 11> kChartSetNames = {
    "situps_m.dat", "situps_f.dat", "pullups_m.dat",  "pullups_f.dat",  "pushups_m.dat", "pushups_f.dat",
    "run_m.dat",    "run_f.dat",    "longjump_m.dat", "longjump_f.dat", "charts.lst"};

// A message of the start-up check: a title and a text of two sentences joined by CR LF.
struct StartupMessage {
    const char* Title;
    const char* Text;
};

inline constexpr StartupMessage kMissingFileMessage = {
    "Missing File",
    "You are missing the 'charts.sbx' file, which contains the charts.\r\n"
    "You need to get this file before you can use this program."};

inline constexpr StartupMessage kCorruptFileMessage = {
    "Corrupt File",
    "Your 'charts.sbx' file, which contains the charts, is corrupted.\r\n"
    "You need to get a new copy of this file before you can use this program."};

inline constexpr StartupMessage kDiskFullMessage = {
    "Disk Full",
    "There is no room on the disk to unpack the charts from the 'charts.sbx' file.\r\n"
    "Make room on the disk, then start this program again."};

inline constexpr StartupMessage kPathTooLongMessage = {
    "Path Too Long",
    "The charts cannot be unpacked from the 'charts.sbx' file: its path, or that of the folder they go to, is too "
    "long.\r\n"
    "Move the program's folder to a place with a shorter path, then start this program again."};

// The message of a chart set that could not be unpacked from its archive into a folder: the archive missing when it
// could not be opened; the disk full when a file of the set could not be written and the folder's disk has no room
// left for what the archive holds (room: its free bytes, nothing when unknown); else the archive corrupted.
const StartupMessage& UnpackFailureMessage(bool archiveOpened, bool fileUnwritten, std::uintmax_t archiveBytes,
                                           std::optional<std::uintmax_t> room);

// The same for the archive and the folder on disk, their size and room looked up; first of all, the path too long
// when the archive's path, or that of a file of the set in the folder, is longer than the system's file calls take
// (neither could be opened, however whole the archive).
const StartupMessage& UnpackFailureMessage(bool archiveOpened, bool fileUnwritten, const std::string& archivePath,
                                           const std::string& folder);

// True when every file of the chart set opens for reading from the workspace (with its trailing
// separator) and the chart list holds a pass mark. Chart files pass however they read.
bool ChartSetComplete(const std::string& workspace);

// One problem a chart set has before it ships.
struct ChartProblem {
    std::string File;  // a name of the chart set
    int Row = 0;       // 1-based row of a chart, 0 when the problem is not a row's
    std::string What;  // what is wrong, in words

    // "FILE: WHAT" or "FILE: row N: WHAT".
    std::string Describe() const;
};

// Every problem of the chart set in the folder (with its trailing separator): missing files,
// damaged rows, rows out of the order the lookup relies on, no open-top row, points that fall as
// results get better, a chart list without a pass mark. Empty when the set is fit to ship.
std::vector<ChartProblem> CheckChartSet(const std::string& folder);

}  // namespace charts
