#include "calculator/frmViewChart.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>

#include <array>

#include "calculator/ChartWorkspace.h"
#include "calculator/WindowLayout.h"
#include "calculator/frmMain.h"
#include "charts/ChartTable.h"
#include "charts/NumberText.h"
#include "platform/gui/ProgramText.h"
#include "platform/gui/Twips.h"

namespace calculator {

namespace {

constexpr int kClientWidth = 6444;
constexpr int kClientHeight = 5196;
constexpr int kListLeft = 1080;  // left of the drop-down, which reaches the right edge
constexpr int kListTop = 720;
constexpr int kListWidth = 2532;
constexpr int kTableTop = 1080;  // top of the text box, which fills the rest of the window
constexpr int kTableWidth = 3612;
constexpr int kTableHeight = 492;
constexpr double kTablePointSize = 9.6;

constexpr char kMinPointsCaption[] = "Minimum Points Needed: ";
constexpr char kRecPerCaption[] = "Recommended Points Per Test: ";
constexpr char kSelectTip[] = "Select a test to view the chart for";
constexpr char kTableTip[] = "Scroll to see the entire text, or resize this window";

// A position's chart: kind is the position divided by 2, gender the remainder.
constexpr std::array<const char*, 10> kEntries = {"Sit-ups (male)",
                                                  "Sit-ups (female)",
                                                  "Pull-ups (male)",
                                                  "Flexed-arm hang (female)",
                                                  "Push-ups (male)",
                                                  "Push-ups (female)",
                                                  "600-yd run (male)",
                                                  "600-yd run (female)",
                                                  "Standing long jump (male)",
                                                  "Standing long jump (female)"};

QLabel* AddLabel(QWidget& parent, const char* name, const char* caption, int top) {
    auto* label = new QLabel(QLatin1String(caption), &parent);
    label->setObjectName(QLatin1String(name));
    PlaceLabel(*label, 0, top);
    return label;
}

// The chart table as the text box shows it: lines end in the text box's own line breaks.
QString TableText(const std::string& table) {
    return platform::FromProgramText(table).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace

frmViewChart::frmViewChart(frmMain& owner) : QDialog(&owner), workspace_(ChartWorkspace(owner.AppFolder())) {
    setObjectName(QStringLiteral("frmViewChart"));
    setWindowTitle(QStringLiteral("Fitmark - View Chart"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    UseLayoutFont(*this);
    BuildControls();
    resize(platform::TwipsToPixels(kClientWidth, *this), platform::TwipsToPixels(kClientHeight, *this));
    // The client area never gets smaller than the text box as laid out.
    setMinimumSize(platform::TwipsToPixels(kTableWidth, *this),
                   platform::TwipsToPixels(kTableTop + kTableHeight, *this));

    cmbTest_->setCurrentIndex(0);
    ShowPassMark();
    connect(cmbTest_, &QComboBox::currentIndexChanged, this, &frmViewChart::OnSelection);
    OnSelection(cmbTest_->currentIndex());
}

void frmViewChart::BuildControls() {
    lblMinPoints_ = AddLabel(*this, "lblMinPoints", "Minimum Points Needed: 0", 0);
    lblRecPer_ = AddLabel(*this, "lblRecPer", "Recommended Points Per Test: 0", 240);
    lblRecUnits_ = AddLabel(*this, "lblRecUnits", "Recommended UNITS For TEST: 0", 480);
    QLabel* select = AddLabel(*this, "lblTest", "Select &Test:", 756);
    select->setToolTip(QLatin1String(kSelectTip));

    cmbTest_ = new QComboBox(this);
    cmbTest_->setObjectName(QStringLiteral("cmbTest"));
    cmbTest_->setToolTip(QLatin1String(kSelectTip));
    for (const char* entry : kEntries) cmbTest_->addItem(QLatin1String(entry));
    PlaceAt(*cmbTest_, kListLeft, kListTop, kListWidth, 0);
    cmbTest_->setFixedHeight(cmbTest_->sizeHint().height());
    select->setBuddy(cmbTest_);

    txtList_ = new QPlainTextEdit(this);
    txtList_->setObjectName(QStringLiteral("txtList"));
    txtList_->setToolTip(QLatin1String(kTableTip));
    txtList_->setReadOnly(true);
    txtList_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    txtList_->setFocusPolicy(Qt::StrongFocus);
    txtList_->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtList_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(kTablePointSize);
    txtList_->setFont(fixed);
    PlaceAt(*txtList_, 0, kTableTop, kTableWidth, kTableHeight);

    // The window sees every key before its controls do.
    cmbTest_->installEventFilter(this);
    txtList_->installEventFilter(this);
    cmbTest_->setFocus();
}

void frmViewChart::ShowPassMark() {
    const std::optional<charts::ChartList> list = charts::ReadChartList(workspace_);
    if (!list) return;
    const double perTest = list->MinimumPoints / 5.0;
    SetCaption(*lblMinPoints_, QLatin1String(kMinPointsCaption) + QString::number(list->MinimumPoints));
    SetCaption(*lblRecPer_, QLatin1String(kRecPerCaption) + LocaleNumberText(perTest));
    recommendedPoints_ = charts::RoundToInt32(perTest).value_or(0);
}

void frmViewChart::OnSelection(int index) {
    if (index < 0) return;
    const auto kind = static_cast<charts::TestKind>(index / 2);
    const auto gender = static_cast<charts::Gender>(index % 2);
    // The text box is named by the chart it shows.
    txtList_->setAccessibleName(cmbTest_->itemText(index));
    const std::optional<charts::ChartView> view =
        charts::ShowChart(workspace_, kind, gender, recommendedPoints_, LocaleDecimalSeparator());
    if (!view) {
        txtList_->setPlainText(QStringLiteral("The chart file \"%1\" cannot be opened.")
                                   .arg(QString::fromStdString(charts::ChartFileName(kind, gender))));
        // The recommendation of the chart shown before does not belong to this one.
        SetCaption(*lblRecUnits_, QString());
        return;
    }
    txtList_->setPlainText(TableText(view->ChartTable));
    SetCaption(*lblRecUnits_, platform::FromProgramText(view->RecommendedCaption));
}

void frmViewChart::Open() {
    OpenCentred(*this);
}

// The drop-down reaches the right edge and the text box fills the rest; the minimum size keeps
// the client area from getting smaller than the laid-out text box.
void frmViewChart::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    cmbTest_->resize(width() - platform::TwipsToPixels(kListLeft, *this), cmbTest_->height());
    txtList_->resize(width(), height() - platform::TwipsToPixels(kTableTop, *this));
}

// Escape closes the viewer from either control.
bool frmViewChart::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace calculator
