#pragma once

// The chart viewer: any of the ten charts as a text table, with the minimum points needed to pass,
// the recommended points per test and, for the chart shown, the result that reaches them.

#include <QDialog>

#include <cstdint>
#include <string>

class QComboBox;
class QLabel;
class QPlainTextEdit;

namespace calculator {

class frmMain;

class frmViewChart : public QDialog {
    Q_OBJECT
  public:
    // Reads the chart list of the owner's workspace and shows the men's sit-up chart.
    explicit frmViewChart(frmMain& owner);

    // Shows the window modally, centred on the screen, and returns when it has closed.
    void Open();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildControls();
    void ShowPassMark();
    void OnSelection(int index);

    std::string workspace_;
    std::int32_t recommendedPoints_ = 0;
    QLabel* lblMinPoints_ = nullptr;
    QLabel* lblRecPer_ = nullptr;
    QLabel* lblRecUnits_ = nullptr;
    QComboBox* cmbTest_ = nullptr;
    QPlainTextEdit* txtList_ = nullptr;
};

}  // namespace calculator
