// A Qt plugin that drives the unchanged programs as a user would: the walks of the Windows programs under Wine
// (tests/windows/walks.sh) and the install tests of the Debian package and the Windows downloads
// (tests/install/installed-package.sh, tests/windows/installer.sh). Qt loads it when QT_QPA_GENERIC_PLUGINS names it
// (driveprograms) and QT_PLUGIN_PATH holds its folder (generic/). What it does follows the program it is loaded
// into:
//
// - fitmark: opens About and closes it with OK, opens View Chart and closes it, types the cadet FITMARK_DRIVE_CADET
//   ("GENDER,SITUPS,PULLUPS,PUSHUPS,RUN,JUMP", gender M or F, run in seconds, jump in inches), presses Compute,
//   prints the results window's "SITUPS,PULLUPS,PUSHUPS,RUN,JUMP,TOTAL,PASSED,DISTANCE" (the points of each test
//   first) and presses Exit, which ends Fitmark through its clean-up. With FITMARK_DRIVE_HOLD=PATH it first
//   minimises the main window, makes PATH.held and waits for PATH to exist before it types, so that a script can act
//   while Fitmark runs (start a second one, install over it); released, it prints "held window: restored" when
//   something brought the window back meanwhile, else "held window: minimised";
// - stowadd: types FITMARK_DRIVE_ARCHIVE into the save dialog, picks the files FITMARK_DRIVE_FILES ("A;B") in the
//   browse window and presses OK;
// - fitmark-class: exports the report of the roster it was opened on as FITMARK_DRIVE_REPORT, for the class named
//   FITMARK_DRIVE_CLASS, and closes.
//
// Every message box is printed as "message: TITLE: TEXT" and answered with its default button, so that a refused
// start ends too; whatever keeps the drive from going as a user's would (a control not found, a window shown without
// being made active) is printed as "drive fault: WHAT", on which the scripts fail. With FITMARK_DRIVE_SHOTS, each
// window is pictured once it has settled, as the system draws it with its frame, into
// FITMARK_DRIVE_SHOTS/PROGRAM-WINDOW.png, and its size is added to FITMARK_DRIVE_SHOTS/window-sizes.txt: the frame
// in the screen's pixels, whole (a picture is cut at the screen's edge), and the screen's room for windows (less the
// task bar), so that a window too big for the screen shows there. The file dialogs are the toolkit's own, whose
// fields can be typed in.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGenericPlugin>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <cstddef>
#include <cstdio>
#include <iterator>

namespace {

constexpr int kPollMilliseconds = 100;
// A window that is pictured is acted on after it has been shown this long, so that the system has drawn it and its
// frame; one that is not is acted on at the next poll.
constexpr int kSettleMilliseconds = 1500;
constexpr int kHoldPollMilliseconds = 200;

void Print(const QString& line) {
    std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

// What keeps the drive from going as a user's would; the scripts fail on any such line.
void Fault(const QString& what) {
    Print(QStringLiteral("drive fault: ") + what);
}

QString Setting(const char* name) {
    return qEnvironmentVariable(name);
}

template <typename Widget>
Widget* Find(const QWidget& window, const char* name) {
    auto* widget = window.findChild<Widget*>(QLatin1String(name));
    if (widget == nullptr) Fault(QStringLiteral("missing: %1").arg(QLatin1String(name)));
    return widget;
}

// Clicks after the current event, since a button that opens a modal window returns only when it closes.
void ClickLater(QAbstractButton* button) {
    if (button == nullptr) return;
    QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
}

// Types a name into a file dialog's name field and presses Enter there, as a user does.
void TypeFileName(QDialog& dialog, const QString& name) {
    auto* field = Find<QLineEdit>(dialog, "fileNameEdit");
    if (field == nullptr) return;
    dialog.activateWindow();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, name);
    QTimer::singleShot(0, field, [field] { QTest::keyClick(field, Qt::Key_Return); });
}

// Closes a window as its close box does, after the current event.
void CloseLater(QWidget& window) {
    QTimer::singleShot(0, &window, [&window] { window.close(); });
}

class Drive : public QObject {
  public:
    explicit Drive(QObject* parent)
        : QObject(parent), program_(QCoreApplication::applicationName()), shots_(Setting("FITMARK_DRIVE_SHOTS")) {
        auto* poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, &Drive::Poll);
        poll->start(kPollMilliseconds);
    }

