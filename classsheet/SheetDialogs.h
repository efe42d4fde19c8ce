#pragma once

// Every dialog of the class sheet (file pickers, the question before unsaved changes are lost, the
// print dialog) is a real Qt dialog run through one seam, so that tests answer it as a user would.

#include <QDate>
#include <QString>

#include <optional>

#include "platform/gui/DialogRunner.h"

class QDialog;
class QWidget;

namespace classsheet {

// Every dialog runs through the programs' one dialog seam.
using platform::DialogRunner;
using platform::RunDialog;
using platform::SetDialogRunner;

inline constexpr char kRosterFilter[] = "Rosters (*.csv);;All files (*)";
// What File > Open takes: a roster or a class book.
inline constexpr char kOpenFilter[] =
    "Rosters and class books (*.csv *.fitbook);;Rosters (*.csv);;Class books (*.fitbook);;All files (*)";
inline constexpr char kPdfFilter[] = "PDF files (*.pdf)";

// The file the user picks to open (of the filter's kinds), or nothing when the dialog is cancelled.
std::optional<QString> AskOpenFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter);

// The file the user names to save to (with the suffix added when none is typed), or nothing.
std::optional<QString> AskSaveFile(QWidget* parent, const QString& title, const QString& suggested,
                                   const QString& filter, const QString& suffix);

enum class UnsavedAnswer { Save, Discard, Cancel };

// "The roster has changes that are not saved." with Save, Discard and Cancel.
UnsavedAnswer AskSaveChanges(QWidget* parent);

// Which answer Enter gives to a question.
enum class DefaultAnswer { Yes, No };

// A question answered Yes or No, whose two buttons say what they do ("Reload", "Keep"); true for the first. Escape
// answers No. The dialog's object name lets tests tell the questions apart.
bool AskYesOrNo(QWidget* parent, const char* name, const QString& text, const QString& informative, const QString& yes,
                const QString& no, DefaultAnswer byDefault = DefaultAnswer::Yes);

// Which cadets a report holds, in the order the table shows them.
enum class ReportScope { All, Shown, Selected };

// What the grader fills in before a report is printed or exported.
struct ReportChoices {
    ReportScope Scope = ReportScope::All;
    QDate TestDate;      // on the summary page and every scorecard
    QString ClassName;   // the class or unit
    QString GraderName;  // on every scorecard
};

// The report's choices, starting from the ones given; nothing when the grader cancels. "Selected
// cadets" is offered only when some are selected, "Cadets shown" only when the table hides some.
std::optional<ReportChoices> AskReportChoices(QWidget* parent, const ReportChoices& start, bool someHidden,
                                              bool someSelected);

}  // namespace classsheet
