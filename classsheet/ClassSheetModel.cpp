/*
 * Keeps one SheetRow per cadet in rows_, and shows one more row past the end as the blank row
 * where a new cadet is typed. Each row's typed cells are checked and scored by Rescore and cached
 * in the row, along with its states and problem texts; data() then answers display, colour,
 * tooltip, accessibility and the custom roles from that cache. Name clashes are counted in
 * nameCounts_ and marked by MarkName and RemarkNames; gender mismatches are marked by MarkGender
 * against earlierGenders_. User changes are pushed as undo commands, which call back into
 * WriteCell, WriteRows, TakeRows and PutBack; those keep counts and marks in step and emit the
 * model's signals.
 */
#include "classsheet/ClassSheetModel.h"

#include <QUndoStack>

#include <algorithm>

#include "classsheet/SheetCommands.h"
#include "platform/gui/ProgramText.h"
#include "roster/Roster.h"

namespace classsheet {
namespace {

// One column's header caption and tooltip; kColumns is indexed by column number.
struct ColumnText {
    const char* Caption;
    const char* Tip;
};

// The captions of every column but the pull-ups, whose caption follows the gender.
constexpr ColumnText kColumns[kColumnCount] = {
    {"Name", "The cadet's name"},
    {"Gender", "M or F"},
    {charts::kTestCaptions[0], "Sit-ups completed in 2 minutes"},
    {charts::kTestCaptions[1], "Pull-ups completed; for a female cadet, seconds in flexed-arm hang"},
    {charts::kTestCaptions[2], "Push-ups completed"},
    {charts::kTestCaptions[3], "The 600-yard run in seconds, or as minutes:seconds"},
    {charts::kTestCaptions[4], "The standing long jump in inches, or as feet'inches"},
    {"Sit-up\npoints", "The points for completed sit-ups"},
    {"Pull-up\npoints", "The points for completed pull-ups"},
    {"Push-up\npoints", "The points for completed push-ups"},
    {"Run\npoints", "The points for running time"},
    {"Jump\npoints", "The points for jump distance"},
    {"Total", "The total of each category"},
    {"Passed", "Tells if the score is passing; Not scored while a cell of the row keeps it from scoring"},
    {"Distance", "The number of points needed to pass"},
};
// Used in place of kColumns' pull-ups caption and tooltip when the gender is female.
constexpr char kHangCaption[] = "Flexed-arm\nhang";
constexpr char kPullUpsTip[] = "Number of pull-ups";
constexpr char kHangTip[] = "Number of seconds in flexed-arm hang";

// The entered columns are the first kEnteredColumnCount, the ones the grader types. They alone are
// editable and have states and edit text; all later columns come from the score.
bool IsEntered(int column) {
    return column >= 0 && column < kEnteredColumnCount;
}

// Shorthand for indexing the row vector and the per-column arrays with an int.
std::size_t At(int index) {
    return static_cast<std::size_t>(index);
}

// The column's caption for a cadet of the gender: the pull-ups columns of a female cadet are the hang's.
QString Caption(int column, charts::Gender gender) {
    // For example, Caption(kPullUps, Female) gives "Flexed-arm\nhang", while Caption(kPullUps,
    // Male) gives kColumns' own pull-ups caption.
    const bool hang = gender == charts::Gender::Female;
    if (column == kPullUps && hang) return QString::fromLatin1(kHangCaption);
    if (column == kPullUpsPoints && hang) return ClassSheetModel::tr("Hang\npoints");
    return QString::fromLatin1(kColumns[column].Caption);
}

}  // namespace

// Only the cells are looked at; EnteredRoster checks the Extra fields itself.
bool SheetRow::IsBlank() const {
    return std::ranges::all_of(Cells, [](const std::string& text) { return roster::IsBlankText(text); });
}

// undoStack_ is held by reference, so the stack must outlive the model.
ClassSheetModel::ClassSheetModel(Scorer scorer, QUndoStack& undoStack, QObject* parent)
    : QAbstractTableModel(parent), scorer_(std::move(scorer)), undoStack_(undoStack) {}

int ClassSheetModel::rowCount(const QModelIndex& parent) const {
    // With no cadets the table still has one row, the blank row.
    return parent.isValid() ? 0 : CadetCount() + 1;
}

int ClassSheetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

Qt::ItemFlags ClassSheetModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The blank row's entered cells are editable too, which is how a new cadet is typed in.
    return IsEntered(index.column()) && !readOnly_ ? flags | Qt::ItemIsEditable : flags;
}

