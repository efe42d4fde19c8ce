#pragma once

// Test helpers around chart files: a fresh scratch folder, the sample chart set, small files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include "charts/ChartSet.h"
#include "platform/Paths.h"

namespace charts_test {

namespace fs = std::filesystem;

inline const std::string kSampleCharts = FITMARK_SAMPLE_CHARTS;    // data/charts
inline const std::string kChartFixtures = FITMARK_CHART_FIXTURES;  // tests/data/charts

// A fresh folder under the system's temporary folder, removed with its content at the end.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::random_device random;
        do {
            path_ = fs::temp_directory_path() / ("fitmark-test-" + std::to_string(random()));
        } while (!fs::create_directory(path_));
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // With a trailing separator, as workspaces and program folders are given.
    std::string Folder() const { return platform::WithTrailingSeparator(path_.string()); }
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

inline void WriteFile(const fs::path& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary);
    file << bytes;
    ASSERT_TRUE(file.good()) << path;
}

inline std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Copies the eleven files of the sample chart set into the folder.
inline void CopySampleChartSet(const fs::path& folder) {
    for (const char* name : charts::kChartSetNames)
        fs::copy_file(fs::path(kSampleCharts) / name, folder / name, fs::copy_options::overwrite_existing);
}

}  // namespace charts_test
