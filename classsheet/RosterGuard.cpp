/*
 * Holds one roster file under a lock and a watch. Lock puts a new lock into pendingLock_ and
 * leaves the current lock_ alone until Watch moves it over; Abandon drops it. Each change signal
 * restarts a single-shot timer, so Check runs once, 300 ms after the last signal in a burst. Check
 * compares a SHA-256 of the file with the fingerprint stored by TakeAsOwn and emits ChangedOutside
 * only when the two differ. Release ends the lock, the watch and the stored state together.
 */
#include "classsheet/RosterGuard.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

#include <algorithm>

#include "platform/FilePermissions.h"
#include "platform/LockFile.h"
#include "platform/gui/ProgramText.h"
#include "platform/gui/SettingsPlace.h"

namespace classsheet {
namespace {

// A burst of writes (a save through a temporary file, an editor's several steps) is looked at once.
constexpr int kSettleMs = 300;

// A missing or unreadable file gives an empty array, which is the same value Check stores for a
// removed file.
QByteArray Fingerprint(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

}  // namespace

RosterGuard::RosterGuard(QObject* parent)
    : QObject(parent), watcher_(new QFileSystemWatcher(this)), settle_(new QTimer(this)) {
    settle_->setObjectName(QStringLiteral("tmrSettle"));
    settle_->setSingleShot(true);
    settle_->setInterval(kSettleMs);
    // Starting a timer that is already running restarts it, so a run of signals leads to one
    // Check.
    connect(watcher_, &QFileSystemWatcher::fileChanged, settle_, qOverload<>(&QTimer::start));
    connect(settle_, &QTimer::timeout, this, &RosterGuard::Check);
}

RosterGuard::~RosterGuard() = default;

QString RosterGuard::LockPath(const QString& rosterPath) {
    // The absolute path means that relative and absolute names for one roster share a single lock
    // file.
    return QFileInfo(rosterPath).absoluteFilePath() + QStringLiteral(".lock");
}

QString RosterGuard::RecoveryPath(const QString& rosterPath) {
    // The folder is created and set private on every call, before any path inside it is returned.
    const QString folder = platform::UserDataFolder() + QStringLiteral("/recovery");
    QDir().mkpath(folder);
    platform::SetPermissions(platform::ToProgramText(folder), platform::kPrivateFolderPermissions);
    if (rosterPath.isEmpty()) return folder + QStringLiteral("/new-roster.csv");
    // One copy per roster, named after its full path.
    const QByteArray key =
        QCryptographicHash::hash(QFileInfo(rosterPath).absoluteFilePath().toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(24);
    return folder + QLatin1Char('/') + QFileInfo(rosterPath).completeBaseName() + QLatin1Char('-') +
           QString::fromLatin1(key) + QStringLiteral(".csv");
}

RosterGuard::LockOutcome RosterGuard::Lock(const QString& rosterPath, QString& holder) {
    // Any lock left from an earlier attempt goes first, so at most one lock is pending.
    pendingLock_.reset();
    const std::string path = platform::ToProgramText(LockPath(rosterPath));
    auto lock = std::make_unique<platform::LockFile>();
    // Held as long as the roster is open, however long: only a dead holder's lock is taken over.
    switch (lock->TryLock(path, std::to_string(QCoreApplication::applicationPid()))) {
        case platform::LockFile::Outcome::Taken:
            pendingLock_ = std::move(lock);
            return LockOutcome::Locked;
        case platform::LockFile::Outcome::CannotLock:
            return LockOutcome::Unlockable;
        case platform::LockFile::Outcome::HeldByAnother:
            break;
    }
    // A process number as this program writes it; anything else in the file is not shown.
    std::optional<std::string> process = platform::LockFile::HolderOf(path);
    // Only a non-empty run of digits is shown as a process number: "1234" is kept, while "" or
    // "12a" gives the text without a number.
    if (process && (process->empty() || !std::ranges::all_of(*process, [](char c) { return c >= '0' && c <= '9'; })))
        process.reset();
    holder = process ? tr("another window or program, process %1").arg(platform::FromProgramText(*process))
                     : tr("another window or program");
    return LockOutcome::HeldElsewhere;
}

void RosterGuard::Abandon() {
    pendingLock_.reset();
}

void RosterGuard::Watch(const QString& rosterPath) {
    if (!watcher_->files().isEmpty()) watcher_->removePaths(watcher_->files());
    // When the same file is opened again with no new lock taken, the lock already held is kept.
    // Otherwise the pending lock replaces it, and that may be none at all, for example after
    // Unlockable or HeldElsewhere.
    const bool sameFile = !path_.isEmpty() && QFileInfo(path_) == QFileInfo(rosterPath);
    if (pendingLock_ || !sameFile) lock_ = std::move(pendingLock_);
    path_ = rosterPath;
    // With an empty path the lock is still moved over, but nothing is watched or fingerprinted.
    if (path_.isEmpty()) return;
    watcher_->addPath(path_);
    TakeAsOwn();
}

void RosterGuard::TakeAsOwn() {
    // Stopping the timer keeps a pending check caused by this program's own save from being
    // reported.
    settle_->stop();
    fingerprint_ = path_.isEmpty() ? QByteArray() : Fingerprint(path_);
    // A file replaced by a rename is a new file to the watch.
    if (!path_.isEmpty() && !watcher_->files().contains(path_) && QFileInfo::exists(path_)) watcher_->addPath(path_);
}

void RosterGuard::Release() {
    settle_->stop();
    if (!watcher_->files().isEmpty()) watcher_->removePaths(watcher_->files());
    path_.clear();
    fingerprint_.clear();
    lock_.reset();
    pendingLock_.reset();
}

void RosterGuard::Check() {
    if (path_.isEmpty()) return;
    const bool exists = QFileInfo::exists(path_);
    // The watch is restored after a replacement or recreation; a missing file leaves it unwatched
    // and gives an empty fingerprint.
    if (exists && !watcher_->files().contains(path_)) watcher_->addPath(path_);
    const QByteArray now = exists ? Fingerprint(path_) : QByteArray();
    if (now == fingerprint_) return;
    // Asked once for each change.
    fingerprint_ = now;
    emit ChangedOutside(!exists);
}

}  // namespace classsheet
