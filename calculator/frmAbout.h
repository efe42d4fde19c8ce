#pragma once

// The About window: Fitmark's name and version, the edition of the charts in use, and a button
// that starts the system information tool.

#include <QDialog>

namespace calculator {

class frmMain;

class frmAbout : public QDialog {
    Q_OBJECT
  public:
    // Fills in the chart texts from the chart list of the owner's workspace.
    explicit frmAbout(frmMain& owner);

    // Shows the window modally, centred on the screen, and returns when it has closed.
    void Open();

  private:
    void BuildControls();
    void ShowChartEdition(const std::string& workspace);
    void StartSysInfo();
};

}  // namespace calculator
