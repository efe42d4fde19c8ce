/*
 * Builds the main entry window from constant layout tables, then wires its rules and buttons.
 * Choosing the female option relabels the pull-up field. The run and jump groups each keep a total
 * field and two split fields in step through OnLinkedFieldChanged, and syncInProgress_ stops a
 * rule's own writes from starting further rules. Compute copies the five total fields into
 * EnteredResults and opens frmCompute. ShowEntries and Reset write the totals through WriteField
 * so that the split fields follow.
 */
#include "calculator/frmMain.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

#include "calculator/Artwork.h"
#include "calculator/ChartWorkspace.h"
#include "calculator/PictureButton.h"
#include "calculator/ProgramState.h"
#include "calculator/WindowLayout.h"
#include "calculator/frmAbout.h"
#include "calculator/frmCompute.h"
#include "calculator/frmViewChart.h"
#include "charts/NumberText.h"
#include "platform/gui/WindowPlacement.h"

namespace calculator {

namespace {

constexpr int kClientWidth = 5292;
constexpr int kClientHeight = 4596;
constexpr int kFieldWidth = 732;
constexpr int kFieldHeight = 288;
constexpr int kLineRight = 5280;
constexpr int kRunFactor = 60;   // seconds in a minute
constexpr int kJumpFactor = 12;  // inches in a foot

// ApplyGenderRule swaps between these two captions on lblPullUps; kFields starts with the pull-ups
// caption to match the option that is checked at start.
constexpr char kPullUpsCaption[] = "Enter number of &pull-ups:";
constexpr char kHangCaption[] = "Enter number of seconds in &flexed-arm hang:";

struct OptionLayout {
    const char* Name;
    const char* Caption;
    int Left, Top, Width, Height;
    const char* Tip;
};

// Index 0 is male and index 1 female; Compute, ShowEntries, Reset and ApplyGenderRule all depend
// on this order.
constexpr std::array<OptionLayout, 2> kGenderOptions = {{
    {"optGender_0", "&Male", 1200, 0, 1212, 252, "Select if the person being graded is male"},
    {"optGender_1", "&Female", 2520, 0, 1212, 252, "Select if the person being graded is female"},
}};

// A text box and the label before it in the tab order, whose access key leads to it.
struct FieldLayout {
    const char* LabelName;
    const char* Caption;
    int LabelLeft, LabelTop;
    const char* LabelTip;
    // BuildControls finds fields by this name later, so a renamed field must also be renamed
    // there.
    const char* FieldName;
    int FieldLeft, FieldTop;
    const char* FieldTip;
};

constexpr char kSitUpsTip[] = "Enter the number of sit-ups the person completed in 2 minutes";
constexpr char kPullUpsTip[] = "Enter the number of pull-ups the person completed";
constexpr char kPushUpsTip[] = "Enter the number of push-ups the person completed";
constexpr char kTotalJumpTip[] = "Enter the total number of inches the person jumped";
constexpr char kSplitJumpTip[] = "Enter the number of feet and inches the person jumped";
constexpr char kTotalRunTip[] = "Enter the number of seconds the person took to run 600 yards";
constexpr char kSplitRunTip[] = "Enter the number of minutes and seconds the person took to run 600 yards";

// In tab order.
constexpr std::array<FieldLayout, 9> kFields = {{
    {"lblSitUps", "Enter number of &sit-ups in 2 minutes:", 0, 516, kSitUpsTip, "txtSitUps", 4560, 480, kSitUpsTip},
    {"lblPullUps", kPullUpsCaption, 0, 996, kPullUpsTip, "txtPullUps", 4560, 960, kPullUpsTip},
    {"lblPushUps", "Enter number of push-&ups:", 0, 1476, kPushUpsTip, "txtPushUps", 4560, 1440, kPushUpsTip},
    {"lblTotalJump", "Enter number of inches in standing &jump:", 0, 1956, kTotalJumpTip, "txtTotalJump", 4560, 1920,
     kTotalJumpTip},
    {"lblSepJump", "*OR* Enter &distance in standing jump:", 0, 2316, kSplitJumpTip, "txtFeetJump", 3000, 2280,
     "Enter the number of feet the person jumped"},
    {"Label11", "feet: &inch", 3840, 2316, kSplitJumpTip, "txtInchJump", 4560, 2280,
     "Enter the number of inches the person jumped"},
    {"lblTotalRun", "Enter total number of seconds in 600 yd &run:", 0, 2796, kTotalRunTip, "txtTotalRun", 4560, 2760,
     kTotalRunTip},
    {"lblSepRun", "*OR* Enter &time in 600 yd run:", 0, 3156, kSplitRunTip, "txtMinRun", 3000, 3120,
     "Enter the number of minutes the person took to run 600 yards"},
    {"Label8", "min : se&c", 3840, 3156, kSplitRunTip, "txtSecRun", 4560, 3120, kTotalRunTip},
}};

// Name must be unique, because ConnectRules finds the View and About buttons by it.
struct ButtonLayout {
    const char* Name;
    const char* Caption;
    int Left, Top, Width, Height;
    const char* Tip;
    const char* Picture;  // nullptr for a plain button
};

// In tab order.
constexpr ButtonLayout kCompute = {
    "cmdCompute", "&Compute", 1860, 3600, 1572, 972, "Compute the point values for the tests", "compute"};
// No pointer to this button is kept; ConnectRules finds it through findChild by its Name.
constexpr ButtonLayout kView = {"cmdView", "&View Chart", 0, 3600, 1572, 972, "View the PT charts", "view"};
constexpr ButtonLayout kReset = {"cmdReset", "&Reset", 4320, 0, 972, 372, "Reset all fields to 0", nullptr};
constexpr ButtonLayout kAbout = {"cmdAbout", "&About", 3720, 3600, 1572, 972, "View the About screen", "about"};

// The Reset button alone gets this face colour and a small bold font, set after AddButton.
const QColor kResetFace{255, 128, 128};
constexpr double kResetPointSize = 7.8;

// Each separator runs from left 0 to kLineRight at the given Top.
struct LineLayout {
    const char* Name;
    int Top;
};

// The separators between the gender row, the count rows, the jump rows and the run rows.
constexpr std::array<LineLayout, 5> kLines = {{
    {"Line5", 360},
    {"Line1", 840},
    {"Line2", 1320},
    {"Line3", 1800},
    {"Line4", 2640},
}};

// A layout with a Picture gets a PictureButton drawn from that artwork, otherwise a plain button;
// the parent owns whichever is made.
QPushButton* AddButton(QWidget& parent, const ButtonLayout& layout) {
    const QString caption = QLatin1String(layout.Caption);
    QPushButton* button = layout.Picture ? new PictureButton(Artwork(layout.Picture), caption, &parent)
                                         : new QPushButton(caption, &parent);
    button->setObjectName(QLatin1String(layout.Name));
    button->setToolTip(QLatin1String(layout.Tip));
    PlaceAt(*button, layout.Left, layout.Top, layout.Width, layout.Height);
    return button;
}

// Accepts both the main Return key and the keypad Enter.
bool IsEnterKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

bool HasNoModifier(const QKeyEvent& event) {
    // The keypad flag is masked out because keypad Enter carries it, so keypad Enter still counts
    // as unmodified.
    return (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

frmMain::frmMain(std::string appDir) : QWidget(nullptr), appDir_(std::move(appDir)) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Fitmark"));
    setWindowIcon(ProgramIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    UseLayoutFont(*this);
    // The fixed size is set before CenterOnScreen so that the centring uses the final size.
    SetFixedClientSize(*this, kClientWidth, kClientHeight);
    // BuildControls runs before ConnectRules, so the start texts and the start selection trigger
    // no rule.
    BuildControls();
    ConnectRules();
    platform::CenterOnScreen(*this);
}

void frmMain::BuildControls() {
    auto* label1 = new QLabel(QStringLiteral("Select gender:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setToolTip(QStringLiteral("Select the gender of the person being graded"));
    PlaceLabel(*label1, 0, 20);

    for (std::size_t i = 0; i < kGenderOptions.size(); ++i) {
        const OptionLayout& layout = kGenderOptions[i];
        auto* option = new QRadioButton(QLatin1String(layout.Caption), this);
        option->setObjectName(QLatin1String(layout.Name));
        option->setToolTip(QLatin1String(layout.Tip));
        PlaceAt(*option, layout.Left, layout.Top, layout.Width, layout.Height);
        optGender_[i] = option;
    }
    // Male is checked before any handler is connected, which is why the pull-ups caption in
    // kFields must already match it.
    optGender_[0]->setChecked(true);

    for (const FieldLayout& layout : kFields) {
        auto* label = new QLabel(QLatin1String(layout.Caption), this);
        label->setObjectName(QLatin1String(layout.LabelName));
        label->setToolTip(QLatin1String(layout.LabelTip));
        PlaceLabel(*label, layout.LabelLeft, layout.LabelTop);

        auto* field = new QLineEdit(QStringLiteral("0"), this);
        field->setObjectName(QLatin1String(layout.FieldName));
        field->setToolTip(QLatin1String(layout.FieldTip));
        PlaceAt(*field, layout.FieldLeft, layout.FieldTop, kFieldWidth, kFieldHeight);
        // The buddy makes the access key in the label's caption move the focus to this field.
        label->setBuddy(field);
    }
    // This depends on "lblPullUps" being present in kFields; if it is absent the pointer is null
    // and ApplyGenderRule would dereference it.
    lblPullUps_ = findChild<QLabel*>(QStringLiteral("lblPullUps"));

    cmdCompute_ = AddButton(*this, kCompute);
    cmdCompute_->setDefault(true);
    AddButton(*this, kView);
    cmdReset_ = AddButton(*this, kReset);
    QPalette face = cmdReset_->palette();
    face.setColor(QPalette::Button, kResetFace);
    cmdReset_->setPalette(face);
    SetFont(*cmdReset_, kResetPointSize, true);
    AddButton(*this, kAbout);

    for (const LineLayout& line : kLines) AddLine(*this, line.Name, 0, line.Top, kLineRight, Qt::black);

    const auto field = [this](const char* name) { return findChild<QLineEdit*>(QLatin1String(name)); };
    // This order sets which result each index of EnteredResults.Values holds: sit-ups, pull-ups,
    // push-ups, run, then jump.
    totalFields_ = {field("txtSitUps"), field("txtPullUps"), field("txtPushUps"), field("txtTotalRun"),
                    field("txtTotalJump")};
    // Run total = minutes × 60 + seconds; jump total = feet × 12 + inches.
    groups_ = {{
        {field("txtTotalRun"), field("txtMinRun"), field("txtSecRun"), kRunFactor},
        {field("txtTotalJump"), field("txtFeetJump"), field("txtInchJump"), kJumpFactor},
    }};
}

// Connected after the start texts and the start selection are in place, which run no rule.
void frmMain::ConnectRules() {
    for (std::size_t i = 0; i < optGender_.size(); ++i) {
        // toggled fires for the option being cleared and for the one being checked, so only the
        // checked one runs the rule, once per change.
        connect(optGender_[i], &QRadioButton::toggled, this, [this, i](bool checked) {
            if (checked) ApplyGenderRule(static_cast<int>(i));
        });
    }
    for (const LinkedGroup& group : groups_) {
        // All three fields of each group are connected; OnLinkedFieldChanged decides the direction
        // from which field changed.
        for (QLineEdit* field : {group.Total, group.First, group.Second}) {
            connect(field, &QLineEdit::textChanged, this, [this, field] { OnLinkedFieldChanged(*field); });
        }
    }
    connect(cmdCompute_, &QPushButton::clicked, this, &frmMain::Compute);
    connect(findChild<QPushButton*>(QLatin1String(kView.Name)), &QPushButton::clicked, this, &frmMain::ViewChart);
    connect(cmdReset_, &QPushButton::clicked, this, &frmMain::Reset);
    connect(findChild<QPushButton*>(QLatin1String(kAbout.Name)), &QPushButton::clicked, this, &frmMain::About);
}

bool frmMain::Load() {
    return PrepareChartWorkspace(appDir_);
}

void frmMain::ApplyGenderRule(int index) {
    // Index 1 (female) shows the flexed-arm hang caption; any other index shows the pull-ups
    // caption.
    SetCaption(*lblPullUps_, QLatin1String(index == 1 ? kHangCaption : kPullUpsCaption));
}

// The flag keeps the fields a rule writes from running rules of their own.
void frmMain::OnLinkedFieldChanged(QLineEdit& field) {
    // setText on a linked field emits textChanged at once and leads back here; the flag makes
    // those nested calls return without running a rule.
    if (syncInProgress_) return;
    syncInProgress_ = true;
    for (const LinkedGroup& group : groups_) {
        // A change to the total rewrites the split fields; a change to either split field rewrites
        // the total.
        if (&field == group.Total) TotalToSplit(group);
        if (&field == group.First || &field == group.Second) SplitToTotal(group, field);
    }
    syncInProgress_ = false;
}

void frmMain::SplitToTotal(const LinkedGroup& group, const QLineEdit& changed) {
    // If the changed field does not parse, the total becomes "0". The other split field counts as
    // 0 when it does not parse.
    const std::optional<double> changedValue = ParseLocaleNumber(changed.text());
    if (!changedValue) {
        group.Total->setText(QStringLiteral("0"));
        return;
    }
    const bool firstChanged = &changed == group.First;
    const double other = ParseLocaleNumber((firstChanged ? group.Second : group.First)->text()).value_or(0);
    const double first = firstChanged ? *changedValue : other;
    const double second = firstChanged ? other : *changedValue;
    // Example: minutes 2 and seconds 15 give 2 × 60 + 15 = 135 in the total field.
    group.Total->setText(LocaleNumberText(first * group.Factor + second));
}

void frmMain::TotalToSplit(const LinkedGroup& group) {
    const std::optional<double> total = ParseLocaleNumber(group.Total->text());
    // An unparsable total sets both split fields to "0".
    if (!total) {
        group.First->setText(QStringLiteral("0"));
        group.Second->setText(QStringLiteral("0"));
        return;
    }
    // Example: 135 seconds gives a quotient of 2.25 and a whole part of 2, so the fields show 2
    // and 135 − 120 = 15. A total of 135.5 gives 2 and 15.5.
    const double quotient = *total / group.Factor;
    // A quotient that only an exponent can write has no whole part worth splitting off. The -0 of
    // a small negative quotient is written "0".
    const bool exponentForm = charts::NumberText(quotient).find('E') != std::string::npos;
    // In exponent form the whole part is 0, so the second field receives the entire total.
    const double whole = exponentForm ? 0.0 : std::trunc(quotient);
    group.First->setText(LocaleNumberText(whole));
    // The second field is computed back from the whole part, so first × factor + second gives the
    // total again.
    group.Second->setText(LocaleNumberText(*total - group.Factor * whole));
}

// Writing a field counts as a change even when the text stays the same, so that the linked
// fields always follow what was written.
void frmMain::WriteField(QLineEdit& field, const QString& text) {
    // Setting the same text raises no textChanged, so the rule is called directly instead.
    if (field.text() == text) {
        OnLinkedFieldChanged(field);
    } else {
        field.setText(text);
    }
}

void frmMain::ShowEntries(const charts::Results& results) {
    // Male selects index 0 and any other gender index 1; if the selection changes, toggled runs
    // ApplyGenderRule.
    optGender_[results.CadetGender == charts::Gender::Male ? 0 : 1]->setChecked(true);
    for (std::size_t kind = 0; kind < totalFields_.size(); ++kind) {
        // Only the totals are written; WriteField makes the split fields follow through
        // TotalToSplit.
        WriteField(*totalFields_[kind], LocaleNumberText(results.Values[kind]));
    }
}

void frmMain::Compute() {
    for (std::size_t kind = 0; kind < totalFields_.size(); ++kind) {
        // An empty or unparsable field is scored as 0.
        EnteredResults.Values[kind] = ParseLocaleNumber(totalFields_[kind]->text()).value_or(0);
    }
    EnteredResults.CadetGender = optGender_[0]->isChecked() ? charts::Gender::Male : charts::Gender::Female;
    // Cleared before the window opens, so a value left from an earlier run cannot end the program;
    // the results window's Exit is what sets it.
    ExitRequested = false;
    {
        // The block destroys the results window before CleanUpAndEnd can run.
        frmCompute results(*this);
        results.Open();
    }
    if (ExitRequested) CleanUpAndEnd(appDir_);
}

void frmMain::Reset() {
    optGender_[0]->setChecked(true);
    // Writing "0" to the totals also sets the split fields to 0 through TotalToSplit.
    for (QLineEdit* field : totalFields_) WriteField(*field, QStringLiteral("0"));
}

void frmMain::ViewChart() {
    frmViewChart viewer(*this);
    viewer.Open();
}

void frmMain::About() {
    frmAbout about(*this);
    about.Open();
}

// Enter presses the button that has the focus, else Compute; Escape resets.
void frmMain::keyPressEvent(QKeyEvent* event) {
    // With any other modifier, such as Shift+Enter, the key goes to the base handler.
    if (HasNoModifier(*event) && IsEnterKey(*event)) {
        // With the focus in a text box this is null, so Compute is pressed.
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        (focused ? focused : cmdCompute_)->click();
        return;
    }
    if (HasNoModifier(*event) && event->key() == Qt::Key_Escape) {
        cmdReset_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Every closing ends Fitmark and removes the chart workspace; it cannot be refused.
void frmMain::closeEvent(QCloseEvent* event) {
    // The clean-up runs before the event is accepted, whatever triggered the close.
    CleanUpAndEnd(appDir_);
    event->accept();
}

}  // namespace calculator
