#pragma once

// Fitmark's life cycle around its chart workspace: the folder "tempchart", filled from "charts.sbx" at start
// and deleted at the end.
//
// The workspace sits in the program's folder while that folder can be written (a portable copy, and the build
// folder); an installed Fitmark, whose folder is read-only, uses a private folder of the user's instead. Each
// operation has a form that takes the program's folder, so that tests run the life cycle in a folder of their
// own; the plain forms use AppDir().

#include <string>

namespace calculator {

// The folder that holds the program file, with a separator appended unless it ends in one.
std::string AppDir();

// The workspace of the program in that folder, with a trailing separator: the prefix of every chart path.
// Before the start-up sequence has chosen it, and after the end, the one in the program's folder.
std::string ChartWorkspace(const std::string& appDir);
std::string ChartWorkspace();

// Chooses the workspace's folder and takes the lock that keeps a second Fitmark of the same user from it,
// creates or empties the workspace, unpacks the chart archive into it and checks the chart set. The archive is
// the one beside the program, else the one in the data folders of an install. True when the workspace is ready.
// Otherwise the user has seen a message and the program has been ended (through CleanUpAndEnd, or directly when
// the workspace was not made or emptied by this run and must stay untouched); the caller returns at once, since
// a test's end handler returns.
bool PrepareChartWorkspace(const std::string& appDir);
bool PrepareChartWorkspace();

// True when every file of the chart set opens and the chart list holds a pass mark; otherwise
// shows "Corrupt File", calls CleanUpAndEnd and gives false.
bool VerifyCharts(const std::string& appDir);

// Deletes the workspace's files and folder (failures ignored; a file or link under the workspace's name is never
// touched), releases the lock and ends the program through the end seam.
void CleanUpAndEnd(const std::string& appDir);
void CleanUpAndEnd();

}  // namespace calculator
