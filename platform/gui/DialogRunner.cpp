/*
 * Holds one process-wide runner in a function-local static; RunDialog calls it when set, else the
 * dialog's own exec().
 */
#include "platform/gui/DialogRunner.h"

#include <QDialog>

namespace platform {
namespace {

DialogRunner& CurrentRunner() {
    static DialogRunner runner;
    return runner;
}

}  // namespace

void SetDialogRunner(DialogRunner runner) {
    CurrentRunner() = std::move(runner);
}

int RunDialog(QDialog& dialog) {
    return CurrentRunner() ? CurrentRunner()(dialog) : dialog.exec();
}

}  // namespace platform
