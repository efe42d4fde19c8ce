#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <iterator>

#include "calculator/ChartWorkspace.h"
#include "platform/UserFolders.h"
#include "platform/gui/EndProgram.h"
#include "platform/gui/MessageBox.h"
#include "tests/ScopedEnvironment.h"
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
constexpr char kSecondCopyText[] =
    "Fitmark is already running from this folder, and both would use the same charts.\r\n"
    "Close the other Fitmark before you start it again.";

// A program folder of its own for every test, and a runtime folder of its own for the user's private work folder;
// message boxes and the end are recorded.
class ChartWorkspaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        charts_test::CopySampleChartSet(source_.Path());
        fs::permissions(userRuntime_.Path(), fs::perms::owner_all);
    }

    std::string AppFolder() const { return app_.Folder(); }
    std::string ArchivePath() const { return AppFolder() + "charts.sbx"; }
    fs::path Workspace() const { return app_.Path() / "tempchart"; }
    // The workspace of a program that is no portable copy.
    fs::path PrivateWorkspace() const { return userRuntime_.Path() / "fitmark" / "tempchart"; }
    void PackSource(const std::vector<std::string>& names) { PackArchive(ArchivePath(), source_.Folder(), names); }

    void ExpectWorkspaceHoldsTheChartSet() const { ExpectWorkspaceHoldsTheChartSet(Workspace()); }
    void ExpectWorkspaceHoldsTheChartSet(const fs::path& workspace) const {
        for (const std::string& name : ChartSetNames())
            EXPECT_EQ(charts_test::ReadFile(workspace / name), charts_test::ReadFile(source_.Path() / name)) << name;
    }

    void ExpectOneMessage(const std::string& title, const std::string& text) const {
        ASSERT_EQ(seams_.Messages.size(), 1u);
        EXPECT_EQ(seams_.Messages[0].title.toStdString(), title);
        EXPECT_EQ(seams_.Messages[0].text.toStdString(), text);
        EXPECT_EQ(seams_.Messages[0].icon, platform::MessageIcon::Critical);
    }

    ScratchFolder app_;
    ScratchFolder source_;
    ScratchFolder userRuntime_;
    const test_support::ScopedEnvironment runtimeFolder_{"XDG_RUNTIME_DIR", userRuntime_.Path().string()};
    test_support::SeamRecorder seams_;
};

TEST_F(ChartWorkspaceTest, FirstStartFillsTheWorkspaceAndTheEndRemovesIt) {
    PackSource(ChartSetNames());
    ASSERT_TRUE(PrepareChartWorkspace(AppFolder()));
    EXPECT_TRUE(seams_.Messages.empty());
    EXPECT_EQ(seams_.Ends, 0);
    EXPECT_EQ(ChartWorkspace(AppFolder()), AppFolder() + "tempchart/");  // a portable copy's folder holds it
    ExpectWorkspaceHoldsTheChartSet();

    CleanUpAndEnd(AppFolder());
    EXPECT_EQ(seams_.Ends, 1);
    EXPECT_EQ(platform::LastEndStatus(), kExitSuccess);
    EXPECT_FALSE(fs::exists(Workspace()));
    EXPECT_TRUE(fs::exists(ArchivePath()));
}

