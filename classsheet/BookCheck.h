#pragma once

// SQLite's full check of an open class book (ClassBook::CheckWhole), run on a thread of its own through a connection
// of its own, so that the window shows and edits the book while every page of it is read. Only the check of the book
// open last is told; the window destroys it before the book's file goes.

#include <QObject>
#include <QString>

#include <memory>
#include <mutex>
#include <vector>

#include "classbook/ClassBook.h"

class QThread;

namespace classsheet {

class BookCheck : public QObject {
    Q_OBJECT
  public:
    explicit BookCheck(QObject* parent = nullptr);
    // Breaks off the checks still running and waits for them.
    ~BookCheck() override;

    // Checks the book at the path; a check started before is let finish, unheard.
    void Start(const QString& path);
    // Hears no more of the check started last (its book was closed).
    void Forget();

  signals:
    // The book checked last is damaged: the error says how, naming its file.
    void Damaged(const classbook::BookError& error);

  private:
    void Finished(int generation, const classbook::BookError& error);

    // The book a check is reading, so that the window's end breaks the check off rather than waiting for it.
    struct Reading {
        std::mutex Guard;
        const classbook::ClassBook* Book = nullptr;
    };

    int generation_ = 0;
    std::vector<std::pair<QThread*, std::shared_ptr<Reading>>> running_;
};

}  // namespace classsheet
