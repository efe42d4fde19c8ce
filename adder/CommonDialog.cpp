#include "adder/CommonDialog.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <cmath>

#include "platform/Paths.h"
#include "platform/ShortPath.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/ProgramText.h"

namespace stowadd {
namespace {

using platform::RunDialog;

const QChar kSeparator = QLatin1Char(platform::kPathSeparator);
// Separates the names of a multiple choice.
const QChar kNameSeparator = QLatin1Char(' ');

// The font dialog's size limits, in points.
constexpr int kMinFontSize = 1;
constexpr int kMaxFontSize = 255;
constexpr int kBoldWeight = 700;

// The colour word holds red in its lowest byte, then green, then blue.
constexpr int kGreenShift = 8;
constexpr int kBlueShift = 16;
constexpr std::int32_t kByteMask = 0xFF;
constexpr std::int32_t kNoColour = -1;

QString AfterLast(const QString& text, QChar mark) {
    return text.mid(text.lastIndexOf(mark) + 1);
}

// A save or open dialog that refuses, as the flags ask, a name in a missing folder or a missing file.
// Qt's own dialog is used on every platform so that these checks always run and tests can drive it.
class CheckedFileDialog : public QFileDialog {
  public:
    CheckedFileDialog(QWidget* parent, const QString& caption, std::uint32_t flags)
        : QFileDialog(parent, caption), flags_(flags) {
        setOption(QFileDialog::DontUseNativeDialog);
    }

    void accept() override {
        // Qt itself makes sure that the files of a multiple choice exist.
        if (fileMode() == QFileDialog::AnyFile && RefuseChoice()) return;
        QFileDialog::accept();
    }

  private:
    // Shows why a typed name cannot be taken; true when it was refused. Folders pass: Qt opens them.
    bool RefuseChoice() {
        const QStringList files = selectedFiles();
        if (files.isEmpty()) return false;
        const QFileInfo chosen(files.first());
        if (chosen.isDir()) return false;
        const QString shown = QDir::toNativeSeparators(chosen.filePath());
        if ((flags_ & osp::kPathMustExist) && !chosen.dir().exists()) {
            platform::ShowMessage(windowTitle(), shown + "\nPath does not exist.\nCheck the path and try again.",
                                  platform::MessageIcon::Warning);
            return true;
        }
        if ((flags_ & osp::kFileMustExist) && !chosen.exists()) {
            platform::ShowMessage(windowTitle(), shown + "\nFile not found.\nCheck the file name and try again.",
                                  platform::MessageIcon::Warning);
            return true;
        }
        return false;
    }

