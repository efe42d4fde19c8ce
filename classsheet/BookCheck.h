#pragma once

// SQLite's full check of an open class book (ClassBook::CheckWhole), run on a thread of its own through a connection
// of its own, so that the window shows and edits the book while every page of it is read. Only the check of the book
// open last is told; the window destroys it before the book's file goes.

#include <QObject>
#include <QString>

#include <vector>

#include "classbook/ClassBook.h"

class QThread;

namespace classsheet {

class BookCheck : public QObject {
    Q_OBJECT
  public:
    explicit BookCheck(QObject* parent = nullptr);
    // Waits for the checks still running.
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

    int generation_ = 0;
    std::vector<QThread*> running_;
};

}  // namespace classsheet
