/*
 * Checks the main window: its start state, the gender rule that swaps the pull-ups caption, and
 * reset. It also covers the links that keep each run and jump total in step with its split fields,
 * what Compute stores in EnteredResults and ExitRequested, which window Enter opens, access keys,
 * tab order, placement in twips and accessible names. Last come the ending of the program on close
 * and on a failed Load. MainWindowTest builds a frmMain over a ChartFolder after a SeamRecorder,
 * and its helpers read and set fields by object name. ModalCatcher closes any window that opens
 * where none should, so a wrong key press cannot stall a test.
 */
#include "calculator/frmMain.h"

#include <QAccessible>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <set>

#include "WindowTestSupport.h"
#include "calculator/ProgramState.h"
#include "tests/PostedEvents.h"
#include "tests/ScopedEnvironment.h"

namespace calculator::test {
namespace {

// All nine text boxes, including the split jump and run fields, each of which must read 0 at the
// start and after reset.
constexpr std::array<const char*, 9> kFieldNames = {"txtSitUps",    "txtPullUps",  "txtPushUps",
                                                    "txtTotalJump", "txtFeetJump", "txtInchJump",
                                                    "txtTotalRun",  "txtMinRun",   "txtSecRun"};
// The & marks the access key; the gender rule swaps this caption with kHangCaption.
constexpr char kPullUpsCaption[] = "Enter number of &pull-ups:";
constexpr char kHangCaption[] = "Enter number of seconds in &flexed-arm hang:";

class MainWindowTest : public ::testing::Test {
  protected:
    void TearDown() override { CloseLeftoverModals(); }

    QString Text(const char* field) const { return Find<QLineEdit>(window, field)->text(); }
    // setText fires the change handlers, so typing into a linked field updates its partners at
    // once.
    void Type(const char* field, const char* text) { Find<QLineEdit>(window, field)->setText(QLatin1String(text)); }
    // Index 0 is the first gender option, checked at the start; any other index gives the second.
    QRadioButton* Option(int index) const {
        return Find<QRadioButton>(window, index == 0 ? "optGender_0" : "optGender_1");
    }

