#pragma once

// What the Stowadd tests share: a fresh folder with files, a recorder for message boxes and the program's end,
// and small helpers that find widgets by name and drive Qt's real dialogs.

#include <QDialog>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "adder/CommonDialog.h"
#include "platform/gui/MessageBox.h"
#include "tests/FindControl.h"
#include "tests/SeamRecorder.h"

// Test failures show texts readably.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace stowadd::test {

// A fresh temporary folder, removed at the end of the test.
class Folder {
  public:
    Folder();

    QString path() const { return dir_.path(); }
    // The folder with its trailing separator, as the hand-over carries it.
    std::string withSeparator() const;
    QString file(const QString& name) const { return dir_.filePath(name); }
    // Creates (or replaces) a file with the given bytes and returns its path.
    QString write(const QString& name, const QByteArray& bytes) const;
    QString makeFolder(const QString& name) const;

  private:
    QTemporaryDir dir_;
};

// Records every message box and every end of the program; restores the real boxes, the real end and the real
// dialogs when it goes.
class Recorder : public test_support::SeamRecorder {
  public:
    ~Recorder();

    std::vector<QString> texts() const;
};

// Makes the current folder the given one for the life of the object.
class CurrentFolder {
  public:
    explicit CurrentFolder(const QString& folder);
    ~CurrentFolder();
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

  private:
    QString previous_;
};

// The widget of that name inside the parent; the test ends when there is none.
template <typename Widget>
Widget* Find(const QObject& parent, const char* name) {
    return test_support::FindControl<Widget>(parent, name);
}

// Runs a file dialog as a user would: types the text into its name box and presses Enter. A dialog that is still
// open afterwards (it refused the name) is then cancelled. `after` runs once the dialog has closed.
DialogRunner TypeIntoFileDialog(const QString& text, std::function<void()> after = {});

// Runs a dialog and cancels it with Esc.
DialogRunner PressEscape();

// The file's bytes, empty when it cannot be read.
QByteArray ReadBytes(const QString& path);

}  // namespace stowadd::test
