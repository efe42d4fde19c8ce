/*
 * Tests platform::GetKeyValue against values written with the narrow registry calls into a key of
 * each test's own under the current user. The cases fix what a string value yields with and
 * without its terminator, at and past the read buffer's size, and for types that are not plain
 * strings. They also cover a value, key or root that does not hold it, checking Found and Text for
 * each.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/Registry.h"

namespace {

constexpr char kTestsKey[] = "Software\\Fitmark tests";

// Creates a key of the test's own under the current user (tests may run side by side) and removes it afterwards.
class GetKeyValueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name keeps its key apart from every other test's key.
        keyName_ = std::string(kTestsKey) + "\\" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, keyName_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_,
                                  nullptr),
                  ERROR_SUCCESS);
    }
    void TearDown() override {
        RegCloseKey(key_);
        RegDeleteTreeA(HKEY_CURRENT_USER, keyName_.c_str());
        RegDeleteKeyA(HKEY_CURRENT_USER, kTestsKey);  // once no other test's key is left under it
    }

    // Stores the bytes exactly as given, terminators included or not.
    void SetValue(const char* name, DWORD type, const std::string& bytes) {
        // The size is the string's own, so no NUL is appended beyond what bytes holds.
        ASSERT_EQ(RegSetValueExA(key_, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                                 static_cast<DWORD>(bytes.size())),
                  ERROR_SUCCESS);
    }

    std::string keyName_;
    // Opened in SetUp and closed in TearDown before the key tree is deleted.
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
    // With its NUL this is 1025 bytes, one past the buffer: the value is not found and Text stays
    // empty.
    const std::string tooLong(1024, 'y');
    // TwoNuls shows that only one trailing NUL is dropped; the number and the expandable string
    // are found but give empty Text.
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
    // Every value is stored before any is read.
    for (const ValueCase& c : cases) SetValue(c.label, c.type, c.stored);

    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.label);
        const platform::RegistryValue value =
            platform::GetKeyValue(platform::RegistryRoot::CurrentUser, keyName_, c.label);
        EXPECT_EQ(value.Found, c.found);
        EXPECT_EQ(value.Text, c.text);
    }
}

TEST_F(GetKeyValueTest, MissingValueOrKeyIsNotFound) {
    SetValue("Text", REG_SZ, std::string("here\0", 5));
    const struct {
        platform::RegistryRoot root;
        std::string key;
        const char* value;
    } cases[] = {
        {platform::RegistryRoot::CurrentUser, keyName_, "Missing"},
        {platform::RegistryRoot::CurrentUser, keyName_ + "\\No such key", "Text"},
        {platform::RegistryRoot::LocalMachine, keyName_, "Text"},  // the same path under another root
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + " / " + c.value);
        const platform::RegistryValue value = platform::GetKeyValue(c.root, c.key, c.value);
        EXPECT_FALSE(value.Found);
        EXPECT_EQ(value.Text, "");
    }
}

}  // namespace
