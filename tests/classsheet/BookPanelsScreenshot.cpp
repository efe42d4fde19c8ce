// Renders the history panel headless over a class book, for one cadet, to a PNG file:
//   book_panels_screenshot BOOK.fitbook "CADET NAME" OUTPUT.png

#include <QApplication>

#include <cstdio>
#include <variant>

#include "classbook/ClassBook.h"
#include "classsheet/HistoryPanel.h"

// Renders the history panel for one cadet of a book to an image, headless. The QApplication is
// made before the argument check because widgets need it. The exit code is 2 for a wrong argument
// count. It is 1 when the book does not open, when FindCadets fails or finds anything but exactly
// one cadet, or when the image cannot be saved, and 0 when the image is saved. processEvents runs
// once after ShowCadet, so pending layout and paint events are handled before grab takes the
// picture.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: book_panels_screenshot BOOK.fitbook \"CADET NAME\" OUTPUT.png\n");
        return 2;
    }
    classbook::Result<classbook::ClassBook> book = classbook::ClassBook::Open(argv[1]);
    if (const auto* error = std::get_if<classbook::BookError>(&book)) {
        std::fprintf(stderr, "%s\n", error->Message.c_str());
        return 1;
    }
    const classbook::Result<std::vector<classbook::BookCadet>> found =
        std::get<classbook::ClassBook>(book).FindCadets(argv[2]);
    if (!std::holds_alternative<std::vector<classbook::BookCadet>>(found) ||
        std::get<std::vector<classbook::BookCadet>>(found).size() != 1) {
        std::fprintf(stderr, "no single cadet named %s\n", argv[2]);
        return 1;
    }
    classsheet::HistoryPanel panel;
    panel.resize(900, 620);
    panel.setAutoFillBackground(true);
    panel.show();
    panel.ShowCadet(&std::get<classbook::ClassBook>(book), std::get<std::vector<classbook::BookCadet>>(found)[0].Id);
    QApplication::processEvents();
    const bool saved = panel.grab().save(QString::fromLocal8Bit(argv[3]));
    std::printf("%s %s\n", saved ? "wrote" : "could not write", argv[3]);
    return saved ? 0 : 1;
}