    SeamRecorder seams;
    ChartFolder charts;
    frmMain window{charts.AppDir()};
};

void ExpectAllFieldsZero(const frmMain& window) {
    for (const char* name : kFieldNames) EXPECT_EQ(Find<QLineEdit>(window, name)->text(), "0") << name;
}

TEST_F(MainWindowTest, StartsWithNineZerosMaleAndThePullUpsCaption) {
    EXPECT_EQ(window.windowTitle(), "Fitmark");
    ExpectAllFieldsZero(window);
    EXPECT_TRUE(Option(0)->isChecked());
    EXPECT_FALSE(Option(1)->isChecked());
    EXPECT_EQ(Find<QLabel>(window, "lblPullUps")->text(), kPullUpsCaption);
    EXPECT_FALSE(window.windowIcon().isNull());
}

TEST_F(MainWindowTest, GenderRuleSwitchesThePullUpsCaptionOnly) {
    QLabel* label = Find<QLabel>(window, "lblPullUps");
    Option(1)->setChecked(true);
    EXPECT_EQ(label->text(), kHangCaption);
    EXPECT_EQ(label->toolTip(), "Enter the number of pull-ups the person completed");
    // The label resizes to fit its new caption.
    EXPECT_EQ(label->size(), label->sizeHint());
    Option(0)->setChecked(true);
    EXPECT_EQ(label->text(), kPullUpsCaption);
}

// Reset by its button and by Escape from a text box, after every field and the gender changed.
TEST_F(MainWindowTest, ResetByButtonAndByEscapeRestoresTheStartState) {
    // Each pass first checks the second option and puts text in every field, so a reset that
    // missed any of them would show.
    for (const bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Escape" : "button");
        Option(1)->setChecked(true);
        for (const char* name : kFieldNames) Type(name, "abc");
        Type("txtSitUps", "12");
        if (byEscape) {
            // Escape is sent to a text box, not to the window or to a button.
            QTest::keyClick(Find<QLineEdit>(window, "txtPushUps"), Qt::Key_Escape);
        } else {
            Find<QPushButton>(window, "cmdReset")->click();
        }
        ExpectAllFieldsZero(window);
        EXPECT_TRUE(Option(0)->isChecked());
        EXPECT_EQ(Find<QLabel>(window, "lblPullUps")->text(), kPullUpsCaption);
    }
}

struct LinkedCase {
    const char* Name;
    std::vector<std::pair<const char*, const char*>> Typed;     // in this order
    std::vector<std::pair<const char*, const char*>> Expected;  // field texts afterwards
};

void PrintTo(const LinkedCase& c, std::ostream* out) {
    *out << c.Name;
}

class LinkedFieldTest : public MainWindowTest, public ::testing::WithParamInterface<LinkedCase> {};

TEST_P(LinkedFieldTest, KeepsSplitAndTotalInStep) {
    // Fields are typed in the listed order, and each setText runs the links before the next one.
    for (const auto& [field, text] : GetParam().Typed) Type(field, text);
    for (const auto& [field, text] : GetParam().Expected) EXPECT_EQ(Text(field), text) << field;
}

// Worked values: 125 seconds split into 2 minutes and 5. -90 gives -1 and -30, while -30 gives 0
// and -30 with no sign on the zero. 1:30 is no number, so the splits go to 0 while the total keeps
// its text. 1 minute and 75 seconds give 135 without becoming 2 and 15. 5 feet and 6 inches give
// 66, and 100.25 inches split into 8 feet and 4.25.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinkedFieldTest,
    ::testing::Values(
        LinkedCase{"MinutesWithSeconds", {{"txtSecRun", "30"}, {"txtMinRun", "1"}}, {{"txtTotalRun", "90"}}},
        LinkedCase{"TotalIntoMinutesAndSeconds", {{"txtTotalRun", "125"}}, {{"txtMinRun", "2"}, {"txtSecRun", "5"}}},
        LinkedCase{"FractionalTotal", {{"txtTotalRun", "90.7"}}, {{"txtMinRun", "1"}, {"txtSecRun", "30.7"}}},
        LinkedCase{"NegativeTotal", {{"txtTotalRun", "-90"}}, {{"txtMinRun", "-1"}, {"txtSecRun", "-30"}}},
        LinkedCase{
            "NegativeZeroMinutesHaveNoSign", {{"txtTotalRun", "-30"}}, {{"txtMinRun", "0"}, {"txtSecRun", "-30"}}},
        LinkedCase{"TotalThatIsNoNumber",
                   {{"txtTotalRun", "125"}, {"txtTotalRun", "1:30"}},
                   {{"txtTotalRun", "1:30"}, {"txtMinRun", "0"}, {"txtSecRun", "0"}}},
        LinkedCase{"EmptiedMinutesLeaveTheSeconds",
                   {{"txtSecRun", "30"}, {"txtMinRun", "2"}, {"txtMinRun", ""}},
                   {{"txtTotalRun", "0"}, {"txtSecRun", "30"}}},
        LinkedCase{"EmptySecondsCountZero", {{"txtSecRun", ""}, {"txtMinRun", "2"}}, {{"txtTotalRun", "120"}}},
        LinkedCase{"FractionalMinutesStayAsTyped",
                   {{"txtMinRun", "1.5"}},
                   {{"txtTotalRun", "90"}, {"txtMinRun", "1.5"}, {"txtSecRun", "0"}}},
        LinkedCase{"SplitFieldsAreNotNormalised",
                   {{"txtMinRun", "1"}, {"txtSecRun", "75"}},
                   {{"txtTotalRun", "135"}, {"txtMinRun", "1"}, {"txtSecRun", "75"}}},
        LinkedCase{"TotalKeepsItsTypedText",
                   {{"txtTotalRun", "90.0"}},
                   {{"txtTotalRun", "90.0"}, {"txtMinRun", "1"}, {"txtSecRun", "30"}}},
        LinkedCase{"FeetWithInches", {{"txtInchJump", "6"}, {"txtFeetJump", "5"}}, {{"txtTotalJump", "66"}}},
        LinkedCase{
            "JumpIntoFeetAndInches", {{"txtTotalJump", "100.25"}}, {{"txtFeetJump", "8"}, {"txtInchJump", "4.25"}}},
        LinkedCase{"ExponentQuotientHasNoWholeFeet",
                   {{"txtTotalJump", "1E+17"}},
                   {{"txtFeetJump", "0"}, {"txtInchJump", "1E+17"}}},
        LinkedCase{"GroupsStayApart", {{"txtTotalRun", "125"}}, {{"txtFeetJump", "0"}, {"txtTotalJump", "0"}}}),
    [](const ::testing::TestParamInfo<LinkedCase>& info) { return std::string(info.param.Name); });

TEST_F(MainWindowTest, ComputeStoresTheTotalsAndGenderAndOpensTheResults) {
    Type("txtSitUps", "abc");
    Type("txtPullUps", "12.5");
    Type("txtPushUps", "-3");
    Type("txtTotalJump", "66");
    Type("txtSecRun", "45");  // the run total follows; the split fields are not read by Compute
    Option(1)->setChecked(true);
    // Set beforehand, so the check below shows Compute clearing it.
    ExitRequested = true;
    QString opened;
    WhileModal([&] { Find<QPushButton>(window, "cmdCompute")->click(); },
               [&](QWidget& modal) { opened = modal.objectName(); });
    EXPECT_EQ(opened, "frmCompute");
    // Values in TestKind order: abc counts as 0, the run is the 45 that its total took from the
    // seconds, and the jump is 66.
    EXPECT_EQ(EnteredResults.Values, (std::array<double, 5>{0, 12.5, -3, 45, 66}));
    EXPECT_EQ(EnteredResults.CadetGender, charts::Gender::Female);
    EXPECT_FALSE(ExitRequested);
    // The entry keeps its typed text, so Compute does not rewrite the fields.
    EXPECT_EQ(Text("txtSitUps"), "abc");
    EXPECT_EQ(seams.Ends, 0);
}

// Enter presses the button that has the focus, and Compute from anywhere else.
TEST_F(MainWindowTest, EnterPressesTheFocusedButtonElseCompute) {
    // Shown, so that focus and key presses reach the controls.
    window.show();
    // Focus on a text box or an option leads to Compute, the default button, while the focused
    // cmdView and cmdAbout open their own windows.
    const std::vector<std::pair<const char*, const char*>> cases = {{"txtSitUps", "frmCompute"},
                                                                    {"optGender_1", "frmCompute"},
                                                                    {"cmdCompute", "frmCompute"},
                                                                    {"cmdView", "frmViewChart"},
                                                                    {"cmdAbout", "frmAbout"}};
    for (const auto& [focus, expected] : cases) {
        SCOPED_TRACE(focus);
        QWidget* control = Find<QWidget>(window, focus);
        control->setFocus();
        QString opened;
        WhileModal([&] { QTest::keyClick(control, Qt::Key_Return); },
                   [&](QWidget& modal) { opened = modal.objectName(); });
        EXPECT_EQ(opened, expected);
        // Each opening creates the window afresh and closing destroys it.
        EXPECT_TRUE(window.findChildren<QDialog*>().isEmpty());
    }
}

// Records, and closes, every modal window that opens while it lives, so that a key that wrongly opens
// one cannot hold the test up.
class ModalCatcher {
  public:
    // The timer fires every 10 ms whenever an event loop runs, the nested loop of a modal window
    // included, and closes whichever modal window is active.
    ModalCatcher() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                Opened.push_back(modal->objectName());
                modal->close();
            }
        });
        timer_.start(10);
    }

    // Object names of the windows closed, in the order they opened.
    std::vector<QString> Opened;

  private:
    // Owned by the catcher, so the polling stops when the catcher goes out of scope.
    QTimer timer_;
};

