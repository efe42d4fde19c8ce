#include "classsheet/ClassSheetModel.h"

#include <QUndoStack>

#include <algorithm>

#include "classsheet/SheetCommands.h"
#include "platform/gui/ProgramText.h"
#include "roster/Roster.h"

namespace classsheet {
namespace {

struct ColumnText {
    const char* Caption;
    const char* Tip;
};

// The captions of every column but the pull-ups, whose caption follows the gender.
constexpr ColumnText kColumns[kColumnCount] = {
    {"Name", "The cadet's name"},
    {"Gender", "M or F"},
    {"Sit-ups", "Sit-ups completed in 2 minutes"},
    {"Pull-ups", "Pull-ups completed; for a female cadet, seconds in flexed-arm hang"},
    {"Push-ups", "Push-ups completed"},
    {"Run", "The 600-yard run in seconds, or as minutes:seconds"},
    {"Jump", "The standing long jump in inches, or as feet'inches"},
    {"Sit-up\npoints", "The points for completed sit-ups"},
    {"Pull-up\npoints", "The points for completed pull-ups"},
    {"Push-up\npoints", "The points for completed push-ups"},
    {"Run\npoints", "The points for running time"},
    {"Jump\npoints", "The points for jump distance"},
    {"Total", "The total of each category"},
    {"Passed", "Tells if the score is passing"},
    {"Distance", "The number of points needed to pass"},
};
constexpr char kPullUpsCaption[] = "Pull-ups";
constexpr char kHangCaption[] = "Flexed-arm\nhang";
constexpr char kPullUpsTip[] = "Number of pull-ups";
constexpr char kHangTip[] = "Number of seconds in flexed-arm hang";

bool IsBlankText(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}

bool IsEntered(int column) {
    return column >= 0 && column < kEnteredColumnCount;
}

std::size_t At(int index) {
    return static_cast<std::size_t>(index);
}

QString Caption(int column) {
    return QString::fromLatin1(kColumns[column].Caption);
}

// Reads one cell into the results; the reason when it cannot be read.
std::optional<QString> ReadCell(int column, const std::string& typed, charts::Results& results) {
    if (column == kName) return std::nullopt;
    if (column == kGender) {
        const std::optional<charts::Gender> gender = roster::ParseGender(typed);
        if (!gender)
            return QObject::tr("Gender \"%1\" is not M, F, male or female").arg(platform::FromProgramText(typed));
        results.CadetGender = *gender;
        return std::nullopt;
    }
    const int kind = column - kFirstTestColumn;
    const std::variant<double, std::string> value = roster::ParseTestResult(charts::TestKind(kind), typed);
    if (const auto* what = std::get_if<std::string>(&value)) return platform::FromProgramText(*what);
    results.Values[At(kind)] = std::get<double>(value);
    return std::nullopt;
}

}  // namespace

bool SheetRow::IsBlank() const {
    return std::ranges::all_of(Cells, IsBlankText);
}

ClassSheetModel::ClassSheetModel(Scorer scorer, QUndoStack& undoStack, QObject* parent)
    : QAbstractTableModel(parent), scorer_(std::move(scorer)), undoStack_(undoStack) {}

int ClassSheetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : CadetCount() + 1;
}

int ClassSheetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

Qt::ItemFlags ClassSheetModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return IsEntered(index.column()) ? flags | Qt::ItemIsEditable : flags;
}

QVariant ClassSheetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount) {
        if (orientation == Qt::Vertical && role == Qt::DisplayRole)
            return IsNewRow(section) ? QStringLiteral("*") : QString::number(section + 1);
        return {};
    }
    const bool hang = captionGender_ == charts::Gender::Female;
    if (role == Qt::DisplayRole) {
        if (section == kPullUps) return QString::fromLatin1(hang ? kHangCaption : kPullUpsCaption);
        if (section == kPullUpsPoints && hang) return tr("Hang\npoints");
        return Caption(section);
    }
    if (role == Qt::ToolTipRole) return QString::fromLatin1(kColumns[section].Tip);
    return {};
}

