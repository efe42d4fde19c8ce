#pragma once

// The roster file the sheet shows: its path, the lock beside it and the watch on it (RosterGuard), the recovery
// copy of unsaved changes, and the list of files opened recently. The window asks the user; this keeps the files.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

#include "classsheet/RosterFile.h"
#include "classsheet/RosterGuard.h"

class QUndoStack;

namespace classsheet {

class ClassSheetModel;

// A recovery copy that differs from the roster it belongs to.
struct RecoveryCopy {
    RosterTexts Rows;
    QDateTime Written;
};

class RosterDocument : public QObject {
    Q_OBJECT
  public:
    // The model's entered rows are what a recovery copy keeps; the undo stack's clean state says when one is needed.
    RosterDocument(const ClassSheetModel& model, QUndoStack& undoStack, QObject* parent = nullptr);

    // The roster's file; empty for a new roster.
    const QString& Path() const { return path_; }
    bool IsNew() const { return path_.isEmpty(); }
    bool IsPath(const QString& path) const;

    // Locks a roster about to be opened (the roster open now stays locked until Opened); Locked at once when it is
    // the roster open now.
    RosterGuard::LockOutcome LockToOpen(const QString& path, QString& holder);
    // The roster was not opened after all: its lock goes.
    void Abandon();
    // The roster in the file is shown: it is watched and remembered among the recent files. Its columns after jump are
    // kept for its saves and its recovery copy.
    void Opened(const QString& path, const ExtraColumns& columns);
    const ExtraColumns& Columns() const { return columns_; }
    // A new roster, or none (a class book is shown): lock and watch end, and no column after jump is kept.
    void Close();
    // The window goes: the roster is free for others (its path stays).
    void Release();
    // The sheet was written to the file: it is the roster's file now, clean, locked and watched.
    void Saved(const QString& path);
    // The file as it stands now was read again (with these columns after jump): the sheet's own.
    void TakeFileAsOwn(const ExtraColumns& columns);

    // While a class book is shown no recovery copy is kept: the book keeps every change itself.
    void SetKeepsRecovery(bool keeps);
    // The recovery copy of the roster (a new roster's when the path is empty) when it differs from onDisk; a copy
    // that does not is removed.
    static std::optional<RecoveryCopy> RecoveryOf(const QString& rosterPath, const RosterTexts& onDisk);
    // Rows the sheet has just let go (a reload threw them away) kept as the recovery copy, so that a crash before they
    // are undone or the window is closed does not lose them; the next change not saved replaces them.
    void KeepAsRecovery(const RosterTexts& rows);
    // The recovery copy of the roster open now goes (its changes were saved or let go).
    void DropRecovery();
    static void DropRecoveryOf(const QString& rosterPath);

    // The files opened last, the latest first; a file opened goes to the top.
    static QStringList RecentFiles();
    static void RememberRecent(const QString& path);

  signals:
    // The roster's file was changed, replaced or removed by someone else.
    void ChangedOutside(bool removed);
    // The recovery copy cannot be written (said once until it can again).
    void RecoveryFailed(const QString& why);

  private:
    // Writes the sheet as the recovery copy when it differs from the file, removes the copy when it does not.
    void KeepRecovery();
    // True when written; a failure is told.
    bool WriteRecoveryOf(const RosterTexts& rows);

    const ClassSheetModel& model_;
    QUndoStack& undoStack_;
    RosterGuard* guard_;
    QString path_;
    ExtraColumns columns_;
    bool keepsRecovery_ = true;
    bool recoveryFailed_ = false;
    std::optional<int> keptStep_;  // the undo index whose sheet the recovery copy holds
};

}  // namespace classsheet