QVariant ClassSheetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // With 3 cadets, the vertical header shows 1 to 3 for rows 0 to 2, and "*" for row 3, the
    // blank row.
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount) {
        if (orientation == Qt::Vertical && role == Qt::DisplayRole)
            return IsNewRow(section) ? QStringLiteral("*") : QString::number(section + 1);
        return {};
    }
    // The caption follows captionGender_, not any one row's gender.
    if (role == Qt::DisplayRole) return Caption(section, captionGender_);
    if (role == Qt::ToolTipRole) return QString::fromLatin1(kColumns[section].Tip);
    return {};
}

QVariant ClassSheetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int column = index.column();
    // Answered for every row, the blank one included, so a filter can always ask.
    if (role == kNewRowRole) return IsNewRow(index.row());
    // The blank row has no SheetRow behind it, so only its name tooltip and its spoken text are
    // given.
    if (IsNewRow(index.row())) {
        if ((role == Qt::ToolTipRole || role == Qt::AccessibleDescriptionRole) && column == kName)
            return tr("Type here to add a cadet");
        if (role == Qt::AccessibleTextRole) return Spoken(index.row(), column);
        return {};
    }
    const SheetRow& row = Cadet(index.row());
    const bool entered = IsEntered(column);
    // Computed columns count as Readable, so they never get a background mark or a problem
    // tooltip.
    const CellState state = entered ? row.States[At(column)] : CellState::Readable;
    switch (role) {
        case Qt::DisplayRole:
            return Display(row, column);
        case Qt::EditRole:
            return entered ? QVariant(platform::FromContentText(row.Cells[At(column)])) : QVariant();
        case Qt::BackgroundRole:
            // Red for the states that keep a row from scoring; yellow for any other non-readable
            // state, such as Duplicate, LineFault or Differs.
            if (state == CellState::Unreadable || state == CellState::Implausible) return kUnreadableMark;
            if (state != CellState::Readable) return kMissingMark;
            return {};
        case Qt::ForegroundRole:
            // Only a scored row's points, total and verdict columns are coloured. A points column
            // is red when that test's BelowShare flag is set.
            if (!row.Score || column < kFirstPointsColumn || column == kDistance) return {};
            if (column == kTotal || column == kPassed) return row.Score->Passed ? kPureGreen : kPureRed;
            return row.Score->BelowShare[At(column - kFirstPointsColumn)] ? kPureRed : kPureGreen;
        case Qt::ToolTipRole:
            // The problem text comes from Rescore, MarkName or MarkGender.
            if (state != CellState::Readable) return row.Problems[At(column)];
            // The pull-ups tooltip follows this row's own gender, not the header's.
            if (column == kPullUps)
                return QString::fromLatin1(GenderOf(index.row()) == charts::Gender::Female ? kHangTip : kPullUpsTip);
            return {};
        case Qt::TextAlignmentRole:
            // Scores line up as figures do.
            return column >= kFirstPointsColumn && column != kPassed ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                                     : QVariant();
        case Qt::AccessibleTextRole:
            return Spoken(index.row(), column);
        case Qt::AccessibleDescriptionRole:
            if (state != CellState::Readable) return row.Problems[At(column)];
            return Verdict(row, column);
        case kSortRole:
            return SortKey(row, column);
        case kFailedRole:
            return row.Score && !row.Score->Passed;
        case kNotScoredRole:
            // A wholly blank row is neither failed nor "not scored".
            return !row.Score && !row.IsBlank();
        case kCellStateRole:
            // Null for computed columns, which have no state.
            return entered ? QVariant(static_cast<int>(state)) : QVariant();
        default:
            return {};
    }
}

