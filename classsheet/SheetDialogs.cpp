#include "classsheet/SheetDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace classsheet {
namespace {

DialogRunner& CurrentRunner() {
    static DialogRunner runner;
    return runner;
}

std::optional<QString> Chosen(QFileDialog& dialog) {
    if (RunDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

}  // namespace

void SetDialogRunner(DialogRunner runner) {
    CurrentRunner() = std::move(runner);
}

int RunDialog(QDialog& dialog) {
    return CurrentRunner() ? CurrentRunner()(dialog) : dialog.exec();
}

std::optional<QString> AskOpenFile(QWidget* parent, const QString& title, const QString& folder) {
    QFileDialog dialog(parent, title, folder, QString::fromLatin1(kRosterFilter));
    dialog.setObjectName(QStringLiteral("dlgOpen"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return Chosen(dialog);
}

std::optional<QString> AskSaveFile(QWidget* parent, const QString& title, const QString& suggested,
                                   const QString& filter, const QString& suffix) {
    QFileDialog dialog(parent, title, suggested, filter);
    dialog.setObjectName(QStringLiteral("dlgSave"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(suffix);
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

}  // namespace classsheet
