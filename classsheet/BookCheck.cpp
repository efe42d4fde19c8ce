#include "classsheet/BookCheck.h"

#include <QThread>

#include <algorithm>

#include "platform/gui/ProgramText.h"

namespace classsheet {

BookCheck::BookCheck(QObject* parent) : QObject(parent) {}

BookCheck::~BookCheck() {
    for (auto& [thread, reading] : running_) {
        {
            const std::lock_guard<std::mutex> lock(reading->Guard);
            if (reading->Book) reading->Book->Interrupt();
        }
        thread->wait();
        delete thread;
    }
}

void BookCheck::Start(const QString& path) {
    const int generation = ++generation_;
    const std::string file = platform::ToProgramText(path);
    auto reading = std::make_shared<Reading>();
    QThread* thread = QThread::create([this, generation, file, reading] {
        // Read-only: the check never changes the file, and never waits for the window's own changes.
        classbook::Result<classbook::ClassBook> book = classbook::ClassBook::Open(file, {.ReadOnly = true});
        // A book that cannot be opened again (another program changing it) is checked at its next opening.
        auto* opened = std::get_if<classbook::ClassBook>(&book);
        if (!opened) return;
        {
            const std::lock_guard<std::mutex> lock(reading->Guard);
            reading->Book = opened;
        }
        std::optional<classbook::BookError> damage = opened->CheckWhole();
        {
            const std::lock_guard<std::mutex> lock(reading->Guard);
            reading->Book = nullptr;
        }
        // A check broken off (the window ending) fails otherwise than as damage, and is not told.
        if (!damage || damage->Kind != classbook::ErrorKind::Damaged) return;
        QMetaObject::invokeMethod(
            this, [this, generation, error = *damage] { Finished(generation, error); }, Qt::QueuedConnection);
    });
    running_.emplace_back(thread, reading);
    connect(thread, &QThread::finished, this, [this, thread] {
        std::erase_if(running_, [thread](const auto& running) { return running.first == thread; });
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
