#include "classsheet/BookCheck.h"

#include <QThread>

#include <algorithm>

#include "platform/gui/ProgramText.h"

namespace classsheet {

BookCheck::BookCheck(QObject* parent) : QObject(parent) {}

BookCheck::~BookCheck() {
    for (QThread* thread : running_) {
        thread->wait();
        delete thread;
    }
}

void BookCheck::Start(const QString& path) {
    const int generation = ++generation_;
    const std::string file = platform::ToProgramText(path);
    QThread* thread = QThread::create([this, generation, file] {
        // Read-only: the check never changes the file, and never waits for the window's own changes.
        classbook::Result<classbook::ClassBook> book = classbook::ClassBook::Open(file, {.ReadOnly = true});
        // A book that cannot be opened again (another program changing it) is checked at its next opening.
        auto* opened = std::get_if<classbook::ClassBook>(&book);
        if (!opened) return;
        std::optional<classbook::BookError> damage = opened->CheckWhole();
        if (!damage || damage->Kind != classbook::ErrorKind::Damaged) return;
        QMetaObject::invokeMethod(
            this, [this, generation, error = *damage] { Finished(generation, error); }, Qt::QueuedConnection);
    });
    running_.push_back(thread);
    connect(thread, &QThread::finished, this, [this, thread] {
        running_.erase(std::ranges::find(running_, thread));
        thread->deleteLater();
    });
    thread->start(QThread::LowPriority);
}

void BookCheck::Forget() {
    ++generation_;
}

void BookCheck::Finished(int generation, const classbook::BookError& error) {
    if (generation == generation_) emit Damaged(error);
}

}  // namespace classsheet
