/*
 * Builds the panel's controls and fills its table from the open book each time ShowBook runs.
 * ShowBook stores the document and whether it may be changed, reads the book's period and its due
 * list for the day AsOf yields, and hands both to ShowList, which writes one row per entry and
 * then reapplies the filter. The period box, the day field and the filter box all lead back to
 * these methods: a changed period is written through the document and the book read again, a
 * finished day reads the book again, and the filter only hides or shows rows already there.
 * document_ and mayChange_ are kept so that these later calls reach the same book.
 */
#include "classsheet/DuePanel.h"

#include <QCheckBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "classsheet/BookDocument.h"
#include "platform/gui/ProgramText.h"
#include "report/BookPlots.h"
#include "report/ReportPages.h"

namespace classsheet {
namespace {

// Enabled and selectable but never editable, so no cell can be changed even if the table's edit
// triggers are.
QTableWidgetItem* Item(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// The system clock's day in the book's date type, used when no Today function is given.
classbook::Date CurrentDate() {
    return report::FromQDate(QDate::currentDate());
}

}  // namespace

// An empty Today falls back to CurrentDate, so today_ can be called at any time.
DuePanel::DuePanel(QWidget* parent, Today today) : QWidget(parent), today_(today ? std::move(today) : CurrentDate) {
    setObjectName(QStringLiteral("due"));
    setAccessibleName(tr("Who is due"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* period = new QFormLayout;
    spnDueMonths_ = new QSpinBox(this);
    spnDueMonths_->setObjectName(QStringLiteral("spnDueMonths"));
    // The period runs from 1 month to the book's maximum; a period of 0 cannot be chosen.
    spnDueMonths_->setRange(1, classbook::kMaxDueMonths);
    spnDueMonths_->setSuffix(tr(" months"));
    spnDueMonths_->setAccessibleName(tr("A pass is good for"));
    // The book is changed once the number is complete, not at each digit typed.
    spnDueMonths_->setKeyboardTracking(false);
    period->addRow(tr("A pass is &good for:"), spnDueMonths_);
    txtAsOf_ = new QLineEdit(this);
    txtAsOf_->setObjectName(QStringLiteral("txtDueAsOf"));
    txtAsOf_->setAccessibleName(tr("Due as of the day"));
    txtAsOf_->setPlaceholderText(tr("today (YYYY-MM-DD)"));
    txtAsOf_->setClearButtonEnabled(true);
    period->addRow(tr("Due as &of:"), txtAsOf_);
    // Judged again once the day is typed whole (Enter or leaving the field), or cleared back to today.
    connect(txtAsOf_, &QLineEdit::editingFinished, this, [this] { ShowBook(document_, mayChange_); });
    // Clearing the field, by its clear button too, reads the book at once, since no
    // editingFinished need follow it; any other edit waits for editingFinished.
    connect(txtAsOf_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty()) ShowBook(document_, mayChange_);
    });
    layout->addLayout(period);
    connect(spnDueMonths_, &QSpinBox::valueChanged, this, &DuePanel::ChangeDueMonths);

    chkDueOnly_ = new QCheckBox(tr("Show only those d&ue"), this);
    chkDueOnly_->setObjectName(QStringLiteral("chkDueOnly"));
    layout->addWidget(chkDueOnly_);
    // Toggling only hides or shows the rows already filled; the book is not read again.
    connect(chkDueOnly_, &QCheckBox::toggled, this, &DuePanel::ApplyFilter);
    auto* buttons = new QHBoxLayout;
    auto* print = new QPushButton(tr("&Print Due List…"), this);
    print->setObjectName(QStringLiteral("cmdPrintDue"));
    auto* exportCsv = new QPushButton(tr("E&xport as CSV…"), this);
    exportCsv->setObjectName(QStringLiteral("cmdExportDue"));
    buttons->addWidget(print);
    buttons->addWidget(exportCsv);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(print, &QPushButton::clicked, this, &DuePanel::PrintAsked);
    connect(exportCsv, &QPushButton::clicked, this, &DuePanel::ExportAsked);

    lblDue_ = new QLabel(this);
    lblDue_->setObjectName(QStringLiteral("lblDue"));
    lblDue_->setWordWrap(true);
    layout->addWidget(lblDue_);

    tblDue_ = new QTableWidget(0, kColumnCount, this);
    tblDue_->setObjectName(QStringLiteral("tblDue"));
    tblDue_->setAccessibleName(tr("Who is due"));
    tblDue_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblDue_->verticalHeader()->hide();
    tblDue_->setHorizontalHeaderLabels({tr("Name"), tr("Gender"), tr("Last passed"), tr("Due"), tr("Due since")});
    tblDue_->horizontalHeader()->setSectionResizeMode(kName, QHeaderView::Stretch);
    layout->addWidget(tblDue_, 1);
    // With no document the panel starts with its controls disabled and the roster message shown.
    ShowBook(nullptr);
}

void DuePanel::ShowBook(BookDocument* document, bool mayChange) {
    document_ = document;
    const classbook::ClassBook* book = document ? document->Book() : nullptr;
    mayChange_ = mayChange;
    // The period can be edited only with a book open for changes; the filter needs just a book.
    spnDueMonths_->setEnabled(book != nullptr && mayChange);
    chkDueOnly_->setEnabled(book != nullptr);
    // Emptied before any early return, so a missing book or a read error never leaves the rows of
    // an earlier list behind.
    tblDue_->setRowCount(0);
    if (book == nullptr) {
        lblDue_->setText(tr("Who is due: the sheet shows a roster, not a class book."));
        return;
    }
    const auto unread = [this](const classbook::BookError& error) {
        ShowProblem(tr("Who is due cannot be read: %1").arg(platform::FromProgramText(error.Message)));
    };
    const classbook::Result<int> months = book->DueMonths();
    // On each failure the method returns with the table empty, the label naming the problem and
    // the spin box keeping its last value.
    if (const auto* error = std::get_if<classbook::BookError>(&months)) return unread(*error);
    const std::optional<classbook::Date> asOf = AsOf();
    if (!asOf) return ShowProblem(tr("Type the day as YYYY-MM-DD, as 2026-11-30, or nothing for today."));
    const classbook::Result<std::vector<classbook::DueEntry>> due = book->DueList(*asOf);
    if (const auto* error = std::get_if<classbook::BookError>(&due)) return unread(*error);
    // Setting the book's period must not emit valueChanged, or ChangeDueMonths would write the
    // same period back and read the book again.
    const QSignalBlocker quiet(spnDueMonths_);
    spnDueMonths_->setValue(std::get<int>(months));
    ShowList(std::get<std::vector<classbook::DueEntry>>(due), std::get<int>(months));
}

std::optional<classbook::Date> DuePanel::AsOf() const {
    const QString text = txtAsOf_->text().trimmed();
    // A field holding only spaces counts as empty, so it means today.
    if (text.isEmpty()) return today_();
    return classbook::ParseDate(text.toStdString());
}

void DuePanel::ChangeDueMonths(int months) {
    // Without a writable book there is nothing to change.
    if (document_ == nullptr || !mayChange_) return;
    if (const std::optional<classbook::BookError> error = document_->SetDueMonths(months)) {
        ShowBook(document_, mayChange_);  // the period as the book still has it
        // ShowBook sets the label itself, so the problem is shown after it; in the other order the
        // message would be overwritten at once.
        ShowProblem(tr("The period was not changed: %1").arg(MessageOf(*error)));
        return;
    }
    // The book is read again so that the list reflects the new period before the window is told.
    ShowBook(document_, mayChange_);
    emit DueMonthsChanged(months);
}

void DuePanel::ShowList(const std::vector<classbook::DueEntry>& due, int months) {
    // The row count is set first, since setItem places items only in rows that exist.
    tblDue_->setRowCount(int(due.size()));
    int dueCount = 0;
    for (int row = 0; row < int(due.size()); ++row) {
        const classbook::DueEntry& entry = due[std::size_t(row)];
        tblDue_->setItem(row, kName, Item(platform::FromContentText(entry.Cadet.Name)));
        tblDue_->setItem(row, kGender, Item(report::page::GenderName(entry.Cadet.CadetGender)));
        tblDue_->setItem(row, kLastPassed, Item(entry.LastPassed ? report::DayText(*entry.LastPassed) : tr("never")));
        // A due cell is made for every row, empty when not due, so that ApplyFilter can read the
        // text of each row's due cell.
        QTableWidgetItem* dueItem = Item(entry.Due ? tr("due") : QString());
        dueItem->setForeground(report::page::kFailedColour);
        tblDue_->setItem(row, kDue, dueItem);
        tblDue_->setItem(row, kDueSince, Item(entry.Due ? report::DayText(entry.DueSince) : QString()));
        dueCount += entry.Due ? 1 : 0;
    }
    lblDue_->setText(tr("A pass is good for %1 months: on %2, %3 of %4 cadets are due.")
                         .arg(months)
                         .arg(report::DayText(AsOf().value_or(today_())))
                         .arg(dueCount)
                         .arg(due.size()));
    ApplyFilter();
}

void DuePanel::ApplyFilter() {
    for (int row = 0; row < tblDue_->rowCount(); ++row)
        tblDue_->setRowHidden(row, chkDueOnly_->isChecked() && tblDue_->item(row, kDue)->text().isEmpty());
}

void DuePanel::ShowProblem(const QString& text) {
    lblDue_->setText(text);
}

}  // namespace classsheet
