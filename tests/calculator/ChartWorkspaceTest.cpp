#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "calculator/ChartWorkspace.h"
#include "platform/gui/MessageBox.h"
#include "tests/SeamRecorder.h"
#include "tests/charts/ChartFixtures.h"
#include "tests/charts/PackArchive.h"

namespace calculator {
namespace {

namespace fs = std::filesystem;
using charts_test::ChartSetNames;
using charts_test::PackArchive;
using charts_test::ScratchFolder;

constexpr char kMissingFileText[] =
    "You are missing the 'charts.sbx' file, which contains the charts.\r\n"
    "You need to get this file before you can use this program.";
constexpr char kCorruptFileText[] =
    "Your 'charts.sbx' file, which contains the charts, is corrupted.\r\n"
    "You need to get a new copy of this file before you can use this program.";

// A program folder of its own for every test; message boxes and the end are recorded.
class ChartWorkspaceTest : public ::testing::Test {
  protected:
    void SetUp() override { charts_test::CopySampleChartSet(source_.Path()); }

    std::string AppFolder() const { return app_.Folder(); }
    std::string ArchivePath() const { return AppFolder() + "charts.sbx"; }
    fs::path Workspace() const { return app_.Path() / "tempchart"; }
    void PackSource(const std::vector<std::string>& names) { PackArchive(ArchivePath(), source_.Folder(), names); }

    void ExpectWorkspaceHoldsTheChartSet() const {
        for (const std::string& name : ChartSetNames())
            EXPECT_EQ(charts_test::ReadFile(Workspace() / name), charts_test::ReadFile(source_.Path() / name)) << name;
    }

    void ExpectOneMessage(const std::string& title, const std::string& text) const {
        ASSERT_EQ(seams_.Messages.size(), 1u);
        EXPECT_EQ(seams_.Messages[0].title.toStdString(), title);
        EXPECT_EQ(seams_.Messages[0].text.toStdString(), text);
        EXPECT_EQ(seams_.Messages[0].icon, platform::MessageIcon::Critical);
    }

