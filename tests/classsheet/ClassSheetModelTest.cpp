// The class sheet's model driven through its own interface: edits rescore their row, unreadable and
// missing values mark their cells and keep the row unscored, every step undoes and redoes, the
// filter sorts and picks out the cadets who failed, and the edits follow the rows as shown.

#include <QUndoStack>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "classsheet/ClassSheetModel.h"
#include "classsheet/RosterFile.h"
#include "classsheet/SheetEdits.h"
#include "classsheet/SheetSortFilter.h"
#include "tests/classsheet/SheetTestSupport.h"
#include "tests/roster/PlausibilityCases.h"

namespace classsheet::test {
namespace {

// One model scored with the sample charts, sharing undo_ so every edit it makes can be counted,
// undone and redone.
class ClassSheetModelTest : public ::testing::Test {
  protected:
    QVariant At(int row, int column, int role = Qt::DisplayRole) const { return model_.index(row, column).data(role); }
    // The model's setData result is returned, which is false when the edit was not taken as a
    // step.
    bool Edit(int row, int column, const QString& text) { return model_.setData(model_.index(row, column), text); }

    // The score the sample charts give these results, for comparison.
    static charts::ScoreSummary Expected(const QString& cells) {
        // A scratch model with its own undo stack gives the expected score without adding steps to
        // the fixture's undo_. Dereferencing Score assumes the cells are complete enough to score.
        QUndoStack undo;
        ClassSheetModel scratch([](const charts::Results& r) { return SampleCharts().Score(r); }, undo);
        scratch.SetRoster({Cells(cells)});
        return *scratch.Cadet(0).Score;
    }

