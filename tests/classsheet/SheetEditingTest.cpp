// The class sheet's edits where the grader sees them: paste, Delete, fill and copy down the rows as
// shown (sorted, filtered), the sort kept through the failed-only view, Tab past the points; the
// keyboard, the accessibility tree and the colours of the window.

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStyleOptionHeader>

#include <cmath>
#include <set>

#include "classsheet/SheetSortFilter.h"
#include "classsheet/SummaryPanel.h"
#include "tests/classsheet/SheetWindowFixture.h"

namespace classsheet::test {
namespace {

class SheetEditingTest : public SheetWindowTest {
  protected:
    // Each test starts from the four-cadet roster just opened, and the open must not have recorded
    // any message in the fixture's seams, so a later failure cannot come from a problem the load
    // already reported.
    void SetUp() override {
        ASSERT_TRUE(window_->OpenRoster(WriteFile(QStringLiteral("class.csv"), kFourCadets)));
        ASSERT_TRUE(seams_.Messages.empty());
    }
    // A cadet's cell as typed, found by name wherever the cadet stands.
    std::string Entered(const std::string& name, int column) const {
        // The loop walks the model in file order, not the view's order, so the lookup gives the
        // same answer however the table is sorted or filtered; it compares the name exactly as
        // stored, so a pasted "ada lin" is found only under that spelling.
        for (int row = 0; row < window_->Model().CadetCount(); ++row)
            if (window_->Model().Cadet(row).Cells[kName] == name)
                return window_->Model().Cadet(row).Cells[static_cast<std::size_t>(column)];
        // A missing cadet yields a readable text rather than an out-of-range access, so a failed
        // EXPECT_EQ shows which name was not found.
        return "<no " + name + ">";
    }
    QStringList ShownNames() const {
        QStringList names;
        // Rows are read through the view's model, so this gives the on-screen order; the blank row
        // flagged by kNewRowRole is skipped so that it never appears among the names.
        for (int row = 0; row < table_->model()->rowCount(); ++row)
            if (!Cell(row, kName, kNewRowRole).toBool()) names << Cell(row, kName).toString();
        return names;
    }
    void SortByName() {
        table_->sortByColumn(kName, Qt::AscendingOrder);
        // Later tests rely on this order to map view rows to cadets: 0 Ada, 1 Ben, 2 Carlos, 3
        // Dana.
        ASSERT_EQ(ShownNames(), (QStringList{"Ada Lin", "Ben Okafor", "Carlos Mendez", "Dana Price"}));
    }
    void Select(int top, int left, int bottom, int right) {
        table_->setFocus();
        // The current index is set before the rectangle is selected, so ClearAndSelect leaves
        // exactly the rectangle selected with the cursor at its top-left corner.
        table_->setCurrentIndex(table_->model()->index(top, left));
        table_->selectionModel()->select(
            QItemSelection(table_->model()->index(top, left), table_->model()->index(bottom, right)),
            QItemSelectionModel::ClearAndSelect);
    }
    void Paste(const QString& text) {
        QApplication::clipboard()->setText(text);
        // The paste goes through the platform's Paste key sequence on the table, not through a
        // method call, so the table's own key handling is what is exercised.
        QTest::keySequence(table_, QKeySequence::Paste);
    }
};

TEST_F(SheetEditingTest, PasteGoesDownTheRowsAsShownWhenSorted) {
    SortByName();
    GoTo(2, kSitUps);  // Carlos
    // Two lines from view row 2 land on view rows 2 and 3, Carlos and Dana; in file order Ben
    // follows Carlos, and his 50 must stay.
    Paste(QStringLiteral("61\n62\n"));
    EXPECT_EQ(Entered("Carlos Mendez", kSitUps), "61");
    EXPECT_EQ(Entered("Dana Price", kSitUps), "62") << "the next row on screen";
    EXPECT_EQ(Entered("Ben Okafor", kSitUps), "50") << "the next row in the file is untouched";
    EXPECT_EQ(ShownNames(), (QStringList{"Ada Lin", "Ben Okafor", "Carlos Mendez", "Dana Price"}));

    // One undo takes the whole paste back.
    QTest::keySequence(window_.get(), QKeySequence::Undo);
    // Both cells come back from one Undo, so the paste was recorded as a single step.
    EXPECT_EQ(Entered("Carlos Mendez", kSitUps), "40");
    EXPECT_EQ(Entered("Dana Price", kSitUps), "10");

    // Whole rows go over the cadets of their names, wherever the cursor stands; other names are added as cadets.
    GoTo(3, kJump);  // Dana
    // Each line has seven tab-separated fields, one per column, so it counts as a whole row and is
    // placed by name rather than at the cursor: Eve and Fay are new, and "ada lin" goes over Ada's
    // row, even though its case differs from the name on file.
    Paste(
        QStringLiteral("Eve Moss\tF\t45\t30\t40\t1:50\t70\nFay Dunn\tF\t20\t10\t15\t2:30\t60\n"
                       "ada lin\tF\t13\t3\t6\t3:10\t38\n"));
    EXPECT_EQ(Entered("Eve Moss", kJump), "70");
    EXPECT_EQ(Entered("Eve Moss", kGender), "F");
    EXPECT_EQ(Entered("Fay Dunn", kRun), "2:30");
    EXPECT_EQ(Entered("Dana Price", kSitUps), "10") << "the cadet under the cursor is untouched";
    EXPECT_EQ(Entered("ada lin", kSitUps), "13") << "Ada's row, found by her name";
    // Four cadets plus the two new names give six; the matched line adds no cadet.
    EXPECT_EQ(window_->Model().CadetCount(), 6);
    EXPECT_EQ(Status(),
              QStringLiteral("Pasted 1 row(s) over the cadet(s) of the same name (row 4); added 2 cadet(s) at "
                             "the end (rows 5-6)."));
    EXPECT_TRUE(table_->model()->index(table_->model()->rowCount() - 1, kName).data(kNewRowRole).toBool())
        << "the blank row stays last";
}

// A paste that runs past the last cadet says so and scrolls to the cadet it added, below the rows in view.
TEST_F(SheetEditingTest, APastePastTheLastCadetSaysSoAndShowsTheNewRow) {
    // Sixty cadets are generated with one more value than rows, so the 61st value must create a
    // cadet after the last one.
    QByteArray roster = "name,gender,situps,pullups,pushups,run,jump\r\n";
    QStringList values;
    for (int cadet = 1; cadet <= 60; ++cadet) {
        roster += "Cadet " + QByteArray::number(cadet) + ",M,40,8,30,1:55,80\r\n";
        values << QString::number(cadet);
    }
    values << QStringLiteral("61");
    ASSERT_TRUE(window_->OpenRoster(WriteFile(QStringLiteral("sixty.csv"), roster)));
    const auto inView = [this](int row) {
        return table_->viewport()->rect().intersects(table_->visualRect(table_->model()->index(row, kName)));
    };
    // Before the paste, view row 60 is the blank row at the end; if it were already on screen, the
    // scrolling check below would prove nothing.
    ASSERT_FALSE(inView(60)) << "the window is too tall to show the fault";
    GoTo(0, kSitUps);
    Paste(values.join(QLatin1Char('\n')));
    // Values 1 to 60 fill the existing rows from row 0 down, and value 61 becomes the new cadet at
    // view row 60.
    EXPECT_EQ(Status(), QStringLiteral("Pasted into 60 row(s); added 1 cadet(s) at the end (row 61)."));
    EXPECT_TRUE(inView(60)) << "the new row is scrolled into view";
    EXPECT_EQ(Cell(60, kSitUps).toString(), QStringLiteral("61"));
}

TEST_F(SheetEditingTest, PasteGoesDownTheRowsShownWhenFiltered) {
    SortByName();
    // Ctrl+L switches on the failed-only view, which leaves Ada and Dana on screen.
    QTest::keySequence(window_.get(), QKeySequence(QStringLiteral("Ctrl+L")));
    ASSERT_EQ(ShownNames(), (QStringList{"Ada Lin", "Dana Price"}));
    GoTo(0, kPushUps);
    // "7" and "8" go to the two rows shown; the third line has no shown row below it, so it
    // becomes a fifth cadet, at model index 4.
    Paste(QStringLiteral("7\n8\n9\n"));
    EXPECT_EQ(Entered("Ada Lin", kPushUps), "7");
    EXPECT_EQ(Entered("Dana Price", kPushUps), "8");
    EXPECT_EQ(Entered("Ben Okafor", kPushUps), "40") << "hidden rows are passed over";
    EXPECT_EQ(Entered("Carlos Mendez", kPushUps), "30");
    ASSERT_EQ(window_->Model().CadetCount(), 5) << "the third line is a new cadet";
    EXPECT_EQ(window_->Model().Cadet(4).Cells[kPushUps], "9");

    // One value over a selection fills every selected cell.
    Select(0, kRun, 1, kRun);
    Paste(QStringLiteral("2:59"));
    EXPECT_EQ(Entered("Ada Lin", kRun), "2:59");
    EXPECT_EQ(Entered("Dana Price", kRun), "2:59");
}

TEST_F(SheetEditingTest, DeleteClearsTheSelectionAsOneStepAndFillDownCopiesTheTopCell) {
    SortByName();
    // View rows 1 and 2 are Ben and Carlos; the rectangle spans the sit-ups through pull-ups
    // columns, and push-ups lies outside it.
    Select(1, kSitUps, 2, kPullUps);  // Ben and Carlos
    QTest::keyClick(table_, Qt::Key_Delete);
    for (const char* name : {"Ben Okafor", "Carlos Mendez"}) {
        EXPECT_EQ(Entered(name, kSitUps), "") << name;
        EXPECT_EQ(Entered(name, kPullUps), "") << name;
        EXPECT_NE(Entered(name, kPushUps), "") << name << ": not selected";
    }
    EXPECT_EQ(Entered("Ada Lin", kSitUps), "12");
    EXPECT_EQ(Entered("Dana Price", kSitUps), "10");
    // Model index 0 is Carlos in file order; once his cell is emptied it is marked Missing rather
    // than scored.
    EXPECT_EQ(window_->Model().Cadet(0).States[kSitUps], CellState::Missing) << "Carlos no longer scores";
    // One Undo brings back all four cleared cells.
    QTest::keySequence(window_.get(), QKeySequence::Undo);
    EXPECT_EQ(Entered("Ben Okafor", kSitUps), "50");
    EXPECT_EQ(Entered("Carlos Mendez", kPullUps), "8");

    Select(0, kGender, 2, kGender);
    // Ctrl+Shift+D copies the top selected cell, Ada's gender, into the cells below it in the
    // selection.
    QTest::keySequence(window_.get(), QKeySequence(QStringLiteral("Ctrl+Shift+D")));
    EXPECT_EQ(Entered("Ben Okafor", kGender), "F");
    EXPECT_EQ(Entered("Carlos Mendez", kGender), "F");
    EXPECT_EQ(Entered("Dana Price", kGender), "F");
}

TEST_F(SheetEditingTest, CopyGivesTheSelectionAsTabSeparatedTextAndWholeRowsWithTheHeader) {
    SortByName();
    Select(1, kSitUps, 2, kPullUps);
    QTest::keySequence(table_, QKeySequence::Copy);
    // Each selected row becomes one line, with cells joined by tabs and a newline after every
    // line, the last included: Ben's 50 and 10, then Carlos's 40 and 8.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("50\t10\n40\t8\n"));

    table_->clearSelection();
    // Selecting whole rows, and not a rectangle, is what makes the copy start with the header line
    // of column names.
    for (const int row : {0, 1})
        table_->selectionModel()->select(table_->model()->index(row, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keySequence(table_, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("name\tgender\tsitups\tpullups\tpushups\trun\tjump\n"
                                                                "Ada Lin\tF\t12\t3\t6\t3:10\t38\n"
                                                                "Ben Okafor\tM\t50\t10\t40\t1:45\t85\n"));
}

TEST_F(SheetEditingTest, TheSortHoldsThroughTheFailedOnlyViewAndEdits) {
    SortByName();
    const QKeySequence failedOnly(QStringLiteral("Ctrl+L"));
    QTest::keySequence(window_.get(), failedOnly);
    EXPECT_EQ(ShownNames(), (QStringList{"Ada Lin", "Dana Price"}));
    // Switching the view back on restores all four rows, still in name order, and the header keeps
    // its sort indicator on the name column.
    QTest::keySequence(window_.get(), failedOnly);
    EXPECT_EQ(ShownNames(), (QStringList{"Ada Lin", "Ben Okafor", "Carlos Mendez", "Dana Price"}));
    EXPECT_EQ(table_->horizontalHeader()->sortIndicatorSection(), kName);
    EXPECT_EQ(table_->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);

    // An edit leaves the row where the grader sees it; the next filter change sorts it in.
    GoTo(0, kName);
    // Renaming Ada to Zed Lin leaves her row on top, so the row being edited does not jump away
    // from the cursor.
    Type(QStringLiteral("Zed Lin\n"));
    EXPECT_EQ(ShownNames(), (QStringList{"Zed Lin", "Ben Okafor", "Carlos Mendez", "Dana Price"}));
    // Toggling the failed-only view off and on again re-applies the sort, which moves Zed to the
    // end.
    QTest::keySequence(window_.get(), failedOnly);
    QTest::keySequence(window_.get(), failedOnly);
    EXPECT_EQ(ShownNames(), (QStringList{"Ben Okafor", "Carlos Mendez", "Dana Price", "Zed Lin"}));
}

TEST_F(SheetEditingTest, TabGoesFromTheLastResultToTheNextNameAndCtrlTabLeavesTheTable) {
    GoTo(0, kJump);
    // From the jump column, the last result column, Tab skips the computed points columns and
    // lands on the next row's name.
    Type(QStringLiteral("\t"));
    EXPECT_EQ(table_->currentIndex(), table_->model()->index(1, kName));
    GoTo(0, kJump);
    // The typed 81 is committed by the Tab; view row 0 is Carlos because this test does not sort.
    Type(QStringLiteral("81\t"));
    EXPECT_EQ(Entered("Carlos Mendez", kJump), "81");
    EXPECT_EQ(table_->currentIndex(), table_->model()->index(1, kName)) << "past the points columns";
    // Shift+Tab goes back over the same skipped columns to the jump cell of row 0.
    QTest::keyClick(table_, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(table_->currentIndex(), table_->model()->index(0, kJump));

    // Ctrl+Tab moves focus out of the table; the failure message names the widget that took focus
    // instead of the summary panel.
    QTest::keyClick(table_, Qt::Key_Tab, Qt::ControlModifier);
    auto* summary = window_->findChild<SummaryPanel*>();
    ASSERT_NE(summary, nullptr);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(summary->isAncestorOf(QApplication::focusWidget()))
        << QApplication::focusWidget()->objectName().toStdString() << " "
        << QApplication::focusWidget()->metaObject()->className();
}

TEST_F(SheetEditingTest, MenusAreReachedByUniqueAccessKeysAndOneEscapeLeavesThem) {
    // Every access key of the window's top level (menus, the find box, the failed-only box) is its own.
    std::multiset<QChar> keys;
    // The key is the lowercased character after the first '&'; with no '&', or with '&' as the
    // last character, a null QChar is returned, and that fails the check below.
    const auto keyOf = [](const QString& text) {
        const qsizetype at = text.indexOf(QLatin1Char('&'));
        return at >= 0 && at + 1 < text.size() ? text.at(at + 1).toLower() : QChar();
    };
    // A multiset keeps duplicates, so two controls sharing a letter give a count of 2 and fail.
    for (QAction* menu : window_->menuBar()->actions()) keys.insert(keyOf(menu->text()));
    for (QLabel* label : window_->findChildren<QLabel*>())
        if (label->buddy() && label->text().contains(QLatin1Char('&'))) keys.insert(keyOf(label->text()));
    for (QCheckBox* box : window_->findChildren<QCheckBox*>()) keys.insert(keyOf(box->text()));
    for (const QChar key : keys) {
        EXPECT_FALSE(key.isNull());
        EXPECT_EQ(keys.count(key), 1u) << "Alt+" << QString(key).toStdString();
    }

    auto* saveAs = window_->findChild<QAction*>(QStringLiteral("actSaveAs"));
    ASSERT_NE(saveAs, nullptr);
    EXPECT_EQ(saveAs->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+S")));

    GoTo(0, kName);
    QMenu* file = window_->menuBar()->actions().constFirst()->menu();
    // Alt+F is expected to open the first menu in the bar; the popup appears through the event
    // loop, so the test waits for up to ten seconds.
    QTest::keyClick(window_.get(), Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }, 10000)) << "Alt+F opens File";
    QTest::keyClick(file, Qt::Key_Escape);
    // One Escape must close the popup, leave no action active on the menu bar and return focus to
    // the table; the message prints all three states.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !file->isVisible() && !window_->menuBar()->activeAction() && window_->focusWidget() == table_; },
        10000))
        << "one Escape leaves the menu bar for the table: " << file->isVisible() << " "
        << (window_->menuBar()->activeAction() != nullptr) << " "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
}

TEST_F(SheetEditingTest, SummaryValuesAndAMarkedCellsReasonReachTheAccessibilityTree) {
    // A fifth cadet, Bob Burr with a run of "1:75", is appended in file order, so he is view row 4
    // in this unsorted table.
    WriteFile(QStringLiteral("class.csv"), QByteArray(kFourCadets) + "Bob Burr,M,20,2,10,1:75,40\r\n");
    ASSERT_TRUE(window_->OpenRoster(folder_.filePath(QStringLiteral("class.csv"))));
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(table_);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    QAccessibleInterface* cell = table->tableInterface()->cellAt(4, kRun);
    ASSERT_NE(cell, nullptr);
    // The screen reader's description of the marked run cell must equal its tooltip and quote the
    // value entered.
    EXPECT_EQ(cell->text(QAccessible::Description), Cell(4, kRun, Qt::ToolTipRole).toString());
    EXPECT_TRUE(cell->text(QAccessible::Description).contains(QStringLiteral("1:75")));

    for (const char* name : {"lblClassSize", "lblPassed", "lblMeanRun"}) {
        auto* label = window_->findChild<QLabel*>(QLatin1String(name));
        ASSERT_NE(label, nullptr) << name;
        QAccessibleInterface* value = QAccessible::queryAccessibleInterface(label);
        ASSERT_NE(value, nullptr);
        // Each summary label needs a non-empty accessible name, and its description must repeat
        // the visible text.
        EXPECT_FALSE(value->text(QAccessible::Name).isEmpty()) << name;
        EXPECT_EQ(value->text(QAccessible::Description), label->text()) << name;
        EXPECT_FALSE(label->text().isEmpty()) << name;
    }
    auto* classSize = window_->findChild<QLabel*>(QStringLiteral("lblClassSize"));
    // The count may be updated after the open returns, so the test waits with qWaitFor's default
    // timeout; five is the four cadets plus Bob.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return classSize->text() == QStringLiteral("Class size: 5 (1 not scored yet)");
    })) << classSize->text().toStdString();
}

