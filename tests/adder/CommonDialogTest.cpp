/*
 * Tests CommonDialog, whose property setters pack option bits into two words and whose Show
 * methods run Qt's file, font, colour, print and page setup dialogs through the replaceable dialog
 * runner. Each test installs a runner with SetDialogRunner. The runner either types into the real
 * dialog through the support helpers, or is a lambda that inspects the dialog and returns a result
 * at once. A Recorder in each test captures message boxes and clears the runner when it goes.
 * Results are then read back from the return values and the OSR and Font getters, including the
 * "Error" text that a cancelled dialog leaves.
 */
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include "AdderTestSupport.h"
#include "adder/CommonDialog.h"
#include "platform/Paths.h"

namespace stowadd {
namespace {

using test::Folder;
using test::Recorder;

// Both lists start at index 1 and hold one entry, matching the filter index 1 passed to every Show
// call.
const IndexedTexts kArchiveNames{1, {"Stowbox Cabinet Files (*.sbx)"}};
const IndexedTexts kArchiveTypes{1, {"*.sbx"}};
constexpr char kTitle[] = "Pick a file";

// Expected paths use native separators because the dialog's results carry them.
QString Native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Each flag property with the bit it owns.
struct FlagCase {
    // Printed with failures so a failing table row can be told apart.
    const char* name;
    // Getter and setter share one overloaded name; the member pointer's type selects which
    // overload is taken.
    bool (CommonDialog::*read)() const;
    void (CommonDialog::*set)(bool);
    // Which word holds the bit: OSPFlags for open and save options, CPFlags for colour options.
    std::uint32_t (CommonDialog::*word)() const;
    // Exactly one bit; the tests compare the whole word against it.
    std::uint32_t bit;
};

// Twelve open and save properties map to bits of OSPFlags and four colour properties to bits of
// CPFlags.
const FlagCase kFlags[] = {
    {"OSPCheckReadOnly", &CommonDialog::OSPCheckReadOnly, &CommonDialog::OSPCheckReadOnly, &CommonDialog::OSPFlags,
     0x1},
    {"OSPPromptIfExists", &CommonDialog::OSPPromptIfExists, &CommonDialog::OSPPromptIfExists, &CommonDialog::OSPFlags,
     0x2},
    {"OSPHideReadOnly", &CommonDialog::OSPHideReadOnly, &CommonDialog::OSPHideReadOnly, &CommonDialog::OSPFlags, 0x4},
    {"OSPPreserveCurrentDirectory", &CommonDialog::OSPPreserveCurrentDirectory,
     &CommonDialog::OSPPreserveCurrentDirectory, &CommonDialog::OSPFlags, 0x8},
    {"OSPNoValidate", &CommonDialog::OSPNoValidate, &CommonDialog::OSPNoValidate, &CommonDialog::OSPFlags, 0x100},
    {"OSPPathMustExist", &CommonDialog::OSPPathMustExist, &CommonDialog::OSPPathMustExist, &CommonDialog::OSPFlags,
     0x800},
    {"OSPFileMustExist", &CommonDialog::OSPFileMustExist, &CommonDialog::OSPFileMustExist, &CommonDialog::OSPFlags,
     0x1000},
    {"OSPPromptCreateIfNotExists", &CommonDialog::OSPPromptCreateIfNotExists, &CommonDialog::OSPPromptCreateIfNotExists,
     &CommonDialog::OSPFlags, 0x2000},
    {"OSPIgnoreSharing", &CommonDialog::OSPIgnoreSharing, &CommonDialog::OSPIgnoreSharing, &CommonDialog::OSPFlags,
     0x4000},
    {"OSPNoTestFile", &CommonDialog::OSPNoTestFile, &CommonDialog::OSPNoTestFile, &CommonDialog::OSPFlags, 0x10000},
    {"OSPHideNetworkButton", &CommonDialog::OSPHideNetworkButton, &CommonDialog::OSPHideNetworkButton,
     &CommonDialog::OSPFlags, 0x20000},
    {"OSPReturnShortcutFile", &CommonDialog::OSPReturnShortcutFile, &CommonDialog::OSPReturnShortcutFile,
     &CommonDialog::OSPFlags, 0x100000},
    {"CPFullOpen", &CommonDialog::CPFullOpen, &CommonDialog::CPFullOpen, &CommonDialog::CPFlags, 0x2},
    {"CPDisableFullOpen", &CommonDialog::CPDisableFullOpen, &CommonDialog::CPDisableFullOpen, &CommonDialog::CPFlags,
     0x4},
    {"CPSolidColorsOnly", &CommonDialog::CPSolidColorsOnly, &CommonDialog::CPSolidColorsOnly, &CommonDialog::CPFlags,
     0x80},
    {"CPAnyColor", &CommonDialog::CPAnyColor, &CommonDialog::CPAnyColor, &CommonDialog::CPFlags, 0x100},
};

TEST(CommonDialogFlags, NewObjectReadsAllClearAndEmpty) {
    const CommonDialog dialog;
    // Each getter is called through its member pointer on the const, untouched object.
    for (const FlagCase& flag : kFlags) EXPECT_FALSE((dialog.*flag.read)()) << flag.name;
    EXPECT_EQ(dialog.OSPFlags(), 0u);
    EXPECT_EQ(dialog.CPFlags(), 0u);
    EXPECT_TRUE(dialog.OSRPathFile().isEmpty());
    EXPECT_TRUE(dialog.FontName().isEmpty());
    EXPECT_FALSE(dialog.OSRReadOnly());
}

TEST(CommonDialogFlags, EachPropertySetsAndClearsItsOwnBitOnly) {
    for (const FlagCase& flag : kFlags) {
        CommonDialog dialog;
        // Bits already set in both words show that a setter ORs or clears only its own bit rather
        // than overwriting the word.
        dialog.OSPPathMustExist(true);  // a bit of the open and save word that every case must leave alone
        dialog.CPAnyColor(true);        // the same for the colour word
        // For OSPPathMustExist itself, before already holds 0x800, so before | bit equals before
        // and clearing leaves before & ~0x800.
        const std::uint32_t before = (dialog.*flag.word)();
        // The value of the word the flag does not belong to, checked again after clearing.
        const std::uint32_t otherWord = flag.word == &CommonDialog::OSPFlags ? dialog.CPFlags() : dialog.OSPFlags();

        (dialog.*flag.set)(true);
        EXPECT_TRUE((dialog.*flag.read)()) << flag.name;
        EXPECT_EQ((dialog.*flag.word)(), before | flag.bit) << flag.name;
        (dialog.*flag.set)(true);
        // Setting twice must not toggle the bit back off.
        EXPECT_EQ((dialog.*flag.word)(), before | flag.bit) << flag.name << " set twice";
        (dialog.*flag.set)(false);
        EXPECT_FALSE((dialog.*flag.read)()) << flag.name;
        EXPECT_EQ((dialog.*flag.word)(), before & ~flag.bit) << flag.name;
        EXPECT_EQ(flag.word == &CommonDialog::OSPFlags ? dialog.CPFlags() : dialog.OSPFlags(), otherWord)
            << flag.name << " touched the other word";
    }
}

// Worked example: 0x20000 (hide network button) | 0x4 (hide read-only) | 0x800 (path must exist) =
// 0x20804. Clearing OSPFileMustExist on a fresh object leaves 0.
TEST(CommonDialogFlags, StartUpSettersLeave0x20804) {
    CommonDialog dialog;
    dialog.OSPFileMustExist(false);
    EXPECT_EQ(dialog.OSPFlags(), 0u);
    dialog.OSPHideNetworkButton(true);
    dialog.OSPHideReadOnly(true);
    dialog.OSPPathMustExist(true);
    EXPECT_EQ(dialog.OSPFlags(), 0x20804u);
    EXPECT_EQ(dialog.CPFlags(), 0u);
}

TEST(CommonDialogFilters, DifferentBoundsRaiseError1000WithoutADialog) {
    Recorder recorder;
    bool dialogShown = false;
    // The runner only records that a dialog was reached; the bounds check must throw before any
    // dialog is built.
    SetDialogRunner([&](QDialog&) {
        dialogShown = true;
        return int(QDialog::Rejected);
    });
    // Both lists have two entries, but one spans indices 1 to 2 and the other 0 to 1, so equal
    // size alone is not enough.
    const IndexedTexts oneToTwo{1, {"Archives", "All"}};
    const IndexedTexts zeroToOne{0, {"*.sbx", "*.*"}};
    CommonDialog dialog;
    // Both Show methods are checked, each naming itself as the error's Source.
    for (const bool save : {true, false}) {
        try {
            if (save) {
                dialog.ShowSave(nullptr, "", "", oneToTwo, zeroToOne, 1, ".sbx", kTitle);
            } else {
                dialog.ShowOpen(nullptr, "", "", oneToTwo, zeroToOne, 1, ".sbx", kTitle, false);
            }
            // Reached only when the call returns normally instead of throwing.
            ADD_FAILURE() << "no error raised";
        } catch (const CommonDialogError& error) {
            EXPECT_EQ(error.Number(), 1000);
            EXPECT_EQ(error.Source(), save ? "ShowSave" : "ShowOpen");
            EXPECT_EQ(error.Description(), "The boundaries and sizes of the Filter arrays must be the same.");
        }
    }
    EXPECT_FALSE(dialogShown);
    // A refused call leaves the results as they were, empty here, and not set to "Error".
    EXPECT_TRUE(dialog.OSRPathFile().isEmpty());

    // Two lists of different length from the same first index differ in their last index.
    EXPECT_THROW(dialog.ShowSave(nullptr, "", "", oneToTwo, IndexedTexts{1, {"*.sbx"}}, 1, ".sbx", kTitle),
                 CommonDialogError);
}

// One save case: the text typed into the dialog and the four parts the result is expected to split
// into.
struct SaveCase {
    const char* what;
    QString typed;  // relative to the test folder unless it starts at the root
    const char* defaultExt;
    // The path keeps its trailing separator; the extension has no dot and keeps the case that was
    // typed.
    QString pathFile, path, file, extension;
};

TEST(CommonDialogSave, DrivesTheRealSaveDialogAndSplitsTheChoice) {
    Folder folder;
    // The expected folder part: the native test folder plus one separator.
    const QString inFolder = Native(folder.path()) + platform::kPathSeparator;
    const QString root(platform::kPathSeparator);
    // "Charts.SBX" keeps "SBX" as typed. "notes" with default ".sbx" becomes "notes.sbx". "README"
    // with an empty default stays without an extension.
    const SaveCase cases[] = {
        {"a chosen file", folder.file("Charts.SBX"), ".sbx", inFolder + "Charts.SBX", inFolder, "Charts.SBX", "SBX"},
        {"a file in the root folder", root + "charts.sbx", ".sbx", root + "charts.sbx", root, "charts.sbx", "sbx"},
        {"a name without extension", folder.file("README"), "", inFolder + "README", inFolder, "README", ""},
        {"the default extension appended", folder.file("notes"), ".sbx", inFolder + "notes.sbx", inFolder, "notes.sbx",
         "sbx"},
    };
    for (const SaveCase& c : cases) {
        Recorder recorder;
        // A fresh Recorder per case clears the runner at the end of each pass, so each pass
        // installs its own.
        SetDialogRunner(test::TypeIntoFileDialog(c.typed));
        CommonDialog dialog;
        // Every typed folder exists, so PathMustExist must raise no warning here.
        dialog.OSPPathMustExist(true);
        // ShowSave returns true once the dialog accepts the typed name.
        EXPECT_TRUE(dialog.ShowSave(nullptr, "", folder.path(), kArchiveNames, kArchiveTypes, 1, c.defaultExt, kTitle))
            << c.what;
        EXPECT_EQ(dialog.OSRPathFile(), c.pathFile) << c.what;
        EXPECT_EQ(dialog.OSRPath(), c.path) << c.what;
        EXPECT_EQ(dialog.OSRFile(), c.file) << c.what;
        EXPECT_EQ(dialog.OSRExtension(), c.extension) << c.what;
        // This system has no short names.
        EXPECT_EQ(dialog.OSR83PathFile(), "") << c.what;
        EXPECT_EQ(dialog.OSR83File(), "") << c.what;
        EXPECT_FALSE(dialog.OSRReadOnly()) << c.what;
        EXPECT_TRUE(recorder.Messages.empty()) << c.what;
    }
    // The dialog only names the file; it creates nothing.
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

// The first, accepted save fills the results, so the cancel below must overwrite real values.
TEST(CommonDialogSave, CancelSetsEveryPathResultToError) {
    Recorder recorder;
    Folder folder;
    CommonDialog dialog;
    dialog.OSPCheckReadOnly(true);
    SetDialogRunner(test::TypeIntoFileDialog(folder.file("first.sbx")));
    ASSERT_TRUE(dialog.ShowSave(nullptr, "", "", kArchiveNames, kArchiveTypes, 1, ".sbx", kTitle));
    // With OSPCheckReadOnly set, this accepted single-file save reports OSRReadOnly as true.
    EXPECT_TRUE(dialog.OSRReadOnly());

    SetDialogRunner(test::PressEscape());
    EXPECT_FALSE(dialog.ShowSave(nullptr, "", "", kArchiveNames, kArchiveTypes, 1, ".sbx", kTitle));
    for (const QString& result : {dialog.OSRPathFile(), dialog.OSRPath(), dialog.OSRFile(), dialog.OSRExtension(),
                                  dialog.OSR83File(), dialog.OSR83PathFile()}) {
        // After a cancel, every path result, short names included, reads "Error", and OSRReadOnly
        // goes back to false.
        EXPECT_EQ(result, "Error");
    }
    EXPECT_FALSE(dialog.OSRReadOnly());
}

TEST(CommonDialogSave, DialogRefusesANameInAMissingFolder) {
    Recorder recorder;
    Folder folder;
    CommonDialog dialog;
    dialog.OSPPathMustExist(true);
    // The named subfolder does not exist inside the test folder.
    const QString typed = folder.file("no such folder/charts.sbx");
    SetDialogRunner(test::TypeIntoFileDialog(typed));
    // The warning keeps the dialog open; TypeIntoFileDialog then rejects it, so ShowSave returns
    // false.
    EXPECT_FALSE(dialog.ShowSave(nullptr, "", "", kArchiveNames, kArchiveTypes, 1, ".sbx", kTitle));
    ASSERT_EQ(recorder.Messages.size(), 1u);
    EXPECT_EQ(recorder.Messages[0].title, kTitle);
    // The text is the typed path in native form followed by two fixed lines; the box carries the
    // Show call's title.
    EXPECT_EQ(recorder.Messages[0].text, Native(typed) + "\nPath does not exist.\nCheck the path and try again.");
    EXPECT_EQ(recorder.Messages[0].icon, platform::MessageIcon::Warning);
    EXPECT_EQ(dialog.OSRPathFile(), "Error");
}

TEST(CommonDialogSave, PassesTitleFilterAndQuestionsToTheDialog) {
    Recorder recorder;
    CommonDialog dialog;
    QString title, filter;
    bool confirmsOverwrite = true;
    // The runner reads the dialog's setup without showing it and rejects at once, so nothing is
    // typed.
    SetDialogRunner([&](QDialog& shown) {
        auto& files = static_cast<QFileDialog&>(shown);
        title = files.windowTitle();
        // fileTypeCombo is the Qt file dialog's filter box; its current text is the name at filter
        // index 1.
        filter = test::Find<QComboBox>(files, "fileTypeCombo")->currentText();
        confirmsOverwrite = !files.testOption(QFileDialog::DontConfirmOverwrite);
        return int(QDialog::Rejected);
    });
    dialog.ShowSave(nullptr, "", "", kArchiveNames, kArchiveTypes, 1, ".sbx", kTitle);
    EXPECT_EQ(title, kTitle);
    EXPECT_EQ(filter, "Stowbox Cabinet Files (*.sbx)");
    // Without OSPPromptIfExists, the dialog is set up with DontConfirmOverwrite.
    EXPECT_FALSE(confirmsOverwrite);

    // The same object is reused, and only the prompt flag changes between the two calls.
    dialog.OSPPromptIfExists(true);
    dialog.ShowSave(nullptr, "", "", kArchiveNames, kArchiveTypes, 1, ".sbx", kTitle);
    EXPECT_TRUE(confirmsOverwrite);
}

// In multi-select mode, one chosen file still fills the full path, folder and name. The extension
// and short names stay empty, and OSRReadOnly stays false even though OSPCheckReadOnly is set.
TEST(CommonDialogOpen, MultiWithOneFileLeavesExtensionShortPathAndReadOnlyEmpty) {
    Recorder recorder;
    Folder folder;
    folder.write("run.dat", "x");
    CommonDialog dialog;
    dialog.OSPCheckReadOnly(true);
    SetDialogRunner(test::TypeIntoFileDialog(folder.file("run.dat")));
    const IndexedTexts names{1, {"All Files (*.*)"}};
    const IndexedTexts types{1, {"*.*"}};
    ASSERT_TRUE(dialog.ShowOpen(nullptr, "", "", names, types, 1, "", kTitle, true));
    EXPECT_EQ(dialog.OSRPathFile(), Native(folder.file("run.dat")));
    EXPECT_EQ(dialog.OSRPath(), Native(folder.path()) + platform::kPathSeparator);
    EXPECT_EQ(dialog.OSRFile(), "run.dat");
    EXPECT_EQ(dialog.OSRExtension(), "");
    EXPECT_EQ(dialog.OSR83PathFile(), "");
    EXPECT_EQ(dialog.OSR83File(), "");
    EXPECT_FALSE(dialog.OSRReadOnly());
}

// Several files fill the buffer as the folder, then the names, each after a blank.
TEST(CommonDialogOpen, MultiWithSeveralFilesGivesTheFolderThenTheNames) {
    Recorder recorder;
    Folder folder;
    folder.write("run.dat", "x");
    folder.write("jump.dat", "y");
    CommonDialog dialog;
    // Qt's file dialog accepts several quoted names typed into its name box.
    SetDialogRunner(test::TypeIntoFileDialog("\"run.dat\" \"jump.dat\""));
    const IndexedTexts names{1, {"All Files (*.*)"}};
    const IndexedTexts types{1, {"*.*"}};
    ASSERT_TRUE(dialog.ShowOpen(nullptr, "", folder.path(), names, types, 1, "", kTitle, true));
    const QString inFolder = Native(folder.path()) + platform::kPathSeparator;
    EXPECT_EQ(dialog.OSRPathFile(), inFolder + " run.dat jump.dat");
    EXPECT_EQ(dialog.OSRPath(), inFolder);
    // OSRFile holds only the names, joined by blanks, without the folder.
    EXPECT_EQ(dialog.OSRFile(), "run.dat jump.dat");
    EXPECT_EQ(dialog.OSRExtension(), "");
    EXPECT_EQ(dialog.OSR83PathFile(), "");
    EXPECT_FALSE(dialog.OSRReadOnly());
}

TEST(CommonDialogOpen, FileMustExistRefusesAMissingFile) {
    Recorder recorder;
    Folder folder;
    CommonDialog dialog;
    dialog.OSPFileMustExist(true);
    SetDialogRunner(test::TypeIntoFileDialog(folder.file("missing.dat")));
    // The dialog warns about the missing file, the runner then cancels it, and ShowOpen returns
    // false.
    EXPECT_FALSE(dialog.ShowOpen(nullptr, "", "", kArchiveNames, kArchiveTypes, 1, "", kTitle, false));
    ASSERT_EQ(recorder.Messages.size(), 1u);
    EXPECT_EQ(recorder.Messages[0].text,
              Native(folder.file("missing.dat")) + "\nFile not found.\nCheck the file name and try again.");
}

// A font chooser reports the chosen font as it closes; Qt's own can type whole sizes only, so the
// half-point sizes that other choosers give are handed in the same way.
DialogRunner ChooseFont(const QFont& font, QFont* initial = nullptr) {
    // The runner never executes the dialog. It emits fontSelected with the wanted font and returns
    // Accepted, and the tests rely on CommonDialog taking the font from that signal.
    return [font, initial](QDialog& shown) {
        auto& fonts = static_cast<QFontDialog&>(shown);
        // Captures the font the dialog was set up with, before any choice is made.
        if (initial) *initial = fonts.currentFont();
        emit fonts.fontSelected(font);
        return int(QDialog::Accepted);
    };
}

TEST(CommonDialogFont, SizesRoundHalvesToEven) {
    Recorder recorder;
    const struct {
        double points;
        int reads;
    } cases[] = {{10.5, 10}, {11.5, 12}, {12.4, 12}, {9.0, 9}};
    for (const auto& c : cases) {
        QFont font("DejaVu Sans");
        font.setPointSizeF(c.points);
        SetDialogRunner(ChooseFont(font));
        CommonDialog dialog;
        // The defaults passed here do not matter; the emitted font decides the size that is read
        // back.
        ASSERT_TRUE(dialog.ShowFont(nullptr, "DejaVu Sans", 10, false, false, false, false));
        EXPECT_EQ(dialog.FontSize(), c.reads) << c.points;
    }
}

TEST(CommonDialogFont, HandsTheDefaultsInAndReadsTheChoiceBack) {
    Recorder recorder;
    // A 14-point bold italic font, underlined below, that differs from every default handed in.
    QFont chosen("DejaVu Serif", 14, QFont::Bold, true);
    chosen.setUnderline(true);
    QFont initial;
    SetDialogRunner(ChooseFont(chosen, &initial));
    CommonDialog dialog;
    // As initial shows, the flags true, false, false, true hand in bold and strike-through but not
    // underline; the values read back come from the emitted font instead.
    ASSERT_TRUE(dialog.ShowFont(nullptr, "DejaVu Sans", 12, true, false, false, true));
    EXPECT_EQ(initial.pointSize(), 12);
    EXPECT_TRUE(initial.bold());
    EXPECT_TRUE(initial.strikeOut());
    EXPECT_FALSE(initial.underline());
    EXPECT_EQ(dialog.FontName(), "DejaVu Serif");
    EXPECT_EQ(dialog.FontSize(), 14);
    EXPECT_TRUE(dialog.FontBold());
    EXPECT_TRUE(dialog.FontItalic());
    EXPECT_TRUE(dialog.FontUnderline());
    EXPECT_FALSE(dialog.FontStrikeThru());

    SetDialogRunner(test::PressEscape());
    // After a cancel, the name reads "Error", the size reads 0 and every style flag reads false.
    EXPECT_FALSE(dialog.ShowFont(nullptr, "DejaVu Sans", 12, true, true, true, true));
    EXPECT_EQ(dialog.FontName(), "Error");
    EXPECT_EQ(dialog.FontSize(), 0);
    EXPECT_FALSE(dialog.FontBold() || dialog.FontItalic() || dialog.FontUnderline() || dialog.FontStrikeThru());
}

TEST(CommonDialogColor, StartsOnTheInitialColourAndReturnsTheChoice) {
    Recorder recorder;
    QColor initial;
    // Unlike the other runners, this one does exec the dialog: it sets a colour and accepts
    // through a posted timer.
    SetDialogRunner([&](QDialog& shown) {
        auto& colours = static_cast<QColorDialog&>(shown);
        initial = colours.currentColor();
        colours.setCurrentColor(QColor(0x10, 0x20, 0x30));
        QTimer::singleShot(0, &colours, &QDialog::accept);
        return colours.exec();
    });
    CommonDialog dialog;
    // Colours travel as integers with red in the low byte, so 0x00332211 opens as red 11, green
    // 22, blue 33, and choosing 10, 20, 30 returns 0x00302010.
    EXPECT_EQ(dialog.ShowColor(nullptr, 0x00332211), 0x00302010);
    EXPECT_EQ(initial, QColor(0x11, 0x22, 0x33));

    SetDialogRunner(test::PressEscape());
    // A cancelled colour dialog returns -1.
    EXPECT_EQ(dialog.ShowColor(nullptr, 0), -1);
}

TEST(CommonDialogPrint, OffersNeitherSelectionNorPagesNorFileAndReportsOk) {
    Recorder recorder;
    QAbstractPrintDialog::PrintDialogOptions options;
    SetDialogRunner([&](QDialog& shown) {
        // Reads the print options and accepts without showing the dialog.
        options = static_cast<QPrintDialog&>(shown).options();
        return int(QDialog::Accepted);
    });
    CommonDialog dialog;
    EXPECT_TRUE(dialog.ShowPrint(nullptr));
    EXPECT_FALSE(options.testFlag(QAbstractPrintDialog::PrintSelection));
    EXPECT_FALSE(options.testFlag(QAbstractPrintDialog::PrintPageRange));
    EXPECT_FALSE(options.testFlag(QAbstractPrintDialog::PrintToFile));

    bool setupShown = false;
    SetDialogRunner([&](QDialog& shown) {
        // ShowPrintSetup shows a QPageSetupDialog; rejecting it makes the call return false.
        setupShown = qobject_cast<QPageSetupDialog*>(&shown) != nullptr;
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(dialog.ShowPrintSetup(nullptr));
    EXPECT_TRUE(setupShown);
}

}  // namespace
}  // namespace stowadd
