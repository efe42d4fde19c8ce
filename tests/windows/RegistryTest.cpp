#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/Registry.h"

namespace {

constexpr char kTestKey[] = "Software\\Fitmark tests\\GetKeyValue";

// Creates the test's key under the current user with one value of each kind, and removes it afterwards.
class GetKeyValueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kTestKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr),
                  ERROR_SUCCESS);
    }
    void TearDown() override {
        RegCloseKey(key_);
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Fitmark tests");
    }

    // Stores the bytes exactly as given, terminators included or not.
    void SetValue(const char* name, DWORD type, const std::string& bytes) {
        ASSERT_EQ(RegSetValueExA(key_, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                                 static_cast<DWORD>(bytes.size())),
                  ERROR_SUCCESS);
    }

    HKEY key_ = nullptr;
};

struct ValueCase {
    const char* label;
    DWORD type;
    std::string stored;  // the value's bytes as stored
    bool found;
    std::string text;
};

TEST_F(GetKeyValueTest, GivesFoundFlagAndTextByValue) {
    const std::string fits(1023, 'x');  // with its NUL exactly the 1024-byte buffer
    const std::string tooLong(1024, 'y');
    const ValueCase cases[] = {
        {"Text", REG_SZ, std::string("C:\\Tools\\info.exe\0", 18), true, "C:\\Tools\\info.exe"},
        {"Unterminated", REG_SZ, "C:\\Tools", true, "C:\\Tools"},
        {"TwoNuls", REG_SZ, std::string("ab\0\0", 4), true, std::string("ab\0", 3)},
        {"Empty", REG_SZ, std::string("\0", 1), true, ""},
        {"Fits", REG_SZ, fits + '\0', true, fits},
        {"TooLong", REG_SZ, tooLong + '\0', false, ""},
        {"Number", REG_DWORD, std::string("\x2a\0\0\0", 4), true, ""},
        {"Expandable", REG_EXPAND_SZ, std::string("%SystemRoot%\0", 13), true, ""},
    };
    for (const ValueCase& c : cases) SetValue(c.label, c.type, c.stored);

    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.label);
        const platform::RegistryValue value =
            platform::GetKeyValue(platform::RegistryRoot::CurrentUser, kTestKey, c.label);
        EXPECT_EQ(value.Found, c.found);
        EXPECT_EQ(value.Text, c.text);
    }
}

TEST_F(GetKeyValueTest, MissingValueOrKeyIsNotFound) {
    SetValue("Text", REG_SZ, std::string("here\0", 5));
    const struct {
        platform::RegistryRoot root;
        const char* key;
        const char* value;
    } cases[] = {
        {platform::RegistryRoot::CurrentUser, kTestKey, "Missing"},
        {platform::RegistryRoot::CurrentUser, "Software\\Fitmark tests\\No such key", "Text"},
        {platform::RegistryRoot::LocalMachine, kTestKey, "Text"},  // the same path under another root
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " / " + c.value);
        const platform::RegistryValue value = platform::GetKeyValue(c.root, c.key, c.value);
        EXPECT_FALSE(value.Found);
        EXPECT_EQ(value.Text, "");
    }
}

}  // namespace
