/*
 * Builds the class sheet's modal dialogs, each a QDialog on the stack run through RunDialog, with
 * its widgets parented to it so they go with it. AskTestDate parses the typed text on every edit
 * and enables OK only while it is a day. AskCadets gives one list per roster row asked about and,
 * on OK, hands the choices to the check, staying open while the check gives a reason. AskCadet
 * offers one list of cadets. Each returns nothing, or false, unless the dialog is accepted.
 */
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

// The button box is owned by the dialog; OK accepts it and Cancel rejects it.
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
    // Runs on every edit and once before the dialog shows, so OK starts disabled when the start
    // date's text does not parse; taken holds the last parse, which is what the dialog returns.
    const auto read = [&] {
        taken = classbook::ParseDate(day->text().trimmed().toStdString());
        ok->setEnabled(taken.has_value());
        weekday->setText(taken ? QLocale().toString(report::ToQDate(*taken), QStringLiteral("dddd d MMMM yyyy"))
                               : QObject::tr("Type the day as YYYY-MM-DD, as 2026-11-30."));
    };
    QObject::connect(day, &QLineEdit::textChanged, &dialog, read);
    read();
    // taken is checked as well as the result, so an accepted dialog without a parsed day still
    // gives nothing.
    if (RunDialog(dialog) != QDialog::Accepted || !taken) return std::nullopt;
    return report::ToQDate(*taken);
}

bool AskCadets(QWidget* parent, const std::vector<CadetQuestion>& questions, const CadetCheck& check,
               std::vector<CadetChoice>& choices) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dlgMatchCadets"));
    dialog.setWindowTitle(QString::fromLatin1(kTitle));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QObject::tr("These rows of the roster may be a cadet of the class book, or one cadet "
                                             "twice. Choose who each is, or that it is a new cadet."),
                                 &dialog));
    auto* rows = new QWidget(&dialog);
    auto* form = new QFormLayout(rows);
    std::vector<QComboBox*> lists;
    // choices is read by the same index, so it must hold at least one entry for each question.
    for (std::size_t i = 0; i < questions.size(); ++i) {
        const CadetQuestion& question = questions[i];
        auto* list = new QComboBox(rows);
        list->setObjectName(QStringLiteral("cboRow%1").arg(i));
        list->setAccessibleName(question.Row);
        list->setAccessibleDescription(question.Results + QLatin1Char(' ') + question.Why);
        // Items run: candidates at 0 to n-1, carrying their CadetId; "a new cadet" at n, carrying
        // no data; "leave this row out" last, carrying the string "out", only where the row may be
        // left out.
        for (const auto& [label, cadet] : question.Candidates) list->addItem(label, QVariant::fromValue(cadet));
        list->addItem(QObject::tr("a new cadet"));
        if (question.MayLeaveOut) list->addItem(QObject::tr("leave this row out"), QStringLiteral("out"));
        const CadetChoice& start = choices[i];
        // Example with two candidates and MayLeaveOut: LeftOut picks item 3, a chosen cadet picks
        // its own item, and nothing picks item 2, "a new cadet". A LeftOut start on a row that may
        // not be left out lands on the last item, "a new cadet".
        const int index = start.LeftOut ? list->count() - 1
                          : start.Cadet ? list->findData(QVariant::fromValue(*start.Cadet))
                                        : int(question.Candidates.size());
        // findData gives -1 for a cadet that is not among the candidates; it is clamped to the
        // first item.
        list->setCurrentIndex(std::max(index, 0));
        auto* label = new QLabel(QStringLiteral("%1\n%2\n%3").arg(question.Row, question.Results, question.Why), rows);
        // The three-line label names its list, so its row text is what the list is labelled by.
        label->setBuddy(list);
        form->addRow(label, list);
        lists.push_back(list);
    }
    auto* scroll = new QScrollArea(&dialog);
    scroll->setWidget(rows);
    scroll->setWidgetResizable(true);
    layout->addWidget(scroll);
    auto* refused = new QLabel(&dialog);
    refused->setObjectName(QStringLiteral("lblRefused"));
    refused->setWordWrap(true);
    layout->addWidget(refused);
    // Reads each list's current data: a CadetId gives Cadet, "out" gives LeftOut, and the empty
    // data of "a new cadet" gives neither.
    const auto chosen = [&] {
        std::vector<CadetChoice> now;
        for (const QComboBox* list : lists) {
            const QVariant data = list->currentData();
            now.push_back({data.userType() == QMetaType::fromType<classbook::CadetId>().id()
                               ? std::optional(data.value<classbook::CadetId>())
                               : std::nullopt,
                           data.toString() == QLatin1String("out")});
        }
        return now;
    };
    // Not OkCancel: OK must pass through the check before the dialog accepts.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Refused choices stay in the lists, with the reason beneath them.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        // Without a check the reason is empty and the choices are taken at once.
        const QString why = check ? check(chosen()) : QString();
        refused->setText(why);
        if (why.isEmpty()) dialog.accept();
    });
    layout->addWidget(buttons);
    if (RunDialog(dialog) != QDialog::Accepted) return false;
    // choices is rewritten only on acceptance; a cancel leaves the caller's starting choices as
    // they were.
    choices = chosen();
    return true;
}

std::optional<classbook::CadetId> AskCadet(QWidget* parent, const QString& title, const QString& text,
                                           const std::vector<std::pair<QString, classbook::CadetId>>& cadets) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dlgChooseCadet"));
    dialog.setWindowTitle(title);
    auto* layout = new QFormLayout(&dialog);
    layout->addRow(new QLabel(text, &dialog));
    auto* list = new QComboBox(&dialog);
    list->setObjectName(QStringLiteral("cboCadet"));
    list->setAccessibleName(QObject::tr("Cadet"));
    for (const auto& [label, cadet] : cadets) list->addItem(label, QVariant::fromValue(cadet));
    layout->addRow(QObject::tr("&Cadet:"), list);
    layout->addRow(OkCancel(dialog));
    // currentIndex is -1 when no cadets were given, which reads as a cancel.
    if (RunDialog(dialog) != QDialog::Accepted || list->currentIndex() < 0) return std::nullopt;
    return list->currentData().value<classbook::CadetId>();
}

}  // namespace classsheet
