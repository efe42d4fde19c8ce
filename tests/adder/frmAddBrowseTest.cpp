/*
 * Tests the window that picks files to add, by driving it the way a user would. The fixture builds
 * a scratch folder, makes it the current folder, opens frmAddBrowse on it and looks up its
 * controls by object name. Tests then click, type and press keys, and check three results: what
 * the window hands over in the shared SelectedNames and SelectedFolder, whether it closed, and
 * which messages the Recorder collected. Each test gets a fresh fixture, so windows, files and
 * captured messages never carry over between tests.
 */
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include "AdderTestSupport.h"
#include "adder/FolderTree.h"
#include "adder/frmAddBrowse.h"
#include "adder/mStowadd.h"
#include "platform/Paths.h"
#include "platform/gui/Drives.h"
#include "platform/gui/Twips.h"

namespace stowadd {
namespace {

using test::Find;

// A folder with three files, a hidden one and a sub-folder with a file of its own; the window starts on it.
class BrowseWindow : public ::testing::Test {
  protected:
    // The files must exist before the window is built, because the window lists the current folder
    // as it starts. ".hidden" is written so tests can show it is left out of the list, and "B.dat"
    // so they can show the list ignores case when sorting (a.dat, B.dat, c.dat). SelectedNames is
    // seeded with "untouched" so that a refusal, which leaves it alone, can be told apart from a
    // hand-over.
    void SetUp() override {
        for (const char* name : {"c.dat", "a.dat", "B.dat", ".hidden"}) folder.write(name, name);
        folder.makeFolder("sub");
        folder.write("sub/inner.dat", "inner");
        SelectedFolder.clear();
        SelectedNames = {"untouched"};
        window = std::make_unique<frmAddBrowse>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        nameBox = Find<QLineEdit>(*window, "txtFileName");
        files = Find<QListWidget>(*window, "File1");
        folders = Find<FolderTree>(*window, "Dir1");
        drives = Find<QComboBox>(*window, "Drive1");
    }

    // Reads the rows in display order, so a comparison checks the order as well as the set of
    // names.
    QStringList Listed() const {
        QStringList names;
        for (int row = 0; row < files->count(); ++row) names << files->item(row)->text();
        return names;
    }

    // In ExtendedSelection mode, a Control-click toggles one item and leaves the others selected.
    // A failed ASSERT here leaves only this helper, not the calling test.
    void CtrlClick(const QString& name) {
        const QList<QListWidgetItem*> found = files->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        QTest::mouseClick(files->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          files->visualItemRect(found.first()).center());
    }

    // Clears the box with select-all and Delete, then types key by key, so the window sees the
    // same edits a user would make.
    void Type(const QString& text) {
        nameBox->selectAll();
        QTest::keyClick(nameBox, Qt::Key_Delete);
        QTest::keyClicks(nameBox, text);
    }

    void ClickOk() { QTest::mouseClick(Find<QPushButton>(*window, "OKButton"), Qt::LeftButton); }

    test::Folder folder;
    // Members are built in declaration order, so the folder exists before current switches into
    // it. They are destroyed in reverse, so the window goes before the folder it shows.
    test::CurrentFolder current{folder.path()};
    test::Recorder recorder;
    std::unique_ptr<frmAddBrowse> window;
    QLineEdit* nameBox = nullptr;
    QListWidget* files = nullptr;
    FolderTree* folders = nullptr;
    QComboBox* drives = nullptr;
};

// Every position and size is given in twips and converted against the window itself, so the checks
// hold at any screen resolution.
TEST_F(BrowseWindow, IsLaidOutInTwipsWithItsCaptions) {
    const QWidget& w = *window;
    EXPECT_EQ(w.windowTitle(), "Select Files To Add...");
    EXPECT_EQ(w.size(), QSize(platform::TwipsToPixels(6120, w), platform::TwipsToPixels(3132, w)));
    // A minimum size equal to the maximum means the user cannot resize the window.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_FALSE(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    const struct {
        const char* name;
        int left, top, width, height;
    } boxes[] = {{"txtFileName", 0, 360, 2172, 288},    {"File1", 0, 720, 2172, 1608},
                 {"cmbFileType", 0, 2640, 2172, 288},   {"Dir1", 2520, 360, 2172, 1800},
                 {"Drive1", 2520, 2640, 2172, 288},     {"OKButton", 4800, 120, 1215, 375},
                 {"CancelButton", 4800, 600, 1215, 375}};
    for (const auto& box : boxes) {
        EXPECT_EQ(Find<QWidget>(w, box.name)->geometry(),
                  platform::TwipsRect(box.left, box.top, box.width, box.height, w))
            << box.name;
    }

