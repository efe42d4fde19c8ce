#include <QApplication>

#include "adder/mStowadd.h"

// Stowadd has no main window and reads no command line: the whole run is Main.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Stowadd");
    stowadd::Main();
    return 0;
}
