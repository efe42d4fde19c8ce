/*
 * Opens the results window by pressing cmdCompute on a main window built over a ChartFolder with a
 * chosen pass mark, copies what it shows into a Shown record while it is modal, and checks the
 * points, colours, verdict, distance row, geometry and accessible names. Read has to run inside
 * the WhileModal callback, because its values can only be taken while the window is open. The
 * other tests check each way of leaving. Back, or Enter, writes the stored entries back into the
 * main window. Escape ends the program and removes the workspace, and the close box leaves the
 * fields as they are. SeamRecorder counts message boxes and endings.
 */
#include "calculator/frmCompute.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "WindowTestSupport.h"
#include "calculator/ProgramState.h"
#include "calculator/frmMain.h"

namespace calculator::test {
namespace {

// The value labels in TestKind order: sit-ups, pull-ups, push-ups, run, jump.
constexpr std::array<const char*, 5> kValueLabels = {"lblSitUps", "lblPullUps", "lblPushUps", "lblRun", "lblJump"};
// Entry fields in the same order as kValueLabels, so one index names both an entry and its points
// label; run and jump use their total fields.
constexpr std::array<const char*, 5> kEntryFields = {"txtSitUps", "txtPullUps", "txtPushUps", "txtTotalRun",
                                                     "txtTotalJump"};
// Pure red and pure green are the only colours the checks expect for the values and the verdict.
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);

// A label's text colour is taken from the WindowText role of its palette.
QColor TextColour(const QWidget& widget) {
    return widget.palette().color(QPalette::WindowText);
}

// What the results window showed while it was open.
struct Shown {
    QString Title;
    // Indexed in kValueLabels order, as is Colours.
    std::array<QString, 5> Points;
    std::array<QColor, 5> Colours;
    QString Total, Passed;
    QColor TotalColour, PassedColour;
    bool PassedBold = false;
    // True only when both the distance value and its caption are visible.
    bool DistanceShown = false;
    QString Distance;
    QSize ClientSize;
    // Button geometries relative to the results window.
    QRect Back, Exit;
    bool Tool = false;
    QString FocusedButton;
    bool CentredModal = false;
    std::vector<QString> Tabs;
};

Shown Read(const QWidget& results, const QWidget& owner) {
    Shown shown;
    shown.CentredModal = IsCentredModalOf(results, owner);
    shown.Tabs = TabOrder(results);
    shown.Title = results.windowTitle();
    for (std::size_t kind = 0; kind < kValueLabels.size(); ++kind) {
        const QLabel* value = Find<QLabel>(results, kValueLabels[kind]);
        shown.Points[kind] = value->text();
        shown.Colours[kind] = TextColour(*value);
    }
    const QLabel* total = Find<QLabel>(results, "lblTotal");
    const QLabel* passed = Find<QLabel>(results, "lblPassed");
    shown.Total = total->text();
    shown.TotalColour = TextColour(*total);
    shown.Passed = passed->text();
    shown.PassedColour = TextColour(*passed);
    shown.PassedBold = passed->font().bold();
    shown.DistanceShown =
        Find<QLabel>(results, "lblDiff")->isVisible() && Find<QLabel>(results, "lblDiffTitle")->isVisible();
    shown.Distance = Find<QLabel>(results, "lblDiff")->text();
    shown.ClientSize = results.size();
    shown.Back = Find<QWidget>(results, "cmdBack")->geometry();
    shown.Exit = Find<QWidget>(results, "cmdExit")->geometry();
    // Masking with Qt::WindowType_Mask drops the hint flags, so only the window type itself is
    // compared with Qt::Tool.
    shown.Tool = (results.windowFlags() & Qt::WindowType_Mask) == Qt::Tool;
    // An empty name stands for no focused widget in the window.
    shown.FocusedButton = results.focusWidget() ? results.focusWidget()->objectName() : QString();
    return shown;
}

class ResultsWindowTest : public ::testing::Test {
  protected:
    void TearDown() override { CloseLeftoverModals(); }

    // Sets only the totals, so the split run and jump fields are left to follow them.
    void Enter(const std::array<const char*, 5>& entries) {
        for (std::size_t kind = 0; kind < entries.size(); ++kind) {
            Find<QLineEdit>(*window, kEntryFields[kind])->setText(QLatin1String(entries[kind]));
        }
    }
    void Compute(const std::function<void(QWidget&)>& inspect) {
        WhileModal([&] { Find<QPushButton>(*window, "cmdCompute")->click(); }, inspect);
    }
    // Builds a new chart folder with the given pass mark and a new main window over it; holding
    // both in unique pointers lets each test choose the mark before construction.
    void Open(int passMark) {
        charts = std::make_unique<ChartFolder>(passMark);
        window = std::make_unique<frmMain>(charts->AppDir());
        window->show();
        window->move(0, 0);  // away from the middle, so that a window centred on it would show
    }

