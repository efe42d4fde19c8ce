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

}  // namespace
