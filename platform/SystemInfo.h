#pragma once

// The system information tool that the About window offers to start.

#include <array>
#include <span>
#include <string>

namespace platform {

// Desktop programs that show the system's information, tried in this order where there is no
// registry to name one.
inline constexpr std::array<const char*, 6> kSystemInfoPrograms = {"kinfocenter", "hardinfo2", "hardinfo",
                                                                   "cpu-x",       "lshw-gtk",  "gnome-system-monitor"};

// The first of the programs found as an executable file in a folder of the PATH-style list
// (folders separated by ':'), as a full path; empty when none is found.
std::string FindOnPath(std::span<const char* const> programs, const std::string& pathList);

// The system information tool. First the registry: the value that names the tool, else the
// tool in the folder that the second value names, when that file exists. Where the registry
// holds nothing (always, outside Windows), the first of kSystemInfoPrograms on the PATH. Empty
// when there is none. A found registry value is given as it stands, even when it names nothing,
// so that starting it fails.
std::string FindSystemInfoTool();

// Starts the program in a normal window that takes the focus, without waiting for it. False when
// it could not be started.
bool StartProgram(const std::string& path);

}  // namespace platform
