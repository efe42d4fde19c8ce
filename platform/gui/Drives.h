#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The machine's drives are its mounted volumes, each known by its root path ("/", "/media/usb").
// The list names every mounted volume, also one that cannot be read at the moment.
QStringList DriveRoots();

// The root of the drive that holds the path; empty when the path lies on no mounted volume.
QString DriveOf(const QString& path);

// A drive is ready when its root exists and can be read now.
bool DriveIsReady(const QString& root);

// The folder a drive opens on: the process's current folder when it lies on that drive,
// otherwise the drive's root.
QString CurrentFolderOn(const QString& root);

}  // namespace platform
