/*
 * Paints a push button with its picture centred above its caption instead of beside it. The
 * constructor fixes the picture's size, and paintEvent reads that size back from the style option.
 * paintEvent draws in a fixed order: the style's bevel, then the picture and caption as one block
 * centred vertically in the content rectangle, then the focus frame when the button has focus.
 */
#include "calculator/PictureButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace calculator {

namespace {
// Gap in pixels between the picture and the caption below it.
constexpr int kPictureGap = 4;
// Side in pixels of the square picture.
constexpr int kPictureSide = 32;
}  // namespace

PictureButton::PictureButton(const QIcon& picture, const QString& caption, QWidget* parent)
    : QPushButton(picture, caption, parent) {
    // The picture side fixed here comes back as option.iconSize, and paintEvent sizes and centres
    // the block by it.
    setIconSize(QSize(kPictureSide, kPictureSide));
}

void PictureButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Only the bevel is drawn by the style; a full push-button control would also place the icon
    // beside the text.
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    const QRect content = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const int textHeight = option.fontMetrics.height();
    const int blockHeight = option.iconSize.height() + kPictureGap + textHeight;
    // The block is centred in the content rectangle with integer halving: with 60 pixels of
    // content and a 13-pixel text line the block is 32 + 4 + 13 = 49 pixels, and it starts (60 -
    // 49) / 2 = 5 pixels below the content's top.
    const int blockTop = content.top() + (content.height() - blockHeight) / 2;

    const QRect pictureRect(content.left() + (content.width() - option.iconSize.width()) / 2, blockTop,
                            option.iconSize.width(), option.iconSize.height());
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    option.icon.paint(&painter, pictureRect, Qt::AlignCenter, mode);

    // QRect::bottom() is the last row inside the picture, so the +1 gives the first row below it
    // before the gap is added.
    const QRect textRect(content.left(), pictureRect.bottom() + 1 + kPictureGap, content.width(), textHeight);
    int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic;
    // When the style does not underline access keys, the underline is hidden but the ampersand is
    // still not drawn.
    if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this)) flags |= Qt::TextHideMnemonic;
    painter.drawItemText(textRect, flags, option.palette, isEnabled(), option.text, QPalette::ButtonText);

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Only the base QStyleOption part is copied, so the focus option carries the button's
        // state, palette and font.
        focus.QStyleOption::operator=(option);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

}  // namespace calculator