QVariant ClassSheetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int column = index.column();
    if (role == kNewRowRole) return IsNewRow(index.row());
    if (IsNewRow(index.row())) {
        if (role == Qt::ToolTipRole && column == kName) return tr("Type here to add a cadet");
        return {};
    }
    const SheetRow& row = Cadet(index.row());
    const bool entered = IsEntered(column);
    const CellState state = entered ? row.States[At(column)] : CellState::Readable;
    switch (role) {
        case Qt::DisplayRole:
            return Display(row, column);
        case Qt::EditRole:
            return entered ? QVariant(platform::FromProgramText(row.Cells[At(column)])) : QVariant();
        case Qt::BackgroundRole:
            if (state == CellState::Unreadable) return kUnreadableMark;
            if (state == CellState::Missing) return kMissingMark;
            return {};
        case Qt::ForegroundRole:
            if (!row.Score || column < kFirstPointsColumn || column == kDistance) return {};
            if (column == kTotal || column == kPassed) return row.Score->Passed ? kPureGreen : kPureRed;
            return row.Score->BelowShare[At(column - kFirstPointsColumn)] ? kPureRed : kPureGreen;
        case Qt::ToolTipRole:
            if (state != CellState::Readable) return row.Problems[At(column)];
            if (column == kPullUps)
                return QString::fromLatin1(GenderOf(index.row()) == charts::Gender::Female ? kHangTip : kPullUpsTip);
            return {};
        case Qt::TextAlignmentRole:
            // Scores line up as figures do.
            return column >= kFirstPointsColumn && column != kPassed ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                                     : QVariant();
        case kSortRole:
            return SortKey(row, column);
        case kFailedRole:
            return row.Score && !row.Score->Passed;
        default:
            return {};
    }
}

QVariant ClassSheetModel::Display(const SheetRow& row, int column) const {
    if (IsEntered(column)) return platform::FromProgramText(row.Cells[At(column)]);
    if (!row.Score) return {};
    const charts::ScoreSummary& score = *row.Score;
    if (column < kTotal) return score.TestPoints[At(column - kFirstPointsColumn)];
    if (column == kTotal) return QVariant::fromValue<qlonglong>(score.Total);
    if (column == kPassed) return score.Passed ? tr("Yes") : tr("No");
    return score.Passed ? QVariant() : QVariant::fromValue<qlonglong>(score.Distance);
}

QVariant ClassSheetModel::SortKey(const SheetRow& row, int column) const {
    if (column == kName || column == kGender) return platform::FromProgramText(row.Cells[At(column)]);
    if (IsEntered(column))
        return row.Results ? QVariant(row.Results->Values[At(column - kFirstTestColumn)]) : QVariant();
    if (column == kPassed) return row.Score ? QVariant(row.Score->Passed) : QVariant();
    return Display(row, column);
}

bool ClassSheetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !IsEntered(index.column())) return false;
    std::string text = platform::ToProgramText(value.toString());
    const int row = index.row();
    if (IsNewRow(row)) {
        if (text.empty()) return false;
        // Typing into the blank row adds the cadet and writes the cell, as one step.
        auto* step = new QUndoCommand(tr("Add Cadet"));
        new InsertRowsCommand(*this, row, {CellTexts{}}, step);
        new EditCellCommand(*this, row, index.column(), std::move(text), step);
        undoStack_.push(step);
        return true;
    }
    if (Cadet(row).Cells[At(index.column())] == text) return false;
    undoStack_.push(new EditCellCommand(*this, row, index.column(), std::move(text)));
    return true;
}

void ClassSheetModel::SetRoster(const Roster& roster) {
    beginResetModel();
    rows_.clear();
    rows_.reserve(roster.size());
    for (const CellTexts& cells : roster) {
        SheetRow& row = rows_.emplace_back();
        row.Cells = cells;
        Rescore(row);
    }
    endResetModel();
    undoStack_.clear();
    emit ScoresChanged();
}

Roster ClassSheetModel::EnteredRoster() const {
    Roster roster;
    roster.reserve(rows_.size());
    for (const SheetRow& row : rows_)
        if (!row.IsBlank()) roster.push_back(row.Cells);
    return roster;
}

void ClassSheetModel::AddCadets(int at, int count) {
    if (count <= 0) return;
    at = std::clamp(at, 0, CadetCount());
    undoStack_.push(new InsertRowsCommand(*this, at, Roster(At(count))));
}

void ClassSheetModel::RemoveCadets(std::vector<int> rows) {
    std::erase_if(rows, [this](int row) { return row < 0 || row >= CadetCount(); });
    if (rows.empty()) return;
    undoStack_.push(new RemoveRowsCommand(*this, std::move(rows)));
}

