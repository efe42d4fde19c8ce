#pragma once

// Records the message boxes a test's code shows and the times it ends the program, in place of real boxes and a
// real end, for the life of the object.

#include <vector>

#include "platform/gui/EndProgram.h"
#include "platform/gui/MessageBox.h"

namespace test_support {

class SeamRecorder {
  public:
    SeamRecorder() {
        platform::SetMessageHandler([this](const platform::Message& message) { Messages.push_back(message); });
        platform::SetEndHandler([this] { ++Ends; });
    }
    ~SeamRecorder() {
        platform::SetMessageHandler({});
        platform::SetEndHandler({});
    }
    SeamRecorder(const SeamRecorder&) = delete;
    SeamRecorder& operator=(const SeamRecorder&) = delete;

    std::vector<platform::Message> Messages;
    int Ends = 0;
};

}  // namespace test_support