QVariant ClassSheetModel::Display(const SheetRow& row, int column) const {
    // Entered columns show the typed text; computed columns read the score.
    if (IsEntered(column)) return platform::FromContentText(row.Cells[At(column)]);
    // A cadet with no verdict yet says so where the verdict would be.
    if (!row.Score) return column == kPassed && !row.IsBlank() ? QVariant(tr("Not scored")) : QVariant();
    const charts::ScoreSummary& score = *row.Score;
    // Columns from kFirstPointsColumn up to kTotal are the per-test points: the third points
    // column reads TestPoints[2].
    if (column < kTotal) return score.TestPoints[At(column - kFirstPointsColumn)];
    if (column == kTotal) return QVariant::fromValue<qlonglong>(score.Total);
    if (column == kPassed) return score.Passed ? tr("Yes") : tr("No");
    // Only the distance column is left at this point: blank for a pass, otherwise the points still
    // needed.
    return score.Passed ? QVariant() : QVariant::fromValue<qlonglong>(score.Distance);
}

QString ClassSheetModel::Spoken(int row, int column) const {
    // The caption of the cadet's own gender, whichever the header shows: a female cadet's pull-ups cell is her hang.
    const QString caption = Caption(column, GenderOf(row)).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString value = IsNewRow(row) ? QString() : Display(Cadet(row), column).toString();
    return tr("%1: %2").arg(caption, value.isEmpty() ? tr("blank") : value);
}

QVariant ClassSheetModel::Verdict(const SheetRow& row, int column) const {
    // What the green or red of a points cell, the total or the verdict says.
    if (!row.Score || column < kFirstPointsColumn || column == kDistance) return {};
    if (column == kTotal || column == kPassed) return row.Score->Passed ? tr("passes") : tr("fails");
    return row.Score->BelowShare[At(column - kFirstPointsColumn)] ? tr("fails: below a fifth of the pass mark")
                                                                  : tr("passes: a fifth of the pass mark or more");
}

QVariant ClassSheetModel::SortKey(const SheetRow& row, int column) const {
    // Name and gender sort as text. The test columns sort by their parsed values, found at column
    // minus kFirstTestColumn, and a row without results gives a null key.
    if (column == kName || column == kGender) return platform::FromContentText(row.Cells[At(column)]);
    if (IsEntered(column))
        return row.Results ? QVariant(row.Results->Values[At(column - kFirstTestColumn)]) : QVariant();
    if (column == kPassed) return row.Score ? QVariant(row.Score->Passed) : QVariant();
    return Display(row, column);
}

bool ClassSheetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only an edit of an entered cell on a writable sheet is taken.
    if (!index.isValid() || role != Qt::EditRole || !IsEntered(index.column()) || readOnly_) return false;
    std::string text = platform::ToContentText(value.toString());
    const int row = index.row();
    if (IsNewRow(row)) {
        // An empty entry on the blank row adds no cadet.
        if (text.empty()) return false;
        // Typing into the blank row adds the cadet and writes the cell, as one step.
        auto* step = new QUndoCommand(tr("Add Cadet"));
        new InsertRowsCommand(*this, row, {RowTexts{}}, step);
        new EditCellCommand(*this, row, index.column(), std::move(text), step);
        undoStack_.push(step);
        return true;
    }
    // Unchanged text pushes nothing, so the history holds no steps that do nothing.
    if (Cadet(row).Cells[At(index.column())] == text) return false;
    undoStack_.push(new EditCellCommand(*this, row, index.column(), std::move(text)));
    return true;
}

