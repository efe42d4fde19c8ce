/*
 * Builds and runs the class sheet's modal dialogs: the open and save file pickers, the
 * unsaved-changes question, a Yes/No question with caller-worded buttons, and the report choices
 * form. Each function builds its dialog on the stack, gives it an object name, runs it through
 * RunDialog and turns the returned code into an optional path, an enum answer, a bool or an
 * optional ReportChoices. Cancelling gives std::nullopt, Cancel or false, so a caller never
 * receives a half-filled answer. Both pickers start from platform::DialogStart applied to the
 * given folder or name.
 */
#include "classsheet/SheetDialogs.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/gui/DialogStart.h"

namespace classsheet {
namespace {

// Both file pickers end here: a rejected dialog, or an accepted one with no file selected, gives
// nothing; otherwise the first selected file is returned, and the single-file modes set by the
// callers leave only one to take.
std::optional<QString> Chosen(QFileDialog& dialog) {
    if (RunDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

}  // namespace

std::optional<QString> AskOpenFile(QWidget* parent, const QString& title, const QString& folder,
                                   const QString& filter) {
    QFileDialog dialog(parent, title, platform::DialogStart(folder), filter);
    dialog.setObjectName(QStringLiteral("dlgOpen"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return Chosen(dialog);
}

std::optional<QString> AskSaveFile(QWidget* parent, const QString& title, const QString& suggested,
                                   const QString& filter, const QString& suffix) {
    QFileDialog dialog(parent, title, platform::DialogStart(suggested), filter);
    dialog.setObjectName(QStringLiteral("dlgSave"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(suffix);
    // For example, with suffix "csv", a typed "week3" comes back as "week3.csv", while "week3.txt"
    // or "a.b" keep their names because QFileInfo::suffix takes whatever follows the last dot.
    std::optional<QString> path = Chosen(dialog);
    // Not every dialog adds the suffix to a name typed without one.
    if (path && QFileInfo(*path).suffix().isEmpty()) *path += QLatin1Char('.') + suffix;
    return path;
}

UnsavedAnswer AskSaveChanges(QWidget* parent) {
    QMessageBox box(QMessageBox::Warning, QObject::tr("Fitmark Class Sheet"),
                    QObject::tr("The roster has changes that are not saved."),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setObjectName(QStringLiteral("dlgSaveChanges"));
    box.setInformativeText(QObject::tr("Save them first?"));
    // Save is the Enter default, and the switch turns every code but Save and Discard into Cancel,
    // so only an explicit choice lets unsaved changes be written or dropped.
    box.setDefaultButton(QMessageBox::Save);
    switch (RunDialog(box)) {
        case QMessageBox::Save:
            return UnsavedAnswer::Save;
        case QMessageBox::Discard:
            return UnsavedAnswer::Discard;
        default:
            return UnsavedAnswer::Cancel;
    }
}

bool AskYesOrNo(QWidget* parent, const char* name, const QString& text, const QString& informative, const QString& yes,
                const QString& no, DefaultAnswer byDefault) {
    QMessageBox box(QMessageBox::Question, QObject::tr("Fitmark Class Sheet"), text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setObjectName(QLatin1String(name));
    box.setInformativeText(informative);
    // The standard Yes and No buttons keep their roles and only their labels change to the
    // caller's words, so the result test on the last line still compares against QMessageBox::Yes.
    box.button(QMessageBox::Yes)->setText(yes);
    box.button(QMessageBox::No)->setText(no);
    box.setDefaultButton(byDefault == DefaultAnswer::Yes ? QMessageBox::Yes : QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    // Only the Yes button gives true; No, Escape or any other result gives false.
    return RunDialog(box) == QMessageBox::Yes;
}

std::optional<ReportChoices> AskReportChoices(QWidget* parent, const ReportChoices& start, bool someHidden,
                                              bool someSelected) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dlgReport"));
    dialog.setWindowTitle(QObject::tr("Class Report"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout;
    layout->addLayout(form);

    auto* scopes = new QButtonGroup(&dialog);
    auto* scopeColumn = new QVBoxLayout;
    // Each radio button's group id is its ReportScope value, so checkedId converts straight back
    // to the scope. A button is checked only when it is both the starting scope and enabled, so a
    // start of Selected with nothing selected leaves all three unchecked.
    const auto addScope = [&](ReportScope scope, const char* objectName, const QString& text, bool enabled) {
        auto* option = new QRadioButton(text, &dialog);
        option->setObjectName(QLatin1String(objectName));
        option->setEnabled(enabled);
        option->setChecked(scope == start.Scope && enabled);
        scopes->addButton(option, static_cast<int>(scope));
        scopeColumn->addWidget(option);
    };
    addScope(ReportScope::All, "optAllCadets", QObject::tr("&All cadets"), true);
    addScope(ReportScope::Shown, "optShownCadets", QObject::tr("Cadets &shown"), someHidden);
    addScope(ReportScope::Selected, "optSelectedCadets", QObject::tr("Se&lected cadets"), someSelected);
    // That case falls back to All, whose button is always enabled; for example, start Shown with
    // someHidden false reaches this line with no button checked.
    if (!scopes->checkedButton()) scopes->button(static_cast<int>(ReportScope::All))->setChecked(true);
    form->addRow(QObject::tr("Cadets:"), scopeColumn);

    // An invalid start date, such as a default-constructed QDate, opens the editor on today
    // instead.
    auto* date = new QDateEdit(start.TestDate.isValid() ? start.TestDate : QDate::currentDate(), &dialog);
    date->setObjectName(QStringLiteral("dtTestDate"));
    date->setCalendarPopup(true);
    date->setAccessibleName(QObject::tr("Test date"));
    form->addRow(QObject::tr("Test &date:"), date);
    auto* className = new QLineEdit(start.ClassName, &dialog);
    className->setObjectName(QStringLiteral("txtClassName"));
    className->setAccessibleName(QObject::tr("Class or unit"));
    form->addRow(QObject::tr("&Class or unit:"), className);
    auto* graderName = new QLineEdit(start.GraderName, &dialog);
    graderName->setObjectName(QStringLiteral("txtGraderName"));
    graderName->setAccessibleName(QObject::tr("Grader's name"));
    form->addRow(QObject::tr("&Grader's name:"), graderName);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);

    // On cancel nothing is read; on OK the widgets are read below while the dialog, their parent,
    // still exists.
    if (RunDialog(dialog) != QDialog::Accepted) return std::nullopt;
    ReportChoices chosen;
    // checkedId is -1 only when no button is checked; std::max turns that into 0, which is
    // ReportScope::All because All is the enum's first value.
    chosen.Scope = static_cast<ReportScope>(std::max(0, scopes->checkedId()));
    chosen.TestDate = date->date();
    // Both names are trimmed, so a field holding only spaces comes back empty.
    chosen.ClassName = className->text().trimmed();
    chosen.GraderName = graderName->text().trimmed();
    return chosen;
}

}  // namespace classsheet