TEST_F(MainWindowTest, EnterOnAFocusedResetResets) {
    window.show();
    Type("txtSitUps", "12");
    Option(1)->setChecked(true);
    auto* reset = Find<QPushButton>(window, "cmdReset");
    reset->setFocus();
    // Created just before the key press, so any window that Return opens is recorded and closed.
    ModalCatcher modals;
    QTest::keyClick(reset, Qt::Key_Return);
    // Posted events run first, so a window opened through one would be caught before the check.
    ASSERT_TRUE(test_support::WaitForPostedEvents());
    EXPECT_TRUE(modals.Opened.empty());
    ExpectAllFieldsZero(window);
    EXPECT_TRUE(Option(0)->isChecked());
}

// An access key that two captions share moves the focus from one of their controls to the other at
// each press and never presses a button.
TEST_F(MainWindowTest, SharedAccessKeysMoveTheFocusAndPressNothing) {
    window.show();
    window.activateWindow();
    // The window must be active for Alt shortcuts to reach it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    Type("txtSitUps", "12");
    struct SharedKey {
        Qt::Key Key;
        std::set<QString> Controls;
    };
    // Each key is shared by a caption and another control; R and C also sit on the Reset and
    // Compute buttons.
    const std::vector<SharedKey> keys = {{Qt::Key_R, {"txtTotalRun", "cmdReset"}},
                                         {Qt::Key_C, {"txtSecRun", "cmdCompute"}},
                                         {Qt::Key_F, {"optGender_1", "txtPullUps"}}};
    Option(1)->setChecked(true);  // the flexed-arm caption shares Alt+F with the Female option
    ModalCatcher modals;
    for (const SharedKey& shared : keys) {
        SCOPED_TRACE(shared.Controls.begin()->toStdString());
        std::set<QString> focused;
        QWidget* previous = nullptr;
        // Three presses must move the focus every time and, taken together, reach both controls
        // and no other.
        for (int press = 0; press < 3; ++press) {
            QTest::keyClick(&window, shared.Key, Qt::AltModifier);
            QWidget* now = QApplication::focusWidget();
            ASSERT_NE(now, nullptr);
            EXPECT_NE(now, previous) << "press " << press;
            focused.insert(now->objectName());
            previous = now;
        }
        EXPECT_EQ(focused, shared.Controls);
    }
    ASSERT_TRUE(test_support::WaitForPostedEvents());
    EXPECT_TRUE(modals.Opened.empty());
    // Neither Reset nor the option's click ran: the typed value and the chosen option stand.
    EXPECT_EQ(Text("txtSitUps"), "12");
    EXPECT_TRUE(Option(1)->isChecked());
}

