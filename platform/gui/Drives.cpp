#include "platform/gui/Drives.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace platform {

QStringList DriveRoots() {
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // Containers mount single files (resolv.conf, hosts) over the tree; those are not drives.
        if (QFileInfo(volume.rootPath()).isFile()) continue;
        roots << QDir::toNativeSeparators(volume.rootPath());
    }
    roots.sort(Qt::CaseInsensitive);
    roots.removeDuplicates();
    return roots;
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
    return DriveOf(current) == root ? current : root;
}

}  // namespace platform