    ScratchFolder app_;
    ScratchFolder source_;
    test_support::SeamRecorder seams_;
};

TEST_F(ChartWorkspaceTest, FirstStartFillsTheWorkspaceAndTheEndRemovesIt) {
    PackSource(ChartSetNames());
    ASSERT_TRUE(PrepareChartWorkspace(AppFolder()));
    EXPECT_TRUE(seams_.Messages.empty());
    EXPECT_EQ(seams_.Ends, 0);
    ExpectWorkspaceHoldsTheChartSet();

    CleanUpAndEnd(AppFolder());
    EXPECT_EQ(seams_.Ends, 1);
    EXPECT_FALSE(fs::exists(Workspace()));
    EXPECT_TRUE(fs::exists(ArchivePath()));
}

TEST_F(ChartWorkspaceTest, LeftOverWorkspaceIsEmptiedBeforeTheArchiveIsUnpacked) {
    PackSource(ChartSetNames());
    fs::create_directory(Workspace());
    charts_test::WriteFile(Workspace() / "stale.txt", "old");
    charts_test::WriteFile(Workspace() / "situps_m.dat", "old chart");
    ASSERT_TRUE(PrepareChartWorkspace(AppFolder()));
    EXPECT_FALSE(fs::exists(Workspace() / "stale.txt"));
    ExpectWorkspaceHoldsTheChartSet();
    CleanUpAndEnd(AppFolder());
    EXPECT_FALSE(fs::exists(Workspace()));
}

struct FailedStartCase {
    const char* Name;
    std::function<void()> Arrange;
    const char* Title;
    const char* Text;
};

TEST_F(ChartWorkspaceTest, FailedStartShowsItsMessageEndsAndLeavesNoWorkspace) {
    std::vector<std::string> tenOfEleven = ChartSetNames();
    tenOfEleven.erase(tenOfEleven.begin() + 4);
    const FailedStartCase cases[] = {
        {"no archive", [] {}, "Missing File", kMissingFileText},
        {"archive of length 0", [this] { charts_test::WriteFile(ArchivePath(), ""); }, "Corrupt File",
         kCorruptFileText},
        {"ten of the eleven files", [&] { PackSource(tenOfEleven); }, "Corrupt File", kCorruptFileText},
        {"a chart list without a pass mark",
         [this] {
             charts_test::WriteFile(source_.Path() / "charts.lst", "By\r\nFor\r\nRevision\r\n");
             PackSource(ChartSetNames());
         },
         "Corrupt File", kCorruptFileText},
    };
    for (const FailedStartCase& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove(ArchivePath());
        charts_test::CopySampleChartSet(source_.Path());
        seams_.Messages.clear();
        seams_.Ends = 0;
        c.Arrange();

        EXPECT_FALSE(PrepareChartWorkspace(AppFolder()));
        ExpectOneMessage(c.Title, c.Text);
        EXPECT_EQ(seams_.Ends, 1);
        EXPECT_FALSE(fs::exists(Workspace()));
    }
}

TEST_F(ChartWorkspaceTest, ExtraMembersAreUnpackedAndGoWithTheWorkspace) {
    charts_test::WriteFile(source_.Path() / "notes.txt", "not a chart");
    std::vector<std::string> names = ChartSetNames();
    names.push_back("notes.txt");
    PackSource(names);
    ASSERT_TRUE(PrepareChartWorkspace(AppFolder()));
    EXPECT_TRUE(fs::exists(Workspace() / "notes.txt"));
    CleanUpAndEnd(AppFolder());
    EXPECT_FALSE(fs::exists(Workspace()));
}

TEST_F(ChartWorkspaceTest, EmptyChartFilePassesTheCheck) {
    charts_test::WriteFile(source_.Path() / "run_f.dat", "");
    PackSource(ChartSetNames());
    EXPECT_TRUE(PrepareChartWorkspace(AppFolder()));
    EXPECT_TRUE(seams_.Messages.empty());
    CleanUpAndEnd(AppFolder());
}

TEST_F(ChartWorkspaceTest, SecondCopyIsRefusedAndLeavesTheFirstOnesWorkspaceAlone) {
    PackSource(ChartSetNames());
    ASSERT_TRUE(PrepareChartWorkspace(AppFolder()));

    EXPECT_FALSE(PrepareChartWorkspace(AppFolder()));
    ExpectOneMessage("Fitmark",
                     "Fitmark is already running from this folder, and both would use the same charts.\r\n"
                     "Close the other Fitmark before you start it again.");
    EXPECT_EQ(seams_.Ends, 1);
    ExpectWorkspaceHoldsTheChartSet();

    // The first copy's end releases the folder for the next start.
    CleanUpAndEnd(AppFolder());
    EXPECT_FALSE(fs::exists(Workspace()));
    EXPECT_TRUE(PrepareChartWorkspace(AppFolder()));
    CleanUpAndEnd(AppFolder());
}

TEST_F(ChartWorkspaceTest, RunThatCrashedDoesNotBlockTheNextStart) {
    PackSource(ChartSetNames());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(PrepareChartWorkspace(AppFolder()) ? 0 : 1);  // ends without clean-up
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(fs::exists(Workspace() / "charts.lst"));

    EXPECT_TRUE(PrepareChartWorkspace(AppFolder()));
    EXPECT_TRUE(seams_.Messages.empty());
    CleanUpAndEnd(AppFolder());
    EXPECT_FALSE(fs::exists(Workspace()));
}

TEST(ChartWorkspacePaths, WorkspaceSitsInTheProgramFolder) {
    EXPECT_EQ(ChartWorkspace("/"), "/tempchart/");  // a root folder gets no second separator
    EXPECT_EQ(ChartWorkspace("/opt/fitmark/"), "/opt/fitmark/tempchart/");
    EXPECT_TRUE(AppDir().ends_with('/'));
    EXPECT_EQ(ChartWorkspace(), AppDir() + "tempchart/");
}

}  // namespace
}  // namespace calculator