TEST_F(SheetEditingTest, VerdictColoursReadOnTheTableAndNoSortedCaptionIsCut) {
    const QColor base = table_->palette().color(QPalette::Base);
    const QColor passed = Cell(0, kPassed, Qt::ForegroundRole).value<QColor>();  // Carlos passes
    const QColor failed = Cell(1, kPassed, Qt::ForegroundRole).value<QColor>();  // Dana fails
    ASSERT_NE(passed, failed);
    // 4.5:1 is the WCAG AA contrast ratio for normal text; both verdict colours are measured
    // against the table's base colour.
    EXPECT_GE(Contrast(passed, base), 4.5) << passed.name().toStdString() << " on " << base.name().toStdString();
    EXPECT_GE(Contrast(failed, base), 4.5) << failed.name().toStdString() << " on " << base.name().toStdString();
    // Pure green on white must fail, which shows that Contrast can reject a colour at all.
    EXPECT_LT(Contrast(QColor(0, 255, 0), QColor(Qt::white)), 4.5) << "the pure green would not do";

    // Each column is as wide as the style draws its caption with the sort indicator beside it.
    QHeaderView& header = *table_->horizontalHeader();
    for (int column = 0; column < kColumnCount; ++column) {
        // Sorting by each column in turn puts the indicator on that column, so its width is
        // checked with the arrow drawn.
        table_->sortByColumn(column, Qt::AscendingOrder);
        QStyleOptionHeader option;
        option.initFrom(&header);
        option.section = column;
        option.text = table_->model()->headerData(column, Qt::Horizontal).toString();
        option.sortIndicator = QStyleOptionHeader::SortDown;
        // The style reports the section size needed for the caption plus a sort indicator; the
        // actual section must be at least that wide, or the caption would be cut.
        const QSize needed = header.style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), &header);
        EXPECT_GE(header.sectionSize(column), needed.width()) << option.text.toStdString();
    }
}

