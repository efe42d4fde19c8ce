#pragma once

// Pictures of windows as the desktop shows them: once the window manager has framed a window and the window has
// painted itself, the screen's pixels inside the frame, title bar and border included, go to a PNG file.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace test_support {

// The folder the pictures go to, the program's one argument, created and ending in "/"; empty, after a usage
// line, when the program was not given exactly one argument.
inline QString PictureFolder(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return {};
    }
    const QString folder = QString::fromLocal8Bit(argv[1]) + "/";
    QDir().mkpath(folder);
    return folder;
}

// Lets the event loop run for the given time, so that the window manager and the window can answer each other.
inline void Settle(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

// Waits (a few seconds at most) until the window is framed, then saves the screen's pixels of the frame.
inline bool SaveFramed(QWidget& window, const QString& path) {
    window.show();
    window.raise();
    window.activateWindow();
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 3000 && (!window.windowHandle() || window.windowHandle()->frameMargins().isNull())) {
        Settle(20);
    }
    Settle(300);
    const QRect frame = window.frameGeometry();
    const bool saved = window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

}  // namespace test_support
