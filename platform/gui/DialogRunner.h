#pragma once

// How every modal dialog of the windowed programs is run (file pickers, print, colour and font dialogs,
// questions with several buttons): through one seam, so that tests answer the real dialog as a user would.

#include <functional>

class QDialog;

namespace platform {

// Runs a prepared modal dialog and gives its result code (exec()'s: QDialog::Accepted, QDialog::Rejected, or
// the button pressed in a message box).
using DialogRunner = std::function<int(QDialog&)>;

// Replaces how every dialog is run; an empty runner restores exec().
void SetDialogRunner(DialogRunner runner);

// Runs the dialog through the runner set, or exec() when none is.
int RunDialog(QDialog& dialog);

}  // namespace platform
