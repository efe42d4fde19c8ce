#pragma once

// The common dialogs (open file, save file, colour, font, print and print setup) behind flag properties,
// Show… methods and result properties. The flag words keep the bit values of the platform's dialog records;
// each bit is carried over to the nearest behaviour of Qt's dialogs.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <stdexcept>

#include "platform/gui/DialogRunner.h"

class QDialog;
class QWidget;

namespace stowadd {

// Every common dialog runs through the programs' one dialog seam, so that tests drive the real dialog.
using platform::DialogRunner;
using platform::SetDialogRunner;

// A list of texts with its own first index; the filter lists are handed in this way.
struct IndexedTexts {
    int first = 1;
    QStringList items;

    int last() const { return first + static_cast<int>(items.size()) - 1; }
};

// The one error the class raises, carrying the number, the method that raised it and a description.
class CommonDialogError : public std::runtime_error {
  public:
    CommonDialogError(int number, const QString& source, const QString& description);

    int Number() const { return number_; }
    const QString& Source() const { return source_; }
    const QString& Description() const { return description_; }

  private:
    int number_;
    QString source_;
    QString description_;
};

// Raised when the filter name and type lists have different first or last indexes.
inline constexpr int kFilterBoundsError = 1000;
inline constexpr char kFilterBoundsDescription[] = "The boundaries and sizes of the Filter arrays must be the same.";

// What every path result reads after a cancelled open or save dialog.
inline constexpr char kNoChoice[] = "Error";

// Bits of OSPFlags.
namespace osp {
inline constexpr std::uint32_t kCheckReadOnly = 0x1;
inline constexpr std::uint32_t kPromptIfExists = 0x2;
inline constexpr std::uint32_t kHideReadOnly = 0x4;
inline constexpr std::uint32_t kPreserveCurrentDirectory = 0x8;
inline constexpr std::uint32_t kNoValidate = 0x100;
inline constexpr std::uint32_t kAllowMultiSelect = 0x200;
inline constexpr std::uint32_t kPathMustExist = 0x800;
inline constexpr std::uint32_t kFileMustExist = 0x1000;
inline constexpr std::uint32_t kPromptCreateIfNotExists = 0x2000;
inline constexpr std::uint32_t kIgnoreSharing = 0x4000;
inline constexpr std::uint32_t kNoTestFile = 0x10000;
inline constexpr std::uint32_t kHideNetworkButton = 0x20000;
inline constexpr std::uint32_t kReturnShortcutFile = 0x100000;
}  // namespace osp

// Bits of CPFlags.
namespace cp {
inline constexpr std::uint32_t kFullOpen = 0x2;
inline constexpr std::uint32_t kDisableFullOpen = 0x4;
inline constexpr std::uint32_t kSolidColorsOnly = 0x80;
inline constexpr std::uint32_t kAnyColor = 0x100;
}  // namespace cp

// Each flag property reads true when its bit is set; setting it sets or clears that bit alone.
class CommonDialog {
  public:
    // "Allow the user to select any color."
    bool CPAnyColor() const { return HasBit(cpFlags_, cp::kAnyColor); }
    void CPAnyColor(bool blnValue) { SetBit(cpFlags_, cp::kAnyColor, blnValue); }
    // "Automatically display the Define Custom Colors half of the dialog box."
    bool CPFullOpen() const { return HasBit(cpFlags_, cp::kFullOpen); }
    void CPFullOpen(bool blnValue) { SetBit(cpFlags_, cp::kFullOpen, blnValue); }
    // "Disable the button that displays the Define Custom Colors half of the dialog box."
    bool CPDisableFullOpen() const { return HasBit(cpFlags_, cp::kDisableFullOpen); }
    void CPDisableFullOpen(bool blnValue) { SetBit(cpFlags_, cp::kDisableFullOpen, blnValue); }
    // "Only allow the user to select solid colors. If the user attempts to select a non-solid color, convert it
    // to the closest solid color."
    bool CPSolidColorsOnly() const { return HasBit(cpFlags_, cp::kSolidColorsOnly); }
    void CPSolidColorsOnly(bool blnValue) { SetBit(cpFlags_, cp::kSolidColorsOnly, blnValue); }

