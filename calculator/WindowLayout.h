#pragma once

// The helpers every Fitmark window is laid out with: controls placed at positions given in twips,
// labels sized to their captions, fixed client sizes, the two verdict colours, and number texts in
// the user's locale.

#include <QColor>
#include <QString>

#include <optional>
#include <string>

#include "charts/DisplayConstants.h"

class QDialog;
class QFrame;
class QLabel;
class QWidget;

namespace calculator {

// Pure red marks a score below its target, pure green one that reaches it.
inline const QColor kPureRed{charts::kPureRed.Red, charts::kPureRed.Green, charts::kPureRed.Blue};
inline const QColor kPureGreen{charts::kPureGreen.Red, charts::kPureGreen.Green, charts::kPureGreen.Blue};

// Gives a window the font its layout was designed for, a narrow sans-serif at 7.5 points, so that
// captions fit the places the layout gives them. Controls inherit it.
void UseLayoutFont(QWidget& window);

// The program icon, the name of the desktop entry and the layout font for the whole application, before its first
// window is made. A line edit
// lays its text out in the application's font before it takes its window's, so without this Fitmark would load
// a second font family that it never shows.
void UseProgramLook();

// Runs a dialog window modally, centred on the screen, and makes it the active window once it is shown: Windows
// shows a tool window without activating it, which would leave the keys with the window it disables.
void OpenCentred(QDialog& window);

// Places a control at a rectangle of its parent's client area given in twips.
void PlaceAt(QWidget& control, int left, int top, int width, int height);

// Adds a straight horizontal line, named, from left to right at top (twips), in the colour and
// thickness (pixels) given.
QFrame* AddLine(QWidget& parent, const char* name, int left, int top, int right, const QColor& colour,
                int thickness = 1);

// Places a label at a position in twips and sizes it to its caption.
void PlaceLabel(QLabel& label, int left, int top);

// Sets a label's caption and sizes the label to it, keeping its position.
void SetCaption(QLabel& label, const QString& caption);

// Sets a window's client area to a size in twips, fixed so that it cannot be dragged.
void SetFixedClientSize(QWidget& window, int width, int height);

// Shows a control's text in the given colour.
void SetTextColour(QWidget& control, const QColor& colour);

// Sets a label's font to the given point size and weight.
void SetFont(QWidget& control, double pointSize, bool bold);

// The user's decimal separator.
std::string LocaleDecimalSeparator();

// A number as text in the general format with the user's decimal separator.
QString LocaleNumberText(double value);

// A field's text as a number by the user's locale rules; nothing when it is not a finite number
// (the empty text included).
std::optional<double> ParseLocaleNumber(const QString& text);

}  // namespace calculator