// Centring a window that the main window owns makes none of the main window's controls native.
TEST_F(MainWindowTest, OpeningAnotherWindowLeavesTheControlsNonNative) {
    window.show();
    for (const char* button : {"cmdAbout", "cmdView", "cmdCompute"}) {
        // Each of the three windows is opened and then closed with an empty callback.
        WhileModal([&] { Find<QPushButton>(window, button)->click(); }, [](QWidget&) {});
    }
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        // Any child with WA_NativeWindow set fails the test and is named by its object name.
        EXPECT_FALSE(control->testAttribute(Qt::WA_NativeWindow)) << control->objectName().toStdString();
    }
}

TEST_F(MainWindowTest, ClosingEndsFitmarkAndRemovesTheWorkspace) {
    window.show();
    EXPECT_TRUE(charts.WorkspaceExists());
    // Closing the main window must end the program once and remove the workspace folder.
    window.close();
    EXPECT_EQ(seams.Ends, 1);
    EXPECT_FALSE(charts.WorkspaceExists());
}

TEST(MainWindowLoadTest, LoadWithoutTheChartArchiveShowsMissingFileAndEnds) {
    SeamRecorder seams;
    // A folder without the archive is no portable copy: the workspace would go to the user's private folder.
    QTemporaryDir runtime;
    // XDG_RUNTIME_DIR points at a temporary folder, so a workspace made in the private folder
    // would show there instead of in the real one.
    const test_support::ScopedEnvironment runtimeFolder("XDG_RUNTIME_DIR", runtime.path().toStdString());
    QTemporaryDir folder;
    frmMain window(folder.path().toStdString() + "/");
    // Load must fail, show one Missing File message and end the program, without creating
    // tempchart in either folder.
    EXPECT_FALSE(window.Load());
    ASSERT_EQ(seams.Messages.size(), 1u);
    EXPECT_EQ(seams.Messages[0].title, "Missing File");
    EXPECT_EQ(seams.Ends, 1);
    EXPECT_FALSE(QDir(folder.path() + "/tempchart").exists());
    EXPECT_FALSE(QDir(runtime.path() + "/fitmark/tempchart").exists());
}

struct Placement {
    const char* Name;
    int Left, Top, Width, Height;  // twips; a width of 0 for a label sized to its caption
};

