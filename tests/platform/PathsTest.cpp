/*
 * Checks the path helpers. WithTrailingSeparator adds a separator only when none ends the path,
 * even to an empty one. ExecutableFolder gives an existing folder with no trailing separator.
 * PathTooLong flags an overlong single name or an overlong whole path.
 */
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(Paths, TheSeparatorIsAppendedOnlyWhenMissing) {
    const std::string sep(1, platform::kPathSeparator);
    EXPECT_EQ(platform::WithTrailingSeparator("charts"), "charts" + sep);
    EXPECT_EQ(platform::WithTrailingSeparator("charts" + sep), "charts" + sep);
    EXPECT_EQ(platform::WithTrailingSeparator(""), sep);
}

TEST(Paths, TheProgramFolderHoldsTheRunningTest) {
    const std::string folder = platform::ExecutableFolder();
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_NE(folder.back(), platform::kPathSeparator);
}

// No system takes a name of more than 255 characters, nor a path of 40,000; a path of many short names is long only
// as a whole.
TEST(Paths, APathTooLongForTheFileCallsIsToldApart) {
    const std::string sep(1, platform::kPathSeparator);
    const std::string root = platform::WithTrailingSeparator(platform::ExecutableFolder());
    std::string manyNames;
    while (manyNames.size() < 40'000) manyNames += "folder" + sep;
    // A 255-character name passes and a 256-character one fails, alone or inside a real path;
    // 40,000 characters of seven-character names fail only as a whole.
    const std::pair<std::string, bool> cases[] = {
        {root + "charts.sbx", false},
        {std::string(255, 'n'), false},
        {std::string(256, 'n'), true},
        {root + std::string(256, 'n') + sep + "charts.sbx", true},
        {root + manyNames + "charts.sbx", true},
    };
    // The path's size is printed on failure, since the paths are too long to read.
    for (const auto& [path, tooLong] : cases) EXPECT_EQ(platform::PathTooLong(path), tooLong) << path.size();
}

}  // namespace
