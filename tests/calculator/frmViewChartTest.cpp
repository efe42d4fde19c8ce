/*
 * Drives the chart viewer dialog, checking its captions, chart text, layout, accessible names and
 * keyboard handling. Each test first calls Prepare, which builds a chart folder for a given pass
 * mark and a main window over that folder. Some tests open the viewer through the cmdView button
 * with WhileModal and inspect it inside the second callback while its modal loop runs. Others
 * construct frmViewChart on the main window and drive its controls directly, without a modal loop.
 * TearDown closes any modal left open, so a failing check cannot block the tests after it.
 */
#include "calculator/frmViewChart.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "WindowTestSupport.h"
#include "calculator/frmMain.h"

namespace calculator::test {
namespace {

// Returns everything before the first line feed, or the whole text when there is none; the tests
// use it to read the chart's title line.
QString FirstLine(const QPlainTextEdit& text) {
    return text.toPlainText().section(u'\n', 0, 0);
}

class ViewerTest : public ::testing::Test {
  protected:
    // Runs after every test, including one that failed inside a modal callback, so no dialog stays
    // open to stall the next test's modal loop.
    void TearDown() override { CloseLeftoverModals(); }

    // Must be called before window or charts is used; charts is built first because the window
    // takes its AppDir. Calling it again replaces both, which the pass-mark loop relies on so that
    // each case starts fresh.
    void Prepare(int passMark) {
        charts = std::make_unique<ChartFolder>(passMark);
        window = std::make_unique<frmMain>(charts->AppDir());
        window->move(0, 0);  // away from the middle, so that a window centred on it would show
    }

