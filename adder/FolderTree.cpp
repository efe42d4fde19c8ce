/*
 * Shows a drive's root, the line of folders down to the open folder, and that folder's own
 * sub-folders, each item keeping its native path under kPathRole. Activation, Enter and setDrive
 * all go through setPath, which cleans the path, skips an unchanged one, rebuilds the whole tree
 * and then emits pathChanged.
 */
#include "adder/FolderTree.h"

#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>

#include "platform/gui/Drives.h"

namespace stowadd {
namespace {

constexpr int kPathRole = Qt::UserRole;

QTreeWidgetItem* AddFolderItem(QTreeWidgetItem* parent, const QString& caption, const QString& path) {
    auto* item = new QTreeWidgetItem(parent, QStringList{caption});
    item->setData(0, kPathRole, path);
    return item;
}

}  // namespace

FolderTree::FolderTree(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setRootIsDecorated(false);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    connect(this, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { setPath(item->data(0, kPathRole).toString()); });
}

void FolderTree::setDrive(const QString& root) {
    drive_ = root;
    // Cleared so that setPath always rebuilds and signals, even when the new drive opens on the
    // same path string.
    path_.clear();
    setPath(platform::CurrentFolderOn(root));
}

void FolderTree::setPath(const QString& folder) {
    const QString path = QDir::toNativeSeparators(QDir::cleanPath(folder));
    // Reopening the open folder neither rebuilds the tree nor emits pathChanged.
    if (path == path_) return;
    path_ = path;
    Rebuild();
    emit pathChanged(path_);
}

// Enter opens the folder and stops there, so that it does not also press the window's default button.
void FolderTree::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && currentItem()) {
        setPath(currentItem()->data(0, kPathRole).toString());
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void FolderTree::Rebuild() {
    clear();
    auto* item = new QTreeWidgetItem(this, QStringList{drive_});
    item->setData(0, kPathRole, drive_);
    QDir folder(drive_);
    // At the root this reads "."; otherwise each '/'-separated part becomes one nested item, so
    // "a/b" gives a then b beneath it.
    const QString below = QDir(drive_).relativeFilePath(path_);
    if (below != ".") {
        for (const QString& part : below.split('/', Qt::SkipEmptyParts)) {
            folder.setPath(folder.filePath(part));
            item = AddFolderItem(item, part, QDir::toNativeSeparators(folder.path()));
        }
    }
    // The listed sub-folders hang under the deepest item, the open folder, sorted by name
    // regardless of case.
    const QStringList subFolders = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : subFolders) AddFolderItem(item, name, QDir::toNativeSeparators(folder.filePath(name)));
    expandAll();
    setCurrentItem(item);
    scrollToItem(item);
}

}  // namespace stowadd
