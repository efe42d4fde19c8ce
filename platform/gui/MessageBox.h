#pragma once

#include <QString>

#include <functional>

namespace platform {

enum class MessageIcon { None, Critical, Warning };

struct Message {
    QString title;
    QString text;
    MessageIcon icon;
};

// Shows a modal message box with one OK button and returns when the user has closed it.
// Every message box of both programs goes through here, so that tests can answer it.
void ShowMessage(const QString& title, const QString& text, MessageIcon icon = MessageIcon::None);

// Replaces the real message box; tests record the message instead of showing it.
// An empty handler restores the real box.
using MessageHandler = std::function<void(const Message&)>;
void SetMessageHandler(MessageHandler handler);

}  // namespace platform