    const struct {
        const char* name;
        const char* caption;
        int left, top;
        const char* buddy;
    } labels[] = {{"Label1", "File &name:", 0, 120, "txtFileName"},
                  {"Label2", "List files of &type:", 0, 2400, "cmbFileType"},
                  {"Label4", "&Folders:", 2520, 120, "Dir1"},
                  {"Label3", "Dri&ves:", 2520, 2400, "Drive1"}};
    for (const auto& label : labels) {
        const auto* shown = Find<QLabel>(w, label.name);
        EXPECT_EQ(shown->text(), label.caption);
        EXPECT_EQ(shown->pos(), platform::TwipsRect(label.left, label.top, 0, 0, w).topLeft()) << label.name;
        EXPECT_EQ(shown->size(), shown->sizeHint()) << label.name;
        EXPECT_EQ(shown->buddy(), Find<QWidget>(w, label.buddy)) << label.name;
    }

    // Centred on the screen.
    EXPECT_LE((w.frameGeometry().center() - w.screen()->availableGeometry().center()).manhattanLength(), 1);

    // Tab moves through the controls in this order.
    QStringList order;
    // Walks the focus chain from the name box and keeps only widgets that take Tab focus, so the
    // labels are skipped. It stops once seven names are collected.
    for (QWidget* next = Find<QWidget>(w, "txtFileName"); order.size() < 7; next = next->nextInFocusChain()) {
        if (next->focusPolicy() & Qt::TabFocus) order << next->objectName();
    }
    EXPECT_EQ(order,
              (QStringList{"txtFileName", "File1", "cmbFileType", "Dir1", "Drive1", "OKButton", "CancelButton"}));

    EXPECT_TRUE(Find<QPushButton>(w, "OKButton")->isDefault());
    EXPECT_EQ(Find<QPushButton>(w, "OKButton")->text(), "OK");
    EXPECT_EQ(Find<QPushButton>(w, "CancelButton")->text(), "Cancel");
    const auto* types = Find<QComboBox>(w, "cmbFileType");
    EXPECT_EQ(types->count(), 1);
    EXPECT_EQ(types->currentText(), "All Files (*.*)");
    EXPECT_FALSE(types->isEditable());
    EXPECT_EQ(files->selectionMode(), QAbstractItemView::ExtendedSelection);
}

// The tree reports its path with native separators, so the scratch path is converted the same way
// before comparing.
TEST_F(BrowseWindow, StartsOnTheCurrentFolderAndListsItsPlainFiles) {
    EXPECT_EQ(folders->path(), QDir::toNativeSeparators(folder.path()));
    EXPECT_EQ(window->FileFolder(), folders->path());
    EXPECT_EQ(drives->currentData().toString(), platform::DriveOf(folder.path()));
    EXPECT_EQ(Listed(), (QStringList{"a.dat", "B.dat", "c.dat"}));
    EXPECT_TRUE(nameBox->text().isEmpty());
}

// Names in the box follow list order, not click order. Control-clicking every selected item a
// second time clears the selection, and the box with it.
TEST_F(BrowseWindow, SelectionFillsTheNameBoxInListOrder) {
    Type("typed.dat");
    CtrlClick("c.dat");
    EXPECT_EQ(nameBox->text(), "c.dat");  // the selection replaces what was typed
    CtrlClick("a.dat");
    CtrlClick("B.dat");
    EXPECT_EQ(nameBox->text(), "a.dat B.dat c.dat");

    for (const char* name : {"B.dat", "a.dat", "c.dat"}) CtrlClick(name);
    EXPECT_TRUE(files->selectedItems().isEmpty());
    EXPECT_EQ(nameBox->text(), "");
}

// A cursor at 0 keeps the first names in view when the text is wider than the box.
TEST_F(BrowseWindow, ANameBoxOfSeveralNamesShowsItsStart) {
    for (const char* name : {"c.dat", "a.dat", "B.dat"}) CtrlClick(name);
    EXPECT_EQ(nameBox->text(), "a.dat B.dat c.dat");
    EXPECT_EQ(nameBox->cursorPosition(), 0);
}

// Each volume shows by its name, cut short to the list's width, with its root as tooltip: neither the
// list nor its drop-down grows wider than the window gives it.
TEST_F(BrowseWindow, DrivesShowByNameCutToTheListWidth) {
    // room is the width of the combo's text area as the current style draws it, which is the space
    // a drive's name has to fit into.
    QStyleOptionComboBox option;
    option.initFrom(drives);
    const int room =
        drives->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, drives).width();
    const QList<platform::Drive> volumes = platform::Drives();
    ASSERT_FALSE(volumes.isEmpty());
    for (const platform::Drive& volume : volumes) {
        SCOPED_TRACE(volume.Root.toStdString());
        const int index = drives->findData(volume.Root);
        ASSERT_GE(index, 0);
        const QString shown = drives->itemText(index);
        // A name either shows in full or ends in an ellipsis character where it was cut to fit.
        EXPECT_TRUE(shown == volume.DisplayName || shown.contains(QChar(0x2026))) << shown.toStdString();
        EXPECT_LE(drives->fontMetrics().horizontalAdvance(shown), room);
        EXPECT_EQ(drives->itemData(index, Qt::ToolTipRole).toString(), volume.Root);
    }
    // The drop-down list must be no wider than the combo box itself.
    EXPECT_LE(drives->view()->sizeHintForColumn(0), drives->width());
}