void ClassSheetModel::PasteBlock(int row, int column, const std::vector<std::vector<QString>>& block) {
    if (block.empty() || !IsEntered(column) || row < 0) return;
    row = std::min(row, CadetCount());
    auto* step = new QUndoCommand(tr("Paste"));
    const int needed = row + static_cast<int>(block.size()) - CadetCount();
    if (needed > 0) new InsertRowsCommand(*this, CadetCount(), Roster(At(needed)), step);
    for (std::size_t r = 0; r < block.size(); ++r) {
        for (std::size_t c = 0; c < block[r].size() && column + static_cast<int>(c) < kEnteredColumnCount; ++c) {
            const int target = row + static_cast<int>(r);
            // A new row is blank until the command runs, so only cells of rows that exist can hold the text already.
            std::string text = platform::ToProgramText(block[r][c]);
            if (target < CadetCount() && Cadet(target).Cells[At(column) + c] == text) continue;
            new EditCellCommand(*this, target, column + static_cast<int>(c), std::move(text), step);
        }
    }
    if (step->childCount() == 0) {
        delete step;
        return;
    }
    undoStack_.push(step);
}

charts::Gender ClassSheetModel::GenderOf(int row) const {
    if (IsNewRow(row)) return charts::Gender::Male;
    const std::optional<charts::Gender> gender = roster::ParseGender(Cadet(row).Cells[kGender]);
    return gender.value_or(charts::Gender::Male);
}

void ClassSheetModel::SetCaptionGender(charts::Gender gender) {
    if (gender == captionGender_) return;
    captionGender_ = gender;
    emit headerDataChanged(Qt::Horizontal, kPullUps, kPullUpsPoints);
}

void ClassSheetModel::WriteCell(int row, int column, const std::string& text) {
    SheetRow& target = rows_[At(row)];
    target.Cells[At(column)] = text;
    Rescore(target);
    emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
    emit ScoresChanged();
}

void ClassSheetModel::WriteRows(int at, const Roster& roster) {
    const int count = static_cast<int>(roster.size());
    // Rows added at the end take the blank row's place, and a new blank row follows them, so that a
    // view's place on the blank row stays on the cadet just typed there.
    const bool atEnd = at == CadetCount();
    const int first = atEnd ? at + 1 : at;
    beginInsertRows({}, first, first + count - 1);
    std::vector<SheetRow> added(roster.size());
    for (std::size_t i = 0; i < roster.size(); ++i) {
        added[i].Cells = roster[i];
        Rescore(added[i]);
    }
    rows_.insert(rows_.begin() + at, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    endInsertRows();
    if (atEnd) RowsChanged(at, at);
    emit ScoresChanged();
}

Roster ClassSheetModel::TakeRows(int at, int count) {
    // The mirror of WriteRows: the last cadets taken leave their first row as the blank row.
    const bool atEnd = at + count == CadetCount();
    const int first = atEnd ? at + 1 : at;
    beginRemoveRows({}, first, first + count - 1);
    Roster taken;
    for (int i = 0; i < count; ++i) taken.push_back(rows_[At(at + i)].Cells);
    rows_.erase(rows_.begin() + at, rows_.begin() + at + count);
    endRemoveRows();
    if (atEnd) RowsChanged(at, at);
    emit ScoresChanged();
    return taken;
}

void ClassSheetModel::RowsChanged(int first, int last) {
    emit dataChanged(index(first, 0), index(last, kColumnCount - 1));
    emit headerDataChanged(Qt::Vertical, first, last);
}

void ClassSheetModel::Rescore(SheetRow& row) const {
    row.Results.reset();
    row.Score.reset();
    const bool blank = row.IsBlank();
    charts::Results results;
    bool readable = true;
    for (int column = 0; column < kEnteredColumnCount; ++column) {
        const std::string& text = row.Cells[At(column)];
        row.Problems[At(column)].clear();
        row.States[At(column)] = CellState::Readable;
        if (column == kName || blank) continue;
        if (IsBlankText(text)) {
            row.States[At(column)] = CellState::Missing;
            row.Problems[At(column)] = tr("%1 is not entered yet").arg(Caption(column));
        } else if (std::optional<QString> problem = ReadCell(column, text, results)) {
            row.States[At(column)] = CellState::Unreadable;
            row.Problems[At(column)] = *problem;
        } else {
            continue;
        }
        readable = false;
    }
    if (!readable || blank) return;
    row.Results = results;
    row.Score = scorer_(results);
}

}  // namespace classsheet
