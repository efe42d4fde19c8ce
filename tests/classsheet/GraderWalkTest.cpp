// A tired grader's afternoon, from the sample roster: five cadets' results typed from their paper score cards with two
// typos caught and put right, a save with a value still in the cell's editor, a change made outside answered with
// Enter, and the power cut before the last save. Nothing typed is lost, and the report counts every cadet.

#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "classsheet/RosterGuard.h"
#include "tests/classsheet/SheetWindowFixture.h"
#include "tests/report/PdfText.h"

namespace classsheet::test {
namespace {

constexpr int kWaitMs = 30000;
constexpr int kCardsTyped = 5;

class GraderWalkTest : public SheetWindowTest {
  protected:
    // The sample roster's lines, its header first.
    static QList<QByteArray> SampleLines() {
        QList<QByteArray> lines = ReadFile(QStringLiteral(FITMARK_SAMPLE_ROSTER)).trimmed().split('\n');
        for (QByteArray& line : lines) line = line.trimmed();
        return lines;
    }
    // The roster as the grader starts: every name and gender, the first cadets' results still on paper.
    static QByteArray PaperRoster(const QList<QByteArray>& lines) {
        QByteArray roster = lines[0] + "\r\n";
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QList<QByteArray> fields = lines[i].split(',');
            roster += (i <= kCardsTyped ? fields[kName] + ',' + fields[kGender] + ",,,,," : lines[i]) + "\r\n";
        }
        return roster;
    }
    // A cadet's results from the card, typed with Tab between them; the last one left in the editor unless Tab ends.
    void TypeCard(int row, const QList<QByteArray>& results, bool lastEntered = true) {
        GoTo(row, kSitUps);
        QStringList typed;
        for (const QByteArray& result : results) typed << QString::fromUtf8(result);
        Type(typed.join(QLatin1Char('\t')) + (lastEntered ? QStringLiteral("\t") : QString()));
    }
    std::string Entered(int row, int column) const {
        return window_->Model().Cadet(row).Cells[static_cast<std::size_t>(column)];
    }
};

TEST_F(GraderWalkTest, NothingTypedIsLostAndTheReportCountsEveryCadet) {
    const QList<QByteArray> lines = SampleLines();
    const qsizetype cadets = lines.size() - 1;
    const QString path = WriteFile(QStringLiteral("class.csv"), PaperRoster(lines));
    ASSERT_TRUE(window_->OpenRoster(path));
    const auto card = [&](int row) { return lines[row + 1].split(',').mid(kFirstTestColumn); };

    // Gabriel's run typed with a comma, Lucy's sit-ups with a point: each held back with the form meant, then put
    // right.
    QList<QByteArray> gabriel = card(0);
    gabriel[kRun - kFirstTestColumn] = "2,06";
    TypeCard(0, gabriel);
    QList<QByteArray> lucy = card(1);
    lucy[0] = "3.9";
    TypeCard(1, lucy);
    const struct {
        int Row;
        int Column;
        const char* Advice;
        QByteArray Meant;
    } typos[] = {{0, kRun, "2:06", card(0)[kRun - kFirstTestColumn]}, {1, kSitUps, "39", card(1)[0]}};
    for (const auto& typo : typos) {
        SCOPED_TRACE(typo.Advice);
        EXPECT_NE(window_->Model().Cadet(typo.Row).States[static_cast<std::size_t>(typo.Column)], CellState::Readable);
        EXPECT_FALSE(window_->Model().Cadet(typo.Row).Score) << "not scored while the typo stands";
        EXPECT_TRUE(Cell(typo.Row, typo.Column, Qt::ToolTipRole).toString().contains(QLatin1String(typo.Advice)))
            << Cell(typo.Row, typo.Column, Qt::ToolTipRole).toString().toStdString();
        GoTo(typo.Row, typo.Column);
        Type(QString::fromUtf8(typo.Meant) + QLatin1Char('\n'));
        EXPECT_TRUE(window_->Model().Cadet(typo.Row).Score);
    }

    // Kevin's card, Ctrl+S pressed with his jump still in the editor: the save holds it.
    TypeCard(2, card(2), false);
    ASSERT_TRUE(qobject_cast<QLineEdit*>(QApplication::focusWidget())) << "the jump is being typed";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(ReadFile(path).contains(lines[3])) << ReadFile(path).toStdString();
    EXPECT_FALSE(window_->HasUnsavedChanges());

    // Kira's card, then another program writes the file: Enter, pressed as the grader types on, keeps the sheet.
    TypeCard(3, card(3));
    dialogHooks_["dlgChangedOnDisk"] = [](QDialog& dialog) {
        QTimer::singleShot(0, &dialog, [&dialog] { QTest::keyClick(&dialog, Qt::Key_Return); });
        return dialog.exec();
    };
    WriteFile(QStringLiteral("class.csv"), ReadFile(path) + "Zoe Outside,F,40,20,20,2:30,60\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogsSeen_.contains(QStringLiteral("dlgChangedOnDisk")); }, kWaitMs));
    EXPECT_EQ(window_->Model().CadetCount(), cadets) << "kept: the sheet as it was";
    QApplication::setActiveWindow(window_.get());  // back from the question to the sheet

    // Nora's card, and the power goes: the window is gone without closing.
    TypeCard(4, card(4));
    ASSERT_EQ(Entered(4, kJump), card(4).back().toStdString());
    window_.reset();
    ASSERT_TRUE(QFileInfo::exists(RosterGuard::RecoveryPath(path)));

    // The next run offers the recovery copy; taken, every card typed is on the sheet, then saved.
    window_ = std::make_unique<frmClassSheet>(SampleCharts());
    dialogsSeen_.clear();
    dialogAnswers_ = {QMessageBox::Yes};
    ASSERT_TRUE(window_->OpenRoster(path));
    EXPECT_EQ(dialogsSeen_, QStringList{"dlgRecover"});
    for (int row = 0; row < kCardsTyped; ++row)
        for (int column = kFirstTestColumn; column < kEnteredColumnCount; ++column)
            EXPECT_EQ(Entered(row, column), card(row)[column - kFirstTestColumn].toStdString()) << row << "," << column;
    Trigger("actSave");
    const QByteArray saved = ReadFile(path);
    for (qsizetype i = 1; i < lines.size(); ++i) EXPECT_TRUE(saved.contains(lines[i])) << lines[i].toStdString();

    // The report of all cadets counts the whole class, each by name.
    const QString pdf = folder_.filePath(QStringLiteral("report.pdf"));
    dialogAnswers_ = {pdf};
    Trigger("actExportPdf");
    const std::string text = report_test::PdfText(pdf.toStdString());
    EXPECT_NE(text.find("Class size: " + std::to_string(cadets)), std::string::npos) << text;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const std::string name = lines[i].split(',')[kName].toStdString();
        EXPECT_NE(text.find(name), std::string::npos) << name;
    }
}

}  // namespace
}  // namespace classsheet::test
