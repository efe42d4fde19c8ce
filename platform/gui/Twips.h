#pragma once

#include <QRect>

class QWidget;

namespace platform {

inline constexpr int kTwipsPerInch = 1440;

// Window layouts are designed in twips (1/1440 inch); pixels = twips × logical DPI / 1440,
// so 15 twips make a pixel at 96 DPI.
int TwipsToPixels(int twips, int logicalDpi);

// The same at the logical DPI of the screen the widget is on.
int TwipsToPixels(int twips, const QWidget& widget);

// A rectangle given in twips (left, top, width, height) converted for the widget's screen.
QRect TwipsRect(int left, int top, int width, int height, const QWidget& widget);

}  // namespace platform