// Return on a tree item opens that folder. The box keeps "a.dat", which does not exist in "sub",
// so the OK that follows draws exactly one warning, and that warning begins with the name.
TEST_F(BrowseWindow, FolderChangeListsTheNewFolderAndLeavesTheNameBox) {
    CtrlClick("a.dat");
    const QList<QTreeWidgetItem*> sub = folders->findItems("sub", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(sub.size(), 1);
    folders->setCurrentItem(sub.first());
    QTest::keyClick(folders, Qt::Key_Return);

    EXPECT_EQ(folders->path(), QDir::toNativeSeparators(folder.file("sub")));
    EXPECT_EQ(Listed(), QStringList{"inner.dat"});
    EXPECT_EQ(nameBox->text(), "a.dat");

    // OK now checks the names against the folder shown.
    ClickOk();
    ASSERT_EQ(recorder.Messages.size(), 1u);
    EXPECT_TRUE(recorder.Messages[0].text.startsWith("a.dat\r\n"));
}

TEST_F(BrowseWindow, OkHandsOverTheNamesAndTheFolder) {
    const struct {
        const char* typed;
        std::vector<std::string> names;
    } cases[] = {
        {"a.dat", {"a.dat"}},
        {"c.dat a.dat", {"c.dat", "a.dat"}},
        {"a.dat  B.dat", {"a.dat", "", "B.dat"}},  // an empty piece names the folder itself and passes
        {".hidden sub", {".hidden", "sub"}},       // a hidden file and a sub-folder exist too
        {"sub/inner.dat", {"sub/inner.dat"}},
    };
    // Each pass shows the window again, because a successful OK hides it. SelectedFolder is
    // cleared first so a value left from the previous pass cannot match.
    for (const auto& c : cases) {
        SelectedFolder.clear();
        window->show();
        Type(c.typed);
        ClickOk();
        EXPECT_EQ(SelectedNames, c.names) << c.typed;
        EXPECT_EQ(SelectedFolder, folder.withSeparator()) << c.typed;
        EXPECT_FALSE(window->isVisible()) << c.typed;
    }
    EXPECT_TRUE(recorder.Messages.empty());
}

// Names with spaces stand in double quotes, as file dialogs write them, and are handed over whole.
class BrowseWindowWithSpaces : public BrowseWindow {
  protected:
    // The extra files are written before the base SetUp, so the window's first listing already
    // includes them.
    void SetUp() override {
        for (const char* name : {"my run.dat", "two  spaces.dat", " lead.dat"}) folder.write(name, name);
        BrowseWindow::SetUp();
    }
};

TEST_F(BrowseWindowWithSpaces, SelectedNamesWithSpacesStandQuotedAndAreHandedOverWhole) {
    for (const char* name : {"my run.dat", "a.dat", "two  spaces.dat", " lead.dat"}) CtrlClick(name);
    // " lead.dat" sorts first because of its leading space. Each name holding a space is wrapped
    // in quotes, and the others stand bare.
    EXPECT_EQ(nameBox->text(), "\" lead.dat\" a.dat \"my run.dat\" \"two  spaces.dat\"");  // in list order
    ClickOk();
    EXPECT_TRUE(recorder.Messages.empty());
    EXPECT_EQ(SelectedNames, (std::vector<std::string>{" lead.dat", "a.dat", "my run.dat", "two  spaces.dat"}));
    EXPECT_EQ(SelectedFolder, folder.withSeparator());
}

// inFolder and sub both end with a separator, which is the form SelectedFolder takes.
TEST_F(BrowseWindowWithSpaces, TypedQuotedNamesAndFullPathsAreHandedOverWithTheirFolder) {
    const std::string inFolder = folder.withSeparator();
    const std::string sub = platform::WithTrailingSeparator(QDir::toNativeSeparators(folder.file("sub")).toStdString());
    const struct {
        std::string typed;
        std::vector<std::string> names;
        std::string folder;
    } cases[] = {
        {"\"my run.dat\"", {"my run.dat"}, inFolder},
        {"\"my run.dat\" a.dat \"two  spaces.dat\"", {"my run.dat", "a.dat", "two  spaces.dat"}, inFolder},
        {"a.dat \"\" B.dat", {"a.dat", "", "B.dat"}, inFolder},  // quoted nothing is an empty piece
        // A full path stands for its own folder, which need not be the one shown.
        {inFolder + "c.dat", {"c.dat"}, inFolder},
        {"\"" + inFolder + "my run.dat\"", {"my run.dat"}, inFolder},
        {"\"" + inFolder + "my run.dat\" a.dat", {"my run.dat", "a.dat"}, inFolder},
        {sub + "inner.dat", {"inner.dat"}, sub},
    };
    for (const auto& c : cases) {
        SelectedFolder.clear();
        window->show();
        Type(QString::fromStdString(c.typed));
        ClickOk();
        EXPECT_EQ(SelectedNames, c.names) << c.typed;
        EXPECT_EQ(SelectedFolder, c.folder) << c.typed;
        EXPECT_FALSE(window->isVisible()) << c.typed;
    }
    EXPECT_TRUE(recorder.Messages.empty());
}

// Unquoted, "my run.dat" splits into "my" and "run.dat", and "my" is the first piece found
// missing. In the second case both files exist but lie in different folders. Either way the window
// stays open and both shared values keep their earlier contents.
TEST_F(BrowseWindowWithSpaces, UnquotedNamesStillSplitAtSpacesAndNamesFromTwoFoldersAreRefused) {
    const struct {
        std::string typed;
        QString text;
    } cases[] = {
        {"my run.dat", "my\r\nThis path does not exist.\r\nMake sure that you have specified the correct path."},
        {"a.dat " + folder.file("sub/inner.dat").toStdString(),
         folder.file("sub/inner.dat") +
             "\r\nThis file is not in the same folder as the other names.\r\nAdd the files of one folder at a time."},
    };
    for (const auto& c : cases) {
        recorder.Messages.clear();
        Type(QString::fromStdString(c.typed));
        ClickOk();
        ASSERT_EQ(recorder.Messages.size(), 1u) << c.typed;
        EXPECT_EQ(recorder.Messages[0].title, "Select Files To Add...");
        EXPECT_EQ(recorder.Messages[0].text, c.text);
        EXPECT_EQ(recorder.Messages[0].icon, platform::MessageIcon::Warning);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(SelectedFolder, "");
        EXPECT_EQ(SelectedNames, std::vector<std::string>{"untouched"});
    }
}

// Checking stops at the first missing piece, so "gone.dat" never gets a warning of its own.
TEST_F(BrowseWindow, AMissingNameDrawsTheWarningAndKeepsTheWindowOpen) {
    Type("a.dat missing.dat gone.dat");
    ClickOk();
    ASSERT_EQ(recorder.Messages.size(), 1u);  // the pieces after the first missing one are not examined
    EXPECT_EQ(recorder.Messages[0].title, "Select Files To Add...");
    EXPECT_EQ(recorder.Messages[0].text,
              "missing.dat\r\nThis path does not exist.\r\nMake sure that you have specified the correct path.");
    EXPECT_EQ(recorder.Messages[0].icon, platform::MessageIcon::Warning);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(nameBox->text(), "a.dat missing.dat gone.dat");
    EXPECT_EQ(SelectedFolder, "");
    EXPECT_EQ(SelectedNames, std::vector<std::string>{"untouched"});
}

// All four ways out set SelectedFolder to "ERROR", hide the window and leave SelectedNames alone.
// Here OK with an empty box counts the same as Cancel.
TEST_F(BrowseWindow, EveryWayOutWithoutNamesHandsOverError) {
    const struct {
        const char* how;
        std::function<void()> act;
    } ways[] = {
        {"Cancel", [this] { QTest::mouseClick(Find<QPushButton>(*window, "CancelButton"), Qt::LeftButton); }},
        {"Esc", [this] { QTest::keyClick(nameBox, Qt::Key_Escape); }},
        {"the frame's close box", [this] { window->close(); }},
        {"OK with an empty name box", [this] { ClickOk(); }},
    };
    for (const auto& way : ways) {
        SelectedFolder.clear();
        window->show();
        way.act();
        EXPECT_EQ(SelectedFolder, "ERROR") << way.how;
        EXPECT_EQ(SelectedNames, std::vector<std::string>{"untouched"}) << way.how;
        EXPECT_FALSE(window->isVisible()) << way.how;
    }
    EXPECT_TRUE(recorder.Messages.empty());
}

// The added entry points at a root that does not exist. End selects it as the last item, and the
// window warns, then restores the previous drive, folder and listing.
TEST_F(BrowseWindow, ADriveThatIsNotReadyReturnsToTheLastGoodDrive) {
    const QString startDrive = drives->currentData().toString();
    // A volume that went away after the list was read.
    drives->addItem("/no/such/volume", "/no/such/volume");
    drives->setFocus();
    QTest::keyClick(drives, Qt::Key_End);

    ASSERT_EQ(recorder.Messages.size(), 1u);
    EXPECT_EQ(recorder.Messages[0].title, "Drive Error");
    EXPECT_EQ(recorder.Messages[0].text, "Drive not ready!");
    EXPECT_EQ(recorder.Messages[0].icon, platform::MessageIcon::Critical);
    EXPECT_EQ(drives->currentData().toString(), startDrive);
    EXPECT_EQ(folders->path(), QDir::toNativeSeparators(folder.path()));
    EXPECT_EQ(Listed(), (QStringList{"a.dat", "B.dat", "c.dat"}));

    // The last good drive is still the one to return to.
    QTest::keyClick(drives, Qt::Key_End);
    EXPECT_EQ(recorder.Messages.size(), 2u);
    EXPECT_EQ(drives->currentData().toString(), startDrive);
}

// After a drive change that succeeds, a drive that is not ready returns to the new drive.
TEST_F(BrowseWindow, ASuccessfulDriveChangeIsTheDriveToReturnTo) {
    const QString startDrive = drives->currentData().toString();
    int other = -1;
    for (int index = 0; index < drives->count() && other < 0; ++index) {
        const QString root = drives->itemData(index).toString();
        if (root != startDrive && platform::DriveIsReady(root)) other = index;
    }
    if (other < 0) GTEST_SKIP() << "this machine has one drive";
    const QString otherDrive = drives->itemData(other).toString();
    drives->setCurrentIndex(other);
    emit drives->activated(other);
    // The tree opens the current folder on the newly chosen drive.
    EXPECT_EQ(folders->path(), platform::CurrentFolderOn(otherDrive));
    ASSERT_TRUE(recorder.Messages.empty());

    drives->addItem("/no/such/volume", "/no/such/volume");
    drives->setFocus();
    QTest::keyClick(drives, Qt::Key_End);
    ASSERT_EQ(recorder.Messages.size(), 1u);
    EXPECT_EQ(drives->currentData().toString(), otherDrive);
    EXPECT_EQ(folders->path(), platform::CurrentFolderOn(otherDrive));
}

// Stowadd's icon is its own, not a generic one, on the browse window and on every dialog it owns.
TEST(StowaddLook, EveryWindowCarriesStowaddsIconAndNamesItsDesktopEntry) {
    // UseProgramLook is called before any window is built, so every window picks up the icon. Both
    // images are converted to premultiplied ARGB so that only pixel data is compared, not storage
    // format.
    UseProgramLook();
    const QImage expected = QImage(":/adder/icon.png").convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_FALSE(expected.isNull()) << "the icon is not among the program's resources";
    frmAddBrowse browse;
    // The file dialog and the message box take browse as their parent, so the check covers dialogs
    // the window owns.
    QFileDialog files(&browse);
    QMessageBox box(&browse);
    for (const QWidget* window : std::initializer_list<const QWidget*>{&browse, &files, &box}) {
        const QImage shown =
            window->windowIcon().pixmap(expected.size()).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(shown, expected) << window->metaObject()->className();
    }
    EXPECT_EQ(QGuiApplication::desktopFileName(), "org.fitmark.Stowadd");
    EXPECT_EQ(QCoreApplication::applicationName(), "Stowadd");  // the window class, as the desktop entry names it
}

}  // namespace
}  // namespace stowadd
