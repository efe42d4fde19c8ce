#pragma once

// Colours that read: text against its background at a contrast of at least 4.5:1, the least that keeps small text
// readable for a tired eye or a weak one, whatever the style's palette offers.

#include <QColor>

class QWidget;

namespace classsheet {

inline constexpr double kReadableContrast = 4.5;

// The contrast ratio of two opaque colours, from 1 (the same) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

// The colour (laid over the background when it is see-through) moved towards black on a light background, towards
// white on a dark one, just far enough to reach kReadableContrast; the colour as it is when it reads already.
QColor ReadableOn(const QColor& colour, const QColor& background);

// The widget's selected items (white on the highlight) made readable, in the active and the inactive window.
void MakeSelectionReadable(QWidget& widget);
// The line edit's placeholder made readable on its field.
void MakePlaceholderReadable(QWidget& lineEdit);

}  // namespace classsheet