    // "The selected font name."
    const QString& FontName() const { return fontName_; }
    // "The selected font size."
    std::int16_t FontSize() const { return fontSize_; }
    // "The selected bold setting."
    bool FontBold() const { return fontBold_; }
    // "The selected italic setting."
    bool FontItalic() const { return fontItalic_; }
    // "The selected strikethru setting."
    bool FontStrikeThru() const { return fontStrikeThru_; }
    // "The selected underline setting."
    bool FontUnderline() const { return fontUnderline_; }
    // "The path name, file name, and extension of the selected file."
    const QString& OSRPathFile() const { return osrPathFile_; }
    // "The path name only of the selected file."
    const QString& OSRPath() const { return osrPath_; }
    // "The file name and extension only of the selected file."
    const QString& OSRFile() const { return osrFile_; }
    // "The extension only of the selected file."
    const QString& OSRExtension() const { return osrExtension_; }
    // "The 8.3 file name and extension only of the selected file."
    const QString& OSR83File() const { return osr83File_; }
    // "The 8.3 path name, file name, and extension of the selected file."
    const QString& OSR83PathFile() const { return osr83PathFile_; }
    // "The read-only attribute of the selected file."
    bool OSRReadOnly() const { return osrReadOnly_; }

    // "Prompt if a non-existing file is chosen."
    bool OSPPromptCreateIfNotExists() const { return HasBit(ospFlags_, osp::kPromptCreateIfNotExists); }
    void OSPPromptCreateIfNotExists(bool blnValue) { SetBit(ospFlags_, osp::kPromptCreateIfNotExists, blnValue); }
    // "Only allow the selection of existing files."
    bool OSPFileMustExist() const { return HasBit(ospFlags_, osp::kFileMustExist); }
    void OSPFileMustExist(bool blnValue) { SetBit(ospFlags_, osp::kFileMustExist, blnValue); }
    // "Hide the Open As Read Only check box."
    bool OSPHideReadOnly() const { return HasBit(ospFlags_, osp::kHideReadOnly); }
    void OSPHideReadOnly(bool blnValue) { SetBit(ospFlags_, osp::kHideReadOnly, blnValue); }
    // "Don't change Windows's current directory to match the one chosen in the dialog box."
    bool OSPPreserveCurrentDirectory() const { return HasBit(ospFlags_, osp::kPreserveCurrentDirectory); }
    void OSPPreserveCurrentDirectory(bool blnValue) { SetBit(ospFlags_, osp::kPreserveCurrentDirectory, blnValue); }
    // "If a shortcut file (.lnk or .pif) is chosen, return the shortcut file itself instead of the file or
    // directory it points to."
    bool OSPReturnShortcutFile() const { return HasBit(ospFlags_, osp::kReturnShortcutFile); }
    void OSPReturnShortcutFile(bool blnValue) { SetBit(ospFlags_, osp::kReturnShortcutFile, blnValue); }
    // "Hide and disable the Network button in the dialog box."
    bool OSPHideNetworkButton() const { return HasBit(ospFlags_, osp::kHideNetworkButton); }
    void OSPHideNetworkButton(bool blnValue) { SetBit(ospFlags_, osp::kHideNetworkButton, blnValue); }
    // "Do not create a test file before the box closes. Normally, this check is done to verify that the disk
    // exists, that there is sufficient disk space, etc. However, this check should not be used on a
    // create-nonmodify network share."
    bool OSPNoTestFile() const { return HasBit(ospFlags_, osp::kNoTestFile); }
    void OSPNoTestFile(bool blnValue) { SetBit(ospFlags_, osp::kNoTestFile, blnValue); }
    // "Don't check the filename for invalid characters."
    bool OSPNoValidate() const { return HasBit(ospFlags_, osp::kNoValidate); }
    void OSPNoValidate(bool blnValue) { SetBit(ospFlags_, osp::kNoValidate, blnValue); }
    // "Prompt the user if the chosen file already exists."
    bool OSPPromptIfExists() const { return HasBit(ospFlags_, osp::kPromptIfExists); }
    void OSPPromptIfExists(bool blnValue) { SetBit(ospFlags_, osp::kPromptIfExists, blnValue); }
    // "Only allow the selection of existing paths."
    bool OSPPathMustExist() const { return HasBit(ospFlags_, osp::kPathMustExist); }
    void OSPPathMustExist(bool blnValue) { SetBit(ospFlags_, osp::kPathMustExist, blnValue); }
    // "Check the Open As Read Only box."
    bool OSPCheckReadOnly() const { return HasBit(ospFlags_, osp::kCheckReadOnly); }
    void OSPCheckReadOnly(bool blnValue) { SetBit(ospFlags_, osp::kCheckReadOnly, blnValue); }
    // "Ignore any file sharing violations."
    bool OSPIgnoreSharing() const { return HasBit(ospFlags_, osp::kIgnoreSharing); }
    void OSPIgnoreSharing(bool blnValue) { SetBit(ospFlags_, osp::kIgnoreSharing, blnValue); }

