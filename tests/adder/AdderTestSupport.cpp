/*
 * Shared test helpers: a temporary folder that writes files and subfolders, a recorder that puts
 * the real dialog runner back when it is destroyed, a guard that holds the current folder for one
 * scope, and DialogRunner factories that drive a real QDialog. Each runner posts its input with
 * QTimer::singleShot(0, ...) and then calls exec(). The posted call fires only once exec() spins
 * the dialog's event loop, so the keys reach a dialog that is already shown.
 */
#include "AdderTestSupport.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "platform/Paths.h"

namespace stowadd::test {

// The check only reports a folder that could not be made; the test goes on regardless.
Folder::Folder() {
    EXPECT_TRUE(dir_.isValid());
}

std::string Folder::withSeparator() const {
    // Native separators come first so that the added trailing separator matches the rest of the
    // path.
    return platform::WithTrailingSeparator(QDir::toNativeSeparators(path()).toStdString());
}

QString Folder::write(const QString& name, const QByteArray& bytes) const {
    QFile file(this->file(name));
    // Truncate makes an existing longer file shrink to exactly the new bytes instead of keeping
    // its old tail.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name.toStdString();
    file.write(bytes);
    return file.fileName();
}

QString Folder::makeFolder(const QString& name) const {
    // mkpath also creates any missing parent folders, and it succeeds when the folder already
    // exists.
    EXPECT_TRUE(QDir(path()).mkpath(name));
    return file(name);
}

Recorder::~Recorder() {
    // Clearing the runner here lets later tests get the real dialogs again.
    SetDialogRunner({});
}

std::vector<QString> Recorder::texts() const {
    std::vector<QString> texts;
    for (const platform::Message& message : Messages) texts.push_back(message.text);
    return texts;
}

// previous_ is captured in the initializer list, before the current folder changes.
CurrentFolder::CurrentFolder(const QString& folder) : previous_(QDir::currentPath()) {
    EXPECT_TRUE(QDir::setCurrent(folder));
}

CurrentFolder::~CurrentFolder() {
    QDir::setCurrent(previous_);
}

DialogRunner TypeIntoFileDialog(const QString& text, std::function<void()> after) {
    return [text, after](QDialog& dialog) {
        // The dialog is the context object, so the posted call is dropped if the dialog is gone
        // before the timer fires.
        QTimer::singleShot(0, &dialog, [&dialog, text] {
            auto* nameBox = Find<QLineEdit>(dialog, "fileNameEdit");
            // A dialog without a Qt name box is cancelled, so exec() still returns instead of
            // waiting for input.
            if (!nameBox) return dialog.reject();
            // Enter reaches the dialog's default button only in the active window, as for a user.
            dialog.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            nameBox->setFocus();
            nameBox->clear();
            QTest::keyClicks(nameBox, text);
            // The completer may offer names that start alike; Enter belongs to the dialog.
            if (nameBox->completer() && nameBox->completer()->popup()) nameBox->completer()->popup()->hide();
            QTest::keyClick(nameBox, Qt::Key_Return);
            // A dialog still open refused the name, for example after a missing-folder warning;
            // rejecting it ends exec().
            if (dialog.isVisible()) dialog.reject();
        });
        const int result = dialog.exec();
        // Posting delays `after` until control is back in an event loop once exec() has returned,
        // such as the browse window's.
        if (after) QTimer::singleShot(0, after);
        return result;
    };
}

DialogRunner PressEscape() {
    return [](QDialog& dialog) {
        // QDialog treats Esc as reject, so exec() returns Rejected.
        QTimer::singleShot(0, &dialog, [&dialog] { QTest::keyClick(&dialog, Qt::Key_Escape); });
        return dialog.exec();
    };
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    // A missing or unreadable file gives the same empty result as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace stowadd::test
