/*
 * Converts layouts designed in twips to pixels, using either a given DPI or the widget's
 * horizontal logical DPI, and rounds each value to the nearest pixel.
 */
#include "platform/gui/Twips.h"

#include <QWidget>

#include <cmath>

namespace platform {

int TwipsToPixels(int twips, int logicalDpi) {
    // At 120 DPI, 100 twips give 100 × 120 / 1440 ≈ 8.33, which rounds to 8.
    return static_cast<int>(std::lround(static_cast<double>(twips) * logicalDpi / kTwipsPerInch));
}

int TwipsToPixels(int twips, const QWidget& widget) {
    return TwipsToPixels(twips, widget.logicalDpiX());
}

QRect TwipsRect(int left, int top, int width, int height, const QWidget& widget) {
    return QRect(TwipsToPixels(left, widget), TwipsToPixels(top, widget), TwipsToPixels(width, widget),
                 TwipsToPixels(height, widget));
}

}  // namespace platform