// Remove Cadets says whom it removed; Undo puts them back in their places in the sorted view, the cursor on the first
// of them in the column it was in.
TEST_F(SheetEditingTest, RemoveCadetsSaysWhomAndUndoPutsThemBackInTheirPlaces) {
    SortByName();
    const struct {
        const char* What;
        int Top;
        int Bottom;
        QStringList Left;
        QString Status;
    } cases[] = {
        {"Ben, second",
         1,
         1,
         {"Ada Lin", "Carlos Mendez", "Dana Price"},
         QStringLiteral("Removed 1 cadet(s): Ben Okafor. Undo puts them back.")},
        {"Ada and Ben, first",
         0,
         1,
         {"Carlos Mendez", "Dana Price"},
         QStringLiteral("Removed 2 cadet(s): Ada Lin, Ben Okafor. Undo puts them back.")},
    };
    // Every case is undone before the next one starts, so both begin from the full sorted list of
    // four.
    for (const auto& c : cases) {
        // Only the run through jump columns are selected, yet the whole cadet of each selected row
        // is removed.
        Select(c.Top, kRun, c.Bottom, kJump);
        Trigger("actRemoveCadets");
        EXPECT_EQ(ShownNames(), c.Left) << c.What;
        EXPECT_EQ(Status(), c.Status) << c.What;
        Trigger("actUndo");
        EXPECT_EQ(ShownNames(), (QStringList{"Ada Lin", "Ben Okafor", "Carlos Mendez", "Dana Price"})) << c.What;
        // After Undo, the cursor is on the first restored row in the run column, where the
        // selection began.
        EXPECT_EQ(table_->currentIndex(), table_->model()->index(c.Top, kRun)) << c.What;
    }
}

