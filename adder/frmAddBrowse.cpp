#include "adder/frmAddBrowse.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "adder/FolderTree.h"
#include "adder/mStowadd.h"
#include "platform/Paths.h"
#include "platform/gui/Drives.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/ProgramText.h"
#include "platform/gui/Twips.h"
#include "platform/gui/WindowPlacement.h"

namespace stowadd {
namespace {

constexpr char kCaption[] = "Select Files To Add...";
constexpr char kAllFiles[] = "All Files (*.*)";
constexpr char kNameSeparator = ' ';

// The layout in twips: the client area, then each control's left, top, width and height.
// Labels size themselves to their captions and take only their left and top from here.
constexpr int kClientWidth = 6120;
constexpr int kClientHeight = 3132;

struct TwipsBox {
    int left;
    int top;
    int width;
    int height;
};

constexpr TwipsBox kLabel1{0, 120, 744, 192};
constexpr TwipsBox kTxtFileName{0, 360, 2172, 288};
constexpr TwipsBox kFile1{0, 720, 2172, 1608};
constexpr TwipsBox kLabel2{0, 2400, 1116, 192};
constexpr TwipsBox kCmbFileType{0, 2640, 2172, 288};
constexpr TwipsBox kLabel4{2520, 120, 588, 192};
constexpr TwipsBox kDir1{2520, 360, 2172, 1800};
constexpr TwipsBox kLabel3{2520, 2400, 504, 192};
constexpr TwipsBox kDrive1{2520, 2640, 2172, 288};
constexpr TwipsBox kOKButton{4800, 120, 1215, 375};
constexpr TwipsBox kCancelButton{4800, 600, 1215, 375};

void Place(QWidget& control, const TwipsBox& box, const QWidget& window) {
    control.setGeometry(platform::TwipsRect(box.left, box.top, box.width, box.height, window));
}

void PlaceLabel(QLabel& label, const TwipsBox& box, const QWidget& window) {
    label.move(platform::TwipsToPixels(box.left, window), platform::TwipsToPixels(box.top, window));
    label.adjustSize();
}

template <typename Control>
Control* Create(QWidget* window, const char* name) {
    auto* control = new Control(window);
    control->setObjectName(name);
    return control;
}

QLabel* CreateLabel(QWidget* window, const char* name, const char* caption, QWidget* buddy) {
    auto* label = Create<QLabel>(window, name);
    label->setText(caption);
    label->setBuddy(buddy);
    return label;
}

QString MissingNameText(const std::string& piece) {
    return platform::FromProgramText(piece) +
           "\r\nThis path does not exist.\r\nMake sure that you have specified the correct path.";
}

QString OtherFolderText(const std::string& piece) {
    return platform::FromProgramText(piece) +
           "\r\nThis file is not in the same folder as the other names.\r\nAdd the files of one folder at a time.";
}

// A name of the name box and the folder it is looked for in.
struct NameInFolder {
    std::string Folder;  // with a trailing separator
    std::string Name;
};

// A typed full path stands for its own folder and the name at its end, as in a file dialog; any other piece is a
// name (or a path below it) in the folder shown.
NameInFolder Resolve(const std::string& piece, const std::string& shownFolder) {
    const QString typed = platform::FromProgramText(piece);
    if (!QDir::isAbsolutePath(typed)) return {shownFolder, piece};
    const QString native = QDir::toNativeSeparators(typed);
    const qsizetype cut = native.lastIndexOf(QDir::separator()) + 1;
    return {platform::ToProgramText(native.left(cut)), platform::ToProgramText(native.mid(cut))};
}

}  // namespace

frmAddBrowse::frmAddBrowse(QWidget* parent) : QDialog(parent) {
    setObjectName("frmAddBrowse");
    setWindowTitle(kCaption);
    // A fixed dialog frame: a title and a close box, no minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    CreateControls();
    LayOut();
    Load();
    // Placed now, while hidden: the save dialog it owns opens centred on it, and so on the screen.
    platform::CenterOnScreen(*this);
}

void frmAddBrowse::CreateControls() {
    txtFileName_ = Create<QLineEdit>(this, "txtFileName");
    File1_ = Create<QListWidget>(this, "File1");
    File1_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cmbFileType_ = Create<QComboBox>(this, "cmbFileType");
    cmbFileType_->addItem(kAllFiles);
    Dir1_ = Create<FolderTree>(this, "Dir1");
    Drive1_ = Create<QComboBox>(this, "Drive1");
    OKButton_ = Create<QPushButton>(this, "OKButton");
    OKButton_->setText("OK");
    OKButton_->setDefault(true);
    CancelButton_ = Create<QPushButton>(this, "CancelButton");
    CancelButton_->setText("Cancel");
    Label1_ = CreateLabel(this, "Label1", "File &name:", txtFileName_);
    Label2_ = CreateLabel(this, "Label2", "List files of &type:", cmbFileType_);
    Label4_ = CreateLabel(this, "Label4", "&Folders:", Dir1_);
    Label3_ = CreateLabel(this, "Label3", "Dri&ves:", Drive1_);

    setTabOrder(txtFileName_, File1_);
    setTabOrder(File1_, cmbFileType_);
    setTabOrder(cmbFileType_, Dir1_);
    setTabOrder(Dir1_, Drive1_);
    setTabOrder(Drive1_, OKButton_);
    setTabOrder(OKButton_, CancelButton_);

    connect(Drive1_, &QComboBox::activated, this, &frmAddBrowse::Drive1_Change);
    connect(Dir1_, &FolderTree::pathChanged, this, &frmAddBrowse::Dir1_Change);
    connect(File1_, &QListWidget::itemSelectionChanged, this, &frmAddBrowse::File1_Click);
    connect(OKButton_, &QPushButton::clicked, this, &frmAddBrowse::OKButton_Click);
    connect(CancelButton_, &QPushButton::clicked, this, &frmAddBrowse::reject);
}

void frmAddBrowse::LayOut() {
    setFixedSize(platform::TwipsToPixels(kClientWidth, *this), platform::TwipsToPixels(kClientHeight, *this));
    PlaceLabel(*Label1_, kLabel1, *this);
    Place(*txtFileName_, kTxtFileName, *this);
    Place(*File1_, kFile1, *this);
    PlaceLabel(*Label2_, kLabel2, *this);
    Place(*cmbFileType_, kCmbFileType, *this);
    PlaceLabel(*Label4_, kLabel4, *this);
    Place(*Dir1_, kDir1, *this);
    PlaceLabel(*Label3_, kLabel3, *this);
    Place(*Drive1_, kDrive1, *this);
    Place(*OKButton_, kOKButton, *this);
    Place(*CancelButton_, kCancelButton, *this);
}

// The lists start on the drive and folder that are current for the program now.
void frmAddBrowse::Load() {
    const QString startDrive = platform::DriveOf(QDir::currentPath());
    for (const platform::Drive& drive : platform::Drives()) AddDrive(drive);
    if (Drive1_->findData(startDrive) < 0) AddDrive({startDrive, startDrive});
    ShowDrive(startDrive);
    Dir1_->setDrive(startDrive);
    strLastDrive_ = ShownDrive();
    cmbFileType_->setCurrentIndex(0);
}

// A drive shows by its name, cut short in the middle to the list's width; its root is the item's data
// and tooltip.
void frmAddBrowse::AddDrive(const platform::Drive& drive) {
    QStyleOptionComboBox option;
    option.initFrom(Drive1_);
    const int room =
        Drive1_->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, Drive1_).width();
    Drive1_->addItem(Drive1_->fontMetrics().elidedText(drive.DisplayName, Qt::ElideMiddle, room), drive.Root);
    Drive1_->setItemData(Drive1_->count() - 1, drive.Root, Qt::ToolTipRole);
}

