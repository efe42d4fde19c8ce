#include "calculator/WindowLayout.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QTimer>
#include <QWidget>

#include <cmath>

#include "calculator/Artwork.h"
#include "charts/NumberText.h"
#include "platform/gui/ShippedFonts.h"
#include "platform/gui/Twips.h"
#include "platform/gui/WindowPlacement.h"

namespace calculator {

namespace {
// Liberation Sans (scripts/deps.sh installs it) has the narrow widths the layouts were drawn for;
// without it the desktop's general sans-serif stands in. At 7.5 points (10 pixels at 96 DPI) every
// caption fits the room its layout gives it; at 8 points "Distance from passing:" fills all of its
// room and runs into its value.
constexpr char kLayoutFamily[] = "Liberation Sans";
constexpr double kLayoutPointSize = 7.5;

QFont LayoutFont(QFont font) {
    font.setFamily(QLatin1String(kLayoutFamily));
    font.setPointSizeF(kLayoutPointSize);
    return font;
}

}  // namespace

void UseLayoutFont(QWidget& window) {
    window.setFont(LayoutFont(window.font()));
}

void UseProgramLook() {
    QApplication::setWindowIcon(ProgramIcon());
    // Desktops tie the windows to the menu entry by this name (Wayland) and by the application's name, which is
    // the window class on X11 (StartupWMClass in the entry).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.fitmark.Fitmark"));
    platform::LoadShippedFonts();
    QApplication::setFont(LayoutFont(QApplication::font()));
}

void OpenCentred(QDialog& window) {
    platform::CenterOnScreen(window);
    QTimer::singleShot(0, &window, &QWidget::activateWindow);
    window.exec();
}

void PlaceAt(QWidget& control, int left, int top, int width, int height) {
    control.setGeometry(platform::TwipsRect(left, top, width, height, control));
}

QFrame* AddLine(QWidget& parent, const char* name, int left, int top, int right, const QColor& colour, int thickness) {
    auto* line = new QFrame(&parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameStyle(QFrame::HLine | QFrame::Plain);
    line->setLineWidth(thickness);
    SetTextColour(*line, colour);
    line->setGeometry(platform::TwipsToPixels(left, parent), platform::TwipsToPixels(top, parent),
                      platform::TwipsToPixels(right - left, parent), thickness);
    // A line lies beneath the controls it runs past: the gender row's line meets the Reset button's lower edge.
    line->lower();
    return line;
}

void PlaceLabel(QLabel& label, int left, int top) {
    label.move(platform::TwipsToPixels(left, label), platform::TwipsToPixels(top, label));
    label.adjustSize();
}

void SetCaption(QLabel& label, const QString& caption) {
    label.setText(caption);
    label.adjustSize();
}

void SetFixedClientSize(QWidget& window, int width, int height) {
    window.setFixedSize(platform::TwipsToPixels(width, window), platform::TwipsToPixels(height, window));
}

void SetTextColour(QWidget& control, const QColor& colour) {
    QPalette palette = control.palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    control.setPalette(palette);
}

void SetFont(QWidget& control, double pointSize, bool bold) {
    QFont font = control.font();
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    control.setFont(font);
}

std::string LocaleDecimalSeparator() {
    return QLocale::system().decimalPoint().toStdString();
}

QString LocaleNumberText(double value) {
    return QString::fromStdString(charts::NumberText(value, LocaleDecimalSeparator()));
}

std::optional<double> ParseLocaleNumber(const QString& text) {
    bool ok = false;
    const double value = QLocale::system().toDouble(text, &ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace calculator