// Enter in the find box goes to the cadet found, in the column being worked on, so that the value typed next goes into
// the row; Escape goes back to the table where it was. A name not found keeps the find box.
TEST_F(SheetEditingTest, EnterInTheFindBoxGoesToTheCadetFoundAndEscapeBackToTheTable) {
    auto* find = test_support::FindControl<QLineEdit>(*window_, "txtFind");
    GoTo(0, kRun);
    // The platform Find sequence moves focus to the find box.
    QTest::keySequence(window_.get(), QKeySequence::Find);
    ASSERT_EQ(QApplication::focusWidget(), find);
    Type(QStringLiteral("zoe\n"));
    // "zoe" matches no cadet, so Enter leaves focus in the find box.
    EXPECT_EQ(QApplication::focusWidget(), find) << "no cadet is called zoe";
    find->clear();
    Type(QStringLiteral("dana\n"));
    // "dana" is found, and Enter moves to her row in the run column that was current before the
    // search.
    EXPECT_EQ(QApplication::focusWidget(), table_);
    Type(QStringLiteral("2:55\n"));
    EXPECT_EQ(Entered("Dana Price", kRun), "2:55");
    // The run value typed next goes into Dana's row, and the find box still holds only "dana".
    EXPECT_EQ(find->text(), QStringLiteral("dana")) << "nothing typed went into the search";

    QTest::keySequence(window_.get(), QKeySequence::Find);
    Type(QStringLiteral("ben"));
    ASSERT_EQ(QApplication::focusWidget(), find);
    QTest::keyClick(find, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), table_);
    // Typing "ben" has already moved the current row to Ben; Escape returns focus to the table and
    // keeps that row.
    EXPECT_EQ(Cell(table_->currentIndex().row(), kName).toString(), QStringLiteral("Ben Okafor"));
}

TEST_F(SheetEditingTest, TheFindTextIsClearedWhenAnotherRosterOpens) {
    auto* find = window_->findChild<QLineEdit*>(QStringLiteral("txtFind"));
    ASSERT_NE(find, nullptr);
    QTest::keySequence(window_.get(), QKeySequence::Find);
    QTest::keyClicks(find, QStringLiteral("ben"));
    // Opening another roster clears the search text left over from the earlier one.
    ASSERT_TRUE(window_->OpenRoster(WriteFile(QStringLiteral("other.csv"), kRoster)));
    EXPECT_TRUE(find->text().isEmpty());
}

}  // namespace
}  // namespace classsheet::test
