#pragma once

// Every dialog of the class sheet (file pickers, the question before unsaved changes are lost, the
// print dialog) is a real Qt dialog run through one seam, so that tests answer it as a user would.

#include <QString>

#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace classsheet {

// Runs a prepared modal dialog and gives its result code (exec()'s).
using DialogRunner = std::function<int(QDialog&)>;

// Replaces how every dialog is run; empty restores exec().
void SetDialogRunner(DialogRunner runner);
int RunDialog(QDialog& dialog);

inline constexpr char kRosterFilter[] = "Rosters (*.csv);;All files (*)";
inline constexpr char kPdfFilter[] = "PDF files (*.pdf)";

// The file the user picks to open, or nothing when the dialog is cancelled.
std::optional<QString> AskOpenFile(QWidget* parent, const QString& title, const QString& folder);

// The file the user names to save to (with the suffix added when none is typed), or nothing.
std::optional<QString> AskSaveFile(QWidget* parent, const QString& title, const QString& suggested,
                                   const QString& filter, const QString& suffix);

enum class UnsavedAnswer { Save, Discard, Cancel };

// "The roster has changes that are not saved." with Save, Discard and Cancel.
UnsavedAnswer AskSaveChanges(QWidget* parent);

}  // namespace classsheet
