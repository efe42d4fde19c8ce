#include "classsheet/BookDialogs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "classsheet/SheetDialogs.h"

namespace classsheet {
namespace {

constexpr char kTitle[] = "Fitmark Class Sheet";

QDialogButtonBox* OkCancel(QDialog& dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

}  // namespace

std::optional<QDate> AskTestDate(QWidget* parent, const QString& title, const QString& text, const QDate& start) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dlgTestDate"));
    dialog.setWindowTitle(title);
    auto* layout = new QFormLayout(&dialog);
    layout->addRow(new QLabel(text, &dialog));
    auto* day = new QDateEdit(start, &dialog);
    day->setObjectName(QStringLiteral("dteTestDate"));
    day->setAccessibleName(QObject::tr("Test date"));
    day->setCalendarPopup(true);
    day->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    layout->addRow(QObject::tr("&Test date:"), day);
    layout->addRow(OkCancel(dialog));
    if (RunDialog(dialog) != QDialog::Accepted) return std::nullopt;
    return day->date();
}

std::optional<std::vector<std::optional<classbook::CadetId>>> AskCadets(QWidget* parent,
                                                                        const std::vector<CadetQuestion>& questions) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dlgMatchCadets"));
    dialog.setWindowTitle(QString::fromLatin1(kTitle));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QObject::tr("These rows of the roster may be more than one cadet of the class book. "
                                             "Choose who each is, or that it is a new cadet."),
                                 &dialog));
    auto* rows = new QWidget(&dialog);
    auto* form = new QFormLayout(rows);
    std::vector<QComboBox*> choices;
    for (const CadetQuestion& question : questions) {
        auto* choice = new QComboBox(rows);
        choice->setObjectName(QStringLiteral("cboRow%1").arg(choices.size()));
        choice->setAccessibleName(question.Row);
        for (const auto& [label, cadet] : question.Candidates) choice->addItem(label, QVariant::fromValue(cadet));
        choice->addItem(QObject::tr("a new cadet"));
        form->addRow(question.Row, choice);
        choices.push_back(choice);
    }
    auto* scroll = new QScrollArea(&dialog);
    scroll->setWidget(rows);
    scroll->setWidgetResizable(true);
    layout->addWidget(scroll);
    layout->addWidget(OkCancel(dialog));
    if (RunDialog(dialog) != QDialog::Accepted) return std::nullopt;
    std::vector<std::optional<classbook::CadetId>> chosen;
    for (const QComboBox* choice : choices) {
        const QVariant cadet = choice->currentData();
        chosen.push_back(cadet.isValid() ? std::optional(cadet.value<classbook::CadetId>()) : std::nullopt);
    }
    return chosen;
}

}  // namespace classsheet
