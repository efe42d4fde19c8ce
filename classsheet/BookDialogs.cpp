#include "classsheet/BookDialogs.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "classsheet/SheetDialogs.h"
#include "report/BookPlots.h"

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
    // Typed as shown, character for character: a field of its own per part of the date would carry what is typed
    // past one part into the next and take another day.
    auto* day = new QLineEdit(start.toString(Qt::ISODate), &dialog);
    day->setObjectName(QStringLiteral("txtTestDate"));
    day->setAccessibleName(QObject::tr("Test date"));
    day->setPlaceholderText(QObject::tr("YYYY-MM-DD"));
    day->selectAll();
    layout->addRow(QObject::tr("&Test date:"), day);
    auto* weekday = new QLabel(&dialog);
    weekday->setObjectName(QStringLiteral("lblWeekday"));
    layout->addRow(QString(), weekday);
    QDialogButtonBox* buttons = OkCancel(dialog);
    layout->addRow(buttons);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    std::optional<classbook::Date> taken;
    const auto read = [&] {
        taken = classbook::ParseDate(day->text().trimmed().toStdString());
        ok->setEnabled(taken.has_value());
        weekday->setText(taken ? QLocale().toString(report::ToQDate(*taken), QStringLiteral("dddd d MMMM yyyy"))
                               : QObject::tr("Type the day as YYYY-MM-DD, as 2026-11-30."));
    };
    QObject::connect(day, &QLineEdit::textChanged, &dialog, read);
    read();
    if (RunDialog(dialog) != QDialog::Accepted || !taken) return std::nullopt;
    return report::ToQDate(*taken);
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
