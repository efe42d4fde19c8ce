#include "calculator/frmAbout.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "WindowTestSupport.h"
#include "calculator/frmMain.h"

namespace calculator::test {
namespace {

constexpr char kDescriptionStart[] = "Specially made for the TN318 NORVEC Physical Training program.  ";

// Sets PATH for one test and puts the old one back.
class PathOverride {
  public:
    explicit PathOverride(const QString& path) : old_(qgetenv("PATH")) { qputenv("PATH", path.toLocal8Bit()); }
    ~PathOverride() { qputenv("PATH", old_); }

  private:
    QByteArray old_;
};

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
    for (const auto& [revision, expected] : {std::pair{"  r7  ", "r7"}, std::pair{" r8 XXXX", "r8 XXXX"}}) {
        charts.WriteChartList({"  Sample author  ", "  2026 sample  ", revision, "500"});
        WhileModal([&] { Find<QPushButton>(window, "cmdAbout")->click(); },
                   [&](QWidget& about) {
                       EXPECT_EQ(about.windowTitle(), "About Fitmark");
                       EXPECT_TRUE(IsCentredModalOf(about, window));
                       EXPECT_EQ(about.minimumSize(), about.maximumSize());
                       EXPECT_EQ(TabOrder(about), (std::vector<QString>{"cmdOK", "cmdSysInfo"}));
                       EXPECT_EQ(Find<QLabel>(about, "lblVersion")->text(),
                                 QStringLiteral("Version 1.1.1 rev. %1").arg(QLatin1String(expected)));
                       EXPECT_EQ(Find<QLabel>(about, "lblDescription")->text(),
                                 QLatin1String(kDescriptionStart) +
                                     "Current charts are designed for the 2026 sample TN318 PT program.");
                       EXPECT_EQ(Find<QLabel>(about, "lblDisclaimer")->text(), "");
                       EXPECT_EQ(about.size(), QSize(Px(5736), Px(3564)));
                       EXPECT_EQ(Find<QLabel>(about, "lblTitle")->font().pointSizeF(), 18);
                       EXPECT_FALSE(Find<QLabel>(about, "picIcon")->pixmap().isNull());
                   });
    }
}

TEST_F(AboutTest, ControlsAreNamedByTheirCaptions) {
    frmAbout about(window);
    EXPECT_EQ(AccessibleName(*Find<QWidget>(about, "cmdOK")), "OK");
    EXPECT_EQ(AccessibleName(*Find<QWidget>(about, "cmdSysInfo")), "System Info...");
    EXPECT_EQ(AccessibleName(*Find<QWidget>(about, "lblVersion")), "Version 1.1.1 rev. r7");
    EXPECT_EQ(AccessibleName(*Find<QWidget>(about, "lblDescription")),
              QLatin1String(kDescriptionStart) + "Current charts are designed for the 2026 sample TN318 PT program.");
}

TEST_F(AboutTest, EscapeAndEnterOnOkClose) {
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        bool closed = false;
        WhileModal([&] { Find<QPushButton>(window, "cmdAbout")->click(); },
                   [&](QWidget& about) {
                       EXPECT_EQ(about.focusWidget(), Find<QWidget>(about, "cmdOK"));
                       QTest::keyClick(about.focusWidget(), key);
                       closed = !about.isVisible();
                   });
        EXPECT_TRUE(closed) << key;
    }
}

TEST_F(AboutTest, WithoutASystemInformationProgramTheMessageShowsAndTheWindowStays) {
    QTemporaryDir emptyFolder;
    PathOverride path(emptyFolder.path());
    bool stayedOpen = false;
    WhileModal([&] { Find<QPushButton>(window, "cmdAbout")->click(); },
               [&](QWidget& about) {
                   // Enter presses System Info while it has the focus.
                   QWidget* sysInfo = Find<QWidget>(about, "cmdSysInfo");
                   sysInfo->setFocus();
                   QTest::keyClick(sysInfo, Qt::Key_Return);
                   stayedOpen = about.isVisible();
               });
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(seams.Messages.size(), 1u);
    EXPECT_EQ(seams.Messages[0].title, "Fitmark");
    EXPECT_EQ(seams.Messages[0].text, "System Information Is Unavailable At This Time");
    EXPECT_EQ(seams.Messages[0].icon, platform::MessageIcon::None);
}

TEST_F(AboutTest, StartsTheFirstSystemInformationProgramOnThePath) {
    QTemporaryDir tools;
    const QString marker = tools.path() + "/started";
    // Only the second program of the list is here; it leaves a mark when it runs.
    QFile program(tools.path() + "/hardinfo2");
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write(QStringLiteral("#!/bin/sh\n: > '%1'\n").arg(marker).toLocal8Bit());
    program.close();
    program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    PathOverride path(QStringLiteral("/nonexistent:") + tools.path());

    WhileModal([&] { Find<QPushButton>(window, "cmdAbout")->click(); },
               [&](QWidget& about) { Find<QPushButton>(about, "cmdSysInfo")->click(); });
    EXPECT_TRUE(seams.Messages.empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker); }, 30000));
}

}  // namespace
}  // namespace calculator::test
