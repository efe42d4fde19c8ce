#pragma once

// A window's control found by its object name (the name the window is designed with), for a test that drives it;
// a missing control ends the test with its name (see StopTest.h), never hands back a null pointer.

#include <QObject>
#include <QString>

#include <string>

#include "tests/StopTest.h"

namespace test_support {

template <typename T>
T* FindControl(const QObject& parent, const char* name) {
    T* found = parent.findChild<T*>(QLatin1String(name));
    if (!found) StopTest(std::string("no control named ") + name + " in " + parent.objectName().toStdString());
    return found;
}

}  // namespace test_support
