/*
 * Drives the about window through the main window's cmdAbout button and checks what it shows, how
 * its controls are named for accessibility, which keys close it, and how System Info starts a tool
 * or reports that none can be found. Each test builds a fresh main window over a ChartFolder,
 * whose chart list supplies the revision and edition text, while a SeamRecorder records the
 * message boxes raised. PathOverride and, on Windows, SystemInfoToolNamed change where the tool is
 * looked up for one test only and put the old setting back when destroyed. TearDown closes any
 * modal window that a failed check left open.
 */
#include "calculator/frmAbout.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#ifdef _WIN32
#include <windows.h>

#include <optional>
#include <string>
#include <vector>
#endif

#include "WindowTestSupport.h"
#include "calculator/frmMain.h"
#include "tests/ScopedEnvironment.h"

namespace calculator::test {
namespace {

// Fixed opening of the description label; the tests append to it the sentence built from the chart
// list's second line.
constexpr char kDescriptionStart[] = "Specially made for the TN318 NORVEC Physical Training program.  ";

// Sets PATH for one test and puts the old one back.
class PathOverride : public test_support::ScopedEnvironment {
  public:
    // ScopedEnvironment takes the value as a byte string, so the QString is converted through the
    // local 8-bit encoding.
    explicit PathOverride(const QString& path) : ScopedEnvironment("PATH", path.toLocal8Bit().toStdString()) {}
};

// Members are built in declaration order, so the recorder and the chart folder exist before
// frmMain is constructed over the folder's AppDir.
class AboutTest : public ::testing::Test {
  protected:
    AboutTest() { window.move(0, 0); }  // away from the middle, so that a window centred on it would show
    void TearDown() override { CloseLeftoverModals(); }

    SeamRecorder seams;
    ChartFolder charts;
    frmMain window{charts.AppDir()};
};

// Every opening replaces "XXXX" afresh, by the chart list's lines without their outer spaces.
TEST_F(AboutTest, FillsInTheChartEditionAtEveryOpening) {
    // Each pass rewrites the chart list and opens the window again. The first revision's outer
    // spaces are trimmed to r7. The second shows that an XXXX inside the revision itself stays,
    // because the placeholder is filled in afresh at each opening rather than in the text left by
    // the last one.
    for (const auto& [revision, expected] : {std::pair{"  r7  ", "r7"}, std::pair{" r8 XXXX", "r8 XXXX"}}) {
        // The third line is the revision and the second is the edition that the description
        // quotes.
        charts.WriteChartList({"  Sample author  ", "  2026 sample  ", revision, "500"});
        WhileModal([&] { Find<QPushButton>(window, "cmdAbout")->click(); },
                   [&](QWidget& about) {
                       EXPECT_EQ(about.windowTitle(), "About Fitmark");
                       EXPECT_TRUE(IsCentredModalOf(about, window));
                       // Equal minimum and maximum sizes mean the window cannot be resized.
                       EXPECT_EQ(about.minimumSize(), about.maximumSize());
                       EXPECT_EQ(TabOrder(about), (std::vector<QString>{"cmdOK", "cmdSysInfo"}));
                       EXPECT_EQ(Find<QLabel>(about, "lblVersion")->text(),
                                 QStringLiteral("Version 1.1.1 rev. %1").arg(QLatin1String(expected)));
                       EXPECT_EQ(Find<QLabel>(about, "lblDescription")->text(),
                                 QLatin1String(kDescriptionStart) +
                                     "Current charts are designed for the 2026 sample TN318 PT program.");
                       EXPECT_EQ(Find<QLabel>(about, "lblDisclaimer")->text(), "");
                       // The expected size is given in twips and converted to pixels by Px.
                       EXPECT_EQ(about.size(), QSize(Px(5736), Px(3564)));
                       EXPECT_EQ(Find<QLabel>(about, "lblTitle")->font().pointSizeF(), 18);
                       EXPECT_FALSE(Find<QLabel>(about, "picIcon")->pixmap().isNull());
                   });
    }
}

TEST_F(AboutTest, ControlsAreNamedByTheirCaptions) {
    // The window is built directly rather than through cmdAbout, so no modal loop runs; the
    // revision r7 comes from the fixture's own chart folder.
    frmAbout about(window);
    EXPECT_EQ(AccessibleName(*Find<QWidget>(about, "cmdOK")), "OK");
    EXPECT_EQ(AccessibleName(*Find<QWidget>(about, "cmdSysInfo")), "System Info...");
    EXPECT_EQ(AccessibleName(*Find<QWidget>(about, "lblVersion")), "Version 1.1.1 rev. r7");
    EXPECT_EQ(AccessibleName(*Find<QWidget>(about, "lblDescription")),
              QLatin1String(kDescriptionStart) + "Current charts are designed for the 2026 sample TN318 PT program.");
}

TEST_F(AboutTest, EscapeAndEnterOnOkClose) {
    // Escape and Return must each close the window while cmdOK, which has the focus on opening, is
    // focused.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        bool closed = false;
        WhileModal([&] { Find<QPushButton>(window, "cmdAbout")->click(); },
                   [&](QWidget& about) {
                       EXPECT_EQ(about.focusWidget(), Find<QWidget>(about, "cmdOK"));
                       QTest::keyClick(about.focusWidget(), key);
                       // Visibility is read inside the callback, while the window still exists.
                       closed = !about.isVisible();
                   });
        EXPECT_TRUE(closed) << key;
    }
}

TEST_F(AboutTest, WithoutASystemInformationProgramTheMessageShowsAndTheWindowStays) {
    // PATH points only at an empty temporary folder, so no system information program can be found
    // through it.
    QTemporaryDir emptyFolder;
    PathOverride path(emptyFolder.path());
    bool stayedOpen = false;
    WhileModal([&] { Find<QPushButton>(window, "cmdAbout")->click(); },
               [&](QWidget& about) {
                   // Enter presses System Info while it has the focus.
                   QWidget* sysInfo = Find<QWidget>(about, "cmdSysInfo");
                   // The focus is moved first so that Return presses System Info rather than OK,
                   // which has the focus on opening.
                   sysInfo->setFocus();
                   QTest::keyClick(sysInfo, Qt::Key_Return);
                   stayedOpen = about.isVisible();
               });
    EXPECT_TRUE(stayedOpen);
    // Exactly one message is expected, with the program's title and no icon; stayedOpen shows the
    // message did not dismiss the window.
    ASSERT_EQ(seams.Messages.size(), 1u);
    EXPECT_EQ(seams.Messages[0].title, "Fitmark");
    EXPECT_EQ(seams.Messages[0].text, "System Information Is Unavailable At This Time");
    EXPECT_EQ(seams.Messages[0].icon, platform::MessageIcon::None);
}

#ifdef _WIN32
// Names the system information tool where Windows keeps it in the registry, for one test, and puts back what was
// there.
class SystemInfoToolNamed {
  public:
    // Opens the key, creating it if needed, with only query and set rights. If that fails, key_
    // stays null, Written reports false and the destructor does nothing.
    explicit SystemInfoToolNamed(const std::string& path) {
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", 0, nullptr, 0,
                            KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key_, nullptr) != ERROR_SUCCESS) {
            key_ = nullptr;
            return;
        }
        DWORD size = 0;
        // The first query passes no buffer and only learns the size; the second fills a buffer of
        // that size. If no value exists, old_ stays empty and the destructor deletes the value
        // instead of restoring one.
        if (RegQueryValueExA(key_, kValue, nullptr, &oldType_, nullptr, &size) == ERROR_SUCCESS) {
            old_.emplace(size, BYTE{0});
            RegQueryValueExA(key_, kValue, nullptr, &oldType_, old_->data(), &size);
        }
        // The size counts the terminating null, which REG_SZ data carry.
        written_ = RegSetValueExA(key_, kValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                                  static_cast<DWORD>(path.size() + 1)) == ERROR_SUCCESS;
    }
    // Restores the saved bytes with their original type, or deletes the value this object added,
    // then closes the key.
    ~SystemInfoToolNamed() {
        if (key_ == nullptr) return;
        if (old_) {
            RegSetValueExA(key_, kValue, 0, oldType_, old_->data(), static_cast<DWORD>(old_->size()));
        } else {
            RegDeleteValueA(key_, kValue);
        }
        RegCloseKey(key_);
    }
    // Copying is barred because two copies would restore the value twice and close the same key
    // twice.
    SystemInfoToolNamed(const SystemInfoToolNamed&) = delete;
    SystemInfoToolNamed& operator=(const SystemInfoToolNamed&) = delete;

    bool Written() const { return written_; }

  private:
    // Name of the value inside the MSINFO key that holds the tool's path; it is a registry value,
    // not the environment variable.
    static constexpr char kValue[] = "PATH";
    HKEY key_ = nullptr;
    DWORD oldType_ = REG_SZ;
    std::optional<std::vector<BYTE>> old_;
    bool written_ = false;
};

