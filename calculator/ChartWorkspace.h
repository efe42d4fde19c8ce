#pragma once

// Fitmark's life cycle around its chart workspace: the folder "tempchart", filled from "charts.sbx" at start
// and deleted at the end.
//
// The workspace sits in the program's folder only for a portable copy: a folder of the user's own that holds the
// program and "charts.sbx" (the build folder is one). An installed Fitmark uses a private folder of the user's
// instead, whoever runs it. Each operation has a form that takes the program's folder, so that tests run the life
// cycle in a folder of their own; the plain forms use AppDir().

#include <string>

namespace calculator {

// Fitmark's exit statuses (a usage error on the command line gives 2).
inline constexpr int kExitSuccess = 0;
// The start failed: the charts are missing or damaged, or no folder could take them.
inline constexpr int kExitStartFailed = 1;
// The start was refused: another Fitmark of the same user is using the same charts.
inline constexpr int kExitAlreadyRunning = 3;

// The folder that holds the program file, with a separator appended unless it ends in one.
std::string AppDir();

// The workspace of the program in that folder, with a trailing separator: the prefix of every chart path.
// Before the start-up sequence has chosen it, and after the end, the one in the program's folder.
std::string ChartWorkspace(const std::string& appDir);
std::string ChartWorkspace();

// Chooses the workspace's folder and takes the lock that keeps a second Fitmark of the same user from it,
// creates or empties the workspace, unpacks the chart archive into it and checks the chart set. The archive is
// the one beside the program, else the one in the data folders of an install. True when the workspace is ready.
// Otherwise the user has seen a message and the program has been ended with kExitStartFailed or
// kExitAlreadyRunning (through CleanUpAndEnd, or directly when the workspace was not made or emptied by this run
// and must stay untouched); the caller returns at once, since a test's end handler returns.
bool PrepareChartWorkspace(const std::string& appDir);
bool PrepareChartWorkspace();

// True when every file of the chart set opens and the chart list holds a pass mark; otherwise
// shows "Corrupt File", calls CleanUpAndEnd and gives false.
bool VerifyCharts(const std::string& appDir);

// Deletes the workspace with everything in it (failures ignored; links in it go as links, and a file or link under
// the workspace's name is never touched), releases the lock and ends the program through the end seam. Only a run
// that holds the workspace deletes it; any other run (a refused start ended by a signal, say) only ends, with the
// exit status of its failed or refused start.
void CleanUpAndEnd(const std::string& appDir);
void CleanUpAndEnd();

}  // namespace calculator
