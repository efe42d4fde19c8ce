// Pictures of Stowadd's save dialog and browse window, as the desktop shows them, to PNG files:
//   stowadd_screenshots OUTPUT_FOLDER
// Stowadd runs as a user starts it, in a folder holding the sample charts: the save dialog names a new archive,
// the browse window has three charts picked and is then cancelled, so the run ends without adding.
// Run on an X display with a window manager (scripts/screenshots.sh), so that frames and title bars show.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>

#include "adder/CommonDialog.h"
#include "adder/frmAddBrowse.h"
#include "adder/mStowadd.h"
#include "platform/gui/EndProgram.h"
#include "tests/PrivateSettings.h"
#include "tests/ScreenGrab.h"

namespace {

using test_support::SaveFramed;

stowadd::frmAddBrowse* ShownBrowseWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* browse = qobject_cast<stowadd::frmAddBrowse*>(window); browse && browse->isVisible()) return browse;
    }
    return nullptr;
}

}  // namespace

int main(int argc, char* argv[]) {
    const test_support::PrivateSettings settings;
    QApplication application(argc, argv);
    QApplication::setApplicationName("Stowadd");
    const QString output = test_support::PictureFolder(argc, argv);
    if (output.isEmpty()) return 2;
    platform::SetEndHandler([] {});

    QTemporaryDir folder;
    for (const QString& name : QDir(FITMARK_SAMPLE_CHARTS).entryList(QDir::Files)) {
        QFile::copy(QStringLiteral(FITMARK_SAMPLE_CHARTS "/") + name, folder.filePath(name));
    }
    QDir::setCurrent(folder.path());

    bool saved = true;
    stowadd::SetDialogRunner([&](QDialog& dialog) {
        QTimer::singleShot(0, &dialog, [&] {
            dialog.findChild<QLineEdit*>("fileNameEdit")->setText("charts");
            saved &= SaveFramed(dialog, output + "stowadd-save.png");
            dialog.accept();
        });
        const int result = dialog.exec();
        QTimer::singleShot(0, [&] {
            stowadd::frmAddBrowse* browse = nullptr;
            for (int tries = 0; tries < 100 && !(browse = ShownBrowseWindow()); ++tries) test_support::Settle(20);
            if (!browse) {
                saved = false;
                return;
            }
            auto* files = browse->findChild<QListWidget*>("File1");
            for (const char* name : {"pushups_m.dat", "run_m.dat", "situps_m.dat"}) {
                for (QListWidgetItem* item : files->findItems(name, Qt::MatchExactly)) item->setSelected(true);
            }
            saved &= SaveFramed(*browse, output + "stowadd-browse.png");
            browse->reject();
        });
        return result;
    });
    stowadd::Main();
    return saved ? 0 : 1;
}
