#pragma once

// The class report of the sheet, assembled out of the window: which cadets (all, those shown or those selected, in
// the order shown), with the test date, class and grader the grader chose; the class and grader are remembered.

#include <optional>
#include <vector>

#include "charts/ChartFile.h"
#include "classsheet/SheetDialogs.h"
#include "report/ClassReport.h"

namespace classsheet {

class ClassSheetModel;
class SheetSortFilter;

// True when some cadet of the sheet scores.
bool AnyCadetScores(const ClassSheetModel& model);

// The model rows a report of the scope holds, in the order shown (every cadet in the order chosen for All).
std::vector<int> ReportRows(ReportScope scope, const SheetSortFilter& shown, const std::vector<int>& selected);

struct AssembledReport {
    report::ClassReport Report;
    std::vector<int> LeftOut;  // rows (from 0, ascending) that do not score: no scorecard, named as not scored
};
// The report of the rows, blank rows aside: those that score, and those that do not as its NotScored; its Cadets are
// empty when none scores.
AssembledReport AssembleClassReport(const ClassSheetModel& model, const std::vector<int>& rows,
                                    const charts::ChartList& charts, const ReportChoices& choices);

// The report's choices as the grader made them last (class and grader kept between runs), and kept.
ReportChoices RememberedReportChoices();
void RememberReportChoices(const ReportChoices& choices);

}  // namespace classsheet
