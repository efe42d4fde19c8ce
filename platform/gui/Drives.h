#pragma once

#include <QList>
#include <QString>

namespace platform {

// A mounted volume: its root path ("/", "/media/usb") and the name the desktop shows for it, which is
// the root itself when the volume has no name of its own.
struct Drive {
    QString Root;
    QString DisplayName;
};

// The machine's drives are its mounted volumes, in the order of their roots. The list names every
// mounted volume, also one that cannot be read at the moment.
QList<Drive> Drives();

// The root of the drive that holds the path; empty when the path lies on no mounted volume.
QString DriveOf(const QString& path);

// A drive is ready when its root exists and can be read now.
bool DriveIsReady(const QString& root);

// The folder a drive opens on: the process's current folder when it lies on that drive,
// otherwise the drive's root.
QString CurrentFolderOn(const QString& root);

}  // namespace platform
