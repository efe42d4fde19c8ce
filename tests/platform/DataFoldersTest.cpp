/*
 * Checks where the program looks for its data file. The fixture builds an install tree in a
 * scratch folder. The tests expect FindProgramData to prefer the copy beside the program, then the
 * data folders in DataFolders' order. When no copy exists, it must return the path beside the
 * program.
 */
#include "platform/DataFolders.h"

#include <gtest/gtest.h>

#include "platform/Paths.h"
#include "tests/ScopedEnvironment.h"
#include "tests/charts/ChartFixtures.h"

namespace {

namespace fs = std::filesystem;
using charts_test::ScratchFolder;
using charts_test::WriteFile;

// An install tree in a scratch folder: ROOT/bin for the program, ROOT/share/fitmark for its data, and two data
// folders of the environment's kind, ROOT/home and ROOT/system.
class DataFoldersTest : public ::testing::Test {
  protected:
    // Every folder a test may search exists but starts empty, so only the files a test writes
    // decide the answer.
    void SetUp() override {
        for (const char* folder : {"bin", "share/fitmark", "home/fitmark", "system/fitmark"})
            fs::create_directories(root_.Path() / folder);
    }

    std::string Program() const { return (root_.Path() / "bin").string(); }
    // make_preferred turns the forward slashes of names such as share/fitmark into the system's
    // separator, so the expected string also matches on Windows.
    std::string In(const std::string& folder) const {
        return (root_.Path() / folder / "charts.sbx").make_preferred().string();
    }

    ScratchFolder root_;
};

TEST_F(DataFoldersTest, TheFileBesideTheProgramComesFirst) {
    WriteFile(In("bin"), "portable");
    WriteFile(In("share/fitmark"), "installed");
    EXPECT_EQ(platform::FindProgramData(Program(), "charts.sbx"), In("bin"));
}

TEST_F(DataFoldersTest, FoundNowhereItIsThePathBesideTheProgram) {
    EXPECT_EQ(platform::FindProgramData(Program(), "charts.sbx"), In("bin"));
    EXPECT_EQ(platform::FindProgramData(Program() + platform::kPathSeparator, "charts.sbx"), In("bin"));
}

TEST_F(DataFoldersTest, TheInstallsOwnShareFolderServesAnInstallMovedElsewhere) {
    // With nothing beside the program, the share folder is found from the program folder's parent:
    // ROOT/bin leads to ROOT/share/fitmark.
    WriteFile(In("share/fitmark"), "installed");
    EXPECT_EQ(platform::FindProgramData(Program(), "charts.sbx"), In("share/fitmark"));
    EXPECT_EQ(platform::FindProgramData(Program() + platform::kPathSeparator, "charts.sbx"), In("share/fitmark"));
}

#ifndef _WIN32
using test_support::ScopedEnvironment;

TEST_F(DataFoldersTest, TheEnvironmentsDataFoldersComeInTheirOrderAndRelativeOnesCountNot) {
    const ScopedEnvironment dataHome("XDG_DATA_HOME", (root_.Path() / "home").string());
    // The relative entry is dropped, so the list holds home, system and then the install's share
    // folder.
    const ScopedEnvironment dataDirs("XDG_DATA_DIRS", "relative/share:" + (root_.Path() / "system").string());
    const std::string r = root_.Path().string();
    EXPECT_EQ(platform::DataFolders(Program()),
              (std::vector<std::string>{r + "/home/fitmark/", r + "/system/fitmark/", r + "/share/fitmark/"}));

    // Files are written from the least to the most preferred folder, so each new one must take
    // over from the last.
    WriteFile(In("share/fitmark"), "installed");
    EXPECT_EQ(platform::FindProgramData(Program(), "charts.sbx"), In("share/fitmark"));
    WriteFile(In("system/fitmark"), "system");
    EXPECT_EQ(platform::FindProgramData(Program(), "charts.sbx"), In("system/fitmark"));
    WriteFile(In("home/fitmark"), "the user's own");
    EXPECT_EQ(platform::FindProgramData(Program(), "charts.sbx"), In("home/fitmark"));
}

TEST_F(DataFoldersTest, UnsetVariablesTakeTheirDefaults) {
    const ScopedEnvironment home("HOME", "/home/grader");
    const ScopedEnvironment dataHome("XDG_DATA_HOME", std::nullopt);
    // An empty XDG_DATA_DIRS counts as unset, giving /usr/local/share and /usr/share; an unset
    // XDG_DATA_HOME becomes HOME/.local/share.
    const ScopedEnvironment dataDirs("XDG_DATA_DIRS", "");
    EXPECT_EQ(platform::DataFolders("/opt/fitmark/bin"),
              (std::vector<std::string>{"/home/grader/.local/share/fitmark/", "/usr/local/share/fitmark/",
                                        "/usr/share/fitmark/", "/opt/fitmark/share/fitmark/"}));
}
#endif

}  // namespace
