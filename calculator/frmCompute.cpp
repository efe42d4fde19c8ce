/*
 * Shows one grading's results. The constructor lays out a row for each test and for the total and
 * the verdict, plus a hidden distance row. It then evaluates EnteredResults against the charts in
 * the owner's workspace and fills the rows. When the evaluation gives no summary, Open shows a
 * warning instead of the window. Back hands the entries back to the main window and clears
 * ExitRequested; Exit sets it. Both then accept, so the main window's Compute reads the flag once
 * Open returns.
 */
#include "calculator/frmCompute.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <array>

#include "calculator/ChartWorkspace.h"
#include "calculator/ProgramState.h"
#include "calculator/WindowLayout.h"
#include "calculator/frmMain.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/Twips.h"

namespace calculator {

namespace {

// Every size and position here is in twips.
constexpr int kClientWidth = 2064;
constexpr int kClientHeight = 2184;
constexpr int kValueLeft = 1680;
constexpr int kLineTop = 1200;
constexpr int kLineRight = 1920;
constexpr int kButtonTop = 1800;
constexpr int kButtonWidth = 972;
constexpr int kButtonHeight = 372;
constexpr int kBackLeft = 0;
constexpr int kExitLeft = 1080;
// A failing total adds the distance row: the window grows and the buttons move down by this much.
constexpr int kDistanceRowGrowth = 240;

// A caption at the left and the value label beside it.
struct ResultRow {
    const char* Caption;
    const char* ValueName;
    int Top;
    const char* Tip;
};

// Rows of the five tests, indexed by TestKind; the jump's row stands above the run's.
constexpr std::array<ResultRow, charts::kTestKindCount> kTestRows = {{
    {"Points for sit-ups:", "lblSitUps", 0, "The points for completed sit-ups"},
    {"Points for pull-ups:", "lblPullUps", 240, "The points for completed pull-ups"},
    {"Points for push-ups:", "lblPushUps", 480, "The points for completed push-ups"},
    {"Points for run:", "lblRun", 960, "The points for running time"},
    {"Points for jump:", "lblJump", 720, "The points for jump distance"},
}};
// The total row at 1320 lies just below the rule drawn at kLineTop, 1200.
constexpr ResultRow kTotalRow = {"Total points:", "lblTotal", 1320,
                                 "The total of each category (needs to be 500 to pass)"};
constexpr ResultRow kPassedRow = {"Passed?", "lblPassed", 1560, "Tells if the score is passing"};
// The distance row shares its top with the buttons, so showing it requires moving them down by
// kDistanceRowGrowth.
constexpr ResultRow kDiffRow = {"Distance from passing:", "lblDiff", 1800, "The number of points needed to pass"};

constexpr char kNoPassMarkText[] =
    "The chart list holds no minimum number of points needed to pass, so these results cannot be judged.";

const QColor& VerdictColour(bool reachesTarget) {
    return reachesTarget ? kPureGreen : kPureRed;
}

}  // namespace

// The owner is kept because Back refills its entries.
frmCompute::frmCompute(frmMain& owner) : QDialog(&owner), owner_(owner) {
    setObjectName(QStringLiteral("frmCompute"));
    setWindowTitle(QStringLiteral("Fitmark - Results"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    UseLayoutFont(*this);
    SetFixedClientSize(*this, kClientWidth, kClientHeight);
    BuildControls();

    // summary_ stays empty when no summary can be made, and then Open warns instead of showing the
    // window.
    summary_ = charts::EvaluateResults(ChartWorkspace(owner_.AppFolder()), EnteredResults);
    if (summary_) ShowSummary(*summary_);
}

void frmCompute::BuildControls() {
    // Adds a row's caption and value label and gives them in this order.
    const auto addRow = [this](const ResultRow& row, const char* captionName) {
        auto* caption = new QLabel(QLatin1String(row.Caption), this);
        if (captionName) caption->setObjectName(QLatin1String(captionName));
        caption->setToolTip(QLatin1String(row.Tip));
        PlaceLabel(*caption, 0, row.Top);
        auto* value = new QLabel(this);
        value->setObjectName(QLatin1String(row.ValueName));
        value->setToolTip(QLatin1String(row.Tip));
        PlaceLabel(*value, kValueLeft, row.Top);
        // A screen reader names the value by the caption beside it.
        caption->setBuddy(value);
        return std::pair{caption, value};
    };
    // Each value label stays with the array index of its row, which ShowSummary uses as the
    // TestKind index into the summary.
    for (const ResultRow& row : kTestRows) addRow(row, nullptr);
    AddLine(*this, "Line1", 0, kLineTop, kLineRight, Qt::black);
    addRow(kTotalRow, nullptr);
    QLabel* passed = addRow(kPassedRow, nullptr).second;
    // The verdict is bold at the window's own point size.
    SetFont(*passed, passed->font().pointSizeF(), true);
    const auto [diffTitle, diff] = addRow(kDiffRow, "lblDiffTitle");
    // Both parts of the distance row stay hidden unless the total fails.
    diffTitle->hide();
    diff->hide();

    cmdBack_ = new QPushButton(QStringLiteral("&Back"), this);
    cmdBack_->setObjectName(QStringLiteral("cmdBack"));
    PlaceAt(*cmdBack_, kBackLeft, kButtonTop, kButtonWidth, kButtonHeight);
    // Back answers Enter and holds the first focus.
    cmdBack_->setDefault(true);
    cmdExit_ = new QPushButton(QStringLiteral("&Exit"), this);
    cmdExit_->setObjectName(QStringLiteral("cmdExit"));
    PlaceAt(*cmdExit_, kExitLeft, kButtonTop, kButtonWidth, kButtonHeight);
    cmdBack_->setFocus();

    connect(cmdBack_, &QPushButton::clicked, this, &frmCompute::Back);
    connect(cmdExit_, &QPushButton::clicked, this, &frmCompute::Exit);
}

void frmCompute::ShowSummary(const charts::ScoreSummary& summary) {
    // A test's points show green unless BelowShare marks that test as below its share.
    for (std::size_t kind = 0; kind < kTestRows.size(); ++kind) {
        auto* value = findChild<QLabel*>(QLatin1String(kTestRows[kind].ValueName));
        SetCaption(*value, QString::number(summary.TestPoints[kind]));
        SetTextColour(*value, VerdictColour(!summary.BelowShare[kind]));
    }
    auto* total = findChild<QLabel*>(QLatin1String(kTotalRow.ValueName));
    SetCaption(*total, QString::number(summary.Total));
    // The total's colour comes from comparing Total with MinimumPoints, separately from the Passed
    // verdict below.
    SetTextColour(*total, VerdictColour(summary.Total >= summary.MinimumPoints));

    auto* passed = findChild<QLabel*>(QLatin1String(kPassedRow.ValueName));
    SetCaption(*passed, summary.Passed ? QStringLiteral("Yes") : QStringLiteral("No"));
    SetTextColour(*passed, VerdictColour(summary.Passed));
    // A passing total leaves the window at its built size, with the distance row hidden.
    if (summary.Passed) return;

    // The window grows by one row. Both buttons move from 1800 to 2040 twips, which clears the
    // distance row now shown at 1800.
    setFixedHeight(height() + platform::TwipsToPixels(kDistanceRowGrowth, *this));
    const int buttonTop = platform::TwipsToPixels(kButtonTop + kDistanceRowGrowth, *this);
    cmdBack_->move(cmdBack_->x(), buttonTop);
    cmdExit_->move(cmdExit_->x(), buttonTop);
    auto* diff = findChild<QLabel*>(QLatin1String(kDiffRow.ValueName));
    SetCaption(*diff, QString::number(summary.Distance));
    findChild<QLabel*>(QStringLiteral("lblDiffTitle"))->show();
    diff->show();
}

// Opening is refused without a summary, so the flag and the entries are left as Compute set them.
void frmCompute::Open() {
    if (!summary_) {
        platform::ShowMessage(QStringLiteral("Fitmark"), QLatin1String(kNoPassMarkText),
                              platform::MessageIcon::Warning);
        return;
    }
    OpenCentred(*this);
}

// The entries are handed back before the window closes, so the main window shows them again when
// it regains control.
void frmCompute::Back() {
    owner_.ShowEntries(EnteredResults);
    ExitRequested = false;
    accept();
}

// The flag tells Compute to end the program once this window has closed.
void frmCompute::Exit() {
    ExitRequested = true;
    accept();
}

// Escape presses Exit (the cancel button); only the close box closes without an answer.
void frmCompute::keyPressEvent(QKeyEvent* event) {
    // Only an unmodified Escape is taken; every other key goes to QDialog's own handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdExit_->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace calculator
