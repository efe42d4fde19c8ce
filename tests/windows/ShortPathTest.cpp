/*
 * Tests platform::ShortPathName against the 8.3 names the system reports through FindFirstFileA.
 * The result must end in the lower-cased short names of the folder and file, be all lower case,
 * and be empty for a path that does not exist. Each test works in a fresh folder under the
 * temporary folder, which is removed afterwards.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Paths.h"
#include "platform/ShortPath.h"

namespace {

std::string Lower(std::string text) {
    // The cast to unsigned char keeps bytes above ASCII from reaching std::tolower as negative
    // values.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The system's own 8.3 name of a file, empty when its name needs none.
std::string AlternateName(const std::string& path) {
    WIN32_FIND_DATAA found{};
    const HANDLE search = FindFirstFileA(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return {};
    FindClose(search);
    return found.cAlternateFileName;
}

// A fresh folder of the test's own under the system's temporary folder, named with "\" and ending in "\".
class ShortPathNameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char temp[MAX_PATH];
        ASSERT_GT(GetTempPathA(MAX_PATH, temp), 0u);
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        folder_ = platform::WithTrailingSeparator(std::string(temp) + "Fitmark short path test " + test);
        // A folder left by a run that stopped halfway is removed first, so that create_directory
        // can return true.
        std::filesystem::remove_all(folder_);
        ASSERT_TRUE(std::filesystem::create_directory(folder_));
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string MakeFile(const std::string& name) {
        const std::string path = folder_ + name;
        std::ofstream(path) << "chart";
        return path;
    }

    std::string folder_;
};

TEST_F(ShortPathNameTest, LongNamesEndInTheirLowerCaseShortForms) {
    const std::string path = MakeFile("Situps Chart For Males.Data");
    const std::string fileAlternate = AlternateName(path);
    // The folder's own long name is shortened too.
    const std::string folderAlternate = AlternateName(folder_.substr(0, folder_.size() - 1));
    ASSERT_FALSE(fileAlternate.empty() || folderAlternate.empty()) << "the volume gives no 8.3 names";

    const std::string shortPath = platform::ShortPathName(path);
    EXPECT_TRUE(shortPath.ends_with("\\" + Lower(folderAlternate) + "\\" + Lower(fileAlternate))) << shortPath;
    // Every part of the path is lower-cased, including the temporary folder's part.
    EXPECT_EQ(shortPath, Lower(shortPath));
}

TEST_F(ShortPathNameTest, ShortNameIsOnlyLowerCased) {
    // "CHARTS.SBX" already fits 8.3, so its short form differs from it only in case.
    const std::string path = MakeFile("CHARTS.SBX");
    EXPECT_TRUE(platform::ShortPathName(path).ends_with("\\charts.sbx")) << platform::ShortPathName(path);
}

TEST_F(ShortPathNameTest, MissingPathHasNoShortForm) {
    EXPECT_EQ(platform::ShortPathName(folder_ + "absent.txt"), "");
}

}  // namespace
