// The windowed programs as a whole: Fitmark started beside a chart archive and ended by a session's end signal, a
// second Fitmark refused while the first runs, the command line of each program as a shell uses it, and the icon
// and desktop entry that each program's windows carry.

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#endif

namespace {

constexpr int kWaitMilliseconds = 30000;

// The environment of a program run: the system's, without a display, and with the offscreen one when asked.
QProcessEnvironment Environment(bool offscreen) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) environment.remove(name);
    if (offscreen) environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

// A program that reports its windows on standard output (ReportWindows.cpp).
class ReportedProgram {
  public:
    explicit ReportedProgram(const QString& program) {
        QProcessEnvironment environment = Environment(true);
        environment.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(REPORT_WINDOWS_PLUGIN_PATH));
        environment.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("reportwindows"));
        process_.setProcessEnvironment(environment);
        process_.setProgram(program);
        process_.start();
    }
    ~ReportedProgram() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }

    // The first reported line that begins with the prefix; empty when none came in time. The test has no event
    // loop: the output is waited for directly.
    QString WaitForLine(const QString& prefix) {
        QDeadlineTimer deadline(kWaitMilliseconds);
        while (!deadline.hasExpired()) {
            while (process_.canReadLine()) {
                const QString line = QString::fromLocal8Bit(process_.readLine()).trimmed();
                if (line.startsWith(prefix)) return line;
            }
            if (!process_.waitForReadyRead(100) && process_.state() == QProcess::NotRunning) break;
        }
        return {};
    }

    QProcess& Process() { return process_; }

  private:
    QProcess process_;
};

// A portable Fitmark: the program and the chart archive in a folder of the user's.
struct PortableFitmark {
    PortableFitmark() {
        EXPECT_TRUE(QFile::copy(QStringLiteral(FITMARK_PROGRAM), Program()));
        EXPECT_TRUE(QFile::copy(QStringLiteral(FITMARK_CHARTS_ARCHIVE), folder.path() + "/charts.sbx"));
    }
    QString Program() const { return folder.path() + "/fitmark"; }
    QString Workspace() const { return folder.path() + "/tempchart"; }
    QStringList WorkspaceFiles() const { return QDir(Workspace()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir folder;
};

// The end signals' cases. Windows ends a program by closing its windows, and offscreen windows are none of the
// system's: there the walk of Fitmark under the windows platform (tests/windows/walks.sh) ends it so.
#ifndef _WIN32
TEST(ProgramTest, EndSignalClosesFitmarkAndRemovesTheWorkspace) {
    const PortableFitmark portable;
    QProcess fitmark;
    fitmark.setProcessEnvironment(Environment(true));
    fitmark.start(portable.Program(), {});
    ASSERT_TRUE(fitmark.waitForStarted());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(portable.Workspace() + "/charts.lst"); }, kWaitMilliseconds))
        << "no workspace appeared";

    fitmark.terminate();
    ASSERT_TRUE(fitmark.waitForFinished(kWaitMilliseconds));
    EXPECT_EQ(fitmark.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(fitmark.exitCode(), 0);
    EXPECT_FALSE(QDir(portable.Workspace()).exists());
}

// A second Fitmark is refused while its message is up; whichever end signal then ends it, it ends with the refused
// start's status and leaves the first one's workspace as it was, and the first still ends cleanly.
TEST(ProgramTest, RefusedSecondCopyEndedByASignalLeavesTheFirstOnesWorkspace) {
    const PortableFitmark portable;
    QProcess first;
    first.setProcessEnvironment(Environment(true));
    first.start(portable.Program(), {});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(portable.Workspace() + "/charts.lst"); }, kWaitMilliseconds))
        << "no workspace appeared";
    const QStringList files = portable.WorkspaceFiles();
    ASSERT_EQ(files.size(), 11);

    const struct {
        const char* Name;
        int Signal;
    } signals_[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
    for (const auto& s : signals_) {
        SCOPED_TRACE(s.Name);
        ReportedProgram second(portable.Program());
        const QString message = second.WaitForLine(QStringLiteral("message "));
        EXPECT_TRUE(message.startsWith(QStringLiteral("message Fitmark: Fitmark is already running")))
            << message.toStdString();
        ASSERT_EQ(kill(static_cast<pid_t>(second.Process().processId()), s.Signal), 0);
        ASSERT_TRUE(second.Process().waitForFinished(kWaitMilliseconds));
        EXPECT_EQ(second.Process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.Process().exitCode(), 3);
        EXPECT_EQ(portable.WorkspaceFiles(), files);
        EXPECT_EQ(first.state(), QProcess::Running);
    }

    first.terminate();
    ASSERT_TRUE(first.waitForFinished(kWaitMilliseconds));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_FALSE(QDir(portable.Workspace()).exists());
}

