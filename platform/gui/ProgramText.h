#pragma once

// Program text is the narrow text of the system's file calls: UTF-8 on Linux, the ANSI code page on Windows.
// Paths and names cross between Qt's strings and the toolkit-free libraries only through these two.

#include <QString>

#include <string>

namespace platform {

inline std::string ToProgramText(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

inline QString FromProgramText(const std::string& text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace platform
