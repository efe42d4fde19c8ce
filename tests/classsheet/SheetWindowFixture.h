#pragma once

// The class sheet's window made headless for a test: a sample roster, its dialogs answered in turn,
// its message boxes recorded, keys typed where the focus is.

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "classsheet/ClassSheetModel.h"
#include "classsheet/SheetDialogs.h"
#include "classsheet/SheetTableView.h"
#include "classsheet/frmClassSheet.h"
#include "tests/FindControl.h"
#include "tests/SeamRecorder.h"
#include "tests/classsheet/SheetTestSupport.h"

namespace classsheet::test {

// In file order Carlos is followed by Dana, who fails, as Ada does; sorted by name the order is
// Ada, Ben, Carlos, Dana.
inline constexpr char kFourCadets[] =
    "name,gender,situps,pullups,pushups,run,jump\r\n"
    "Carlos Mendez,M,40,8,30,1:55,80\r\n"
    "Dana Price,F,10,5,5,3:00,40\r\n"
    "Ben Okafor,M,50,10,40,1:45,85\r\n"
    "Ada Lin,F,12,3,6,3:10,38\r\n";

// Two cadets with accented names, as a roster in UTF-8, in UTF-8 with a byte order mark and in Windows-1252, each
// named by its encoding.
inline std::vector<std::pair<const char*, QByteArray>> AccentedRosters() {
    const QByteArray header = "name,gender,situps,pullups,pushups,run,jump\r\n";
    const QByteArray utf8 =
        "Am\xC3\xA9lie Br\xC3\xBBl\xC3\xA9,F,45,30,40,1:50,70\r\n"
        "Jonas Wei\xC3\x9F,M,20,2,10,1:55,40\r\n";
    return {
        {"UTF-8", header + utf8},
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBF" + header + utf8},
        {"Windows-1252", header + "Am\xE9lie Br\xFBl\xE9,F,45,30,40,1:50,70\r\nJonas Wei\xDF,M,20,2,10,1:55,40\r\n"},
    };
}

inline constexpr char kRoster[] =
    "name,gender,situps,pullups,pushups,run,jump\r\n"
    "Ann Ames,F,45,30,40,1:50,70\r\n"
    "Bob Burr,M,20,2,10,1:75,40\r\n";

class SheetWindowTest : public ::testing::Test {
  protected:
    SheetWindowTest() {
        SetDialogRunner([this](QDialog& dialog) { return Answer(dialog); });
        window_ = std::make_unique<frmClassSheet>(SampleCharts());
        window_->show();
        QApplication::setActiveWindow(window_.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        table_ = window_->findChild<SheetTableView*>(QStringLiteral("tblCadets"));
    }
    ~SheetWindowTest() override {
        window_.reset();
        SetDialogRunner({});
    }

    QString WriteFile(const QString& name, const QByteArray& bytes) {
        const QString path = folder_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    static QByteArray ReadFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Dialogs answered in turn: a file name picks that file, a number is the button pressed. The report's
    // choices are made by reportChoice (left as they stand without one); a dialog named in dialogHooks_ is
    // answered by its hook.
    int Answer(QDialog& dialog) {
        dialogsSeen_ << dialog.objectName();
        if (const auto hook = dialogHooks_.find(dialog.objectName()); hook != dialogHooks_.end())
            return hook->second(dialog);
        if (dialog.objectName() == QLatin1String("dlgReport")) {
            if (reportChoice_) reportChoice_(dialog);
            return QDialog::Accepted;
        }
        if (dialogAnswers_.empty()) return QDialog::Rejected;
        const QVariant answer = dialogAnswers_.front();
        dialogAnswers_.erase(dialogAnswers_.begin());
        if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            files->selectFile(answer.toString());
            return QDialog::Accepted;
        }
        // A print dialog prints to the file named.
        if (auto* print = qobject_cast<QPrintDialog*>(&dialog)) {
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            print->printer()->setOutputFileName(answer.toString());
            return QDialog::Accepted;
        }
        return answer.toInt();
    }

    QVariant Cell(int row, int column, int role = Qt::DisplayRole) const {
        return table_->model()->index(row, column).data(role);
    }
    void GoTo(int row, int column) {
        table_->setFocus();
        table_->setCurrentIndex(table_->model()->index(row, column));
    }
    // Keys typed where the focus is, as a user types them.
    static void Type(const QString& keys) {
        for (const QChar key : keys) {
            QWidget* target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr);
            if (key == QLatin1Char('\t'))
                QTest::keyClick(target, Qt::Key_Tab);
            else if (key == QLatin1Char('\n'))
                QTest::keyClick(target, Qt::Key_Return);
            else if (key.unicode() > 0x7F)  // beyond ASCII: a key that gives the letter, as a keyboard layout does
                QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(key), Qt::NoModifier);
            else
                QTest::keyClicks(target, QString(key));
            // An editor commits its text on Enter from the event loop.
            QApplication::processEvents();
        }
    }
    void Trigger(const char* action) { test_support::FindControl<QAction>(*window_, action)->trigger(); }
    QString Status() const { return window_->statusBar()->currentMessage(); }

    QTemporaryDir folder_;
    test_support::SeamRecorder seams_;
    std::vector<QVariant> dialogAnswers_;
    QStringList dialogsSeen_;
    std::function<void(QDialog&)> reportChoice_;
    std::map<QString, std::function<int(QDialog&)>> dialogHooks_;
    std::unique_ptr<frmClassSheet> window_;
    SheetTableView* table_ = nullptr;
};

}  // namespace classsheet::test