    SeamRecorder seams;
    std::unique_ptr<ChartFolder> charts;
    std::unique_ptr<frmMain> window;
};

// One pass mark and the three captions the viewer is expected to show for it.
struct PassMarkCase {
    int PassMark;
    const char* MinPoints;
    const char* RecPer;
    const char* RecUnits;
};

// The first view is the men's sit-up chart, with captions from the chart list's pass mark.
TEST_F(ViewerTest, OpensOnTheMensSitUpChartWithThePassMarkCaptions) {
    // 502 and 503 put the points per test (a fifth of the mark: 502 gives 100.4, 503 gives 100.6)
    // on either side of a half, and the expected reps move from 100 to 101 between them.
    for (const PassMarkCase& c : {PassMarkCase{500, "Minimum Points Needed: 500", "Recommended Points Per Test: 100",
                                               "Recommended reps For Sit-Ups: 100"},
                                  PassMarkCase{502, "Minimum Points Needed: 502", "Recommended Points Per Test: 100.4",
                                               "Recommended reps For Sit-Ups: 100"},
                                  PassMarkCase{503, "Minimum Points Needed: 503", "Recommended Points Per Test: 100.6",
                                               "Recommended reps For Sit-Ups: 101"}}) {
        SCOPED_TRACE(c.PassMark);
        Prepare(c.PassMark);
        // The first callback opens the viewer; the second runs once the viewer is up as a modal,
        // so these checks see the dialog as the button opened it.
        WhileModal([&] { Find<QPushButton>(*window, "cmdView")->click(); },
                   [&](QWidget& viewer) {
                       EXPECT_EQ(viewer.objectName(), "frmViewChart");
                       // Masking keeps only the window-type bits, so extra hint flags do not
                       // affect the comparison.
                       EXPECT_EQ(viewer.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
                       // A minimum width below the maximum means the dialog can be resized.
                       EXPECT_LT(viewer.minimumSize().width(), viewer.maximumSize().width());
                       EXPECT_EQ(viewer.windowTitle(), "Fitmark - View Chart");
                       EXPECT_TRUE(IsCentredModalOf(viewer, *window));
                       EXPECT_EQ(TabOrder(viewer), (std::vector<QString>{"cmbTest", "txtList"}));
                       EXPECT_EQ(Find<QComboBox>(viewer, "cmbTest")->currentIndex(), 0);
                       EXPECT_EQ(viewer.focusWidget(), Find<QWidget>(viewer, "cmbTest"));
                       EXPECT_EQ(FirstLine(*Find<QPlainTextEdit>(viewer, "txtList")), "Title of situps_m.dat");
                       EXPECT_EQ(Find<QLabel>(viewer, "lblMinPoints")->text(), c.MinPoints);
                       EXPECT_EQ(Find<QLabel>(viewer, "lblRecPer")->text(), c.RecPer);
                       EXPECT_EQ(Find<QLabel>(viewer, "lblRecUnits")->text(), c.RecUnits);
                   });
    }
}

TEST_F(ViewerTest, EveryEntryRendersItsChart) {
    Prepare(500);
    // Built without a modal loop, so selections can be driven and read back directly.
    frmViewChart viewer(*window);
    auto* list = Find<QComboBox>(viewer, "cmbTest");
    auto* table = Find<QPlainTextEdit>(viewer, "txtList");
    const std::vector<std::tuple<const char*, const char*, const char*>> entries = {
        {"Sit-ups (male)", "situps_m.dat", "Recommended reps For Sit-Ups: 100"},
        {"Sit-ups (female)", "situps_f.dat", "Recommended reps For Sit-Ups: 100"},
        {"Pull-ups (male)", "pullups_m.dat", "Recommended reps For Pull-Ups: 100"},
        {"Flexed-arm hang (female)", "pullups_f.dat", "Recommended reps For Pull-Ups: 100"},
        {"Push-ups (male)", "pushups_m.dat", "Recommended reps For Push-Ups: 100"},
        {"Push-ups (female)", "pushups_f.dat", "Recommended reps For Push-Ups: 100"},
        {"600-yd run (male)", "run_m.dat", "Recommended seconds For Run: 91"},
        {"600-yd run (female)", "run_f.dat", "Recommended seconds For Run: 91"},
        {"Standing long jump (male)", "longjump_m.dat", "Recommended reps For Standing Long Jump: 100"},
        {"Standing long jump (female)", "longjump_f.dat", "Recommended reps For Standing Long Jump: 100"}};
    // Guards the indexing below: entries are read by combo index, so the list must hold exactly
    // these ten, in this order.
    ASSERT_EQ(list->count(), static_cast<int>(entries.size()));
    // From the last entry back, so that every entry is a change of selection.
    for (int index = list->count() - 1; index >= 0; --index) {
        const auto& [entry, file, caption] = entries[static_cast<std::size_t>(index)];
        SCOPED_TRACE(entry);
        list->setCurrentIndex(index);
        EXPECT_EQ(list->currentText(), entry);
        // Each chart in the folder is expected to begin with a title naming its file, which shows
        // the right chart loaded; for example, index 3 must load pullups_f.dat even though its
        // entry names the flexed-arm hang.
        EXPECT_EQ(FirstLine(*table), QStringLiteral("Title of %1").arg(QLatin1String(file)));
        EXPECT_EQ(Find<QLabel>(viewer, "lblRecUnits")->text(), caption);
    }
    // The table lines up in columns: the heading's "Points" starts in column 16.
    EXPECT_EQ(table->toPlainText().section(u'\n', 1, 1), "reps           Points");
    // Read-only, no wrapping, scroll bars always shown and a fixed-pitch font together keep the
    // padded columns aligned and every part of them reachable.
    EXPECT_TRUE(table->isReadOnly());
    EXPECT_EQ(table->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(table->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(table->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_TRUE(QFontInfo(table->font()).fixedPitch());
}

TEST_F(ViewerTest, EveryOpeningStartsAtTheFirstChart) {
    Prepare(500);
    for (int opening = 0; opening < 2; ++opening) {
        WhileModal([&] { Find<QPushButton>(*window, "cmdView")->click(); },
                   [&](QWidget& viewer) {
                       auto* list = Find<QComboBox>(viewer, "cmbTest");
                       // Streaming the opening number names the pass that failed; the second
                       // opening follows a selection of index 5 in the first, so passing shows
                       // that the choice is not carried over.
                       EXPECT_EQ(list->currentIndex(), 0) << opening;
                       EXPECT_EQ(FirstLine(*Find<QPlainTextEdit>(viewer, "txtList")), "Title of situps_m.dat");
                       list->setCurrentIndex(5);
                   });
    }
}

// A chart that cannot be read shows why, and the recommendation of the chart before goes with it.
TEST_F(ViewerTest, AnUnreadableChartClearsTheRecommendation) {
    Prepare(500);
    frmViewChart viewer(*window);
    auto* list = Find<QComboBox>(viewer, "cmbTest");
    auto* caption = Find<QLabel>(viewer, "lblRecUnits");
    ASSERT_EQ(caption->text(), "Recommended reps For Sit-Ups: 100");
    // Deleting the female sit-up chart makes the next selection fail to read, while index 0's
    // chart was already loaded above.
    ASSERT_TRUE(QFile::remove(charts->WorkspacePath() + "situps_f.dat"));
    list->setCurrentIndex(1);
    EXPECT_EQ(Find<QPlainTextEdit>(viewer, "txtList")->toPlainText(),
              "The chart file \"situps_f.dat\" cannot be opened.");
    // The caption is emptied rather than left showing the sit-up recommendation from index 0.
    EXPECT_EQ(caption->text(), "");
    list->setCurrentIndex(2);
    // A readable chart after the failure brings a caption back, so the failure leaves nothing
    // behind.
    EXPECT_EQ(caption->text(), "Recommended reps For Pull-Ups: 100");
}

// The drop-down is labelled by its caption; the text box is named by the chart it shows.
TEST_F(ViewerTest, ControlsCarryAccessibleNames) {
    Prepare(500);
    frmViewChart viewer(*window);
    // The drop-down takes its name from the label tied to it; the text box has no label, so its
    // name follows the selected entry and changes at index 3.
    EXPECT_EQ(LabelledBy(*Find<QWidget>(viewer, "cmbTest")), "Select Test:");
    EXPECT_EQ(AccessibleName(*Find<QWidget>(viewer, "txtList")), "Sit-ups (male)");
    Find<QComboBox>(viewer, "cmbTest")->setCurrentIndex(3);
    EXPECT_EQ(AccessibleName(*Find<QWidget>(viewer, "txtList")), "Flexed-arm hang (female)");
}

// Below the minimum, the size is held in that direction only; the drop-down and text box follow.
TEST_F(ViewerTest, ResizeClampsBelowTheMinimumInThatDirectionOnly) {
    Prepare(500);
    frmViewChart viewer(*window);
    viewer.show();
    // The starting size is checked with the dialog shown, before any resize.
    EXPECT_EQ(viewer.size(), QSize(Px(6444), Px(5196)));
    const int minWidth = Px(3612);
    const int minHeight = Px(1080 + 492);
    struct Case {
        QSize Asked, Got;
    };
    // The first three cases fall below the minimum in width, in height or in both, and only the
    // short side is raised; the last is above both minimums and is kept as asked.
    for (const Case& c : {Case{{10, 600}, {minWidth, 600}}, Case{{700, 10}, {700, minHeight}},
                          Case{{10, 10}, {minWidth, minHeight}}, Case{{800, 650}, {800, 650}}}) {
        viewer.resize(c.Asked);
        EXPECT_EQ(viewer.size(), c.Got);
        // The drop-down keeps a fixed left edge and reaches the right edge (right() is width - 1
        // for a rectangle that starts at 0), so its width follows the dialog's.
        EXPECT_EQ(Find<QWidget>(viewer, "cmbTest")->geometry().left(), Px(1080));
        EXPECT_EQ(Find<QWidget>(viewer, "cmbTest")->geometry().right(), c.Got.width() - 1);
        // The text box fills the full width and all the height left under its fixed top.
        EXPECT_EQ(Find<QWidget>(viewer, "txtList")->geometry(),
                  QRect(0, Px(1080), c.Got.width(), c.Got.height() - Px(1080)));
        // The caption label stays where it is whatever the size.
        EXPECT_EQ(Find<QWidget>(viewer, "lblRecUnits")->pos(), QPoint(0, Px(480)));
    }
}

TEST_F(ViewerTest, EscapeFromEitherControlClosesTheViewer) {
    Prepare(500);
    for (const char* control : {"cmbTest", "txtList"}) {
        SCOPED_TRACE(control);
        bool closed = false;
        WhileModal([&] { Find<QPushButton>(*window, "cmdView")->click(); },
                   [&](QWidget& viewer) {
                       // The key press and the visibility check both happen inside the modal
                       // callback; closed is read after WhileModal returns, so a viewer that
                       // stayed open leaves it false.
                       QTest::keyClick(Find<QWidget>(viewer, control), Qt::Key_Escape);
                       closed = !viewer.isVisible();
                   });
        EXPECT_TRUE(closed);
    }
}

}  // namespace
}  // namespace calculator::test
