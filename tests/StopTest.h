#pragma once

// Ends the running test at once when a helper that returns a value meets what the test cannot go on without (a
// control that is missing, a fixture that cannot be made): the failure is recorded with its reason, and the
// exception ends the test before a null pointer or an empty fixture is used. GoogleTest reports the exception and
// goes on with the next test.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace test_support {

class TestStopped : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] inline void StopTest(const std::string& why) {
    ADD_FAILURE() << why;
    throw TestStopped(why);
}

}  // namespace test_support
