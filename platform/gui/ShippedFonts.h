#pragma once

// The fonts that the Windows downloads bring in a fonts folder beside the programs (a Windows PC has no Liberation
// Sans, which Fitmark's windows are drawn for), made known to the program before its first window. Without that
// folder, as in a Linux install, whose system has the fonts, nothing changes.

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QString>

namespace platform {

inline void LoadShippedFonts() {
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    for (const QString& name : folder.entryList({QStringLiteral("*.ttf")}, QDir::Files))
        QFontDatabase::addApplicationFont(folder.filePath(name));
}

}  // namespace platform
