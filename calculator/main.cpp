// Fitmark: the score calculator. Its main window prepares the chart workspace before it is shown,
// and every way of ending goes through the workspace's clean-up.

#include <QApplication>

#include "calculator/Artwork.h"
#include "calculator/ChartWorkspace.h"
#include "calculator/frmMain.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setWindowIcon(calculator::ProgramIcon());
    calculator::frmMain window(calculator::AppDir());
    if (!window.Load()) return 1;
    window.show();
    return QApplication::exec();
}