// A failed start ends with its own status: here the archive is empty ("Corrupt File"), and an end signal ends the
// message.
TEST(ProgramTest, FailedStartEndsWithAStatusOfItsOwnAndLeavesNoWorkspace) {
    const PortableFitmark portable;
    QFile archive(portable.folder.path() + "/charts.sbx");
    ASSERT_TRUE(archive.open(QIODevice::WriteOnly | QIODevice::Truncate));
    archive.close();
    ReportedProgram fitmark(portable.Program());
    EXPECT_TRUE(fitmark.WaitForLine(QStringLiteral("message ")).startsWith(QStringLiteral("message Corrupt File: ")));
    fitmark.Process().terminate();
    ASSERT_TRUE(fitmark.Process().waitForFinished(kWaitMilliseconds));
    EXPECT_EQ(fitmark.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(fitmark.Process().exitCode(), 1);
    EXPECT_FALSE(QDir(portable.Workspace()).exists());
}

#endif

struct Answer {
    int ExitCode = -1;
    QString Output;
    QString Errors;
};

Answer RunWithArguments(const QString& program, const QStringList& arguments, bool offscreen = true) {
    QProcess process;
    process.setProcessEnvironment(Environment(offscreen));
    process.start(program, arguments);
    // A program that opened its window instead of answering would not end: it is stopped and the test fails.
    if (!process.waitForFinished(kWaitMilliseconds)) process.kill();
    process.waitForFinished();
    // Windows ends the lines of a program's text output with CR LF.
    const auto text = [](const QByteArray& bytes) {
        return QString::fromLocal8Bit(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    };
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            text(process.readAllStandardOutput()), text(process.readAllStandardError())};
}

struct Program {
    QString Path;
    QString Name;
};

const Program kPrograms[] = {{QStringLiteral(FITMARK_PROGRAM), QStringLiteral("fitmark")},
                             {QStringLiteral(STOWADD_PROGRAM), QStringLiteral("stowadd")},
                             {QStringLiteral(FITMARK_CLASS_PROGRAM), QStringLiteral("fitmark-class")}};

// --help and --version answer with a display and without one (no window system at all), Qt's own options given or
// not.
TEST(ProgramTest, HelpAndVersionAnswerWithoutADisplay) {
    for (const Program& p : kPrograms) {
        for (const bool offscreen : {true, false}) {
            SCOPED_TRACE(p.Name.toStdString() + (offscreen ? " offscreen" : " without a display"));
            for (const QString& help : {QStringLiteral("--help"), QStringLiteral("-h"), QStringLiteral("--help-all")}) {
                const Answer answer = RunWithArguments(p.Path, {help}, offscreen);
                EXPECT_EQ(answer.ExitCode, 0) << help.toStdString() << answer.Errors.toStdString();
                EXPECT_TRUE(answer.Output.startsWith(QStringLiteral("Usage: "))) << answer.Output.toStdString();
                EXPECT_TRUE(answer.Output.contains(QStringLiteral("--version"))) << answer.Output.toStdString();
            }
            for (const QStringList& arguments :
                 {QStringList{QStringLiteral("--version")}, QStringList{QStringLiteral("-v")},
                  QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--version")}}) {
                const Answer version = RunWithArguments(p.Path, arguments, offscreen);
                EXPECT_EQ(version.ExitCode, 0) << arguments.join(' ').toStdString() << version.Errors.toStdString();
                EXPECT_EQ(version.Output, p.Name + QStringLiteral(" " FITMARK_VERSION "\n"));
            }
        }
    }
}

// A usage error needs no display either; Qt's own options pass.
TEST(ProgramTest, OtherArgumentsAreUsageErrors) {
    for (const Program& p : {kPrograms[0], kPrograms[1]}) {
        for (const bool offscreen : {true, false}) {
            SCOPED_TRACE(p.Name.toStdString() + (offscreen ? " offscreen" : " without a display"));
            for (const QStringList& wrong :
                 {QStringList{QStringLiteral("--frobnicate")}, QStringList{"charts.sbx"},
                  QStringList{QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("extra")}}) {
                const Answer answer = RunWithArguments(p.Path, wrong, offscreen);
                EXPECT_EQ(answer.ExitCode, 2) << wrong.join(' ').toStdString();
                EXPECT_EQ(answer.Output, QString());
                EXPECT_TRUE(answer.Errors.contains(QStringLiteral("Usage: "))) << answer.Errors.toStdString();
            }
        }
    }
}

// The reported hash of a picture file, as ReportWindows.cpp computes it for a window icon.
QString PictureHash(const QString& path) {
    const QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArrayView(image.constBits(), image.sizeInBytes()), QCryptographicHash::Sha1)
            .toHex());
}