// On Windows the registry names the tool; no PATH is searched.
TEST_F(AboutTest, StartsTheSystemInformationToolThatTheRegistryNames) {
    QTemporaryDir tools;
    const QString program = tools.path() + "/msinfo32.exe";
    // The executable named by SYSTEM_INFO_STAND_IN is copied into a temporary folder, so the
    // registry can name a path the test owns.
    ASSERT_TRUE(QFile::copy(QStringLiteral(SYSTEM_INFO_STAND_IN), program));
    const SystemInfoToolNamed named(QDir::toNativeSeparators(program).toStdString());
    // Writing under HKEY_LOCAL_MACHINE fails without administrator rights, and the test is then
    // skipped rather than failed.
    if (!named.Written()) GTEST_SKIP() << "naming the tool in HKEY_LOCAL_MACHINE needs an administrator";

    WhileModal([&] { Find<QPushButton>(window, "cmdAbout")->click(); },
               [&](QWidget& about) { Find<QPushButton>(about, "cmdSysInfo")->click(); });
    EXPECT_TRUE(seams.Messages.empty());
    // The started program runs on its own, so the test waits up to 30 seconds for a file named
    // after the copy's path with .started appended.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(program + ".started"); }, 30000));
}
#else
TEST_F(AboutTest, StartsTheFirstSystemInformationProgramOnThePath) {
    QTemporaryDir tools;
    const QString marker = tools.path() + "/started";
    // Only the second program of the list is here; it leaves a mark when it runs.
    QFile program(tools.path() + "/hardinfo2");
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    // The script creates or empties the marker file through the shell's ": >" redirection, so its
    // mere existence shows the program ran.
    program.write(QStringLiteral("#!/bin/sh\n: > '%1'\n").arg(marker).toLocal8Bit());
    program.close();
    // The owner's execute bit lets the path search run the script.
    program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A missing folder comes first, so the search must step past it to reach the script.
    PathOverride path(QStringLiteral("/nonexistent:") + tools.path());

    WhileModal([&] { Find<QPushButton>(window, "cmdAbout")->click(); },
               [&](QWidget& about) { Find<QPushButton>(about, "cmdSysInfo")->click(); });
    EXPECT_TRUE(seams.Messages.empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker); }, 30000));
}
#endif

}  // namespace
}  // namespace calculator::test