TEST_F(MainWindowTest, ControlsStandWhereTheLayoutPutsThem) {
    // The placements assume 96 DPI, where 15 twips make one pixel.
    ASSERT_EQ(window.logicalDpiX(), 96);
    EXPECT_EQ(window.size(), QSize(Px(5292), Px(4596)));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    const std::vector<Placement> placements = {
        {"optGender_1", 2520, 0, 1212, 252},   {"txtSitUps", 4560, 480, 732, 288},
        {"txtFeetJump", 3000, 2280, 732, 288}, {"txtSecRun", 4560, 3120, 732, 288},
        {"cmdCompute", 1860, 3600, 1572, 972}, {"cmdReset", 4320, 0, 972, 372},
        {"lblSitUps", 0, 516, 0, 0},           {"Label8", 3840, 3156, 0, 0},
        {"Line4", 0, 2640, 5280, 15}};
    for (const Placement& place : placements) {
        SCOPED_TRACE(place.Name);
        const QRect geometry = Find<QWidget>(window, place.Name)->geometry();
        EXPECT_EQ(geometry.topLeft(), QPoint(Px(place.Left), Px(place.Top)));
        // A zero width skips the size check for labels that size to their captions.
        if (place.Width) {
            EXPECT_EQ(geometry.size(), QSize(Px(place.Width), Px(place.Height)));
        }
    }
    auto* reset = Find<QPushButton>(window, "cmdReset");
    EXPECT_EQ(reset->palette().color(QPalette::Button), QColor(255, 128, 128));
    EXPECT_TRUE(reset->font().bold());
    EXPECT_DOUBLE_EQ(reset->font().pointSizeF(), 7.8);
    // Being the default button is what lets Enter compute from the text boxes and options.
    EXPECT_TRUE(Find<QPushButton>(window, "cmdCompute")->isDefault());
}

// Each text box is named by its label, without the access key's "&"; the label's access key
// leads to it.
TEST_F(MainWindowTest, TextBoxesAreNamedByTheirLabels) {
    const std::vector<std::pair<const char*, const char*>> names = {
        {"txtSitUps", "Enter number of sit-ups in 2 minutes:"},
        {"txtPullUps", "Enter number of pull-ups:"},
        {"txtPushUps", "Enter number of push-ups:"},
        {"txtTotalJump", "Enter number of inches in standing jump:"},
        {"txtFeetJump", "*OR* Enter distance in standing jump:"},
        {"txtInchJump", "feet: inch"},
        {"txtTotalRun", "Enter total number of seconds in 600 yd run:"},
        {"txtMinRun", "*OR* Enter time in 600 yd run:"},
        {"txtSecRun", "min : sec"}};
    for (const auto& [field, name] : names) {
        // Names are read through Qt's accessibility interface, as assistive tools read them.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(Find<QWidget>(window, field));
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), name) << field;
    }
    QAccessibleInterface* compute = QAccessible::queryAccessibleInterface(Find<QWidget>(window, "cmdCompute"));
    EXPECT_EQ(compute->text(QAccessible::Name), "Compute");
    // The text box's name follows the caption swap that the second option makes.
    Option(1)->setChecked(true);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Find<QWidget>(window, "txtPullUps"))->text(QAccessible::Name),
              "Enter number of seconds in flexed-arm hang:");
}

// A label's access key leads to the text box after it; an option's selects it.
TEST_F(MainWindowTest, AccessKeysFocusTheTextBoxesAndSelectTheOptions) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Alt+T reaches the run minutes; the run total is left out because it shares R with Reset.
    const std::vector<std::pair<Qt::Key, const char*>> keys = {
        {Qt::Key_S, "txtSitUps"},   {Qt::Key_P, "txtPullUps"},  {Qt::Key_U, "txtPushUps"}, {Qt::Key_J, "txtTotalJump"},
        {Qt::Key_D, "txtFeetJump"}, {Qt::Key_I, "txtInchJump"}, {Qt::Key_T, "txtMinRun"}};
    for (const auto& [key, field] : keys) {
        QTest::keyClick(&window, key, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>(window, field)) << field;
    }
    // An option's access key clicks it after a short animation.
    QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Option(1)->isChecked(); }));
    EXPECT_EQ(Find<QLabel>(window, "lblPullUps")->text(), kHangCaption);
    // Alt+M selects the first option again.
    QTest::keyClick(&window, Qt::Key_M, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Option(0)->isChecked(); }));
}

TEST_F(MainWindowTest, TabVisitsTheControlsInLayoutOrder) {
    // Follows the layout from the options at the top through the entries to the four buttons.
    const std::vector<QString> expected = {"optGender_0",  "optGender_1", "txtSitUps",   "txtPullUps",  "txtPushUps",
                                           "txtTotalJump", "txtFeetJump", "txtInchJump", "txtTotalRun", "txtMinRun",
                                           "txtSecRun",    "cmdCompute",  "cmdView",     "cmdReset",    "cmdAbout"};
    EXPECT_EQ(TabOrder(window), expected);
}

}  // namespace
}  // namespace calculator::test
