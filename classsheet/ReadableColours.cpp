/*
 * Measures colours by their sRGB relative luminance and contrast ratio and moves palette colours
 * until they read. ReadableOn first lays a see-through colour over its background, then blends it
 * towards black or white in steps of kBlendStep and returns the first blend that reaches
 * kReadableContrast. MakeReadableAgainst applies ReadableOn to one palette role against another in
 * the active and inactive groups and sets the palette back on the widget.
 */
#include "classsheet/ReadableColours.h"

#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace classsheet {
namespace {

constexpr double kBlendStep = 0.05;
constexpr double kMiddleLuminance = 0.18;  // the luminance as far in contrast from black as from white

double Luminance(const QColor& colour) {
    const auto channel = [](double value) {
        // Each channel is linearised: values up to 0.04045 scale straight down, higher ones follow
        // the 2.4 power curve.
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// a laid over b with a's share of each channel.
QColor Blend(const QColor& a, const QColor& b, double share) {
    return QColor::fromRgbF(float(a.redF() * share + b.redF() * (1 - share)),
                            float(a.greenF() * share + b.greenF() * (1 - share)),
                            float(a.blueF() * share + b.blueF() * (1 - share)));
}

constexpr QPalette::ColorGroup kShownGroups[] = {QPalette::Active, QPalette::Inactive};

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double lighter = std::max(Luminance(a), Luminance(b));
    const double darker = std::min(Luminance(a), Luminance(b));
    // The 0.05 added to each side bounds the ratio: black on white gives (1 + 0.05) / (0 + 0.05) =
    // 21.
    return (lighter + 0.05) / (darker + 0.05);
}

QColor ReadableOn(const QColor& colour, const QColor& background) {
    // The colour's alpha is its share over the background, so an opaque colour is unchanged.
    const QColor opaque = Blend(colour, background, colour.alphaF());
    // A background brighter than kMiddleLuminance takes black as the target, a darker one white.
    const QColor target = Luminance(background) > kMiddleLuminance ? QColor(Qt::black) : QColor(Qt::white);
    // The first share is 0, so a colour that reads already comes back unchanged; when no blend
    // below 1 reaches the contrast, the target itself is returned.
    for (double share = 0; share < 1; share += kBlendStep) {
        const QColor moved = Blend(target, opaque, share);
        if (ContrastRatio(moved, background) >= kReadableContrast) return moved;
    }
    return target;
}

namespace {

// Moves one colour of the widget's palette, in every group shown, until it reads against another.
void MakeReadableAgainst(QWidget& widget, QPalette::ColorRole moved, QPalette::ColorRole against) {
    QPalette palette = widget.palette();
    for (const QPalette::ColorGroup group : kShownGroups)
        palette.setColor(group, moved, ReadableOn(palette.color(group, moved), palette.color(group, against)));
    widget.setPalette(palette);
}

}  // namespace

void MakeSelectionReadable(QWidget& widget) {
    // The highlight is moved, not its text: the selection's text colour stays and the background
    // behind it changes.
    MakeReadableAgainst(widget, QPalette::Highlight, QPalette::HighlightedText);
}

void MakePlaceholderReadable(QWidget& lineEdit) {
    MakeReadableAgainst(lineEdit, QPalette::PlaceholderText, QPalette::Base);
}

}  // namespace classsheet