void ClassSheetModel::SetRoster(const RosterTexts& roster, const std::vector<std::string>& lineFaults) {
    // Names are marked in a second pass because a duplicate is known only once every row is
    // counted. For two rows named alike, the first would stay unmarked if each row were marked as
    // it was counted.
    beginResetModel();
    rows_.clear();
    earlierGenders_.clear();
    rows_.reserve(roster.size());
    nameCounts_.clear();
    for (std::size_t i = 0; i < roster.size(); ++i) {
        SheetRow& row = rows_.emplace_back();
        row.Cells = roster[i].Cells;
        row.Extra = roster[i].Extra;
        // A lineFaults list shorter than the roster leaves the later rows without a fault.
        if (i < lineFaults.size()) row.LineFault = lineFaults[i];
        Rescore(row);
        CountName(row.NameKey, 1);
    }
    for (SheetRow& row : rows_) MarkName(row);
    endResetModel();
    // The history is cleared because its commands refer to the rows of the roster just replaced.
    undoStack_.clear();
    emit ScoresChanged();
}

void ClassSheetModel::MarkLineFaults(const std::vector<std::string>& lineFaults) {
    // Only rows present in both lists are marked. Only name cells change, so only the name column
    // is reported.
    const int count = std::min(CadetCount(), static_cast<int>(lineFaults.size()));
    if (count == 0) return;
    for (int row = 0; row < count; ++row) {
        rows_[At(row)].LineFault = lineFaults[At(row)];
        MarkName(rows_[At(row)]);
    }
    emit dataChanged(index(0, kName), index(count - 1, kName));
}

RosterTexts ClassSheetModel::EnteredRoster() const {
    RosterTexts roster;
    roster.reserve(rows_.size());
    // A row is kept when any cell or extra field holds something, so blank rows in the middle are
    // dropped.
    for (const SheetRow& row : rows_)
        if (!row.IsBlank() || !std::ranges::all_of(row.Extra, roster::IsBlankText))
            roster.emplace_back(row.Cells, row.Extra);
    return roster;
}

void ClassSheetModel::AddCadets(int at, int count) {
    if (count <= 0) return;
    // Inserting at CadetCount() adds the rows just before the blank row.
    at = std::clamp(at, 0, CadetCount());
    undoStack_.push(new InsertRowsCommand(*this, at, RosterTexts(At(count))));
}

void ClassSheetModel::RemoveCadets(std::vector<int> rows) {
    // Indexes out of range are dropped, the blank row's included.
    std::erase_if(rows, [this](int row) { return row < 0 || row >= CadetCount(); });
    if (rows.empty()) return;
    undoStack_.push(new RemoveRowsCommand(*this, std::move(rows)));
}

bool ClassSheetModel::IsImplausible(int row, int column) const {
    return row >= 0 && row < CadetCount() && IsEntered(column) &&
           Cadet(row).States[At(column)] == CellState::Implausible;
}

bool ClassSheetModel::AcceptImplausible(int row, int column) {
    if (!IsImplausible(row, column)) return false;
    // Written through WriteCell like any edit, so the row is rescored with the accepted text.
    auto* step = new EditCellCommand(*this, row, column, roster::AcceptedText(Cadet(row).Cells[At(column)]));
    step->setText(tr("Accept Implausible Value"));
    undoStack_.push(step);
    return true;
}

void ClassSheetModel::SetEarlierGenders(classbook::EarlierGenders genders) {
    // Cells marked Differs under the old genders go back to Readable so MarkGender can judge them
    // again. Cells in other states are left as they are.
    earlierGenders_ = std::move(genders);
    for (SheetRow& row : rows_) {
        if (row.States[kGender] == CellState::Differs) {
            row.States[kGender] = CellState::Readable;
            row.Problems[kGender].clear();
        }
        MarkGender(row);
    }
    if (!rows_.empty()) emit dataChanged(index(0, kGender), index(CadetCount() - 1, kGender));
}

void ClassSheetModel::MarkGender(SheetRow& row) const {
    // Only a readable gender cell can be marked, and only when earlier genders are known. A text
    // returned by GenderLook marks the cell Differs and becomes its problem.
    if (row.States[kGender] != CellState::Readable || earlierGenders_.empty()) return;
    const std::optional<charts::Gender> gender = roster::ParseGender(row.Cells[kGender]);
    if (!gender) return;
    if (const std::optional<std::string> look = classbook::GenderLook(earlierGenders_, row.Cells[kName], *gender)) {
        row.States[kGender] = CellState::Differs;
        row.Problems[kGender] = platform::FromContentText(*look);
    }
}

