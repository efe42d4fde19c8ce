#pragma once

#include <QString>
#include <QTreeWidget>

namespace stowadd {

// The folder list: the open folder's line from the drive's root down, with the open folder's own
// sub-folders beneath it. Activating a folder (double click or Enter) opens it.
class FolderTree : public QTreeWidget {
    Q_OBJECT

  public:
    explicit FolderTree(QWidget* parent = nullptr);

    // The open folder, in native form.
    const QString& path() const { return path_; }

    // Shows the drive, opened on the folder it starts on.
    void setDrive(const QString& root);

    // Opens a folder of the current drive.
    void setPath(const QString& folder);

  signals:
    void pathChanged(const QString& folder);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void Rebuild();

    QString drive_;
    QString path_;
};

}  // namespace stowadd
