#include "adder/mStowadd.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QIcon>
#include <QString>

#include <memory>
#include <optional>

#include "adder/CommonDialog.h"
#include "adder/frmAddBrowse.h"
#include "archive/Stowbox.h"
#include "platform/Paths.h"
#include "platform/PrintableText.h"
#include "platform/gui/EndProgram.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/ProgramText.h"

// The pictures live in the adder library; a program that links it statically must register them by hand.
static void RegisterAdderResources() {
    Q_INIT_RESOURCE(adder);
}

namespace stowadd {
namespace {

constexpr char kQuote = '"';
constexpr char kSaveTitle[] = "Select Stowbox Cabinet File To Add Files To...";
constexpr char kArchiveFilterName[] = "Stowbox Cabinet Files (*.sbx)";
constexpr char kArchiveFilterType[] = "*.sbx";
constexpr char kArchiveExtension[] = ".sbx";
constexpr std::int16_t kFirstFilter = 1;
constexpr char kStatusErrorPrefix[] = "Error: ";

// The one dialog object of the run, kept until the program ends.
std::unique_ptr<CommonDialog> TheDialog;

void Tell(const std::string& text) {
    platform::ShowMessage(kProgramTitle, platform::FromProgramText(text));
}

// The message for an add that stops the whole run.
std::string StopMessage(const std::string& outcome, const std::string& archivePath, const std::string& filePath) {
    if (outcome == stowbox::kUnableToOpenCabinet) return "Unable to open cabinet!";
    if (outcome == stowbox::kFileTableFull) {
        return "File table full!  You can not have more than 128 files in a Stowbox file!";
    }
    // The library refused to read or write the archive; it has left the archive as it was before this add.
    const std::string problem =
        outcome.starts_with(kStatusErrorPrefix) ? outcome.substr(sizeof kStatusErrorPrefix - 1) : outcome;
    return "Unable to add " + filePath + " to the cabinet " + archivePath + ": " + problem + "!";
}

// Opens the archive for reading and writing, creating it empty when it is new, to make sure it can be written.
bool CanWriteArchive(const QString& path) {
    QFile archive(path);
    return archive.open(QIODevice::ReadWrite);
}

// Shows the browse window without blocking and processes events until it has answered.
void WaitForAnswer(frmAddBrowse& browse) {
    QEventLoop loop;
    QObject::connect(&browse, &QDialog::finished, &loop, &QEventLoop::quit);
    browse.show();
    loop.exec();
}

}  // namespace

namespace {

// Where the quoted piece that starts at start ends: the position of its closing quote, the first one after the
// opening quote that a separator or the end of the text follows. Nothing when the piece is not quoted.
std::optional<std::string::size_type> ClosingQuote(const std::string& text, std::string::size_type start,
                                                   char separator) {
    if (start >= text.size() || text[start] != kQuote) return std::nullopt;
    for (auto quote = text.find(kQuote, start + 1); quote != std::string::npos; quote = text.find(kQuote, quote + 1))
        if (quote + 1 == text.size() || text[quote + 1] == separator) return quote;
    return std::nullopt;
}

}  // namespace

std::vector<std::string> SplitNames(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    for (;;) {
        if (const auto closing = ClosingQuote(text, start, separator)) {
            pieces.push_back(text.substr(start + 1, *closing - start - 1));
            if (*closing + 1 == text.size()) return pieces;
            start = *closing + 2;  // past the quote and the separator after it
            continue;
        }
        const auto found = text.find(separator, start);
        if (found == std::string::npos) break;
        pieces.push_back(text.substr(start, found - start));
        start = found + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

std::string QuoteName(const std::string& name, char separator) {
    if (name.find(separator) == std::string::npos && !name.starts_with(kQuote)) return name;
    return kQuote + name + kQuote;
}

void UseProgramLook() {
    RegisterAdderResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/adder/icon.png")));
    // Desktops tie the windows to the menu entry by this name (Wayland) and by the application's name, which is
    // the window class on X11 (StartupWMClass in the entry).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.fitmark.Stowadd"));
    QApplication::setApplicationName(QStringLiteral("Stowadd"));
}

void AddSelectedFiles(const std::string& archivePath, std::string folder, const std::vector<std::string>& names) {
    folder = platform::WithTrailingSeparator(folder);
    for (const std::string& name : names) {
        const std::string outcome = stowbox::AddFileToCabinet(archivePath, name, folder);
        if (outcome == stowbox::kSuccess) continue;
        // A name with a line break would forge a line of the message: control characters show as escapes.
        const std::string shown = platform::PrintableText(folder + name);
        if (outcome == stowbox::kUnableToOpenFile) {
            Tell("Unable to open input file " + shown + "!");
            continue;
        }
        Tell(StopMessage(outcome, platform::PrintableText(archivePath), shown));
        platform::EndProgram(kExitFailed);
        return;
    }
    Tell("Successfully added " + std::to_string(names.size()) + " files!");
}

void Main() {
    TheDialog = std::make_unique<CommonDialog>();
    const IndexedTexts filterNames{kFirstFilter, {kArchiveFilterName}};
    const IndexedTexts filterTypes{kFirstFilter, {kArchiveFilterType}};
    // A new name is welcome, its folder must exist, and no question is asked about an existing archive.
    TheDialog->OSPFileMustExist(false);
    TheDialog->OSPHideNetworkButton(true);
    TheDialog->OSPHideReadOnly(true);
    TheDialog->OSPPathMustExist(true);

    // Created hidden before the save dialog, so its lists start on the folder current at start-up.
    frmAddBrowse browse;
    TheDialog->ShowSave(&browse, QString(), QString(), filterNames, filterTypes, kFirstFilter, kArchiveExtension,
                        kSaveTitle);
    const QString chosen = TheDialog->OSRPathFile();
    if (chosen.isEmpty() || chosen == kNoChoice) {
        platform::EndProgram();
        return;
    }
    if (!CanWriteArchive(chosen)) {
        Tell("Unable to open cabinet file!");
        platform::EndProgram(kExitFailed);
        return;
    }
    const std::string archivePath = platform::ToProgramText(chosen);

    SelectedFolder.clear();
    WaitForAnswer(browse);
    if (SelectedFolder == kBrowseCancelled) {
        platform::EndProgram();
        return;
    }
    AddSelectedFiles(archivePath, SelectedFolder, SelectedNames);
}

}  // namespace stowadd