charts::Gender ClassSheetModel::GenderOf(int row) const {
    // The blank row and an unreadable gender count as male, so the pull-ups caption and tip are
    // shown.
    if (IsNewRow(row)) return charts::Gender::Male;
    const std::optional<charts::Gender> gender = roster::ParseGender(Cadet(row).Cells[kGender]);
    return gender.value_or(charts::Gender::Male);
}

void ClassSheetModel::SetCaptionGender(charts::Gender gender) {
    if (gender == captionGender_) return;
    captionGender_ = gender;
    // The signal covers every column from kPullUps through kPullUpsPoints.
    emit headerDataChanged(Qt::Horizontal, kPullUps, kPullUpsPoints);
}

void ClassSheetModel::WriteCell(int row, int column, const std::string& text) {
    SheetRow& target = rows_[At(row)];
    // The old key is kept so the name count can move from it to the new key. Renaming one of two
    // "Ann" rows drops the count for "Ann" from 2 to 1, and RemarkNames then clears the other
    // row's Duplicate mark.
    const std::string oldKey = target.NameKey;
    target.Cells[At(column)] = text;
    target.LineFault.clear();  // the grader has seen to the row
    Rescore(target);
    if (target.NameKey != oldKey) {
        CountName(oldKey, -1);
        CountName(target.NameKey, 1);
        RemarkNames({oldKey, target.NameKey});
    }
    // Needed even when the key is unchanged, because Rescore has just reset the name cell's state
    // from CheckRow.
    MarkName(target);
    emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
    emit RowWritten(row);
    emit ScoresChanged();
}

