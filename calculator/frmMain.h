#pragma once

// Fitmark's main entry window: the gender, the five results (the run also as minutes and seconds,
// the jump also as feet and inches, kept in step with their totals), and the buttons that lead to
// the results, the chart viewer, the About window and a reset.

#include <QWidget>

#include <array>
#include <string>

#include "charts/Scoring.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace calculator {

class frmMain : public QWidget {
    Q_OBJECT
  public:
    // The window for the program in the given folder (with its trailing separator).
    explicit frmMain(std::string appDir);

    // The load handling, run before the window is first shown: prepares the chart workspace.
    // False when that failed and Fitmark has ended.
    bool Load();

    // Selects the gender option and writes the five results into their total fields, as the
    // results window's Back does.
    void ShowEntries(const charts::Results& results);

    const std::string& AppFolder() const { return appDir_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // A measurement typed either as a total or split into two fields: total = first × factor + second.
    struct LinkedGroup {
        QLineEdit* Total;
        QLineEdit* First;
        QLineEdit* Second;
        double Factor;
    };

    void BuildControls();
    void ConnectRules();
    void ApplyGenderRule(int index);
    void OnLinkedFieldChanged(QLineEdit& field);
    void SplitToTotal(const LinkedGroup& group, const QLineEdit& changed);
    void TotalToSplit(const LinkedGroup& group);
    void WriteField(QLineEdit& field, const QString& text);
    void Compute();
    void Reset();
    void ViewChart();
    void About();

    std::string appDir_;
    bool syncInProgress_ = false;
    std::array<QRadioButton*, 2> optGender_{};
    QLabel* lblPullUps_ = nullptr;
    std::array<QLineEdit*, charts::kTestKindCount> totalFields_{};  // indexed by TestKind
    std::array<LinkedGroup, 2> groups_{};
    QPushButton* cmdCompute_ = nullptr;
    QPushButton* cmdReset_ = nullptr;
};

}  // namespace calculator
