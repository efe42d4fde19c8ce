#pragma once

// A push button that shows its picture above its caption, as the main window's three large
// buttons do. It keeps every push-button behaviour: default button, access key, accessible name.

#include <QPushButton>

namespace calculator {

class PictureButton : public QPushButton {
    Q_OBJECT
  public:
    PictureButton(const QIcon& picture, const QString& caption, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace calculator
