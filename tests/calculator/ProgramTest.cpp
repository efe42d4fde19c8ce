// The fitmark program as a whole: started beside a chart archive, ended by a session's end signal.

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

}  // namespace
