/*
 * Builds what the window tests share: a temporary program folder whose generated charts are packed
 * into charts.sbx and then unpacked by the program's own workspace preparation, and helpers that
 * drive modal windows, walk the Tab chain, check where a window stands and what a screen reader
 * reads. WhileModal queues its inspection on a zero-delay timer before the trigger runs, so the
 * inspection fires inside the modal window's own event loop.
 */
#include "WindowTestSupport.h"

#include <QAccessible>
#include <QFile>
#include <QScreen>

#include <cmath>

#include "archive/Stowbox.h"
#include "calculator/ChartWorkspace.h"
#include "charts/ChartSet.h"
#include "platform/Paths.h"

namespace calculator::test {

namespace {

// Rows fit the scoring the header describes: low, high, points, with -1 leaving the last band
// open, so 150 reps score 102.
constexpr const char* kCounterRows =
    "0,0,0\r\n"
    "99,99,99\r\n"
    "100,100,100\r\n"
    "101,101,101\r\n"
    "102,-1,102\r\n";
// A 95-second run falls in the 91 to 100 row and scores 100; 120 seconds falls past 111 and scores
// 0.
constexpr const char* kRunRows =
    "0,90,101\r\n"
    "91,100,100\r\n"
    "101,110,99\r\n"
    "111,-1,0\r\n";

void WriteFile(const QString& path, const std::string& content) {
    QFile file(path);
    // A failed ASSERT here returns only from this helper; the caller carries on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content.data(), static_cast<qint64>(content.size()));
}

}  // namespace

// The charts are packed into the folder's archive and unpacked by Fitmark's own start, so that this test process
// holds the workspace as a running Fitmark does, and its end removes it.
ChartFolder::ChartFolder(int passMark) : appDir_(platform::WithTrailingSeparator(folder_.path().toStdString())) {
    const QString source = folder_.path() + QStringLiteral("/charts/");
    QDir(folder_.path()).mkdir(QStringLiteral("charts"));
    for (const char* prefix : {"situps_", "pullups_", "pushups_", "run_", "longjump_"}) {
        const bool run = std::string(prefix) == "run_";
        for (const char* letter : {"m", "f"}) {
            const std::string name = std::string(prefix) + letter + ".dat";
            // For example run_f.dat gets "Title of run_f.dat", then "seconds", then the run rows.
            WriteFile(source + QString::fromStdString(name), "Title of " + name + "\r\n" + (run ? "seconds" : "reps") +
                                                                 "\r\n" + (run ? kRunRows : kCounterRows));
        }
    }
    // The pass mark is the list's last line: ChartFolder(502) writes "502".
    WriteFile(source + QStringLiteral("charts.lst"),
              std::string("  Sample author  \r\n  2026 sample  \r\n  r7  \r\n") + std::to_string(passMark) + "\r\n");
    for (const char* name : charts::kChartSetNames)
        EXPECT_EQ(stowbox::AddFileToCabinet(appDir_ + "charts.sbx", std::string(name), source.toStdString()),
                  stowbox::kSuccess);
    EXPECT_TRUE(PrepareChartWorkspace(appDir_));
}

QString ChartFolder::WorkspacePath() const {
    return QString::fromStdString(appDir_) + QStringLiteral("tempchart/");
}

bool ChartFolder::WorkspaceExists() const {
    return QDir(WorkspacePath()).exists();
}

void ChartFolder::WriteChartList(const std::vector<std::string>& lines) const {
    std::string content;
    for (const std::string& line : lines) content += line + "\r\n";
    WriteFile(WorkspacePath() + QStringLiteral("charts.lst"), content);
}

void WhileModal(const std::function<void()>& trigger, const std::function<void(QWidget&)>& inspect) {
    bool inspected = false;
    // Everything is captured by reference, which is why the events are processed below before this
    // function returns.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        inspected = true;
        if (modal == nullptr) {
            ADD_FAILURE() << "no modal window opened";
            return;
        }
        inspect(*modal);
        // Closes only when inspect has not already ended this window, for example by clicking its
        // Back button.
        if (QApplication::activeModalWidget() == modal) modal->close();
    });
    trigger();
    // Without a modal window the timer is still pending: let it fire while its captures live.
    if (!inspected) QCoreApplication::processEvents();
    EXPECT_TRUE(inspected);
}

std::vector<QString> TabOrder(const QWidget& window) {
    std::vector<QString> visited;
    // The focus chain is a ring that comes back to the window; widgets belonging to other windows
    // are skipped.
    for (QWidget* widget = window.nextInFocusChain(); widget != &window; widget = widget->nextInFocusChain()) {
        if (widget->window() != &window) continue;
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled()) visited.push_back(widget->objectName());
    }
    return visited;
}

bool IsCentredModalOf(const QWidget& window, const QWidget& owner) {
    // Frame centre against the available area's centre, allowing two pixels of rounding: an offset
    // of (1, 1) passes, (2, 1) fails.
    const QPoint offset = window.frameGeometry().center() - window.screen()->availableGeometry().center();
    return window.isModal() && window.parentWidget() == &owner && offset.manhattanLength() <= 2;
}

QString AccessibleName(const QWidget& control) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(&control));
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

QString LabelledBy(const QWidget& control) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(&control));
    if (!accessible) return {};
    const auto labels = accessible->relations(QAccessible::Label);
    // Only the first labelling relation counts.
    return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
}

void CloseLeftoverModals() {
    while (QWidget* modal = QApplication::activeModalWidget()) modal->close();
}

int Px(int twips) {
    // 1440 twips per inch over 96 DPI is 15 twips per pixel: 1215 twips give 81 px, 1222 give 81.
    return static_cast<int>(std::lround(twips / 15.0));
}

}  // namespace calculator::test
