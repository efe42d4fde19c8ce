// Pictures of Fitmark's windows over the sample chart set, as the desktop shows them, to PNG files:
//   fitmark_screenshots OUTPUT_FOLDER
// Run on an X display with a window manager (scripts/screenshots.sh), so that frames and title bars show.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "calculator/WindowLayout.h"
#include "calculator/frmMain.h"
#include "charts/ChartSet.h"
#include "platform/gui/EndProgram.h"
#include "tests/PrivateSettings.h"
#include "tests/ScreenGrab.h"

namespace {

using test_support::SaveFramed;

void Type(calculator::frmMain& window, const std::array<const char*, 5>& entries) {
    const std::array<const char*, 5> fields = {"txtSitUps", "txtPullUps", "txtPushUps", "txtTotalRun", "txtTotalJump"};
    for (std::size_t kind = 0; kind < fields.size(); ++kind) {
        window.findChild<QLineEdit*>(QLatin1String(fields[kind]))->setText(QLatin1String(entries[kind]));
    }
}

// Presses the button and saves the modal window it opens, then closes that window by its close box.
bool SaveOpenedBy(calculator::frmMain& window, const char* button, const QString& path) {
    bool saved = false;
    QTimer::singleShot(0, [&saved, &path] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        saved = SaveFramed(*modal, path);
        modal->close();
    });
    window.findChild<QPushButton*>(QLatin1String(button))->click();
    return saved;
}

}  // namespace

int main(int argc, char* argv[]) {
    const test_support::PrivateSettings settings;
    QApplication application(argc, argv);
    const QString output = test_support::PictureFolder(argc, argv);
    if (output.isEmpty()) return 2;
    platform::SetEndHandler([] {});
    calculator::UseProgramLook();

    QTemporaryDir appFolder;
    QDir(appFolder.path()).mkdir(QStringLiteral("tempchart"));
    for (const char* name : charts::kChartSetNames) {
        QFile::copy(QStringLiteral(FITMARK_SAMPLE_CHARTS "/") + QLatin1String(name),
                    appFolder.path() + "/tempchart/" + QLatin1String(name));
    }
    calculator::frmMain window(appFolder.path().toStdString() + "/");
    window.show();

    bool saved = true;
    Type(window, {"52", "9", "46", "108", "90"});
    saved &= SaveOpenedBy(window, "cmdCompute", output + "results-passing.png");
    Type(window, {"31", "3", "22", "139", "70"});
    saved &= SaveOpenedBy(window, "cmdCompute", output + "results-failing.png");
    window.findChild<QLineEdit*>(QStringLiteral("txtSecRun"))->setText(QStringLiteral("48"));
    saved &= SaveFramed(window, output + "main.png");
    saved &= SaveOpenedBy(window, "cmdView", output + "viewer.png");
    saved &= SaveOpenedBy(window, "cmdAbout", output + "about.png");
    return saved ? 0 : 1;
}