QString frmAddBrowse::ShownDrive() const {
    return Drive1_->currentData().toString();
}

void frmAddBrowse::ShowDrive(const QString& root) {
    Drive1_->setCurrentIndex(Drive1_->findData(root));
}

void frmAddBrowse::Drive1_Change() {
    const QString drive = ShownDrive();
    if (!platform::DriveIsReady(drive)) {
        platform::ShowMessage("Drive Error", "Drive not ready!", platform::MessageIcon::Critical);
        ShowDrive(strLastDrive_);
        Dir1_->setDrive(strLastDrive_);
        return;
    }
    Dir1_->setDrive(drive);
    strLastDrive_ = ShownDrive();
}

// The file list follows the folder list; the name box keeps what it holds.
void frmAddBrowse::Dir1_Change() {
    fileFolder_ = Dir1_->path();
    FillFileList();
}

void frmAddBrowse::FillFileList() {
    // Refilling clears the selection, which is no click of the user's.
    const QSignalBlocker quiet(File1_);
    File1_->clear();
    // Hidden files and special files (devices, pipes, sockets) are not listed.
    File1_->addItems(QDir(fileFolder_).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
}

// The name box becomes the selected names in list order, whatever was typed before; a name that holds a space
// stands in double quotes, so that OK splits it off whole.
void frmAddBrowse::File1_Click() {
    QStringList names;
    for (int row = 0; row < File1_->count(); ++row) {
        if (File1_->item(row)->isSelected())
            names << platform::FromProgramText(
                QuoteName(platform::ToProgramText(File1_->item(row)->text()), kNameSeparator));
    }
    txtFileName_->setText(names.join(kNameSeparator));
    // The box shows the start of the names, the first name first.
    txtFileName_->setCursorPosition(0);
}

void frmAddBrowse::OKButton_Click() {
    const QString text = txtFileName_->text();
    if (text.isEmpty()) {
        reject();
        return;
    }
    const std::vector<std::string> pieces = SplitNames(platform::ToProgramText(text), kNameSeparator);
    const std::string shownFolder = platform::WithTrailingSeparator(platform::ToProgramText(fileFolder_));
    std::vector<std::string> names;
    std::string folder;
    for (const std::string& piece : pieces) {
        const NameInFolder resolved = Resolve(piece, shownFolder);
        // Any existing file or folder passes, hidden ones included; an empty piece names the folder itself.
        if (!QFileInfo::exists(platform::FromProgramText(resolved.Folder + resolved.Name))) {
            platform::ShowMessage(kCaption, MissingNameText(piece), platform::MessageIcon::Warning);
            return;
        }
        // The names are handed over with one folder.
        if (names.empty()) {
            folder = resolved.Folder;
        } else if (resolved.Folder != folder) {
            platform::ShowMessage(kCaption, OtherFolderText(piece), platform::MessageIcon::Warning);
            return;
        }
        names.push_back(resolved.Name);
    }
    SelectedNames = names;
    SelectedFolder = folder;
    accept();
}

void frmAddBrowse::reject() {
    SelectedFolder = kBrowseCancelled;
    QDialog::reject();
}

}  // namespace stowadd