    SeamRecorder seams;
    // Declared before window, so the window is destroyed first and the chart folder outlives it.
    std::unique_ptr<ChartFolder> charts;
    std::unique_ptr<frmMain> window;
};

struct VerdictCase {
    const char* Name;
    int PassMark;
    std::array<const char*, 5> Entries;  // sit-ups, pull-ups, push-ups, run seconds, jump inches
    std::array<const char*, 5> Points;
    // Which of the five point labels must be red rather than green.
    std::array<bool, 5> Red;
    const char* Total;
    bool Passed;
    // Points still needed to reach the pass mark; checked only when Passed is false.
    const char* Distance;
};

// Prints only the case name, so a failing case is reported by name instead of by its bytes.
void PrintTo(const VerdictCase& c, std::ostream* out) {
    *out << c.Name;
}

class VerdictTest : public ResultsWindowTest, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(VerdictTest, ShowsPointsColoursVerdictAndDistanceRow) {
    const VerdictCase& c = GetParam();
    Open(c.PassMark);
    Enter(c.Entries);
    Shown shown;
    // Read copies the state out inside the callback, while the window is still open.
    Compute([&](QWidget& results) { shown = Read(results, *window); });

    EXPECT_EQ(shown.Title, "Fitmark - Results");
    EXPECT_TRUE(shown.Tool);
    EXPECT_EQ(shown.FocusedButton, "cmdBack");
    EXPECT_TRUE(shown.CentredModal);
    EXPECT_EQ(shown.Tabs, (std::vector<QString>{"cmdBack", "cmdExit"}));
    for (std::size_t kind = 0; kind < 5; ++kind) {
        EXPECT_EQ(shown.Points[kind], c.Points[kind]) << kind;
        EXPECT_EQ(shown.Colours[kind], c.Red[kind] ? kRed : kGreen) << kind;
    }
    EXPECT_EQ(shown.Total, c.Total);
    EXPECT_EQ(shown.TotalColour, c.Passed ? kGreen : kRed);
    EXPECT_EQ(shown.Passed, c.Passed ? "Yes" : "No");
    EXPECT_EQ(shown.PassedColour, c.Passed ? kGreen : kRed);
    EXPECT_TRUE(shown.PassedBold);
    // The distance row shows exactly when the total fails.
    EXPECT_EQ(shown.DistanceShown, !c.Passed);
    if (!c.Passed) {
        EXPECT_EQ(shown.Distance, c.Distance);
    }
    // A failing total adds the distance row: 240 twips more, the buttons 240 lower.
    const int growth = c.Passed ? 0 : 240;
    // Example: a failing case expects a height of 2184 + 240 = 2424 twips and buttons at 2040. A
    // twip is 1/1440 inch, so at 96 DPI the 240 twips of growth are 16 pixels.
    EXPECT_EQ(shown.ClientSize, QSize(Px(2064), Px(2184 + growth)));
    EXPECT_EQ(shown.Back, QRect(Px(0), Px(1800 + growth), Px(972), Px(372)));
    EXPECT_EQ(shown.Exit, QRect(Px(1080), Px(1800 + growth), Px(972), Px(372)));
}

// The cases are as follows. A total of 500 against a mark of 500 passes, since equal is enough. A
// total of 499 fails with a distance of 1, and the 99 below the 100-point share is red. A mark of
// 502 makes the share 100.4, so the three 100s are red although the total passes. A 90-second run
// scores 101 in the run row, giving a total of 101 and a distance of 500 - 101 = 399, with every
// zero red.
INSTANTIATE_TEST_SUITE_P(Cases, VerdictTest,
                         ::testing::Values(VerdictCase{"TotalEqualToTheMarkPasses",
                                                       500,
                                                       {"100", "100", "100", "100", "100"},
                                                       {"100", "100", "100", "100", "100"},
                                                       {false, false, false, false, false},
                                                       "500",
                                                       true,
                                                       ""},
                                           VerdictCase{"OnePointShortFails",
                                                       500,
                                                       {"99", "100", "100", "100", "100"},
                                                       {"99", "100", "100", "100", "100"},
                                                       {true, false, false, false, false},
                                                       "499",
                                                       false,
                                                       "1"},
                                           VerdictCase{"ShareOf100Point4MarksHundredsRed",
                                                       502,
                                                       {"101", "101", "100", "100", "100"},
                                                       {"101", "101", "100", "100", "100"},
                                                       {false, false, true, true, true},
                                                       "502",
                                                       true,
                                                       ""},
                                           VerdictCase{"RunPointsGoToTheRunRow",
                                                       500,
                                                       {"0", "0", "0", "90", "0"},
                                                       {"0", "0", "0", "101", "0"},
                                                       {true, true, true, false, true},
                                                       "101",
                                                       false,
                                                       "399"}),
                         [](const ::testing::TestParamInfo<VerdictCase>& info) {
                             // Each case's Name becomes the test name's suffix, so it must be
                             // unique and a valid identifier.
                             return std::string(info.param.Name);
                         });

// A run chart without its open-top row scores a slower time -1: shown in pure red and counted.
TEST_F(ResultsWindowTest, AMinusOneScoreShowsRedAndCountsInTheTotal) {
    Open(500);
    // Replaces run_m.dat in the workspace with a title line, a unit line and two rows, neither of
    // which reaches a 200-second run.
    QFile chart(charts->WorkspacePath() + "run_m.dat");
    ASSERT_TRUE(chart.open(QIODevice::WriteOnly | QIODevice::Truncate));
    chart.write("Title of run_m.dat\r\nseconds\r\n0,90,101\r\n91,100,100\r\n");
    chart.close();
    // With the other four scoring 100, the run's -1 gives 400 - 1 = 399 points and a distance of
    // 500 - 399 = 101.
    Enter({"100", "100", "100", "200", "100"});
    Shown shown;
    Compute([&](QWidget& results) { shown = Read(results, *window); });
    EXPECT_EQ(shown.Points[3], "-1");
    EXPECT_EQ(shown.Colours[3], kRed);
    EXPECT_EQ(shown.Total, "399");
    EXPECT_EQ(shown.Distance, "101");
}

// Each opening starts from the laid-out size: the distance row's growth never adds up.
TEST_F(ResultsWindowTest, TwoFailingOpeningsGrowOnceEach) {
    // The default entries fail, so both openings add the distance row, and each must come out at
    // the same size.
    Open(500);
    for (int opening = 0; opening < 2; ++opening) {
        Shown shown;
        Compute([&](QWidget& results) { shown = Read(results, *window); });
        EXPECT_EQ(shown.ClientSize, QSize(Px(2064), Px(2184 + 240))) << opening;
        EXPECT_EQ(shown.Back.top(), Px(1800 + 240)) << opening;
    }
}

// The buttons are named by their captions without the access key's "&"; each value is labelled by
// the caption beside it.
TEST_F(ResultsWindowTest, ControlsCarryAccessibleNames) {
    Open(500);
    Compute([&](QWidget& results) {
        EXPECT_EQ(AccessibleName(*Find<QWidget>(results, "cmdBack")), "Back");
        EXPECT_EQ(AccessibleName(*Find<QWidget>(results, "cmdExit")), "Exit");
        // Pairs are checked one by one, so their order need not follow kValueLabels.
        const std::vector<std::pair<const char*, const char*>> values = {{"lblSitUps", "Points for sit-ups:"},
                                                                         {"lblPullUps", "Points for pull-ups:"},
                                                                         {"lblPushUps", "Points for push-ups:"},
                                                                         {"lblJump", "Points for jump:"},
                                                                         {"lblRun", "Points for run:"},
                                                                         {"lblTotal", "Total points:"},
                                                                         {"lblPassed", "Passed?"},
                                                                         {"lblDiff", "Distance from passing:"}};
        for (const auto& [value, caption] : values) {
            EXPECT_EQ(LabelledBy(*Find<QWidget>(results, value)), caption) << value;
        }
    });
}

// Enter is Back: the entries as stored come back, normalised, with the gender used.
TEST_F(ResultsWindowTest, EnterGoesBackWritingTheEntries) {
    Open(500);
    Enter({"12.50", "abc", "3", "90.7", "66"});
    // Female is chosen before Compute so that its return stands out after the change made inside
    // the callback.
    Find<QRadioButton>(*window, "optGender_1")->setChecked(true);
    Compute([&](QWidget& results) {
        // Changes the stored entries must overwrite.
        Find<QRadioButton>(*window, "optGender_0")->setChecked(true);
        Find<QLineEdit>(*window, "txtPushUps")->setText("7");
        // Return is sent to the results window, where Back holds the focus.
        QTest::keyClick(&results, Qt::Key_Return);
        EXPECT_FALSE(results.isVisible());
    });
    // Expected after Back: 12.50 comes back as 12.5, abc as 0, the push-ups as the stored 3 rather
    // than the 7 typed meanwhile, the run total 90.7 as 1 minute and 30.7 seconds, and 66 inches
    // as 5 feet.
    EXPECT_EQ(Find<QLineEdit>(*window, "txtSitUps")->text(), "12.5");
    EXPECT_EQ(Find<QLineEdit>(*window, "txtPullUps")->text(), "0");
    EXPECT_EQ(Find<QLineEdit>(*window, "txtPushUps")->text(), "3");
    EXPECT_EQ(Find<QLineEdit>(*window, "txtMinRun")->text(), "1");
    EXPECT_EQ(Find<QLineEdit>(*window, "txtSecRun")->text(), "30.7");
    EXPECT_EQ(Find<QLineEdit>(*window, "txtFeetJump")->text(), "5");
    EXPECT_TRUE(Find<QRadioButton>(*window, "optGender_1")->isChecked());
    // The hang caption comes back with the stored gender.
    EXPECT_EQ(Find<QLabel>(*window, "lblPullUps")->text(), "Enter number of seconds in &flexed-arm hang:");
    // Going back must neither ask the program to end nor remove its workspace.
    EXPECT_FALSE(ExitRequested);
    EXPECT_EQ(seams.Ends, 0);
    EXPECT_TRUE(charts->WorkspaceExists());
}

// Back writes the totals even where their text is unchanged, so the split fields follow them.
TEST_F(ResultsWindowTest, BackRefreshesSplitFieldsOfAnUnchangedTotal) {
    Open(500);
    Find<QLineEdit>(*window, "txtTotalRun")->setText("90");
    Compute([&](QWidget& results) {
        // Signals are blocked so that 9 minutes does not rewrite the total, which keeps its text
        // 90; Back then writes 90 again and the minutes must be split out anew as 1.
        Find<QLineEdit>(*window, "txtMinRun")->blockSignals(true);
        Find<QLineEdit>(*window, "txtMinRun")->setText("9");
        Find<QLineEdit>(*window, "txtMinRun")->blockSignals(false);
        Find<QPushButton>(results, "cmdBack")->click();
    });
    EXPECT_EQ(Find<QLineEdit>(*window, "txtMinRun")->text(), "1");
}

TEST_F(ResultsWindowTest, EscapeIsExitWhichEndsFitmarkAndRemovesTheWorkspace) {
    Open(500);
    // Escape is sent to the focused Back button, yet acts as Exit.
    Compute([&](QWidget& results) { QTest::keyClick(Find<QWidget>(results, "cmdBack"), Qt::Key_Escape); });
    EXPECT_TRUE(ExitRequested);
    EXPECT_EQ(seams.Ends, 1);
    EXPECT_FALSE(charts->WorkspaceExists());
}

TEST_F(ResultsWindowTest, CloseBoxReturnsWithoutWritingBack) {
    Open(500);
    Find<QLineEdit>(*window, "txtSitUps")->setText("100");
    Compute([&](QWidget& results) {
        // Changed while the results window is open; the close box must keep this 7 rather than
        // write the stored 100 back.
        Find<QLineEdit>(*window, "txtSitUps")->setText("7");
        results.close();
    });
    EXPECT_EQ(Find<QLineEdit>(*window, "txtSitUps")->text(), "7");
    EXPECT_FALSE(ExitRequested);
    EXPECT_EQ(seams.Ends, 0);
    EXPECT_TRUE(charts->WorkspaceExists());
}

TEST_F(ResultsWindowTest, NoPassMarkShowsAMessageInsteadOfAVerdict) {
    Open(500);
    // A three-line list, shorter than the four lines written in the about tests, lacks the pass
    // mark, so Compute warns instead of opening a window; the button is clicked directly because
    // nothing modal opens.
    charts->WriteChartList({"a", "b", "c"});
    Find<QPushButton>(*window, "cmdCompute")->click();
    ASSERT_EQ(seams.Messages.size(), 1u);
    EXPECT_EQ(seams.Messages[0].title, "Fitmark");
    EXPECT_EQ(seams.Messages[0].icon, platform::MessageIcon::Warning);
    // No modal window may be left open after the warning.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace calculator::test
