// Renders the class sheet headless over the sample charts, with a roster open, to a PNG file:
//   classsheet_screenshot ROSTER.csv OUTPUT.png

#include <QAbstractItemView>
#include <QApplication>
#include <QRect>

#include <cstdio>

#include "classsheet/ClassSheetModel.h"
#include "classsheet/frmClassSheet.h"
#include "tests/classsheet/SheetTestSupport.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: classsheet_screenshot ROSTER.csv OUTPUT.png\n");
        return 2;
    }
    classsheet::frmClassSheet window(classsheet::test::SampleCharts());
    // A 1366×768 laptop's screen less its taskbar.
    window.FitToScreen(QRect(0, 0, 1366, 728));
    window.show();
    if (!window.OpenRoster(QString::fromLocal8Bit(argv[1]))) return 1;
    // A cadet whose run cannot be read, being put right, as a grader sees it.
    auto* table = window.findChild<QAbstractItemView*>(QStringLiteral("tblCadets"));
    window.Model().setData(window.Model().index(3, classsheet::kRun), QStringLiteral("2:7O"));
    table->setCurrentIndex(table->model()->index(3, classsheet::kRun));
    QApplication::processEvents();
    const bool saved = window.grab().save(QString::fromLocal8Bit(argv[2]));
    std::printf("%s %s\n", saved ? "wrote" : "could not write", argv[2]);
    return saved ? 0 : 1;
}
