#pragma once

// What the window tests share: a program folder holding a small chart workspace, the message and
// end seams answered, widgets found by name, and modal windows driven from inside their exec().

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/FindControl.h"
#include "tests/SeamRecorder.h"

// Texts read plainly in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace calculator::test {

// A fresh program folder whose "tempchart" workspace holds the ten charts and a chart list.
//
// Every chart scores results in points one to one near the pass mark, so that a test can aim at
// any total: kinds 0, 1, 2 and 4 give 0 below 99, then 99, 100, 101, and 102 from 102 up; the
// run gives 101 up to 90 seconds, 100 up to 100, 99 up to 110, and 0 for anything slower. Each
// chart's title line names its file ("Title of situps_m.dat") and its unit is "reps" or, for the
// run, "seconds".
class ChartFolder {
  public:
    explicit ChartFolder(int passMark = 500);

    // The program folder, with its trailing separator.
    const std::string& AppDir() const { return appDir_; }
    QString WorkspacePath() const;
    bool WorkspaceExists() const;

    // Rewrites the chart list with the given lines.
    void WriteChartList(const std::vector<std::string>& lines) const;

  private:
    QTemporaryDir folder_;
    std::string appDir_;
};

// Message boxes and the end, recorded.
using SeamRecorder = test_support::SeamRecorder;

// The named child; the test ends with a clear message when it is missing.
template <typename T>
T* Find(const QWidget& parent, const char* name) {
    return test_support::FindControl<T>(parent, name);
}

// Runs trigger, which opens a modal window, and while that window runs, calls inspect with it.
// A window that inspect leaves open is then closed from its close box.
void WhileModal(const std::function<void()>& trigger, const std::function<void(QWidget&)>& inspect);

// The object names of the window's controls that Tab visits, in the order it visits them.
std::vector<QString> TabOrder(const QWidget& window);

// True when the window stands in the middle of its screen, opened modally and owned by the owner.
bool IsCentredModalOf(const QWidget& window, const QWidget& owner);

// What a screen reader names the control by.
QString AccessibleName(const QWidget& control);

// The name of the label that labels the control; empty when none does.
QString LabelledBy(const QWidget& control);

// Closes any modal window a failed test left open.
void CloseLeftoverModals();

// Pixels for twips at the 96 DPI of the headless screen.
int Px(int twips);

}  // namespace calculator::test
