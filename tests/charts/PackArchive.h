#pragma once

// Packs files into a chart archive for tests of the programs that unpack one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/Stowbox.h"
#include "charts/ChartSet.h"

namespace charts_test {

// Adds each named file of the folder (with its trailing separator) to the archive, in order.
inline void PackArchive(const std::string& archivePath, const std::string& folder,
                        const std::vector<std::string>& names) {
    for (const std::string& name : names)
        ASSERT_EQ(stowbox::AddFileToCabinet(archivePath, name, folder), stowbox::kSuccess) << name;
}

// The eleven names of the chart set, in the order the archive holds them.
inline std::vector<std::string> ChartSetNames() {
    return {charts::kChartSetNames.begin(), charts::kChartSetNames.end()};
}

}  // namespace charts_test
