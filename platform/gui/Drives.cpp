/*
 * Lists mounted volumes as drives, skipping mounts of single files and roots already listed, and
 * answers which drive holds a path, whether a drive can be read now, and where it opens. Roots are
 * kept with native separators, so DriveOf's answer compares equal to a Drive's Root.
 */
#include "platform/gui/Drives.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace platform {

QList<Drive> Drives() {
    QList<Drive> drives;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // Containers mount single files (resolv.conf, hosts) over the tree; those are not drives.
        if (QFileInfo(volume.rootPath()).isFile()) continue;
        const QString root = QDir::toNativeSeparators(volume.rootPath());
        // A volume mounted twice is one drive.
        if (std::any_of(drives.cbegin(), drives.cend(), [&root](const Drive& drive) { return drive.Root == root; })) {
            continue;
        }
        // An unnamed volume shows its root as its name.
        drives.append({root, volume.name().isEmpty() ? root : volume.name()});
    }
    std::sort(drives.begin(), drives.end(),
              [](const Drive& a, const Drive& b) { return QString::compare(a.Root, b.Root, Qt::CaseInsensitive) < 0; });
    return drives;
}

QString DriveOf(const QString& path) {
    const QStorageInfo volume(path);
    return volume.isValid() ? QDir::toNativeSeparators(volume.rootPath()) : QString();
}

bool DriveIsReady(const QString& root) {
    const QStorageInfo volume(root);
    const QFileInfo folder(root);
    return volume.isValid() && volume.isReady() && folder.isDir() && folder.isReadable();
}

QString CurrentFolderOn(const QString& root) {
    const QString current = QDir::toNativeSeparators(QDir::currentPath());
    // Compares drive roots, so a current folder anywhere on that volume is kept.
    return DriveOf(current) == root ? current : root;
}

}  // namespace platform
