/*
 * Asks, in a modal dialog, for the two dates a progress report compares and the class's name. The
 * two combo boxes list the same dates with each item's QDate as its data, so the choices are
 * compared and returned as dates, not as text. A check run on each change of either box enables OK
 * and hides the note only while From does not come after To. The chosen dates and the trimmed name
 * are returned once the dialog is accepted.
 */
#include "classsheet/ProgressDialog.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "classsheet/SheetDialogs.h"

namespace classsheet {
namespace {

// The start date is selected where the list holds it, else the fallback, which the callers always
// take from the same list.
QComboBox* DateChooser(QDialog& dialog, const char* name, const std::vector<QDate>& dates, const QDate& start,
                       const QDate& fallback) {
    auto* chooser = new QComboBox(&dialog);
    chooser->setObjectName(QLatin1String(name));
    for (const QDate& date : dates) chooser->addItem(date.toString(Qt::ISODate), date);
    const int at = chooser->findData(start);
    chooser->setCurrentIndex(at >= 0 ? at : chooser->findData(fallback));
    return chooser;
}

}  // namespace

std::optional<ProgressChoices> AskProgressChoices(QWidget* parent, const std::vector<QDate>& dates,
                                                  const ProgressChoices& start) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dlgProgress"));
    dialog.setWindowTitle(QObject::tr("Progress Report"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    // front() and back() need at least one date; From falls back to the earliest date and To to
    // the latest.
    QComboBox* from = DateChooser(dialog, "cboFrom", dates, start.From, dates.front());
    from->setAccessibleName(QObject::tr("First test date compared"));
    form->addRow(QObject::tr("&From:"), from);
    QComboBox* to = DateChooser(dialog, "cboTo", dates, start.To, dates.back());
    to->setAccessibleName(QObject::tr("Second test date compared"));
    form->addRow(QObject::tr("&To:"), to);
    auto* className = new QLineEdit(start.ClassName, &dialog);
    className->setObjectName(QStringLiteral("txtClassName"));
    className->setAccessibleName(QObject::tr("Class or unit"));
    form->addRow(QObject::tr("&Class or unit:"), className);
    auto* note = new QLabel(QObject::tr("The first date must not come after the second."), &dialog);
    note->setObjectName(QStringLiteral("lblProgressNote"));
    layout->addWidget(note);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // Captures the boxes, buttons and note by reference; all are owned by the dialog, which
    // outlives the connections made on it.
    const auto check = [&] {
        const bool inOrder = from->currentData().toDate() <= to->currentData().toDate();
        buttons->button(QDialogButtonBox::Ok)->setEnabled(inOrder);
        note->setVisible(!inOrder);
    };
    QObject::connect(from, &QComboBox::currentIndexChanged, &dialog, check);
    QObject::connect(to, &QComboBox::currentIndexChanged, &dialog, check);
    // Run once before the dialog opens, so a starting From after To shows the note and disables OK
    // from the start.
    check();

    if (RunDialog(dialog) != QDialog::Accepted) return std::nullopt;
    // Trimmed, so a name of spaces alone comes back empty.
    return ProgressChoices{from->currentData().toDate(), to->currentData().toDate(), className->text().trimmed()};
}

}  // namespace classsheet
