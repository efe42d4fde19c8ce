#include "adder/mStowadd.h"

#include <QEventLoop>
#include <QFile>
#include <QString>

#include <memory>

#include "adder/CommonDialog.h"
#include "adder/frmAddBrowse.h"
#include "archive/Stowbox.h"
#include "platform/Paths.h"
#include "platform/PrintableText.h"
#include "platform/gui/EndProgram.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/ProgramText.h"

namespace stowadd {
namespace {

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

std::vector<std::string> SplitNames(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    for (auto found = text.find(separator); found != std::string::npos; found = text.find(separator, start)) {
        pieces.push_back(text.substr(start, found - start));
        start = found + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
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
        platform::EndProgram();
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
        platform::EndProgram();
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
