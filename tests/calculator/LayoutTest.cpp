// Every caption of Fitmark's four windows fits the room its layout gives it, measured in the font it
// is drawn with, and the separator lines lie beneath the controls they run past.

#include <QAbstractButton>
#include <QFile>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <set>

#include "WindowTestSupport.h"
#include "calculator/ProgramState.h"
#include "calculator/frmAbout.h"
#include "calculator/frmCompute.h"
#include "calculator/frmMain.h"
#include "calculator/frmViewChart.h"

namespace calculator::test {
namespace {

// Clear pixels between a caption's last glyph and the control beside it.
constexpr int kClearance = 2;

// A label, by object name or by caption, and the right edge of its room in twips: the left of the
// control beside it, or the client area's right edge.
struct Room {
    const char* Label;
    int Right;
};

// A wrapping label and the box it must fit, in twips.
struct Box {
    const char* Label;
    int Width, Height;
};

struct WindowRooms {
    std::vector<Room> Rooms;
    std::vector<Box> Boxes;
};

const WindowRooms kMainRooms = {{{"Label1", 1200},
                                 {"lblSitUps", 4560},
                                 {"lblPullUps", 4560},
                                 {"lblPushUps", 4560},
                                 {"lblTotalJump", 4560},
                                 {"lblSepJump", 3000},
                                 {"Label11", 4560},
                                 {"lblTotalRun", 4560},
                                 {"lblSepRun", 3000},
                                 {"Label8", 4560}},
                                {}};
const WindowRooms kResultsRooms = {{{"Points for sit-ups:", 1680},
                                    {"Points for pull-ups:", 1680},
                                    {"Points for push-ups:", 1680},
                                    {"Points for jump:", 1680},
                                    {"Points for run:", 1680},
                                    {"Total points:", 1680},
                                    {"Passed?", 1680},
                                    {"lblDiffTitle", 1680},
                                    {"lblSitUps", 2064},
                                    {"lblPullUps", 2064},
                                    {"lblPushUps", 2064},
                                    {"lblJump", 2064},
                                    {"lblRun", 2064},
                                    {"lblTotal", 2064},
                                    {"lblPassed", 2064},
                                    {"lblDiff", 2064}},
                                   {}};
const WindowRooms kViewerRooms = {
    {{"lblMinPoints", 6444}, {"lblRecPer", 6444}, {"lblRecUnits", 6444}, {"lblTest", 1080}}, {}};
const WindowRooms kAboutRooms = {{{"lblTitle", 4800}, {"lblVersion", 5736}},
                                 {{"lblDescription", 3885, 1170}, {"lblDisclaimer", 3870, 825}}};

QLabel* LabelNamed(const QWidget& window, const char* key) {
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->objectName() == QLatin1String(key) || label->text() == QLatin1String(key)) return label;
    }
    test_support::StopTest(std::string("no label ") + key);
}

// The width the caption takes on screen, the access key's "&" not counted.
int CaptionWidth(const QWidget& control, const QString& caption) {
    return control.fontMetrics().size(Qt::TextShowMnemonic, caption).width();
}

// The width a button needs for its caption beside (or, on a picture button, below) its decoration.
int NeededWidth(const QAbstractButton& button) {
    const int caption = CaptionWidth(button, button.text());
    if (qobject_cast<const QRadioButton*>(&button)) {
        return button.style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, &button) +
               button.style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, &button) + caption;
    }
    return caption + 2 * button.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button);
}

void ExpectCaptionsFit(const QWidget& window, const WindowRooms& rooms) {
    SCOPED_TRACE(window.objectName().toStdString());
    std::set<const QLabel*> measured;
    for (const Room& room : rooms.Rooms) {
        const QLabel* label = LabelNamed(window, room.Label);
        if (!label) continue;
        measured.insert(label);
        const int width = CaptionWidth(*label, label->text());
        EXPECT_GE(label->width(), width) << room.Label << " is cut off";
        EXPECT_LE(label->x() + width + kClearance, Px(room.Right)) << room.Label << " runs into its neighbour";
    }
    for (const Box& box : rooms.Boxes) {
        const QLabel* label = LabelNamed(window, box.Label);
        if (!label) continue;
        measured.insert(label);
        const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, Px(box.Width), 10000),
                                                               Qt::TextWordWrap | Qt::AlignLeft, label->text());
        EXPECT_LE(needed.height(), Px(box.Height)) << box.Label << " wraps out of its box";
        EXPECT_EQ(label->size(), QSize(Px(box.Width), Px(box.Height))) << box.Label;
    }
    // Every caption of the window is measured; pictures have none.
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->pixmap().isNull()) {
            EXPECT_TRUE(measured.contains(label)) << "unmeasured " << label->text().toStdString();
        }
    }
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        EXPECT_LE(NeededWidth(*button), button->width()) << button->objectName().toStdString();
    }
}

// Each line comes before every control it meets in its window's stacking order, so it is painted first.
void ExpectLinesBeneathControls(const QWidget& window) {
    const QObjectList stack = window.children();
    for (const QFrame* line : window.findChildren<QFrame*>()) {
        if (line->frameShape() != QFrame::HLine) continue;
        for (const QObject* object : stack) {
            const auto* control = qobject_cast<const QWidget*>(object);
            if (!control || control == line || !control->geometry().intersects(line->geometry())) continue;
            EXPECT_LT(stack.indexOf(line), stack.indexOf(control))
                << line->objectName().toStdString() << " lies over " << control->objectName().toStdString();
        }
    }
}

std::vector<std::string> SampleChartList() {
    QFile file(QStringLiteral(FITMARK_SAMPLE_CHARTS "/charts.lst"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    std::vector<std::string> lines;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.trimmed().isEmpty()) lines.push_back(line.chopped(line.endsWith('\r') ? 1 : 0).toStdString());
    }
    return lines;
}

class LayoutTest : public ::testing::Test {
  protected:
    void TearDown() override { CloseLeftoverModals(); }

    SeamRecorder seams;
    ChartFolder charts;
    frmMain window{charts.AppDir()};
};

TEST_F(LayoutTest, MainWindowCaptionsFitWithEitherGender) {
    for (const int gender : {0, 1}) {
        Find<QRadioButton>(window, gender == 0 ? "optGender_0" : "optGender_1")->setChecked(true);
        ExpectCaptionsFit(window, kMainRooms);
    }
    ExpectLinesBeneathControls(window);
}

// Results of 0 fail by 500: the distance row shows too.
TEST_F(LayoutTest, ResultsCaptionsFit) {
    EnteredResults.Values.fill(0);
    frmCompute results(window);
    ASSERT_TRUE(Find<QLabel>(results, "lblDiffTitle")->isVisibleTo(&results));
    ExpectCaptionsFit(results, kResultsRooms);
    ExpectLinesBeneathControls(results);
}

TEST_F(LayoutTest, ViewerCaptionsFit) {
    frmViewChart viewer(window);
    ExpectCaptionsFit(viewer, kViewerRooms);
}

// The About window filled in from the sample chart list that ships with Fitmark.
TEST_F(LayoutTest, AboutCaptionsFitWithTheSampleChartList) {
    charts.WriteChartList(SampleChartList());
    frmAbout about(window);
    ExpectCaptionsFit(about, kAboutRooms);
    ExpectLinesBeneathControls(about);
}

}  // namespace
}  // namespace calculator::test
