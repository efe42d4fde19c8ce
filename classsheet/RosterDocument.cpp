#include "classsheet/RosterDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTimer>
#include <QUndoStack>

#include "classsheet/ClassSheetModel.h"

namespace classsheet {
namespace {

constexpr char kRecentKey[] = "recentRosters";
constexpr int kRecentCount = 6;
// Unsaved changes reach the recovery copy this long after the first of a burst.
constexpr int kRecoveryDelayMs = 1500;

}  // namespace

RosterDocument::RosterDocument(const ClassSheetModel& model, QUndoStack& undoStack, QObject* parent)
    : QObject(parent),
      model_(model),
      undoStack_(undoStack),
      guard_(new RosterGuard(this)),
      recoveryTimer_(new QTimer(this)) {
    connect(guard_, &RosterGuard::ChangedOutside, this, &RosterDocument::ChangedOutside);
    // While there are unsaved changes a recovery copy of the sheet is kept, a moment after each burst of them.
    recoveryTimer_->setSingleShot(true);
    recoveryTimer_->setInterval(kRecoveryDelayMs);
    connect(recoveryTimer_, &QTimer::timeout, this, &RosterDocument::WriteRecovery);
    connect(&undoStack_, &QUndoStack::indexChanged, this, &RosterDocument::ScheduleRecovery);
    connect(&undoStack_, &QUndoStack::cleanChanged, this, &RosterDocument::ScheduleRecovery);
}

bool RosterDocument::IsPath(const QString& path) const {
    return !path_.isEmpty() && QFileInfo(path_) == QFileInfo(path);
}

RosterGuard::LockOutcome RosterDocument::LockToOpen(const QString& path, QString& holder) {
    return IsPath(path) ? RosterGuard::LockOutcome::Locked : guard_->Lock(path, holder);
}

void RosterDocument::Abandon() {
    guard_->Abandon();
}

void RosterDocument::Opened(const QString& path, const ExtraColumns& columns) {
    path_ = path;
    columns_ = columns;
    guard_->Watch(path);
    RememberRecent(path);
}

void RosterDocument::Close() {
    path_.clear();
    columns_.clear();
    guard_->Release();
}

void RosterDocument::Release() {
    guard_->Release();
}

void RosterDocument::Saved(const QString& path) {
    const bool elsewhere = !IsPath(path);
    if (elsewhere) {
        // The unsaved copy of the roster before goes; the new file is locked and watched.
        DropRecovery();
        QString holder;
        guard_->Lock(path, holder);
    }
    undoStack_.setClean();
    path_ = path;
    if (elsewhere)
        guard_->Watch(path);
    else
        guard_->TakeAsOwn();
    RememberRecent(path);
}

void RosterDocument::TakeFileAsOwn(const ExtraColumns& columns) {
    columns_ = columns;
    guard_->TakeAsOwn();
}

void RosterDocument::SetKeepsRecovery(bool keeps) {
    keepsRecovery_ = keeps;
    if (!keeps) recoveryTimer_->stop();
}

void RosterDocument::ScheduleRecovery() {
    if (!keepsRecovery_) return;
    if (undoStack_.isClean()) {
        DropRecovery();
    } else if (!recoveryTimer_->isActive()) {
        recoveryTimer_->start();
    }
}

void RosterDocument::WriteRecovery() {
    if (undoStack_.isClean() || !keepsRecovery_) return;
    WriteRecoveryOf(model_.EnteredRoster());
}

void RosterDocument::KeepAsRecovery(const RosterTexts& rows) {
    if (keepsRecovery_) WriteRecoveryOf(rows);
}

void RosterDocument::WriteRecoveryOf(const RosterTexts& rows) {
    if (const auto failure = SaveRecoveryFile(RosterGuard::RecoveryPath(path_), rows, columns_)) {
        // Told once, not after every change.
        if (!recoveryFailed_) emit RecoveryFailed(*failure);
        recoveryFailed_ = true;
        return;
    }
    recoveryFailed_ = false;
}

void RosterDocument::DropRecovery() {
    if (!keepsRecovery_) return;
    recoveryTimer_->stop();
    DropRecoveryOf(path_);
}

void RosterDocument::DropRecoveryOf(const QString& rosterPath) {
    QFile::remove(RosterGuard::RecoveryPath(rosterPath));
}

std::optional<RecoveryCopy> RosterDocument::RecoveryOf(const QString& rosterPath, const RosterTexts& onDisk) {
    const QString copy = RosterGuard::RecoveryPath(rosterPath);
    if (!QFileInfo::exists(copy)) return std::nullopt;
    const auto read = ReadRosterFile(copy, {});
    const auto* recovered = read ? std::get_if<OpenedRoster>(&*read) : nullptr;
    if (!recovered || recovered->Rows == onDisk) {
        QFile::remove(copy);
        return std::nullopt;
    }
    return RecoveryCopy{recovered->Rows, QFileInfo(copy).lastModified()};
}

QStringList RosterDocument::RecentFiles() {
    return QSettings().value(QLatin1String(kRecentKey)).toStringList();
}

void RosterDocument::RememberRecent(const QString& path) {
    QSettings settings;
    QStringList recent = settings.value(QLatin1String(kRecentKey)).toStringList();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    recent.removeAll(absolute);
    recent.prepend(absolute);
    while (recent.size() > kRecentCount) recent.removeLast();
    settings.setValue(QLatin1String(kRecentKey), recent);
}

}  // namespace classsheet
