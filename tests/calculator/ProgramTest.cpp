// The windowed programs as a whole: Fitmark started beside a chart archive and ended by a session's end signal;
// the command line of Fitmark and Stowadd as a shell uses it.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(ProgramTest, EndSignalClosesFitmarkAndRemovesTheWorkspace) {
    QTemporaryDir folder;
    const QString program = folder.path() + "/fitmark";
    ASSERT_TRUE(QFile::copy(QStringLiteral(FITMARK_PROGRAM), program));
    ASSERT_TRUE(QFile::copy(QStringLiteral(FITMARK_CHARTS_ARCHIVE), folder.path() + "/charts.sbx"));
    const QString chartList = folder.path() + "/tempchart/charts.lst";

    QProcess fitmark;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    fitmark.setProcessEnvironment(environment);
    fitmark.start(program, {});
    ASSERT_TRUE(fitmark.waitForStarted());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(chartList); }, 20000)) << "no workspace appeared";

    fitmark.terminate();
    ASSERT_TRUE(fitmark.waitForFinished(20000));
    EXPECT_EQ(fitmark.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(fitmark.exitCode(), 0);
    EXPECT_FALSE(QDir(folder.path() + "/tempchart").exists());
}

struct Answer {
    int ExitCode = -1;
    QString Output;
    QString Errors;
};

Answer RunWithArguments(const QString& program, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // A program that opened its window instead of answering would not end: it is stopped and the test fails.
    if (!process.waitForFinished(20000)) process.kill();
    process.waitForFinished();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

TEST(ProgramTest, HelpAndVersionAnswerBeforeAnyWindowAndOtherArgumentsAreUsageErrors) {
    const struct {
        QString Program;
        QString Name;
    } programs[] = {{QStringLiteral(FITMARK_PROGRAM), QStringLiteral("fitmark")},
                    {QStringLiteral(STOWADD_PROGRAM), QStringLiteral("stowadd")}};
    for (const auto& p : programs) {
        SCOPED_TRACE(p.Name.toStdString());
        for (const QString& help : {QStringLiteral("--help"), QStringLiteral("-h"), QStringLiteral("--help-all")}) {
            const Answer answer = RunWithArguments(p.Program, {help});
            EXPECT_EQ(answer.ExitCode, 0);
            EXPECT_TRUE(answer.Output.startsWith(QStringLiteral("Usage: "))) << answer.Output.toStdString();
            EXPECT_TRUE(answer.Output.contains(QStringLiteral("--version"))) << answer.Output.toStdString();
        }
        const Answer version = RunWithArguments(p.Program, {QStringLiteral("--version")});
        EXPECT_EQ(version.ExitCode, 0);
        EXPECT_EQ(version.Output, p.Name + QStringLiteral(" " FITMARK_VERSION "\n"));

        for (const QStringList& wrong : {QStringList{QStringLiteral("--frobnicate")}, QStringList{"charts.sbx"}}) {
            const Answer answer = RunWithArguments(p.Program, wrong);
            EXPECT_EQ(answer.ExitCode, 2);
            EXPECT_EQ(answer.Output, QString());
            EXPECT_TRUE(answer.Errors.contains(QStringLiteral("Usage: "))) << answer.Errors.toStdString();
        }
    }
}

}  // namespace