// The first window of each program carries the program's own icon (every window takes the application's), names
// the program's desktop entry, and that entry names the window class that the program's windows have on X11.
TEST(ProgramTest, EachProgramsWindowsCarryItsIconAndNameItsDesktopEntry) {
    const PortableFitmark portable;
    const struct {
        QString Program;
        QString Icon;
        QString DesktopEntry;
        QString WindowClass;
    } programs[] = {
        {portable.Program(), QStringLiteral(SOURCE_FOLDER "/calculator/resources/icon.png"),
         QStringLiteral("org.fitmark.Fitmark"), QStringLiteral("fitmark")},
        {QStringLiteral(STOWADD_PROGRAM), QStringLiteral(SOURCE_FOLDER "/adder/resources/icon.png"),
         QStringLiteral("org.fitmark.Stowadd"), QStringLiteral("Stowadd")},
        {QStringLiteral(FITMARK_CLASS_PROGRAM), QStringLiteral(SOURCE_FOLDER "/classsheet/resources/icon.png"),
         QStringLiteral("org.fitmark.ClassSheet"), QStringLiteral("fitmark-class")},
    };
    QStringList hashes;
    for (const auto& p : programs) {
        SCOPED_TRACE(p.DesktopEntry.toStdString());
        ASSERT_FALSE(QImage(p.Icon).isNull()) << "no picture at " << p.Icon.toStdString();
        const QString expectedHash = PictureHash(p.Icon);
        hashes << expectedHash;
        ReportedProgram program(p.Program);
        const QString window = program.WaitForLine(QStringLiteral("window "));
        ASSERT_FALSE(window.isEmpty()) << "no window showed";
        EXPECT_TRUE(window.contains(QStringLiteral(" icon=") + expectedHash)) << window.toStdString();
        EXPECT_TRUE(window.contains(QStringLiteral(" desktop=") + p.DesktopEntry + QLatin1Char(' ')))
            << window.toStdString();
        EXPECT_TRUE(window.endsWith(QStringLiteral(" class=") + p.WindowClass)) << window.toStdString();

        const QSettings entry(
            QStringLiteral(SOURCE_FOLDER "/share/applications/") + p.DesktopEntry + QStringLiteral(".desktop"),
            QSettings::IniFormat);
        EXPECT_EQ(entry.value(QStringLiteral("Desktop Entry/StartupWMClass")).toString(), p.WindowClass);
        EXPECT_EQ(entry.value(QStringLiteral("Desktop Entry/Icon")).toString(), p.DesktopEntry);
    }
    // Three programs, three icons.
    hashes.removeDuplicates();
    EXPECT_EQ(hashes.size(), 3);
}

}  // namespace
