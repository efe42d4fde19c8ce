#pragma once

// Fitmark's life cycle around its chart workspace: the folder "tempchart" beside the program,
// filled from "charts.sbx" at start and deleted at the end.
//
// Each operation has a form that takes the program's folder, so that tests run the life cycle
// in a folder of their own; the plain forms use AppDir().

#include <string>

namespace calculator {

// The folder that holds the program file, with a separator appended unless it ends in one.
std::string AppDir();

// The program's folder followed by "tempchart" and a separator: the prefix of every chart path.
std::string ChartWorkspace(const std::string& appDir);
std::string ChartWorkspace();

// Takes the lock that keeps a second Fitmark from the same folder, creates or empties the
// workspace, unpacks the chart archive into it and checks the chart set. True when the workspace
// is ready. Otherwise the user has seen a message and the program has been ended (through
// CleanUpAndEnd, or directly when another copy runs and its workspace must stay untouched);
// the caller returns at once, since a test's end handler returns.
bool PrepareChartWorkspace(const std::string& appDir);
bool PrepareChartWorkspace();

// True when every file of the chart set opens and the chart list holds a pass mark; otherwise
// shows "Corrupt File", calls CleanUpAndEnd and gives false.
bool VerifyCharts(const std::string& appDir);

// Deletes the workspace's files and folder (failures ignored), releases the folder's lock and
// ends the program through the end seam.
void CleanUpAndEnd(const std::string& appDir);
void CleanUpAndEnd();

}  // namespace calculator
