#pragma once

// The open roster's file on disk, kept in view for the window: a lock file beside it while it is open
// ("class.csv.lock" beside "class.csv", a platform::LockFile: it holds the holding process's number, and a lock
// left by a program that has died is taken over), a watch that tells when the file is changed by someone else,
// and the path of the recovery copy of unsaved changes in the user's data folder.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class QFileSystemWatcher;
class QTimer;

namespace platform {
class LockFile;
}

namespace classsheet {

class RosterGuard : public QObject {
    Q_OBJECT
  public:
    explicit RosterGuard(QObject* parent = nullptr);
    ~RosterGuard() override;

    enum class LockOutcome {
        Locked,         // this window holds the roster
        HeldElsewhere,  // another window or program holds it; holder says which
        Unlockable,     // no lock can be made beside it (a read-only folder): opened without one
    };
    // Locks a roster about to be opened; the roster open now stays locked until Watch takes the new one.
    LockOutcome Lock(const QString& rosterPath, QString& holder);
    // The roster was not opened after all: its lock goes.
    void Abandon();

    // Watches the roster (and holds the lock taken for it last, the one before going), taking the
    // file as it stands now as the sheet's own.
    void Watch(const QString& rosterPath);
    // The file as it stands now (just saved, or kept as changed outside) is the sheet's own.
    void TakeAsOwn();
    // No roster file any more: lock and watch end.
    void Release();

    // The recovery copy of a roster's unsaved changes (the new roster's when the path is empty).
    static QString RecoveryPath(const QString& rosterPath);
    // The lock file beside a roster.
    static QString LockPath(const QString& rosterPath);

  signals:
    // The roster's file was changed, replaced or removed by someone else.
    void ChangedOutside(bool removed);

  private:
    void Check();

    QFileSystemWatcher* watcher_;
    QTimer* settle_;
    std::unique_ptr<platform::LockFile> lock_;
    std::unique_ptr<platform::LockFile> pendingLock_;
    QString path_;
    QByteArray fingerprint_;  // of the file as the sheet last read or wrote it
};

}  // namespace classsheet
