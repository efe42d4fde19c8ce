#include "classsheet/RosterDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QUndoStack>

#include "classsheet/ClassSheetModel.h"

namespace classsheet {
namespace {

constexpr char kRecentKey[] = "recentRosters";
constexpr int kRecentCount = 6;

}  // namespace

RosterDocument::RosterDocument(const ClassSheetModel& model, QUndoStack& undoStack, QObject* parent)
    : QObject(parent), model_(model), undoStack_(undoStack), guard_(new RosterGuard(this)) {
    connect(guard_, &RosterGuard::ChangedOutside, this, &RosterDocument::ChangedOutside);
    // While there are unsaved changes the recovery copy holds the sheet after every step, written before the step's
    // key or command returns to the event loop: a run killed right after Enter keeps the value.
    connect(&undoStack_, &QUndoStack::indexChanged, this, &RosterDocument::KeepRecovery);
    connect(&undoStack_, &QUndoStack::cleanChanged, this, &RosterDocument::KeepRecovery);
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
    keptStep_.reset();
}

void RosterDocument::KeepRecovery() {
    if (!keepsRecovery_) return;
    if (undoStack_.isClean()) {
        DropRecovery();
        return;
    }
    // A step that leaves the sheet unsaved changes both the index and the clean state: written once.
    const int step = undoStack_.index();
    if (keptStep_ == step) return;
    if (WriteRecoveryOf(model_.EnteredRoster())) keptStep_ = step;
}

void RosterDocument::KeepAsRecovery(const RosterTexts& rows) {
    if (!keepsRecovery_) return;
    WriteRecoveryOf(rows);
    // The copy holds other rows than the sheet's: the next step writes the sheet again.
    keptStep_.reset();
}

bool RosterDocument::WriteRecoveryOf(const RosterTexts& rows) {
    if (const auto failure = SaveRecoveryFile(RosterGuard::RecoveryPath(path_), rows, columns_)) {
        // Told once, not after every change.
        if (!recoveryFailed_) emit RecoveryFailed(*failure);
        recoveryFailed_ = true;
        return false;
    }
    recoveryFailed_ = false;
    return true;
}

void RosterDocument::DropRecovery() {
    if (!keepsRecovery_) return;
    keptStep_.reset();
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
