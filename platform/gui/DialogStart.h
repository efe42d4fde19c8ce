#pragma once

// Where a file dialog starts. The programs' shortcuts make the program's folder the current one, so a dialog given
// a bare name, or none, would start among the program's own files (Program Files for an install for all users): it
// starts beside the file in use, or without one in the user's Documents folder. A path with its folder stays as it
// is.

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>

namespace platform {

inline QString DialogStart(const QString& suggested, const QString& fileInUse = {}) {
    if (!suggested.isEmpty() && QFileInfo(suggested).isAbsolute()) return suggested;
    const QString folder = fileInUse.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                               : QFileInfo(fileInUse).absolutePath();
    return suggested.isEmpty() ? folder : QDir(folder).filePath(suggested);
}

}  // namespace platform
