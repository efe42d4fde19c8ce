// Number texts in the windows follow the user's locale: run with FITMARK_TEST_LOCALE set to a
// locale whose decimal separator is a comma (CTest does); skipped otherwise.

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include "WindowTestSupport.h"
#include "calculator/ProgramState.h"
#include "calculator/frmMain.h"

namespace calculator::test {
namespace {

TEST(DecimalCommaTest, EntriesAreReadAndWrittenWithTheUsersDecimalComma) {
    if (qEnvironmentVariableIsEmpty("FITMARK_TEST_LOCALE")) GTEST_SKIP() << "needs FITMARK_TEST_LOCALE";
    ASSERT_EQ(QLocale::system().decimalPoint(), ",");
    SeamRecorder seams;
    ChartFolder charts(502);
    frmMain window(charts.AppDir());
    const auto field = [&](const char* name) { return Find<QLineEdit>(window, name); };

    field("txtTotalRun")->setText("90,7");
    EXPECT_EQ(field("txtMinRun")->text(), "1");
    EXPECT_EQ(field("txtSecRun")->text(), "30,7");

    field("txtSitUps")->setText("12,50");
    WhileModal([&] { Find<QPushButton>(window, "cmdCompute")->click(); },
               [&](QWidget& results) { Find<QPushButton>(results, "cmdBack")->click(); });
    EXPECT_DOUBLE_EQ(EnteredResults.Values[0], 12.5);
    EXPECT_EQ(field("txtSitUps")->text(), "12,5");

    WhileModal([&] { Find<QPushButton>(window, "cmdView")->click(); },
               [&](QWidget& viewer) {
                   EXPECT_EQ(Find<QLabel>(viewer, "lblRecPer")->text(), "Recommended Points Per Test: 100,4");
               });
}

}  // namespace
}  // namespace calculator::test
