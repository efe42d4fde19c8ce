/*
 * Builds the About dialog from positions given in twips. It then puts the revision, purpose and
 * author from the chart list in the owner's workspace in place of the placeholder in the captions.
 * When the chart list cannot be read, the placeholders stay as they are. The System Info button
 * starts the system information tool and shows a message when it cannot start. Open runs the
 * dialog modally, centred on the screen.
 */
#include "calculator/frmAbout.h"

#include <QLabel>
#include <QPushButton>

#include "calculator/Artwork.h"
#include "calculator/ChartWorkspace.h"
#include "calculator/WindowLayout.h"
#include "calculator/frmMain.h"
#include "charts/ChartFile.h"
#include "platform/SystemInfo.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/ProgramText.h"

namespace calculator {

namespace {

// The client size is in twips, like every position and size passed to PlaceAt, AddLine and
// PlaceLabel in this file.
constexpr int kClientWidth = 5736;
constexpr int kClientHeight = 3564;
constexpr double kTitlePointSize = 18;
constexpr double kTextPointSize = 9.6;
// This is the colour of the upper, shadow line of the etched separator.
const QColor kEtchShadow{128, 128, 128};
constexpr int kEtchHighlightThickness = 2;  // pixels

// Replaced by the chart list's texts at every opening.
constexpr char kPlaceholder[] = "XXXX";
// FillIn replaces every occurrence of kPlaceholder in these captions.
constexpr char kVersionCaption[] = "Version 1.1.1 rev. XXXX";
constexpr char kDescriptionCaption[] =
    "Specially made for the TN318 NORVEC Physical Training program.  Current charts are designed for the XXXX "
    "TN318 PT program.";
constexpr char kDisclaimerCaption[] = "";

constexpr char kUnavailableText[] = "System Information Is Unavailable At This Time";

// The label is not placed here; each caller places it with PlaceLabel (sized to the caption) or
// PlaceAt (a fixed rectangle).
QLabel* AddLabel(QWidget& parent, const char* name, const char* caption) {
    auto* label = new QLabel(QLatin1String(caption), &parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// Scaled contents stretch the picture to the square of the given side in twips, whatever its own
// size.
QLabel* AddPicture(QWidget& parent, const char* name, const QPixmap& picture, int left, int top, int side) {
    auto* label = new QLabel(&parent);
    label->setObjectName(QLatin1String(name));
    label->setPixmap(picture);
    label->setScaledContents(true);
    PlaceAt(*label, left, top, side, side);
    return label;
}

QPushButton* AddButton(QWidget& parent, const char* name, const char* caption, int left, int top, int width,
                       int height) {
    auto* button = new QPushButton(QLatin1String(caption), &parent);
    button->setObjectName(QLatin1String(name));
    PlaceAt(*button, left, top, width, height);
    return button;
}

// The line without the spaces before and after it.
QString WithoutOuterSpaces(const std::string& line) {
    // Only plain spaces are trimmed, not tabs. For example, "  3.2 " gives first 2 and last 5, and
    // mid(2, 3) yields "3.2". An all-space line gives the empty text.
    const QString text = platform::FromProgramText(line);
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ') ++first;
    while (last > first && text[last - 1] == u' ') --last;
    return text.mid(first, last - first);
}

// The placeholder is replaced and the label is then resized, but only when it does not wrap. A
// wrapping label keeps the rectangle PlaceAt gave it and rewraps the longer text inside it.
void FillIn(QLabel& label, const QString& text) {
    QString caption = label.text();
    caption.replace(QLatin1String(kPlaceholder), text);
    label.setText(caption);
    if (!label.wordWrap()) label.adjustSize();
}

}  // namespace

// BuildControls must run before ShowChartEdition, which finds the labels by the object names given
// there.
frmAbout::frmAbout(frmMain& owner) : QDialog(&owner) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Fitmark"));
    // The title bar keeps only its close box, with no minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    UseLayoutFont(*this);
    SetFixedClientSize(*this, kClientWidth, kClientHeight);
    BuildControls();
    // The workspace path comes from the owner's program folder, so a test running in its own
    // folder reads its own chart list.
    ShowChartEdition(ChartWorkspace(owner.AppFolder()));
}

void frmAbout::BuildControls() {
    AddPicture(*this, "picIcon", ProgramIcon(), 240, 240, 432);

    QLabel* title = AddLabel(*this, "lblTitle", "Fitmark");
    SetFont(*title, kTitlePointSize, true);
    PlaceLabel(*title, 1056, 240);

    QLabel* version = AddLabel(*this, "lblVersion", kVersionCaption);
    SetFont(*version, kTextPointSize, true);
    PlaceLabel(*version, 1056, 780);

    QLabel* description = AddLabel(*this, "lblDescription", kDescriptionCaption);
    SetFont(*description, kTextPointSize, false);
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceAt(*description, 1050, 1125, 3885, 1170);

    AddPicture(*this, "Image1", Artwork("emblem"), 4800, 0, 768);

    // An etched separator: a grey line with a white one just below it.
    AddLine(*this, "Line1_1", 90, 2451, 5660, kEtchShadow);
    // The white line starts 15 twips right of and below the grey one and is two pixels thick,
    // which gives the etched look.
    AddLine(*this, "Line1_0", 105, 2466, 5660, Qt::white, kEtchHighlightThickness);

    QLabel* disclaimer = AddLabel(*this, "lblDisclaimer", kDisclaimerCaption);
    disclaimer->setWordWrap(true);
    disclaimer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceAt(*disclaimer, 255, 2625, 3870, 825);

    QPushButton* ok = AddButton(*this, "cmdOK", "OK", 4245, 2625, 1260, 345);
    // OK answers Enter and holds the first focus.
    ok->setDefault(true);
    ok->setFocus();
    QPushButton* sysInfo = AddButton(*this, "cmdSysInfo", "&System Info...", 4260, 3075, 1245, 345);

    // OK is also the cancel button: QDialog's Escape and close box reject, which closes alike.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // System Info leaves the dialog open.
    connect(sysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);
}

// Puts the chart list's revision, purpose and author in place of the captions' placeholders.
void frmAbout::ShowChartEdition(const std::string& workspace) {
    // Nothing is read from the workspace when no chart list can be read from it.
    const std::optional<charts::ChartList> list = charts::ReadChartList(workspace);
    if (!list) return;
    // findChild is dereferenced unchecked, so these names must match those given in BuildControls.
    FillIn(*findChild<QLabel*>(QStringLiteral("lblVersion")), WithoutOuterSpaces(list->Revision));
    FillIn(*findChild<QLabel*>(QStringLiteral("lblDescription")), WithoutOuterSpaces(list->DesignedFor));
    FillIn(*findChild<QLabel*>(QStringLiteral("lblDisclaimer")), WithoutOuterSpaces(list->CreatedBy));
}

void frmAbout::StartSysInfo() {
    // Any failure to start the tool, including the tool not being found, ends in the same message.
    if (!platform::StartProgram(platform::FindSystemInfoTool())) {
        platform::ShowMessage(QStringLiteral("Fitmark"), QLatin1String(kUnavailableText));
    }
}

// This returns only when the dialog has closed.
void frmAbout::Open() {
    OpenCentred(*this);
}

}  // namespace calculator