  private:
    // The window in front, once it has settled, is pictured and acted on; a window is acted on once, unless its
    // action asks to be run again when the window comes back in front.
    void Poll() {
        QWidget* window = QApplication::activeModalWidget();
        if (window == nullptr) window = QApplication::activeWindow();
        if (window == nullptr) {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && top->isWindow() && !top->objectName().isEmpty()) window = top;
        }
        if (window == nullptr || !window->isVisible()) return;
        if (window != current_) {
            current_ = window;
            shownAt_.start();
            return;
        }
        if ((!shots_.isEmpty() && shownAt_.elapsed() < kSettleMilliseconds) || acted_.contains(window)) return;
        acted_.insert(window);
        Picture(*window);
        Act(*window);
    }

    void Picture(const QWidget& window) {
        if (shots_.isEmpty()) return;
        QString name = window.objectName();
        if (qobject_cast<const QMessageBox*>(&window) != nullptr) name = QStringLiteral("message");
        if (qobject_cast<const QFileDialog*>(&window) != nullptr) name = QStringLiteral("file-dialog");
        if (name.isEmpty()) name = QStringLiteral("window");
        const QString file = QDir(shots_).filePath(program_ + QLatin1Char('-') + name + QStringLiteral(".png"));
        // The whole screen cut to the window's frame: the frame and caption are the system's drawing. A frame that
        // runs past the screen's edge (a maximised window's does) is cut there, as nothing can be read beyond it.
        const QRect frame = window.frameGeometry().intersected(window.screen()->geometry());
        // The whole screen, cut in its own pixels: a part of it asked for by the toolkit's coordinates comes back
        // black under Wine once they are scaled (above 96 DPI) for a window as wide as the screen.
        const QPixmap screen = window.screen()->grabWindow(0);
        const qreal scale = screen.devicePixelRatio();
        const QRect pixels(qRound(frame.x() * scale), qRound(frame.y() * scale), qRound(frame.width() * scale),
                           qRound(frame.height() * scale));
        const QPixmap picture = screen.copy(pixels);
        if (!picture.save(file)) Fault(QStringLiteral("picture not saved: %1").arg(file));
        RecordSize(QFileInfo(file).completeBaseName(), window);
    }

    void RecordSize(const QString& picture, const QWidget& window) {
        QFile sizes(QDir(shots_).filePath(QStringLiteral("window-sizes.txt")));
        if (!sizes.open(QIODevice::Append | QIODevice::Text)) return Fault(QStringLiteral("sizes not written"));
        const qreal scale = window.devicePixelRatioF();
        const auto pixels = [scale](const QSize& size) {
            return QStringLiteral("%1x%2").arg(qRound(size.width() * scale)).arg(qRound(size.height() * scale));
        };
        sizes.write(QStringLiteral("%1: frame %2, screen's room %3, scale %4\n")
                        .arg(picture, pixels(window.frameGeometry().size()),
                             pixels(window.screen()->availableGeometry().size()), QString::number(scale))
                        .toUtf8());
    }

    void Act(QWidget& window) {
        // A window a user meets takes the keys: it is the active one once it is shown. The offscreen platform of the
        // install tests has no window manager to give the keys back to a window when the one over it closes.
        if (!window.isActiveWindow() && QGuiApplication::platformName() != QLatin1String("offscreen"))
            Fault(QStringLiteral("not the active window: %1").arg(window.windowTitle()));
        if (auto* box = qobject_cast<QMessageBox*>(&window)) {
            Print(QStringLiteral("message: %1: %2").arg(box->windowTitle(), box->text()));
            ClickLater(box->defaultButton() != nullptr ? box->defaultButton() : box->buttons().value(0));
            return;
        }
        const QString name = window.objectName();
        if (name == QLatin1String("frmMain")) return DriveMain(window);
        if (name == QLatin1String("frmAbout")) return ClickLater(Find<QPushButton>(window, "cmdOK"));
        if (name == QLatin1String("frmViewChart")) return CloseLater(window);
        if (name == QLatin1String("frmCompute")) return ReportResults(window);
        if (name == QLatin1String("frmAddBrowse")) return PickFiles(window);
        if (name == QLatin1String("frmClassSheet")) return ExportReport(window);
        if (name == QLatin1String("dlgReport")) return ChooseReport(window);
        if (auto* dialog = qobject_cast<QFileDialog*>(&window)) {
            return TypeFileName(*dialog, Setting(program_ == QLatin1String("stowadd") ? "FITMARK_DRIVE_ARCHIVE"
                                                                                      : "FITMARK_DRIVE_REPORT"));
        }
    }

    // The window as filled in, once the system has drawn what was typed, is pictured before the button opens the
    // next window over it.
    void PictureThenClick(QWidget& window, QAbstractButton* button) {
        QTimer::singleShot(shots_.isEmpty() ? 0 : kSettleMilliseconds, &window, [this, &window, button] {
            Picture(window);
            ClickLater(button);
        });
    }

    // Fitmark's main window opens About, then View Chart, each of which brings it back in front, then grades.
    void DriveMain(QWidget& main) {
        const char* buttons[] = {"cmdAbout", "cmdView"};
        if (mainVisits_ == std::size(buttons)) return EnterCadetWhenReleased(main);
        acted_.remove(&main);
        ClickLater(Find<QPushButton>(main, buttons[mainVisits_++]));
    }

    void EnterCadetWhenReleased(QWidget& main) {
        const QString hold = Setting("FITMARK_DRIVE_HOLD");
        if (hold.isEmpty()) return EnterCadet(main);
        if (QFileInfo::exists(hold)) {
            Print(main.isMinimized() ? QStringLiteral("held window: minimised")
                                     : QStringLiteral("held window: restored"));
            main.showNormal();
            return EnterCadet(main);
        }
        if (!held_) {
            main.showMinimized();
            QFile held(hold + QStringLiteral(".held"));
            if (!held.open(QIODevice::WriteOnly)) return Fault(QStringLiteral("cannot make %1").arg(held.fileName()));
            held_ = true;
        }
        QTimer::singleShot(kHoldPollMilliseconds, &main, [this, &main] { EnterCadetWhenReleased(main); });
    }

    void EnterCadet(QWidget& main) {
        const QStringList cadet = Setting("FITMARK_DRIVE_CADET").split(QLatin1Char(','));
        if (cadet.size() != 6)
            return Fault(QStringLiteral("FITMARK_DRIVE_CADET needs GENDER,SITUPS,PULLUPS,PUSHUPS,RUN,JUMP"));
        if (auto* gender = Find<QRadioButton>(main, cadet[0] == QLatin1String("F") ? "optGender_1" : "optGender_0"))
            QTest::mouseClick(gender, Qt::LeftButton);
        const char* fields[] = {"txtSitUps", "txtPullUps", "txtPushUps", "txtTotalRun", "txtTotalJump"};
        for (int i = 0; i < 5; ++i) {
            auto* field = Find<QLineEdit>(main, fields[i]);
            if (field == nullptr) return;
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, cadet[i + 1]);
        }
        PictureThenClick(main, Find<QPushButton>(main, "cmdCompute"));
    }

    void ReportResults(QWidget& results) {
        QStringList row;
        for (const char* name : {"lblSitUps", "lblPullUps", "lblPushUps", "lblRun", "lblJump", "lblTotal", "lblPassed"})
            if (auto* value = Find<QLabel>(results, name)) row << value->text();
        auto* distance = Find<QLabel>(results, "lblDiff");
        row << (distance != nullptr && distance->isVisible() ? distance->text() : QString());
        Print(row.join(QLatin1Char(',')));
        ClickLater(Find<QPushButton>(results, "cmdExit"));
    }

    void PickFiles(QWidget& browse) {
        auto* files = Find<QListWidget>(browse, "File1");
        if (files == nullptr) return;
        for (const QString& name : Setting("FITMARK_DRIVE_FILES").split(QLatin1Char(';'))) {
            const auto found = files->findItems(name, Qt::MatchExactly);
            if (found.size() != 1) return Fault(QStringLiteral("missing file: %1").arg(name));
            QTest::mouseClick(files->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              files->visualItemRect(found.first()).center());
        }
        PictureThenClick(browse, Find<QPushButton>(browse, "OKButton"));
    }

    void ExportReport(QWidget& sheet) {
        // Back from the export, the report is written.
        if (exported_) return CloseLater(sheet);
        exported_ = true;
        acted_.remove(&sheet);
        if (auto* action = Find<QAction>(sheet, "actExportPdf")) QTimer::singleShot(0, action, &QAction::trigger);
    }

    void ChooseReport(QWidget& dialog) {
        auto* className = Find<QLineEdit>(dialog, "txtClassName");
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        if (className == nullptr || buttons == nullptr) return;
        // The class sheet remembers the last report's class: typed over, as a user does, the name is the one asked.
        className->setFocus();
        className->selectAll();
        QTest::keyClicks(className, Setting("FITMARK_DRIVE_CLASS"));
        PictureThenClick(dialog, buttons->button(QDialogButtonBox::Ok));
    }

    QString program_;
    QString shots_;
    QWidget* current_ = nullptr;
    QElapsedTimer shownAt_;
    QSet<QWidget*> acted_;
    std::size_t mainVisits_ = 0;
    bool exported_ = false;
    bool held_ = false;
};

}  // namespace

class DriveProgramsPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "DrivePrograms.json")

  public:
    QObject* create(const QString&, const QString&) override {
        // The toolkit's own file dialogs, whose fields the drive can type in.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        // The application deletes the object as it ends; it has no parent, so that it is deleted only once.
        return new Drive(nullptr);
    }
};

#include "DrivePrograms.moc"
