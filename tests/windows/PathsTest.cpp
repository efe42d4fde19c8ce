/*
 * Checks that platform::NativePath carries ANSI code page path text to the wide path the system
 * holds, and that platform::PathText carries it back, using a folder name with bytes above ASCII.
 * Both tests skip unless the code page is Windows-1252, because elsewhere the same bytes map to
 * other characters.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Paths.h"

namespace {

// Names with characters of Windows-1252 beyond ASCII, "€" among them, whose byte differs from its code point.
constexpr char kFolder[] = "Charts \x80 caf\xE9";
// The wide counterpart of kFolder that NativePath must yield.
constexpr wchar_t kWideFolder[] = L"Charts \u20AC caf\u00E9";

class NativePath : public ::testing::Test {
  protected:
    void SetUp() override {
        if (GetACP() != 1252) GTEST_SKIP() << "written for the Windows-1252 code page";
    }
};

TEST_F(NativePath, CarriesAnsiNamesToTheLibraryAndBack) {
    const std::string path = std::string("C:\\") + kFolder + "\\situps_m.dat";
    const std::filesystem::path native = platform::NativePath(path);
    EXPECT_EQ(native.wstring(), std::wstring(L"C:\\") + kWideFolder + L"\\situps_m.dat");
    EXPECT_EQ(platform::PathText(native.parent_path()), std::string("C:\\") + kFolder);
    EXPECT_EQ(platform::PathText(native.filename()), "situps_m.dat");
    // A root keeps its separator when it is the parent of a file in it.
    EXPECT_EQ(platform::PathText(platform::NativePath("C:\\fitmark.exe").parent_path()), "C:\\");
}

TEST_F(NativePath, NamesTheFileThatTheNarrowSystemCallsCreate) {
    char temp[MAX_PATH];
    ASSERT_GT(GetTempPathA(MAX_PATH, temp), 0u);
    const std::string folder = std::string(temp) + kFolder;
    // Its result is ignored: it fails when nothing was left behind.
    RemoveDirectoryA(folder.c_str());  // left over from a run that stopped halfway
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    EXPECT_TRUE(std::filesystem::is_directory(platform::NativePath(folder)));
    std::filesystem::remove(platform::NativePath(folder));
    // Removing the folder through the wide path must leave nothing for the narrow call to find.
    EXPECT_EQ(GetFileAttributesA(folder.c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
