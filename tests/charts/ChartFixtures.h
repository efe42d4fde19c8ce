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
#include "tests/ScratchFolder.h"

namespace charts_test {

namespace fs = std::filesystem;

inline const std::string kSampleCharts = FITMARK_SAMPLE_CHARTS;    // data/charts
inline const std::string kChartFixtures = FITMARK_CHART_FIXTURES;  // tests/data/charts

using test_support::ScratchFolder;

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
