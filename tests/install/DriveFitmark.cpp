// A Qt plugin that drives an installed Fitmark as a grader would, for the install test. Qt loads it into the
// unchanged program when QT_QPA_GENERIC_PLUGINS names it and QT_PLUGIN_PATH holds its folder (generic/).
//
// Once the main window shows, it types one cadet's results (FITMARK_DRIVE_CADET: "GENDER,SITUPS,PULLUPS,PUSHUPS,
// RUN,JUMP", gender M or F, run in seconds, jump in inches) and presses Compute; in the results window it prints
// the results on standard output as "SITUPS,PULLUPS,PUSHUPS,RUN,JUMP,TOTAL,PASSED,DISTANCE", the points of each
// test first, and presses Exit, which ends Fitmark through its clean-up. A message box is printed as
// "message: TITLE: TEXT" and closed, so that a refused start ends too.

#include <QApplication>
#include <QGenericPlugin>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kPollMilliseconds = 50;

void Print(const QString& line) {
    std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

template <typename Widget>
Widget* Find(const QWidget& window, const char* name) {
    auto* widget = window.findChild<Widget*>(QLatin1String(name));
    if (widget == nullptr) Print(QStringLiteral("missing: %1").arg(QLatin1String(name)));
    return widget;
}

// Presses a button after the current event, since a button that opens a modal window returns only when it closes.
void PressLater(QPushButton* button) {
    if (button == nullptr) return;
    QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
}

class Grader : public QObject {
  public:
    explicit Grader(QObject* parent) : QObject(parent) {
        auto* poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, &Grader::Poll);
        poll->start(kPollMilliseconds);
    }

  private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            Print(QStringLiteral("message: %1: %2").arg(box->windowTitle(), box->text()));
            box->done(QMessageBox::Ok);
        } else if (!entered_) {
            EnterCadet();
        } else if (modal != nullptr && modal->objectName() == QLatin1String("frmCompute") && !reported_) {
            ReportResults(*modal);
        }
    }

    void EnterCadet() {
        QWidget* main = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == QLatin1String("frmMain") && window->isVisible()) main = window;
        if (main == nullptr) return;
        entered_ = true;
        const QStringList cadet = qEnvironmentVariable("FITMARK_DRIVE_CADET").split(QLatin1Char(','));
        if (cadet.size() != 6) {
            Print(QStringLiteral("FITMARK_DRIVE_CADET needs GENDER,SITUPS,PULLUPS,PUSHUPS,RUN,JUMP"));
            return;
        }
        if (auto* gender = Find<QRadioButton>(*main, cadet[0] == QLatin1String("F") ? "optGender_1" : "optGender_0"))
            QTest::mouseClick(gender, Qt::LeftButton);
        const char* fields[] = {"txtSitUps", "txtPullUps", "txtPushUps", "txtTotalRun", "txtTotalJump"};
        for (int i = 0; i < 5; ++i) {
            auto* field = Find<QLineEdit>(*main, fields[i]);
            if (field == nullptr) return;
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, cadet[i + 1]);
        }
        PressLater(Find<QPushButton>(*main, "cmdCompute"));
    }

    void ReportResults(const QWidget& results) {
        reported_ = true;
        QStringList row;
        for (const char* name : {"lblSitUps", "lblPullUps", "lblPushUps", "lblRun", "lblJump", "lblTotal", "lblPassed"})
            if (auto* value = Find<QLabel>(results, name)) row << value->text();
        auto* distance = Find<QLabel>(results, "lblDiff");
        row << (distance != nullptr && distance->isVisible() ? distance->text() : QString());
        Print(row.join(QLatin1Char(',')));
        PressLater(Find<QPushButton>(results, "cmdExit"));
    }

    bool entered_ = false;
    bool reported_ = false;
};

}  // namespace

class DriveFitmarkPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "DriveFitmark.json")

  public:
    QObject* create(const QString&, const QString&) override { return new Grader(QCoreApplication::instance()); }
};

#include "DriveFitmark.moc"
