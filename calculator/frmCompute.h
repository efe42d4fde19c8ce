#pragma once

// The results window: the points per test, the total, whether the cadet passed and, if not, how
// far from passing; Back returns to the main window with the entries, Exit ends Fitmark.

#include <QDialog>

#include <optional>

#include "charts/Scoring.h"

class QLabel;
class QPushButton;

namespace calculator {

class frmMain;

class frmCompute : public QDialog {
    Q_OBJECT
  public:
    // Scores EnteredResults on the charts of the owner's workspace and fills the window.
    explicit frmCompute(frmMain& owner);

    // Shows the window modally, centred on the screen, and returns when it has closed. Without a
    // pass mark to judge by, shows a message instead.
    void Open();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void BuildControls();
    void ShowSummary(const charts::ScoreSummary& summary);
    void Back();
    void Exit();

    frmMain& owner_;
    std::optional<charts::ScoreSummary> summary_;
    QPushButton* cmdBack_ = nullptr;
    QPushButton* cmdExit_ = nullptr;
};

}  // namespace calculator