    QUndoStack undo_;
    ClassSheetModel model_{[](const charts::Results& results) { return SampleCharts().Score(results); }, undo_};
};

TEST_F(ClassSheetModelTest, AnEditRescoresItsRowAtOnceAndUndoesAndRedoes) {
    model_.SetRoster({Cells("Ann,F,45,30,40,1:50,70"), Cells("Bob,M,20,2,10,200,40")});
    ASSERT_EQ(model_.CadetCount(), 2);
    // The row count is one more than the cadet count, for the blank row where a new cadet is
    // typed.
    ASSERT_EQ(model_.rowCount(), 3);  // and the blank row for a new cadet
    const qlonglong before = At(0, kTotal).toLongLong();
    const int sitUpsBefore = At(0, kSitUpsPoints).toInt();

    ASSERT_TRUE(Edit(0, kSitUps, QStringLiteral("10")));
    EXPECT_EQ(At(0, kSitUps).toString(), QStringLiteral("10"));
    EXPECT_LT(At(0, kSitUpsPoints).toInt(), sitUpsBefore);
    // Only the sit-ups changed, so the total moves by exactly the difference in sit-up points.
    EXPECT_EQ(At(0, kTotal).toLongLong(), before - sitUpsBefore + At(0, kSitUpsPoints).toInt());

    undo_.undo();
    EXPECT_EQ(At(0, kSitUps).toString(), QStringLiteral("45"));
    EXPECT_EQ(At(0, kTotal).toLongLong(), before);
    undo_.redo();
    EXPECT_EQ(At(0, kSitUps).toString(), QStringLiteral("10"));
    // An unchanged text adds no step, so the stack still holds only the one edit.
    EXPECT_FALSE(Edit(0, kSitUps, QStringLiteral("10"))) << "writing the same text is no step";
    EXPECT_EQ(undo_.count(), 1);
    EXPECT_FALSE(Edit(0, kTotal, QStringLiteral("900"))) << "scores are not typed";
}

TEST_F(ClassSheetModelTest, VerdictAndPointsShowInFitmarksColours) {
    model_.SetRoster({Cells("Pass,M,80,20,70,1:30,90"), Cells("Fail,M,0,0,0,300,12")});
    const charts::ScoreSummary pass = Expected(QStringLiteral("Pass,M,80,20,70,1:30,90"));
    ASSERT_TRUE(pass.Passed);
    EXPECT_EQ(At(0, kTotal).toLongLong(), pass.Total);
    EXPECT_EQ(At(0, kPassed).toString(), QStringLiteral("Yes"));
    // The verdict's colour is pure green for a pass; the failing row below shows pure red, as do
    // its points.
    EXPECT_EQ(At(0, kPassed, Qt::ForegroundRole).value<QColor>(), QColor(0, 255, 0));
    EXPECT_FALSE(At(0, kDistance).isValid()) << "no distance for a pass";

    EXPECT_EQ(At(1, kPassed).toString(), QStringLiteral("No"));
    EXPECT_EQ(At(1, kPassed, Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(At(1, kSitUpsPoints, Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    // The distance is what a failing total lacks of the 500 pass mark.
    EXPECT_EQ(At(1, kDistance).toLongLong(), 500 - At(1, kTotal).toLongLong());
}

TEST_F(ClassSheetModelTest, AnUnreadableValueMarksItsCellAndTheRowScoresOnlyOnceFixed) {
    model_.SetRoster({Cells("Ann,F,45,30,40,1:50,70")});
    struct Case {
        int Column;
        const char* Text;
    };
    for (const Case& bad :
         {Case{kGender, "X"}, Case{kSitUps, "many"}, Case{kRun, "1:75"}, Case{kJump, "5'x"}, Case{kPushUps, "-3"}}) {
        SCOPED_TRACE(bad.Text);
        ASSERT_TRUE(Edit(0, bad.Column, QString::fromLatin1(bad.Text)));
        EXPECT_EQ(At(0, bad.Column).toString(), QString::fromLatin1(bad.Text)) << "the text typed is kept";
        EXPECT_EQ(At(0, bad.Column, Qt::BackgroundRole).value<QColor>(), kUnreadableMark);
        EXPECT_FALSE(At(0, bad.Column, Qt::ToolTipRole).toString().isEmpty());
        EXPECT_EQ(model_.Cadet(0).States[static_cast<std::size_t>(bad.Column)], CellState::Unreadable);
        EXPECT_FALSE(At(0, kTotal).isValid()) << "no score while a cell cannot be read";
        EXPECT_EQ(At(0, kPassed).toString(), QStringLiteral("Not scored"));
        // Each case is undone before the next, so every bad value meets the same complete, scored
        // row.
        undo_.undo();
        EXPECT_TRUE(At(0, kTotal).isValid());
        EXPECT_FALSE(At(0, bad.Column, Qt::BackgroundRole).isValid());
    }
    // Feet and inches, and minutes and seconds, read as the roster reads them.
    ASSERT_TRUE(Edit(0, kJump, QStringLiteral("5'10")));
    EXPECT_EQ(model_.Cadet(0).Results->Values[4], 70);
    EXPECT_EQ(model_.Cadet(0).Results->Values[3], 110);
}

TEST_F(ClassSheetModelTest, TypingIntoTheBlankRowAddsACadetWhoseEmptyCellsAreMarkedMissing) {
    // An empty model still has its one blank row, flagged by kNewRowRole.
    ASSERT_EQ(model_.rowCount(), 1);
    EXPECT_TRUE(At(0, kName, kNewRowRole).toBool());
    // A name typed into the blank row makes it a cadet, and a new blank row appears below it.
    ASSERT_TRUE(Edit(0, kName, QStringLiteral("Cara")));
    EXPECT_EQ(model_.CadetCount(), 1);
    EXPECT_EQ(model_.rowCount(), 2);
    EXPECT_TRUE(At(1, kName, kNewRowRole).toBool());
    // Gender and the test values are still empty, so they are marked missing and no total is
    // shown.
    EXPECT_EQ(At(0, kGender, Qt::BackgroundRole).value<QColor>(), kMissingMark);
    EXPECT_FALSE(At(0, kName, Qt::BackgroundRole).isValid()) << "a name is not required";
    EXPECT_FALSE(At(0, kTotal).isValid());

    // Gender is accepted in lower case, and a run given as plain seconds reads as "130".
    for (const auto& [column, text] :
         {std::pair{kGender, "f"}, {kSitUps, "40"}, {kPullUps, "20"}, {kPushUps, "30"}, {kRun, "130"}, {kJump, "65"}})
        ASSERT_TRUE(Edit(0, column, QString::fromLatin1(text)));
    EXPECT_EQ(At(0, kTotal).toLongLong(), Expected(QStringLiteral("Cara,F,40,20,30,130,65")).Total);

    // Undo takes every cell back, and at last the cadet himself.
    while (undo_.canUndo()) undo_.undo();
    EXPECT_EQ(model_.CadetCount(), 0);
    EXPECT_FALSE(Edit(0, kName, QString())) << "an empty text adds nobody";
}

TEST_F(ClassSheetModelTest, RemovedCadetsComeBackInTheirPlacesOnUndo) {
    model_.SetRoster(
        {Cells("A,M,1,1,1,100,50"), Cells("B,M,1,1,1,100,50"), Cells("C,M,1,1,1,100,50"), Cells("D,M,1,1,1,100,50")});
    // The duplicate 1 and the out-of-range 9 are ignored, so exactly B and D go, leaving A and C.
    model_.RemoveCadets({3, 1, 1, 9});
    ASSERT_EQ(model_.CadetCount(), 2);
    EXPECT_EQ(At(0, kName).toString(), QStringLiteral("A"));
    EXPECT_EQ(At(1, kName).toString(), QStringLiteral("C"));
    // One undo brings both back, each at its old index.
    undo_.undo();
    ASSERT_EQ(model_.CadetCount(), 4);
    for (int row = 0; row < 4; ++row) EXPECT_EQ(At(row, kName).toString(), QString(QChar(u'A' + row)));

    // Two blank cadets are inserted at index 1. They count as cadets but are left out of the
    // roster that is saved.
    model_.AddCadets(1, 2);
    EXPECT_EQ(model_.CadetCount(), 6);
    EXPECT_TRUE(model_.Cadet(1).IsBlank());
    EXPECT_EQ(model_.EnteredRoster().size(), 4u) << "blank cadets are not saved";
    // Undoing the insertion moves B back to index 1.
    undo_.undo();
    EXPECT_EQ(At(1, kName).toString(), QStringLiteral("B"));
}

TEST_F(ClassSheetModelTest, ThePullUpsCaptionFollowsTheGenderWorkedOn) {
    EXPECT_EQ(model_.headerData(kPullUps, Qt::Horizontal).toString(), QStringLiteral("Pull-ups"));
    // The header follows the gender set for captions. Each row's tooltip follows that row's own
    // gender, as the two roster rows below show.
    model_.SetCaptionGender(charts::Gender::Female);
    EXPECT_EQ(model_.headerData(kPullUps, Qt::Horizontal).toString(), QStringLiteral("Flexed-arm\nhang"));
    model_.SetRoster({Cells("Ann,F,45,30,40,1:50,70"), Cells("Bob,M,20,2,10,200,40")});
    EXPECT_EQ(At(0, kPullUps, Qt::ToolTipRole).toString(), QStringLiteral("Number of seconds in flexed-arm hang"));
    EXPECT_EQ(At(1, kPullUps, Qt::ToolTipRole).toString(), QStringLiteral("Number of pull-ups"));
}

CellTexts CellsOf(const roster::RosterRow& row) {
    CellTexts cells{row.Name, row.Gender};
    // The test values go into the columns from kFirstTestColumn on, in the order of the row's
    // results.
    for (std::size_t kind = 0; kind < row.Results.size(); ++kind) cells[kFirstTestColumn + kind] = row.Results[kind];
    return cells;
}

// The table of plausibility cases through the sheet: an implausible value marks its cell as an unreadable one
// does, with the guess in its reason, and the row scores once the grader accepts it (one undoable step that
// leaves the accept mark in the cell, and so in the saved roster).
TEST_F(ClassSheetModelTest, ImplausibleValuesAreMarkedUntilChangedOrAccepted) {
    for (const roster_test::PlausibilityCase& plausibility : roster_test::PlausibilityCases()) {
        SCOPED_TRACE(plausibility.Typed);
        // Each case starts from a fresh one-row roster, so an acceptance in one case cannot leak
        // into the next.
        model_.SetRoster({CellsOf(roster_test::RowWith(plausibility))});
        // The column of the case's test kind is the one its state and reason are read from.
        const int column = kFirstTestColumn + static_cast<int>(plausibility.Kind);
        EXPECT_EQ(At(0, column, kCellStateRole).toInt(), static_cast<int>(plausibility.State));
        const QString reason = At(0, column, Qt::ToolTipRole).toString();
        // Cases with no guess skip the check, since not every implausible value suggests one.
        if (!plausibility.Guess.empty()) {
            EXPECT_TRUE(
                reason.contains(QStringLiteral("did you mean %1?").arg(QString::fromStdString(plausibility.Guess))))
                << reason.toStdString();
        }
        // A readable value scores at once and has nothing to accept.
        if (plausibility.State == CellState::Readable) {
            EXPECT_TRUE(At(0, kTotal).isValid());
            EXPECT_FALSE(model_.AcceptImplausible(0, column));
            continue;
        }
        // A value already accepted scores, but keeps the missing-value mark that asks for a second
        // look.
        if (plausibility.State == CellState::Accepted) {
            EXPECT_TRUE(At(0, kTotal).isValid()) << "an accepted value scores";
            EXPECT_EQ(At(0, column, Qt::BackgroundRole).value<QColor>(), kMissingMark) << "and still asks for a look";
            continue;
        }
        EXPECT_EQ(At(0, column, Qt::BackgroundRole).value<QColor>(), kUnreadableMark);
        EXPECT_FALSE(At(0, kTotal).isValid()) << "no score while a value is implausible";
        // Only implausible values can be accepted; other states, such as unreadable ones, stop
        // here.
        if (plausibility.State != CellState::Implausible) continue;
        EXPECT_TRUE(model_.IsImplausible(0, column));
        ASSERT_TRUE(model_.AcceptImplausible(0, column));
        EXPECT_EQ(undo_.undoText(), QStringLiteral("Accept Implausible Value"));
        EXPECT_EQ(At(0, column, kCellStateRole).toInt(), static_cast<int>(CellState::Accepted));
        // The accept mark is a trailing '!' in the cell's text, which is why it survives a save.
        EXPECT_TRUE(At(0, column).toString().endsWith(QLatin1Char('!')));
        EXPECT_TRUE(At(0, kTotal).isValid());
        EXPECT_FALSE(model_.AcceptImplausible(0, column)) << "accepted once is enough";
        // Undoing the acceptance makes the value implausible again and drops the score.
        undo_.undo();
        EXPECT_TRUE(model_.IsImplausible(0, column));
        EXPECT_FALSE(At(0, kTotal).isValid());
    }
}

TEST_F(ClassSheetModelTest, AStartedRowWithoutANameIsMarkedAndDuplicateNamesOnBothRows) {
    model_.SetRoster(
        {Cells(",M,40,8,30,2:06,6'7"), Cells("Ann Lee,F,45,30,40,1:50,70"), Cells("Bob,M,20,2,10,200,40")});
    // A row with results but no name gets the missing mark on its name, and stays unscored.
    EXPECT_EQ(At(0, kName, Qt::BackgroundRole).value<QColor>(), kMissingMark);
    EXPECT_EQ(At(0, kName, Qt::ToolTipRole).toString(), QStringLiteral("Name is not entered yet"));
    EXPECT_FALSE(At(0, kTotal).isValid());

    // " ann  LEE" counts as the same name as "Ann Lee" despite the case, the leading space and the
    // doubled space.
    ASSERT_TRUE(Edit(2, kName, QStringLiteral(" ann  LEE")));
    for (const int row : {1, 2}) {
        EXPECT_EQ(At(row, kName, kCellStateRole).toInt(), static_cast<int>(CellState::Duplicate)) << row;
        EXPECT_EQ(At(row, kName, Qt::BackgroundRole).value<QColor>(), kMissingMark) << row;
        EXPECT_TRUE(
            At(row, kName, Qt::ToolTipRole).toString().startsWith(QStringLiteral("Another cadet is also named")));
        EXPECT_TRUE(At(row, kTotal).isValid()) << "a duplicate is flagged, not refused";
    }
    // Undoing the rename leaves Ann Lee alone with her name, so her row is readable again.
    undo_.undo();
    EXPECT_EQ(At(1, kName, kCellStateRole).toInt(), static_cast<int>(CellState::Readable));
    model_.AddCadets(3, 1);
    // A new row named Bob flags the old Bob too. Removing the new row clears the flag on the old
    // one.
    ASSERT_TRUE(Edit(3, kName, QStringLiteral("Bob")));
    EXPECT_EQ(At(2, kName, kCellStateRole).toInt(), static_cast<int>(CellState::Duplicate));
    model_.RemoveCadets({3});
    EXPECT_EQ(At(2, kName, kCellStateRole).toInt(), static_cast<int>(CellState::Readable));
}

// The sample class with a stray quote at the start of line 3: every line is kept, the broken one marked with
// its text, and an edit saved writes all 31 lines back.
TEST(RosterFileTest, AStrayQuoteLosesNoLineOnOpenEditAndSave) {
    // The sample roster sits one folder above the sample charts, whose path comes from the
    // FITMARK_SAMPLE_CHARTS macro.
    QFile sample(QStringLiteral(FITMARK_SAMPLE_CHARTS "/../sample-roster.csv"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = sample.readAll().split('\n');
    // Splitting on the final newline leaves an empty last piece, which is dropped so only real
    // lines are counted.
    if (lines.back().isEmpty()) lines.removeLast();
    // A header and 30 cadets.
    ASSERT_EQ(lines.size(), 31);
    // The third line is the second cadet, which is model row 1 below.
    lines[2].prepend('"');
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("roster.csv"));
    QFile broken(path);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(lines.join('\n') + '\n');
    broken.close();

    // The result is an optional holding a variant; only an OpenedRoster lets the test go on.
    const auto opened = ReadRosterFile(path, {});
    ASSERT_TRUE(opened && std::holds_alternative<OpenedRoster>(*opened));
    const OpenedRoster& roster = std::get<OpenedRoster>(*opened);
    ASSERT_EQ(roster.Rows.size(), 30u);
    QUndoStack undo;
    ClassSheetModel model([](const charts::Results& results) { return SampleCharts().Score(results); }, undo);
    // Passing the line faults marks row 1 with its line's fault rather than scoring its cells.
    model.SetRoster(roster.Rows, roster.LineFaults);
    EXPECT_TRUE(QString::fromStdString(model.Cadet(1).Cells[kName]).startsWith(QLatin1Char('"')));
    EXPECT_EQ(model.index(1, kName).data(kCellStateRole).toInt(), static_cast<int>(CellState::LineFault));
    EXPECT_EQ(model.index(1, kName).data(Qt::ToolTipRole).toString(),
              QStringLiteral("line 3: a quoted field is never closed"));
    // SaveRosterFile returns something false when the save succeeds, as asserted here.
    ASSERT_TRUE(model.setData(model.index(5, kSitUps), QStringLiteral("44")));
    ASSERT_FALSE(SaveRosterFile(path, model.EnteredRoster(), {}));

    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    QList<QByteArray> savedLines = saved.readAll().split('\n');
    if (savedLines.back().isEmpty()) savedLines.removeLast();
    // All 31 lines come back, the broken line included.
    EXPECT_EQ(savedLines.size(), 31);
    const auto reopened = ReadRosterFile(path, {});
    ASSERT_TRUE(reopened && std::holds_alternative<OpenedRoster>(*reopened));
    // Apart from the one edit, every row reads back as first opened, the broken row's text
    // included.
    RosterTexts expected = roster.Rows;
    expected[5].Cells[kSitUps] = "44";
    EXPECT_EQ(std::get<OpenedRoster>(*reopened).Rows, expected) << "every cadet as opened, the edit made";
}

// Files as spreadsheets write them open with every row and the names right.
TEST(RosterFileTest, Windows1252AndSemicolonRostersOpenWithEveryRowAndTheRightNames) {
    // The first file is a comma-separated roster with CRLF line ends in Windows-1252. The second
    // is UTF-8 with a byte-order mark and semicolons, with a quoted name that holds a semicolon.
    const std::pair<QByteArray, QStringList> cases[] = {
        {"name,gender,situps,pullups,pushups,run,jump\r\nJos\xE9 N\xFA\xF1\x65z,M,40,8,30,2:06,6'7\r\n"
         "Zo\xEB \x8Ctre,F,40,25,25,135,64\r\n",
         {QStringLiteral(u"Jos\u00E9 N\u00FA\u00F1ez"), QStringLiteral(u"Zo\u00EB \u0152tre")}},
        {"\xEF\xBB\xBFName;Gender;Situps;Pullups;Pushups;Run;Jump\r\n\"M\xC3\xBCller; Ann\";F;40;25;25;135;64\r\n"
         "Bo;M;40;8;30;2:06;6'7\r\n",
         {QStringLiteral(u"M\u00FCller; Ann"), QStringLiteral("Bo")}},
    };
    for (const auto& [bytes, names] : cases) {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("roster.csv"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        const auto opened = ReadRosterFile(path, {});
        ASSERT_TRUE(opened && std::holds_alternative<OpenedRoster>(*opened));
        const OpenedRoster& roster = std::get<OpenedRoster>(*opened);
        ASSERT_EQ(roster.Rows.size(), static_cast<std::size_t>(names.size()));
        for (qsizetype i = 0; i < names.size(); ++i)
            EXPECT_EQ(QString::fromStdString(roster.Rows[static_cast<std::size_t>(i)].Cells[kName]), names[i]);
        // Each file yields exactly one note. Any other count prints the notes joined by '|'.
        EXPECT_EQ(roster.Notes.size(), 1) << roster.Notes.join(QLatin1Char('|')).toStdString();
    }
}

class SheetSortFilterTest : public ClassSheetModelTest {
  protected:
    // Dee passes, amy fails, Cy's "bad" sit-ups leave him unscored, and Bo is the one woman. The
    // lower-case amy tests the name order.
    SheetSortFilterTest() {
        model_.SetRoster({Cells("Dee,M,80,20,70,1:30,90"), Cells("amy,M,0,0,0,300,12"), Cells("Cy,M,bad,0,0,300,12"),
                          Cells("Bo,F,45,30,40,95,70")});
        // The filter is attached after SetRoster, over a model that is already filled.
        filter_.setSourceModel(&model_);
    }
    QStringList Names() const {
        QStringList names;
        for (int row = 0; row < filter_.rowCount(); ++row) names << filter_.index(row, kName).data().toString();
        return names;
    }
    SheetSortFilter filter_;
};

TEST_F(SheetSortFilterTest, SortsAnyColumnWithUnscoredRowsAfterAndTheBlankRowLast) {
    const QString blank;
    // Names sort without regard to case, and the blank row stays last.
    filter_.sort(kName, Qt::AscendingOrder);
    EXPECT_EQ(Names(), (QStringList{"amy", "Bo", "Cy", "Dee", blank})) << "names in any case";
    // Cy has no total and sorts after every scored row even in descending order, and the blank row
    // is still last.
    filter_.sort(kTotal, Qt::DescendingOrder);
    EXPECT_EQ(Names().constLast(), blank);
    EXPECT_EQ(Names()[3], QStringLiteral("Cy")) << "no total: after those with one";
    EXPECT_EQ(Names().first(), QStringLiteral("Dee"));
    // 1:30 is 90 seconds, before Bo's 95. amy and Cy both ran 300, and the unscored Cy goes after
    // the scored amy.
    filter_.sort(kRun, Qt::AscendingOrder);
    EXPECT_EQ(Names(), (QStringList{"Dee", "Bo", "amy", "Cy", blank})) << "1:30 is 90 seconds, before 95";
    // Sorting by column -1 puts the rows back in the model's order.
    filter_.sort(-1);
    EXPECT_EQ(Names(), (QStringList{"Dee", "amy", "Cy", "Bo", blank})) << "back in the roster's order";
}

TEST_F(SheetSortFilterTest, ShowsOnlyTheFailedAndFindsANameFromTheRowAfter) {
    // The failed-only view keeps amy (a fail), the unscored Cy and the blank row, in model order.
    filter_.SetFailedOnly(true);
    EXPECT_EQ(Names(), (QStringList{"amy", "Cy", QString()}))
        << "the failed, those not scored yet (they may fail too), and the blank row";
    EXPECT_EQ(filter_.index(0, kPassed).data().toString(), QStringLiteral("No"));
    EXPECT_EQ(filter_.index(1, kPassed).data().toString(), QStringLiteral("Not scored"));
    EXPECT_FALSE(filter_.index(2, kPassed).data().isValid()) << "the blank row has no verdict to give";
    filter_.SetFailedOnly(false);
    // Starting from -1 searches from the top. "O" matches Bo without regard to case, at model row
    // 3.
    EXPECT_EQ(filter_.FindName(QStringLiteral("O"), -1).row(), 3) << "Bo, in any case";
    // The search begins after the given row and wraps round, so from Cy it comes back to amy.
    EXPECT_EQ(filter_.FindName(QStringLiteral("y"), 1).row(), 2) << "Cy, after amy";
    EXPECT_EQ(filter_.FindName(QStringLiteral("y"), 2).row(), 1) << "round to amy";
    EXPECT_FALSE(filter_.FindName(QStringLiteral("Zed"), -1).isValid());
}

// The edits over the rows as shown, without a window: the selection is given as the table would hold it.
class SheetEditsTest : public SheetSortFilterTest {
  protected:
    ShownSelection At(int shownRow, int column) const {
        // The selection holds just this one cell and makes it the current cell too, as a click
        // would.
        return {{filter_.index(shownRow, column)}, filter_.index(shownRow, column)};
    }
    // The raw text is read by model row, not by the shown row, so sorting does not change what it
    // reads.
    std::string Typed(int row, int column) const { return model_.Cadet(row).Cells[static_cast<std::size_t>(column)]; }

    // The edits work on shown rows through filter_ and record their steps on undo_.
    SheetEdits edits_{model_, filter_, undo_};
};

TEST_F(SheetEditsTest, APastedBlockAddsRowsAsNeededAndUndoesAsOneStep) {
    model_.SetRoster({Cells("A,M,1,1,1,100,50")});
    // The second line starts at Sit-ups on a new row: 30, 8, 20, 1:40 and 60 fill Sit-ups to Jump,
    // and "beyond" falls past Jump and is dropped.
    edits_.Paste(QStringLiteral("45\t12\n30\t8\t20\t1:40\t60\tbeyond\n"), At(0, kSitUps));
    ASSERT_EQ(model_.CadetCount(), 2);
    EXPECT_EQ(ClassSheetModelTest::At(0, kSitUps).toString(), QStringLiteral("45"));
    EXPECT_EQ(ClassSheetModelTest::At(0, kPullUps).toString(), QStringLiteral("12"));
    EXPECT_EQ(ClassSheetModelTest::At(1, kRun).toString(), QStringLiteral("1:40"));
    EXPECT_EQ(ClassSheetModelTest::At(1, kJump).toString(), QStringLiteral("60"));
    EXPECT_EQ(undo_.count(), 1);
    // The whole paste is one step, so one undo removes the added cadet and restores A's sit-ups.
    undo_.undo();
    EXPECT_EQ(model_.CadetCount(), 1);
    EXPECT_EQ(ClassSheetModelTest::At(0, kSitUps).toString(), QStringLiteral("1"));
}

// What a paste does to the rows, and what the status bar says of it: a block past the last cadet adds rows, fields
// past Jump are counted as left out, and whole rows go over the cadets of their names, never over another cadet.
TEST_F(SheetEditsTest, APasteSaysWhatItDidAndWholeRowsNeverGoOverAnotherCadet) {
    const char* const ann = "Ann\tF\t45\t30\t40\t1:50\t70";
    const char* const zed = "Zed\tM\t50\t9\t35\t1:45\t80";
    const struct {
        const char* What;
        QString Text;
        int Column;  // the cursor's, on the first row
        std::vector<std::string> Names;
        std::string AnnSitUps;
        QString Status;
    } cases[] = {
        {"three values into two rows",
         QStringLiteral("11\n12\n13\n"),
         kSitUps,
         {"Ann", "Bob", ""},
         "11",
         QStringLiteral("Pasted into 2 row(s); added 1 cadet(s) at the end (row 3).")},
        {"a field past Jump",
         QStringLiteral("1:40\t60\tfast\n"),
         kRun,
         {"Ann", "Bob"},
         "1",
         QStringLiteral("Pasted into 1 row(s); 1 field(s) past Jump left out.")},
        {"whole rows, the cursor on Ann's jump",
         QStringLiteral("%1\n%2\n").arg(QLatin1String(zed), QLatin1String(ann)),
         kJump,
         {"Ann", "Bob", "Zed"},
         "45",
         QStringLiteral(
             "Pasted 1 row(s) over the cadet(s) of the same name (row 1); added 1 cadet(s) at the end (row 3).")},
        {"whole rows with a note",
         QStringLiteral("%1\tquick\n").arg(QLatin1String(zed)),
         kName,
         {"Ann", "Bob", "Zed"},
         "1",
         QStringLiteral("Added 1 cadet(s) at the end (row 3); 1 field(s) past Jump left out.")},
    };
    for (const auto& c : cases) {
        // Each case resets the roster to Ann and Bob, so the cases do not see each other's pastes.
        model_.SetRoster({Cells("Ann,F,1,1,1,100,50"), Cells("Bob,M,2,2,2,100,50")});
        // Pasted whole rows go to the cadet of the same name, or are added at the end, whatever
        // column the cursor is on. So Zed is added and Ann's row takes 45 sit-ups.
        const PasteOutcome outcome = edits_.Paste(c.Text, At(0, c.Column));
        std::vector<std::string> names;
        for (int row = 0; row < model_.CadetCount(); ++row) names.push_back(Typed(row, kName));
        EXPECT_EQ(names, c.Names) << c.What;
        EXPECT_EQ(Typed(0, kSitUps), c.AnnSitUps) << c.What;
        // Only the first case pastes down the Sit-ups column far enough to reach Bob.
        EXPECT_EQ(Typed(1, kSitUps), c.Column == kSitUps ? "12" : "2") << c.What << ": Bob";
        EXPECT_EQ(PasteStatus(outcome), c.Status) << c.What;
    }
}

TEST_F(SheetEditsTest, PasteFillDownAndClearFollowTheSortedRows) {
    // Sorted by name: amy, Bo, Cy, Dee (model rows 1, 3, 2, 0).
    filter_.sort(kName, Qt::AscendingOrder);
    // Shown rows 1 and 2 are Bo and Cy, which are model rows 3 and 2.
    edits_.Paste(QStringLiteral("11\n22\n"), At(1, kPushUps));
    EXPECT_EQ(Typed(3, kPushUps), "11") << "Bo, shown second";
    EXPECT_EQ(Typed(2, kPushUps), "22") << "Cy, shown third";

    // The first selected shown row's value goes down the rest, so amy's M replaces Bo's F.
    edits_.FillDown({{filter_.index(0, kGender), filter_.index(1, kGender), filter_.index(2, kGender)}, {}});
    EXPECT_EQ(Typed(3, kGender), "M") << "amy's gender down to Bo";
    EXPECT_EQ(Typed(0, kGender), "M") << "Dee, shown last, not selected";

    // Clear empties only the typed cells of the selection; the total is computed and is left
    // alone.
    edits_.Clear({{filter_.index(3, kSitUps), filter_.index(3, kTotal)}, {}});
    EXPECT_EQ(Typed(0, kSitUps), "") << "Dee's sit-ups; the total is not typed";
    // The paste, the fill and the clear are one step each.
    EXPECT_EQ(undo_.count(), 3);

    const std::optional<CopiedCells> copied = edits_.Copy({{filter_.index(0, kName), filter_.index(1, kName)}, {}});
    ASSERT_TRUE(copied);
    // Copied cells follow the shown order, each row ending in a newline.
    EXPECT_EQ(copied->Text, QStringLiteral("amy\nBo\n"));
    EXPECT_EQ(copied->Rows, 2);
    // Shown rows 2 and 0 are Cy and amy. They come back as model rows in ascending order.
    EXPECT_EQ(edits_.SelectedCadets({{filter_.index(2, kRun), filter_.index(0, kRun)}, {}}), (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace classsheet::test
