/*
 * Picks the model rows for a class report, assembles the report from them, and keeps the report's
 * class and grader names between runs. ReportRows chooses rows for a scope, AssembleClassReport
 * scores them and names each unscored row, and the remembered choices are read and written under
 * two fixed QSettings keys.
 */
#include "classsheet/SheetReport.h"

#include <QSettings>

#include <algorithm>

#include "classsheet/ClassSheetModel.h"
#include "classsheet/RosterFile.h"
#include "classsheet/SheetSortFilter.h"

namespace classsheet {
namespace {

constexpr char kClassNameKey[] = "report/className";
constexpr char kGraderNameKey[] = "report/graderName";

}  // namespace

// Stops at the first cadet whose Score is set; a sheet with no cadets gives false.
bool AnyCadetScores(const ClassSheetModel& model) {
    for (int row = 0; row < model.CadetCount(); ++row)
        if (model.Cadet(row).Score) return true;
    return false;
}

// Selected returns the caller's list exactly as given; All and Shown take their rows from the sort
// filter.
std::vector<int> ReportRows(ReportScope scope, const SheetSortFilter& shown, const std::vector<int>& selected) {
    switch (scope) {
        case ReportScope::All:
            return shown.AllCadetsInOrder();
        case ReportScope::Shown:
            return shown.ShownCadets();
        case ReportScope::Selected:
            break;
    }
    return selected;
}

AssembledReport AssembleClassReport(const ClassSheetModel& model, const std::vector<int>& rows,
                                    const charts::ChartList& charts, const ReportChoices& choices) {
    // The report starts with the charts, date and names from the choices and no cadets;
    // ScoredCadets then fills Cadets and collects the unscored rows into LeftOut.
    AssembledReport assembled{{charts, choices.TestDate, {}, choices.ClassName, choices.GraderName}, {}};
    assembled.Report.Cadets = ScoredCadets(model, rows, assembled.LeftOut);
    // Sorting makes LeftOut ascending, e.g. rows {4, 1} become {1, 4} and are named "row 2" then
    // "row 5".
    std::ranges::sort(assembled.LeftOut);
    // The report counts the class as it is: each cadet left out is named, with the row the sheet numbers it by.
    for (const int row : assembled.LeftOut)
        assembled.Report.NotScored.push_back({model.Cadet(row).Cells[kName], QObject::tr("row %1").arg(row + 1)});
    return assembled;
}

ReportChoices RememberedReportChoices() {
    // Only the class and grader are stored; Scope and TestDate keep their defaults (All and an
    // invalid date), so the report dialog opens on All and on today.
    const QSettings settings;
    ReportChoices choices;
    choices.ClassName = settings.value(QLatin1String(kClassNameKey)).toString();
    choices.GraderName = settings.value(QLatin1String(kGraderNameKey)).toString();
    return choices;
}

void RememberReportChoices(const ReportChoices& choices) {
    QSettings settings;
    settings.setValue(QLatin1String(kClassNameKey), choices.ClassName);
    settings.setValue(QLatin1String(kGraderNameKey), choices.GraderName);
}

}  // namespace classsheet
