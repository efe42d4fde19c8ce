// fitmark-class's command line, read before any window: --help and --version on the standard
// output with status 0, and a command line it cannot use refused with status 2 on the standard error.

#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct Outcome {
    int Status = -1;
    QString Out;
    QString Err;
};

Outcome RunProgram(const QStringList& arguments) {
    QProcess program;
    // No display at all: the command line must be answered without one.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(FITMARK_CLASS_PROGRAM), arguments);
    EXPECT_TRUE(program.waitForFinished(30000));
    // Windows ends the lines of a program's text output with CR LF.
    const auto text = [](const QByteArray& bytes) {
        return QString::fromLocal8Bit(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    };
    return {program.exitCode(), text(program.readAllStandardOutput()), text(program.readAllStandardError())};
}

TEST(FitmarkClassProgramTest, HelpAndVersionGoToTheStandardOutput) {
    const Outcome help = RunProgram({QStringLiteral("--help")});
    EXPECT_EQ(help.Status, 0);
    EXPECT_TRUE(help.Out.contains(QStringLiteral("[ROSTER.csv|BOOK.fitbook]"))) << help.Out.toStdString();
    EXPECT_TRUE(help.Err.isEmpty()) << help.Err.toStdString();

    const Outcome version = RunProgram({QStringLiteral("--version")});
    EXPECT_EQ(version.Status, 0);
    EXPECT_EQ(version.Out, QStringLiteral("fitmark-class " FITMARK_VERSION "\n"));
}

TEST(FitmarkClassProgramTest, AnUnusableCommandLineIsAUsageError) {
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("--bogus")}, QStringList{QStringLiteral("a.csv"), QStringLiteral("b.csv")}}) {
        const Outcome run = RunProgram(arguments);
        EXPECT_EQ(run.Status, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.Out.isEmpty());
        EXPECT_TRUE(run.Err.contains(QStringLiteral("Usage:"))) << run.Err.toStdString();
    }
}

}  // namespace
