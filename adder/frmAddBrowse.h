#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace platform {
struct Drive;
}

namespace stowadd {

class FolderTree;

// The browse window: one folder and one or more names in it. Created hidden (its load handling runs then),
// shown without blocking; OK hands the names and the folder over through SelectedNames and SelectedFolder,
// Cancel, Esc, the frame's close box and OK with an empty name box hand over kBrowseCancelled.
class frmAddBrowse : public QDialog {
    Q_OBJECT

  public:
    explicit frmAddBrowse(QWidget* parent = nullptr);

    // The folder whose files File1 lists, in native form.
    const QString& FileFolder() const { return fileFolder_; }

  public slots:
    void reject() override;

  private:
    void CreateControls();
    void LayOut();
    void Load();
    void AddDrive(const platform::Drive& drive);
    QString ShownDrive() const;
    void ShowDrive(const QString& root);
    void Drive1_Change();
    void Dir1_Change();
    void File1_Click();
    void OKButton_Click();
    void FillFileList();

    QLabel* Label1_;
    QLineEdit* txtFileName_;
    QListWidget* File1_;
    QLabel* Label2_;
    QComboBox* cmbFileType_;
    QLabel* Label4_;
    FolderTree* Dir1_;
    QLabel* Label3_;
    QComboBox* Drive1_;
    QPushButton* OKButton_;
    QPushButton* CancelButton_;

    QString strLastDrive_;
    QString fileFolder_;
};

}  // namespace stowadd