// Subfolders and links that a run left in the workspace go whole; a link goes as a link, and what it points to
// outside the workspace stays.
TEST_F(ChartWorkspaceTest, LeftOverSubfoldersAndLinksAreRemovedWithoutFollowingTheLinks) {
    PackSource(ChartSetNames());
    const ScratchFolder usersFolder;
    charts_test::WriteFile(usersFolder.Path() / "thesis.txt", "the user's own work");
    fs::create_directories(Workspace() / "sub" / "deeper");
    charts_test::WriteFile(Workspace() / "sub" / "deeper" / "stale.txt", "old");
    fs::create_directory_symlink(usersFolder.Path(), Workspace() / "sub" / "to-folder");
    fs::create_directory_symlink(usersFolder.Path(), Workspace() / "to-folder");
    fs::create_symlink(usersFolder.Path() / "thesis.txt", Workspace() / "to-file");

    ASSERT_TRUE(PrepareChartWorkspace(AppFolder()));
    for (const char* gone : {"sub", "to-folder", "to-file"})
        EXPECT_FALSE(fs::exists(fs::symlink_status(Workspace() / gone))) << gone;
    ExpectWorkspaceHoldsTheChartSet();

    // The same at the end, for what appeared in the workspace while the run went on.
    fs::create_directories(Workspace() / "made" / "later");
    fs::create_directory_symlink(usersFolder.Path(), Workspace() / "made" / "link");
    CleanUpAndEnd(AppFolder());
    EXPECT_FALSE(fs::exists(fs::symlink_status(Workspace())));
    EXPECT_EQ(charts_test::ReadFile(usersFolder.Path() / "thesis.txt"), "the user's own work");
    EXPECT_EQ(std::distance(fs::directory_iterator(usersFolder.Path()), fs::directory_iterator()), 1);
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
        EXPECT_EQ(platform::LastEndStatus(), kExitStartFailed);
        EXPECT_FALSE(fs::exists(Workspace()));
        EXPECT_FALSE(fs::exists(PrivateWorkspace()));  // where a folder without the archive unpacks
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
    ExpectOneMessage("Fitmark", kSecondCopyText);
    EXPECT_EQ(seams_.Ends, 1);
    EXPECT_EQ(platform::LastEndStatus(), kExitAlreadyRunning);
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

// A user's file, a link to a user's folder and a dangling link under the workspace's name: Fitmark made or
// emptied none of them, so each stays as it is and the start ends with a message of its own.
TEST_F(ChartWorkspaceTest, FileOrLinkUnderTheWorkspacesNameStaysUntouched) {
    PackSource(ChartSetNames());
    const ScratchFolder usersFolder;
    charts_test::WriteFile(usersFolder.Path() / "thesis.txt", "the user's own work");
    const std::string usersBytes("user data\r\n\0\xff", 13);
    const std::string expectedText = "Fitmark unpacks its charts into the folder '" + AppFolder() +
                                     "tempchart', but a file of that name is in the way.\r\n"
                                     "Move or rename that file, then start Fitmark again.";
    const struct {
        const char* Name;
        std::function<void()> Arrange;
        std::function<void()> ExpectUntouched;
    } cases[] = {
        {"a regular file", [&] { charts_test::WriteFile(Workspace(), usersBytes); },
         [&] { EXPECT_EQ(charts_test::ReadFile(Workspace()), usersBytes); }},
        {"a link to a user's folder", [&] { fs::create_directory_symlink(usersFolder.Path(), Workspace()); },
         [&] {
             EXPECT_EQ(fs::read_symlink(Workspace()), usersFolder.Path());
             EXPECT_EQ(charts_test::ReadFile(usersFolder.Path() / "thesis.txt"), "the user's own work");
             EXPECT_FALSE(fs::exists(usersFolder.Path() / "charts.lst"));
         }},
        {"a dangling link", [this] { fs::create_symlink("nowhere", Workspace()); },
         [this] { EXPECT_EQ(fs::read_symlink(Workspace()), "nowhere"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove(Workspace());
        seams_.Messages.clear();
        seams_.Ends = 0;
        c.Arrange();

        EXPECT_FALSE(PrepareChartWorkspace(AppFolder()));
        ExpectOneMessage("Fitmark", expectedText);
        EXPECT_EQ(seams_.Ends, 1);
        EXPECT_EQ(platform::LastEndStatus(), kExitStartFailed);
        c.ExpectUntouched();
        // The end of the window that follows removes nothing either.
        CleanUpAndEnd(AppFolder());
        c.ExpectUntouched();
    }
}

// An installed Fitmark: its archive is in the data folder beside the program's folder, and its workspace in the
// user's private folder, even where the program's folder can be written (as root can write any).
TEST_F(ChartWorkspaceTest, InstalledProgramUnpacksTheDataFoldersArchiveIntoThePrivateFolder) {
    const fs::path program = app_.Path() / "bin";
    const fs::path data = app_.Path() / "share" / "fitmark";
    fs::create_directories(program);
    fs::create_directories(data);
    PackArchive((data / "charts.sbx").string(), source_.Folder(), ChartSetNames());
    const std::string appDir = program.string() + "/";
    ASSERT_TRUE(platform::IsUsersOwnFolder(appDir));

    ASSERT_TRUE(PrepareChartWorkspace(appDir));
    EXPECT_EQ(ChartWorkspace(appDir), PrivateWorkspace().string() + "/");
    ExpectWorkspaceHoldsTheChartSet(PrivateWorkspace());
    EXPECT_TRUE(fs::is_empty(program));
    CleanUpAndEnd(appDir);
    EXPECT_FALSE(fs::exists(PrivateWorkspace()));
    EXPECT_TRUE(fs::is_empty(program));
}

// Only a folder of the user's own that holds the program and the archive is a portable copy.
TEST_F(ChartWorkspaceTest, AProgramFolderOfAnotherUsersIsNoPortableCopy) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a folder away and still write it";
    const passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    PackSource(ChartSetNames());
    ASSERT_EQ(chown(app_.Path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);

    ASSERT_TRUE(PrepareChartWorkspace(AppFolder()));
    EXPECT_EQ(ChartWorkspace(AppFolder()), PrivateWorkspace().string() + "/");
    EXPECT_FALSE(fs::exists(Workspace()));
    CleanUpAndEnd(AppFolder());
    EXPECT_FALSE(fs::exists(PrivateWorkspace()));
}

// A program folder that the user cannot write, as an install's is. The steps run in a child process: as root,
// which every folder lets in, the child takes the rights of "nobody"; otherwise the folder is made read-only. The
// child finds its temporary folder and runtime folder where the test puts them.
class ReadOnlyProgramFolderTest : public ChartWorkspaceTest {
  protected:
    void SetUp() override {
        ChartWorkspaceTest::SetUp();
        PackSource(ChartSetNames());
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            ASSERT_NE(nobody, nullptr);
            user_ = nobody->pw_uid;
            group_ = nobody->pw_gid;
        }
        for (const fs::path& folder : {temporary_.Path(), runtime_.Path()}) GiveToUser(folder);
        fs::permissions(runtime_.Path(), fs::perms::owner_all);
        fs::permissions(app_.Path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    }

    void GiveToUser(const fs::path& folder) const {
        if (geteuid() != 0) return;
        ASSERT_EQ(chown(folder.c_str(), user_, group_), 0) << folder;
    }

    // Runs the steps as the user in a child process with the given runtime folder (none when empty); their
    // failures are the child's, and its exit status carries them back.
    void RunAsUser(const std::function<void()>& steps, const std::string& runtimeFolder = "") const {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (geteuid() == 0 && (setgid(group_) != 0 || setuid(user_) != 0)) _exit(2);
            setenv("TMPDIR", temporary_.Path().c_str(), 1);
            if (runtimeFolder.empty()) {
                unsetenv("XDG_RUNTIME_DIR");
            } else {
                setenv("XDG_RUNTIME_DIR", runtimeFolder.c_str(), 1);
            }
            steps();
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the steps failed in the child";
    }

    uid_t User() const { return geteuid() == 0 ? user_ : geteuid(); }
    fs::path TemporaryWorkFolder() const { return temporary_.Path() / ("fitmark-" + std::to_string(User())); }

    // The start in the private work folder, and its end: the folder stays, private and empty.
    void StartAndEndIn(const fs::path& workFolder) {
        ASSERT_TRUE(PrepareChartWorkspace(AppFolder()));
        EXPECT_TRUE(seams_.Messages.empty());
        EXPECT_EQ(ChartWorkspace(AppFolder()), (workFolder / "tempchart").string() + "/");
        EXPECT_TRUE(fs::exists(workFolder / "tempchart" / "charts.lst"));
        EXPECT_EQ(fs::status(workFolder).permissions(), fs::perms::owner_all);
        CleanUpAndEnd(AppFolder());
        EXPECT_FALSE(fs::exists(workFolder / "tempchart"));
        EXPECT_EQ(ChartWorkspace(AppFolder()), AppFolder() + "tempchart/");
    }

    ScratchFolder temporary_;
    ScratchFolder runtime_;
    uid_t user_ = 0;
    gid_t group_ = 0;
};

TEST_F(ReadOnlyProgramFolderTest, WorkspaceGoesToTheRuntimeFolderElseTheTemporaryFolder) {
    RunAsUser([&] { StartAndEndIn(runtime_.Path() / "fitmark"); }, runtime_.Path().string());
    RunAsUser([&] { StartAndEndIn(TemporaryWorkFolder()); });
    // A runtime folder that others may enter is no private place.
    fs::permissions(runtime_.Path(), fs::perms::group_exec, fs::perm_options::add);
    RunAsUser([&] { StartAndEndIn(TemporaryWorkFolder()); }, runtime_.Path().string());
    EXPECT_FALSE(fs::exists(Workspace()));  // nothing was made in the program's folder
}

TEST_F(ReadOnlyProgramFolderTest, WorkspaceLeftByACrashedRunIsEmptiedAndRemovedAsInTheProgramFolder) {
    RunAsUser([&] {
        ASSERT_TRUE(PrepareChartWorkspace(AppFolder()));
        charts_test::WriteFile(TemporaryWorkFolder() / "tempchart" / "stale.txt", "old");
        _exit(0);  // ends without clean-up, and without giving up the lock: the system drops it
    });
    ASSERT_TRUE(fs::exists(TemporaryWorkFolder() / "tempchart" / "stale.txt"));

    RunAsUser([&] {
        ASSERT_TRUE(PrepareChartWorkspace(AppFolder()));
        EXPECT_FALSE(fs::exists(TemporaryWorkFolder() / "tempchart" / "stale.txt"));
        ExpectWorkspaceHoldsTheChartSet(fs::path(ChartWorkspace(AppFolder())));
        CleanUpAndEnd(AppFolder());
    });
    EXPECT_FALSE(fs::exists(TemporaryWorkFolder() / "tempchart"));
}

TEST_F(ReadOnlyProgramFolderTest, SecondCopyOfTheSameUserIsRefused) {
    RunAsUser([&] {
        ASSERT_TRUE(PrepareChartWorkspace(AppFolder()));
        EXPECT_FALSE(PrepareChartWorkspace(AppFolder()));
        ExpectOneMessage("Fitmark", kSecondCopyText);
        EXPECT_TRUE(fs::exists(TemporaryWorkFolder() / "tempchart" / "charts.lst"));
        CleanUpAndEnd(AppFolder());
    });
}

// A work folder that someone else could enter, or a link in its place, may hold files planted for Fitmark to
// read, or be there only to keep Fitmark from starting: it is left as it is, and the run unpacks into a fresh
// private folder of its own, which goes with it at the end.
TEST_F(ReadOnlyProgramFolderTest, SquattedWorkFolderGivesWayToAFreshOne) {
    const ScratchFolder elsewhere;
    struct Case {
        const char* Name;
        std::function<void()> Squat;
    };
    std::vector<Case> cases = {
        {"a folder that others may enter",
         [&] {
             fs::create_directory(TemporaryWorkFolder());
             GiveToUser(TemporaryWorkFolder());
             fs::permissions(TemporaryWorkFolder(),
                             fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
         }},
        {"a link to a folder of the user's",
         [&] {
             GiveToUser(elsewhere.Path());
             fs::permissions(elsewhere.Path(), fs::perms::owner_all);
             fs::create_directory_symlink(elsewhere.Path(), TemporaryWorkFolder());
         }},
    };
    // As root the user is "nobody", and root is the other user who made the folder first.
    if (geteuid() == 0)
        cases.push_back({"another user's private folder", [&] {
                             fs::create_directory(TemporaryWorkFolder());
                             fs::permissions(TemporaryWorkFolder(), fs::perms::owner_all);
                         }});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove(TemporaryWorkFolder());
        c.Squat();
        const auto squatted = fs::symlink_status(TemporaryWorkFolder());
        RunAsUser([&] {
            ASSERT_TRUE(PrepareChartWorkspace(AppFolder()));
            EXPECT_TRUE(seams_.Messages.empty());
            const fs::path fresh = fs::path(ChartWorkspace(AppFolder())).parent_path().parent_path();
            EXPECT_EQ(fresh.parent_path(), temporary_.Path());
            EXPECT_NE(fresh, TemporaryWorkFolder());
            EXPECT_EQ(fs::status(fresh).permissions(), fs::perms::owner_all);
            ExpectWorkspaceHoldsTheChartSet(fresh / "tempchart");
            CleanUpAndEnd(AppFolder());
            EXPECT_EQ(platform::LastEndStatus(), kExitSuccess);
            EXPECT_FALSE(fs::exists(fresh));  // made for the run, it goes with it
        });
        EXPECT_EQ(fs::symlink_status(TemporaryWorkFolder()).type(), squatted.type());
        EXPECT_EQ(fs::symlink_status(TemporaryWorkFolder()).permissions(), squatted.permissions());
        EXPECT_TRUE(fs::is_empty(elsewhere.Path()));
        // Only the squatted name is left in the temporary folder.
        EXPECT_EQ(std::distance(fs::directory_iterator(temporary_.Path()), fs::directory_iterator()), 1);
    }
}

TEST(ChartWorkspacePaths, WorkspaceSitsInTheProgramFolder) {
    EXPECT_EQ(ChartWorkspace("/"), "/tempchart/");  // a root folder gets no second separator
    EXPECT_EQ(ChartWorkspace("/opt/fitmark/"), "/opt/fitmark/tempchart/");
    EXPECT_TRUE(AppDir().ends_with('/'));
    EXPECT_EQ(ChartWorkspace(), AppDir() + "tempchart/");
}

}  // namespace
}  // namespace calculator
