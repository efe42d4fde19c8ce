#pragma once

// The chart archive unpacked into a folder of the running program's own under the system's
// temporary folder, checked as Fitmark's start-up checks its workspace, and removed with
// everything in it when the object goes, on every path.

#include <optional>
#include <string>

#include "charts/ChartSet.h"

namespace roster {

class PrivateChartFolder {
  public:
    // A fresh, empty folder only this user can enter; nothing when it cannot be made (the reason in error).
    static std::optional<PrivateChartFolder> Create(std::string& error);

    PrivateChartFolder(PrivateChartFolder&& other) noexcept;
    PrivateChartFolder& operator=(PrivateChartFolder&&) = delete;
    PrivateChartFolder(const PrivateChartFolder&) = delete;
    PrivateChartFolder& operator=(const PrivateChartFolder&) = delete;
    ~PrivateChartFolder();

    // Without a trailing separator.
    const std::string& Path() const { return path_; }

    // With a trailing separator, as chart workspaces are given to the chart code.
    std::string Workspace() const;

    // Unpacks the archive into the folder and checks the set as Fitmark's start-up does: nothing
    // when the set is complete, else Fitmark's message ("Missing File" when the archive cannot be
    // opened, "Corrupt File" for every other failure).
    std::optional<charts::StartupMessage> UnpackChartSet(const std::string& archivePath) const;

  private:
    explicit PrivateChartFolder(std::string path) : path_(std::move(path)) {}
    std::string path_;
};

}  // namespace roster
