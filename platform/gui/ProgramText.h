#pragma once

// Two kinds of narrow text cross between Qt's strings and the toolkit-free libraries, each only through its pair:
// - program text, the text of paths and of the libraries' messages: UTF-8 (platform/CodePage.h);
// - the contents of rosters and class books (names, entered values, a pasted block): UTF-8 on every system, as the
//   files hold them whatever the PC's code page.
// Both are UTF-8 now; the pairs stay apart so that each crossing says which kind of text it carries.

#include <QString>

#include <string>

namespace platform {

inline std::string ToProgramText(const QString& text) {
    return text.toStdString();
}

inline QString FromProgramText(const std::string& text) {
    return QString::fromStdString(text);
}

inline std::string ToContentText(const QString& text) {
    return text.toStdString();
}

inline QString FromContentText(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace platform
