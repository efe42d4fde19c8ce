#pragma once

#include <string>
#include <vector>

namespace platform {

// The folders where an install keeps the programs' shared data, each followed by "fitmark" and a separator, in
// the order they are searched: the user's data folder ($XDG_DATA_HOME, else ~/.local/share), the system's data
// folders ($XDG_DATA_DIRS, else /usr/local/share and /usr/share), then the install's own share folder beside the
// program's bin folder, so that an install moved elsewhere still finds its data. Relative entries are ignored.
// On Windows only the install's own share folder is searched.
std::vector<std::string> DataFolders(const std::string& programFolder);

// Where a data file of the programs is: the file beside the program when it is there (a portable copy, and the
// build folder), else the first of the data folders that holds it. When none holds it, the path beside the program,
// so that messages about a missing file name the place where it is first looked for.
std::string FindProgramData(const std::string& fileName);
std::string FindProgramData(const std::string& programFolder, const std::string& fileName);

}  // namespace platform
