#include "platform/gui/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace platform {

void CenterOnScreen(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    // The frame's margins are known, where the desktop tells them early, once the window exists on the desktop.
    // Creating it is enough: asking for its native id would make every control of its owner native too.
    window.createWinId();
    const QMargins margins = window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
    QRect frame = window.geometry().marginsAdded(margins);
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

}  // namespace platform
