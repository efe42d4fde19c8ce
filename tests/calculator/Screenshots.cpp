// Renders each of Fitmark's windows headless to a PNG file, over the sample chart set:
//   fitmark_screenshots OUTPUT_FOLDER
// The pictures show the windows' client areas; the desktop draws the frames.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cstdio>

#include "calculator/ProgramState.h"
#include "calculator/frmAbout.h"
#include "calculator/frmCompute.h"
#include "calculator/frmMain.h"
#include "calculator/frmViewChart.h"
#include "charts/ChartSet.h"
#include "platform/gui/EndProgram.h"

namespace {

bool Save(QWidget& window, const QString& folder, const char* name) {
    window.show();
    QApplication::processEvents();
    const QString path = folder + "/" + QLatin1String(name);
    const bool saved = window.grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    window.hide();
    return saved;
}

void Type(calculator::frmMain& window, const std::array<const char*, 5>& entries) {
    const std::array<const char*, 5> fields = {"txtSitUps", "txtPullUps", "txtPushUps", "txtTotalRun", "txtTotalJump"};
    for (std::size_t kind = 0; kind < fields.size(); ++kind) {
        window.findChild<QLineEdit*>(QLatin1String(fields[kind]))->setText(QLatin1String(entries[kind]));
    }
}

// The results window for the entries typed into the main window.
bool SaveResults(calculator::frmMain& window, const std::array<const char*, 5>& entries, const QString& folder,
                 const char* name) {
    Type(window, entries);
    for (std::size_t kind = 0; kind < entries.size(); ++kind) {
        calculator::EnteredResults.Values[kind] = QString::fromLatin1(entries[kind]).toDouble();
    }
    calculator::EnteredResults.CadetGender = charts::Gender::Male;
    calculator::frmCompute results(window);
    return Save(results, folder, name);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fitmark_screenshots OUTPUT_FOLDER\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(output);
    platform::SetEndHandler([] {});

    QTemporaryDir appFolder;
    QDir(appFolder.path()).mkdir(QStringLiteral("tempchart"));
    for (const char* name : charts::kChartSetNames) {
        QFile::copy(QStringLiteral(FITMARK_SAMPLE_CHARTS "/") + QLatin1String(name),
                    appFolder.path() + "/tempchart/" + QLatin1String(name));
    }
    calculator::frmMain window(appFolder.path().toStdString() + "/");

    bool saved = true;
    saved &= SaveResults(window, {"52", "9", "46", "108", "90"}, output, "results-passing.png");
    saved &= SaveResults(window, {"31", "3", "22", "139", "70"}, output, "results-failing.png");
    window.findChild<QLineEdit*>(QStringLiteral("txtSecRun"))->setText(QStringLiteral("48"));
    saved &= Save(window, output, "main.png");
    {
        calculator::frmViewChart viewer(window);
        saved &= Save(viewer, output, "viewer.png");
    }
    {
        calculator::frmAbout about(window);
        saved &= Save(about, output, "about.png");
    }
    return saved ? 0 : 1;
}