void ClassSheetModel::WriteRows(int at, const RosterTexts& roster) {
    const int count = static_cast<int>(roster.size());
    // Rows added at the end take the blank row's place, and a new blank row follows them, so that a
    // view's place on the blank row stays on the cadet just typed there.
    const bool atEnd = at == CadetCount();
    // Example: with 3 cadets the blank row is row 3, and writing one cadet there tells the views
    // that row 4 was inserted. Row 3 becomes the new cadet, and RowsChanged(3, 3) redraws it.
    const int first = atEnd ? at + 1 : at;
    beginInsertRows({}, first, first + count - 1);
    std::vector<SheetRow> added(roster.size());
    std::unordered_set<std::string> keys;
    for (std::size_t i = 0; i < roster.size(); ++i) {
        added[i].Cells = roster[i].Cells;
        added[i].Extra = roster[i].Extra;
        Rescore(added[i]);
        CountName(added[i].NameKey, 1);
        keys.insert(added[i].NameKey);
    }
    // Inserted at at in rows_, while the views were told first; the two agree because the blank
    // row is not in rows_.
    rows_.insert(rows_.begin() + at, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    // The new rows are marked before endInsertRows; RemarkNames then updates older rows that share
    // their keys.
    for (int i = 0; i < count; ++i) MarkName(rows_[At(at + i)]);
    endInsertRows();
    RemarkNames(keys);
    if (atEnd) RowsChanged(at, at);
    emit RowsPut(at, count);
    emit ScoresChanged();
}

RosterTexts ClassSheetModel::TakeRows(int at, int count) {
    // The mirror of WriteRows: the last cadets taken leave their first row as the blank row.
    const bool atEnd = at + count == CadetCount();
    const int first = atEnd ? at + 1 : at;
    beginRemoveRows({}, first, first + count - 1);
    RosterTexts taken;
    std::unordered_set<std::string> keys;
    for (int i = 0; i < count; ++i) {
        const SheetRow& row = rows_[At(at + i)];
        taken.emplace_back(row.Cells, row.Extra);
        // The counts drop before RemarkNames, so a remaining twin loses its Duplicate mark.
        CountName(row.NameKey, -1);
        keys.insert(row.NameKey);
    }
    rows_.erase(rows_.begin() + at, rows_.begin() + at + count);
    endRemoveRows();
    RemarkNames(keys);
    if (atEnd) RowsChanged(at, at);
    emit RowsTaken(at, count);
    emit ScoresChanged();
    return taken;
}

void ClassSheetModel::PutBack(const std::vector<int>& rows, const RosterTexts& cadets) {
    // Ascending order makes each row index a final place: putting back removed rows 1 and 3 in
    // that order restores the earlier layout.
    for (std::size_t i = 0; i < rows.size(); ++i) WriteRows(rows[i], {cadets[i]});
    emit CadetsPutBack(QList<int>(rows.begin(), rows.end()));
}

void ClassSheetModel::RowsChanged(int first, int last) {
    emit dataChanged(index(first, 0), index(last, kColumnCount - 1));
    emit headerDataChanged(Qt::Vertical, first, last);
}

void ClassSheetModel::Rescore(SheetRow& row) const {
    // Cleared first, so a row that no longer parses keeps no stale score.
    row.Results.reset();
    row.Score.reset();
    roster::FieldTexts fields;
    for (std::size_t column = 0; column < fields.size(); ++column) fields[column] = row.Cells[column];
    const roster::RowCheck check = roster::CheckRow(fields);
    for (std::size_t column = 0; column < fields.size(); ++column) {
        const roster::CellCheck& cell = check.Cells[column];
        row.States[column] = cell.State;
        row.Problems[column] = cell.Message.empty() ? QString() : platform::FromContentText(cell.Message);
    }
    // The key is recomputed here for WriteCell to compare against. MarkGender runs after the
    // states are set, since CheckRow's states would otherwise overwrite a Differs mark.
    row.NameKey = roster::NameKey(row.Cells[kName]);
    MarkGender(row);
    // Without results the row does not score, and the Passed column shows "Not scored".
    if (!check.Results) return;
    row.Results = check.Results;
    row.Score = scorer_(*check.Results);
}

void ClassSheetModel::MarkName(SheetRow& row) const {
    const CellState state = row.States[kName];
    // Other name-cell problems found by CheckRow take priority. Of the two marks set here, a line
    // fault is shown ahead of a duplicate.
    if (state != CellState::Readable && state != CellState::Duplicate && state != CellState::LineFault) return;
    row.States[kName] = CellState::Readable;
    row.Problems[kName].clear();
    if (!row.LineFault.empty()) {
        row.States[kName] = CellState::LineFault;
        row.Problems[kName] = platform::FromContentText(row.LineFault);
        return;
    }
    const auto count = nameCounts_.find(row.NameKey);
    // Two or more rows sharing the key make a duplicate.
    if (count == nameCounts_.end() || count->second < 2) return;
    row.States[kName] = CellState::Duplicate;
    row.Problems[kName] =
        tr("Another cadet is also named %1").arg(platform::FromContentText(row.Cells[kName]).trimmed());
}

void ClassSheetModel::CountName(const std::string& key, int change) {
    // Empty keys are never counted, so blank names never clash. An entry that reaches zero is
    // erased, so the map holds only names still present.
    if (key.empty()) return;
    int& count = nameCounts_[key];
    count += change;
    if (count <= 0) nameCounts_.erase(key);
}

void ClassSheetModel::RemarkNames(const std::unordered_set<std::string>& keys) {
    int first = -1;
    int last = -1;
    // One dataChanged spans the first to the last changed name cell, which may include unchanged
    // rows in between.
    for (int i = 0; i < CadetCount(); ++i) {
        SheetRow& row = rows_[At(i)];
        if (row.NameKey.empty() || !keys.contains(row.NameKey)) continue;
        const CellState before = row.States[kName];
        MarkName(row);
        if (row.States[kName] == before) continue;
        if (first < 0) first = i;
        last = i;
    }
    if (first >= 0) emit dataChanged(index(first, kName), index(last, kName));
}

}  // namespace classsheet