    std::uint32_t flags_;
};

// Qt shows a filter as "name (patterns)"; hiding the details shows the name exactly as given.
QStringList QtNameFilters(const IndexedTexts& names, const IndexedTexts& types) {
    QStringList filters;
    for (qsizetype i = 0; i < names.items.size(); ++i) {
        QString patterns = types.items[i];
        filters << names.items[i] + " (" + patterns.replace(';', ' ') + ")";
    }
    return filters;
}

}  // namespace

CommonDialogError::CommonDialogError(int number, const QString& source, const QString& description)
    : std::runtime_error(description.toStdString()), number_(number), source_(source), description_(description) {}

struct CommonDialog::FileRequest {
    QString source;
    QFileDialog::AcceptMode acceptMode;
    bool multi;
    QWidget* owner;
    QString defaultFileName;
    QString defaultFolder;
    const IndexedTexts& filterNames;
    const IndexedTexts& filterTypes;
    std::int16_t filterIndex;
    QString defaultExt;
    QString title;
};

bool CommonDialog::ShowOpen(QWidget* frmObject, const QString& strDefaultFileName, const QString& strDefaultFolder,
                            const IndexedTexts& strFilterNames, const IndexedTexts& strFilterTypes,
                            std::int16_t intFilterIndex, const QString& strDefaultExt, const QString& strDialogTitle,
                            bool blnMulti) {
    return ShowFileDialog({"ShowOpen", QFileDialog::AcceptOpen, blnMulti, frmObject, strDefaultFileName,
                           strDefaultFolder, strFilterNames, strFilterTypes, intFilterIndex, strDefaultExt,
                           strDialogTitle});
}

bool CommonDialog::ShowSave(QWidget* frmObject, const QString& strDefaultFileName, const QString& strDefaultFolder,
                            const IndexedTexts& strFilterNames, const IndexedTexts& strFilterTypes,
                            std::int16_t intFilterIndex, const QString& strDefaultExt, const QString& strDialogTitle) {
    return ShowFileDialog({"ShowSave", QFileDialog::AcceptSave, false, frmObject, strDefaultFileName, strDefaultFolder,
                           strFilterNames, strFilterTypes, intFilterIndex, strDefaultExt, strDialogTitle});
}

// The open and save flags on Qt's dialog: PromptIfExists asks before replacing, PathMustExist and FileMustExist are
// checked as the dialog closes, ReturnShortcutFile keeps links unresolved, and the multiple choice takes existing
// files. The dialog has no read-only box, network button, test file or sharing and never moves the current folder,
// so CheckReadOnly, HideReadOnly, HideNetworkButton, NoTestFile, IgnoreSharing and PreserveCurrentDirectory hold
// as they are; NoValidate and PromptCreateIfNotExists have no counterpart.
bool CommonDialog::ShowFileDialog(const FileRequest& request) {
    if (request.filterNames.first != request.filterTypes.first ||
        request.filterNames.last() != request.filterTypes.last()) {
        throw CommonDialogError(kFilterBoundsError, request.source, kFilterBoundsDescription);
    }
    const std::uint32_t flags = ospFlags_ | (request.multi ? osp::kAllowMultiSelect : 0);

    CheckedFileDialog dialog(request.owner, request.title, flags);
    dialog.setAcceptMode(request.acceptMode);
    dialog.setFileMode(request.multi ? QFileDialog::ExistingFiles : QFileDialog::AnyFile);
    // Qt asks before an existing file is replaced unless told not to; the flag asks for that question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(flags & osp::kPromptIfExists));
    dialog.setOption(QFileDialog::DontResolveSymlinks, flags & osp::kReturnShortcutFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    const QStringList filters = QtNameFilters(request.filterNames, request.filterTypes);
    dialog.setNameFilters(filters);
    // The index counts the pairs from 1 whatever the lists' first index; one out of range selects the first.
    if (!filters.isEmpty()) dialog.selectNameFilter(filters.value(request.filterIndex - 1, filters.first()));
    dialog.setDefaultSuffix(request.defaultExt);
    if (!request.defaultFolder.isEmpty()) dialog.setDirectory(request.defaultFolder);
    if (!request.defaultFileName.isEmpty()) dialog.selectFile(request.defaultFileName);

    if (RunDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        SetFileResultsToNoChoice();
        return false;
    }
    SetFileResults(dialog.selectedFiles(), request.multi, flags);
    return true;
}

void CommonDialog::SetFileResults(const QStringList& chosen, bool multi, std::uint32_t flags) {
    const QString first = QDir::toNativeSeparators(chosen.first());
    osrPath_ = first.left(first.lastIndexOf(kSeparator) + 1);
    if (multi) {
        QStringList names;
        for (const QString& path : chosen) names << QFileInfo(path).fileName();
        osrFile_ = names.join(kNameSeparator);
        // Several names fill the buffer as the folder and then each name, a blank before each: the folder is the
        // buffer up to the first name, its trailing blank removed.
        osrPathFile_ = chosen.size() == 1 ? first : osrPath_ + kNameSeparator + osrFile_;
        osrExtension_.clear();
        osr83PathFile_.clear();
        osr83File_.clear();
        osrReadOnly_ = false;
        return;
    }
    osrPathFile_ = first;
    osrFile_ = AfterLast(first, kSeparator);
    osrExtension_ = osrFile_.contains('.') ? AfterLast(osrFile_, '.') : QString();
    osr83PathFile_ = platform::FromProgramText(platform::ShortPathName(platform::ToProgramText(first)));
    osr83File_ = AfterLast(osr83PathFile_, kSeparator);
    // Qt's dialog has no read-only box: the box would start ticked and stay so.
    osrReadOnly_ = (flags & osp::kCheckReadOnly) != 0;
}

void CommonDialog::SetFileResultsToNoChoice() {
    for (QString* result : {&osrPathFile_, &osrPath_, &osrFile_, &osrExtension_, &osr83File_, &osr83PathFile_}) {
        *result = kNoChoice;
    }
    osrReadOnly_ = false;
}

std::int32_t CommonDialog::ShowColor(QWidget* frmObject, std::int32_t lngRGBInit) {
    // Qt's colour dialog always offers custom colours and solid colours only; the CP flags need nothing more.
    const QColor initial(lngRGBInit & kByteMask, (lngRGBInit >> kGreenShift) & kByteMask,
                         (lngRGBInit >> kBlueShift) & kByteMask);
    QColorDialog dialog(initial, frmObject);
    if (RunDialog(dialog) != QDialog::Accepted) return kNoColour;
    const QColor chosen = dialog.selectedColor();
    return chosen.red() | (chosen.green() << kGreenShift) | (chosen.blue() << kBlueShift);
}

bool CommonDialog::ShowFont(QWidget* frmObject, const QString& strDefaultFontName, std::int16_t intDefaultFontSize,
                            bool bBold, bool bItalic, bool bUnderline, bool bStrikeThru) {
    QFont initial(strDefaultFontName, std::clamp<int>(intDefaultFontSize, kMinFontSize, kMaxFontSize),
                  bBold ? QFont::Bold : QFont::Normal, bItalic);
    initial.setUnderline(bUnderline);
    initial.setStrikeOut(bStrikeThru);
    QFontDialog dialog(initial, frmObject);
    // Taken from the dialog's own report of the choice, which carries fractional point sizes.
    QFont chosen;
    QObject::connect(&dialog, &QFontDialog::fontSelected, [&chosen](const QFont& font) { chosen = font; });
    if (RunDialog(dialog) != QDialog::Accepted) {
        SetFontResults(kNoChoice, 0, false, false, false, false);
        return false;
    }
    SetFontResults(chosen.family(), std::clamp<double>(chosen.pointSizeF(), kMinFontSize, kMaxFontSize),
                   chosen.weight() >= kBoldWeight, chosen.italic(), chosen.underline(), chosen.strikeOut());
    return true;
}

void CommonDialog::SetFontResults(const QString& name, double pointSize, bool bold, bool italic, bool underline,
                                  bool strikeOut) {
    fontName_ = name;
    // Halves go to the even neighbour: 10.5 points read 10, 11.5 read 12.
    fontSize_ = static_cast<std::int16_t>(std::nearbyint(pointSize));
    fontBold_ = bold;
    fontItalic_ = italic;
    fontUnderline_ = underline;
    fontStrikeThru_ = strikeOut;
}

bool CommonDialog::ShowPrint(QWidget* frmObject) {
    QPrinter printer;
    QPrintDialog dialog(&printer, frmObject);
    // No selection, no page numbers, no print to file.
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies);
    return RunDialog(dialog) == QDialog::Accepted;
}

bool CommonDialog::ShowPrintSetup(QWidget* frmObject) {
    QPrinter printer;
    QPageSetupDialog dialog(&printer, frmObject);
    return RunDialog(dialog) == QDialog::Accepted;
}

}  // namespace stowadd
