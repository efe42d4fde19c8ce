/*
 * Sends each message to the handler installed through SetMessageHandler or, when none is set, to a
 * modal Qt message box. The handler is one function-local static, so setting it changes every
 * later ShowMessage call.
 */
#include "platform/gui/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {
namespace {

MessageHandler& CurrentHandler() {
    static MessageHandler handler;
    return handler;
}

QMessageBox::Icon ToQtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Critical:
            return QMessageBox::Critical;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

void ShowMessage(const QString& title, const QString& text, MessageIcon icon) {
    if (CurrentHandler()) {
        CurrentHandler()({title, text, icon});
        return;
    }
    // With no active window the box gets no parent; exec blocks until the user closes the box.
    QMessageBox box(ToQtIcon(icon), title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

void SetMessageHandler(MessageHandler handler) {
    CurrentHandler() = std::move(handler);
}

}  // namespace platform