    // The two flag words as the properties above leave them.
    std::uint32_t OSPFlags() const { return ospFlags_; }
    std::uint32_t CPFlags() const { return cpFlags_; }

    // "Shows the Open File dialog box." True when a file was chosen; with blnMulti several may be chosen.
    // Throws CommonDialogError (kFilterBoundsError) when the filter lists' bounds differ.
    bool ShowOpen(QWidget* frmObject, const QString& strDefaultFileName, const QString& strDefaultFolder,
                  const IndexedTexts& strFilterNames, const IndexedTexts& strFilterTypes, std::int16_t intFilterIndex,
                  const QString& strDefaultExt, const QString& strDialogTitle, bool blnMulti);
    // True when the user pressed OK in the print dialog.
    bool ShowPrint(QWidget* frmObject);
    // True when the user pressed OK in the print setup dialog.
    bool ShowPrintSetup(QWidget* frmObject);
    // "Shows the Save File dialog box." True when a file was chosen.
    // Throws CommonDialogError (kFilterBoundsError) when the filter lists' bounds differ.
    bool ShowSave(QWidget* frmObject, const QString& strDefaultFileName, const QString& strDefaultFolder,
                  const IndexedTexts& strFilterNames, const IndexedTexts& strFilterTypes, std::int16_t intFilterIndex,
                  const QString& strDefaultExt, const QString& strDialogTitle);
    // "Shows the Choose Color dialog box." The chosen colour as 0x00BBGGRR, or -1 when cancelled.
    std::int32_t ShowColor(QWidget* frmObject, std::int32_t lngRGBInit);
    // "Shows the Choose Font dialog box." True when a font was chosen.
    bool ShowFont(QWidget* frmObject, const QString& strDefaultFontName, std::int16_t intDefaultFontSize, bool bBold,
                  bool bItalic, bool bUnderline, bool bStrikeThru);

  private:
    struct FileRequest;

    static bool HasBit(std::uint32_t word, std::uint32_t bit) { return (word & bit) != 0; }
    static void SetBit(std::uint32_t& word, std::uint32_t bit, bool value) { word = value ? word | bit : word & ~bit; }

    bool ShowFileDialog(const FileRequest& request);
    void SetFileResults(const QStringList& chosen, bool multi, std::uint32_t flags);
    void SetFileResultsToNoChoice();
    void SetFontResults(const QString& name, double pointSize, bool bold, bool italic, bool underline, bool strikeOut);

    QString osrPathFile_;
    QString osrPath_;
    QString osrFile_;
    QString osrExtension_;
    QString osr83File_;
    QString osr83PathFile_;
    bool osrReadOnly_ = false;
    std::uint32_t ospFlags_ = 0;
    std::uint32_t cpFlags_ = 0;
    QString fontName_;
    std::int16_t fontSize_ = 0;
    bool fontBold_ = false;
    bool fontItalic_ = false;
    bool fontStrikeThru_ = false;
    bool fontUnderline_ = false;
};

}  // namespace stowadd
