// The registry: keys and their rights, typed values, queries of their size, names in any case and
// deleted keys. Each test works below a key of its own process, removed afterwards.
#include <conformance.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Gives the tests key names below a root that contains the process ID, so that parallel runs do
// not meet, and remembers those names for the cleanup. A test that creates a key under a name not
// obtained from Key leaves it behind.
class Registry : public ::testing::Test {
protected:
    void TearDown() override {
        // The list does not record the hive, so each name is tried in all three and failures are
        // ignored. It runs backwards because a key with subkeys cannot be deleted, and Key records
        // parents before their children.
        for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER, HKEY_CLASSES_ROOT})
            for (auto it = created_.rbegin(); it != created_.rend(); ++it)
                RegDeleteKeyA(hive, it->c_str());
    }

    // A key below the test's own key ("" for that key itself), made with its parents.
    std::string Key(const std::string& below = "") {
        const std::string key = below.empty() ? root_ : root_ + "\\" + below;
        // Records each prefix of the path from the root on, without touching the registry; the key
        // itself appears when Set or a test creates it. For "A\\B" the loop adds the root and then
        // root\A, and the check after the loop adds root\A\B. For an empty name the loop already
        // adds the root, and that check finds it present.
        for (size_t end = root_.size(); end != std::string::npos; end = key.find('\\', end + 1)) {
            const std::string part = key.substr(0, end);
            if (std::find(created_.begin(), created_.end(), part) == created_.end())
                created_.push_back(part);
        }
        if (std::find(created_.begin(), created_.end(), key) == created_.end())
            created_.push_back(key);
        return key;
    }
    void Set(HKEY hive, const std::string& key, const char* name, DWORD type, const void* data, DWORD size) {
        HKEY handle = nullptr;
        // Creating opens a key that already exists, so several values can be set one after
        // another. A failed ASSERT leaves just this helper, and the test that called it goes on.
        ASSERT_EQ(RegCreateKeyExA(hive, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                  nullptr, &handle, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExA(handle, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
        RegCloseKey(handle);
    }
    void SetString(HKEY hive, const std::string& key, const char* name, const std::string& text,
                   DWORD type = REG_SZ) {
        // The size includes the terminating null: "default" is stored as 8 bytes.
        Set(hive, key, name, type, text.c_str(), static_cast<DWORD>(text.size() + 1));
    }
    void SetDword(HKEY hive, const std::string& key, const char* name, DWORD value) {
        Set(hive, key, name, REG_DWORD, &value, sizeof value);
    }
    HKEY Open(HKEY hive, const std::string& path, REGSAM access) {
        HKEY key = nullptr;
        // An EXPECT lets the test continue after a failed open, with the failure and its path
        // already reported.
        EXPECT_EQ(RegOpenKeyExA(hive, path.c_str(), 0, access, &key), ERROR_SUCCESS) << path;
        return key;
    }

    // Nested below "Software": a parent key of two levels checks that keys are made with their path.
    const std::string root_ =
        "Software\\Conformance Tests\\Registry " + std::to_string(GetCurrentProcessId());
    // The shared parent stands first and is therefore deleted last. Key starts at the root below
    // it and would not record it. Its deletion fails harmlessly while another process still has
    // keys there.
    std::vector<std::string> created_{"Software\\Conformance Tests"};
};

TEST_F(Registry, QueriesSizeFirstThenData) {
    const std::string path = Key();
    SetString(HKEY_LOCAL_MACHINE, path, "CurrentPath", "Z:\\opt\\Ombrio\\");
    HKEY key = Open(HKEY_LOCAL_MACHINE, path, KEY_QUERY_VALUE);

    DWORD type = 0, size = 0;
    ASSERT_EQ(RegQueryValueExA(key, "CurrentPath", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    // The text has 14 characters, and the terminator makes 15.
    EXPECT_EQ(size, 15u) << "the size counts the stored terminator";

    char buffer[32];
    // Filled with a visible character, so that the string comparison below would fail if the
    // terminator were not copied.
    std::memset(buffer, 'x', sizeof buffer);
    // One byte short. A separate variable is used because the failing call overwrites it, while
    // size keeps its 15 for the successful query.
    DWORD small = size - 1;
    EXPECT_EQ(RegQueryValueExA(key, "CurrentPath", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &small),
              ERROR_MORE_DATA);
    EXPECT_EQ(small, 15u) << "ERROR_MORE_DATA answers the size needed";

    ASSERT_EQ(RegQueryValueExA(key, "CurrentPath", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(buffer, "Z:\\opt\\Ombrio\\");
    // With no outputs asked for, the call just tells whether the value exists.
    EXPECT_EQ(RegQueryValueExA(key, "CurrentPath", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(Registry, MissingKeysAndValuesAnswerFileNotFound) {
    const std::string path = Key();
    SetDword(HKEY_LOCAL_MACHINE, path, "DisableHTMLHelp", 1);
    // Starts with a junk value, so the null check below proves that a failed open clears the
    // handle.
    HKEY key = reinterpret_cast<HKEY>(0x55);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, (path + "\\Missing").c_str(), 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    // The same path was created under HKEY_LOCAL_MACHINE, so finding it here would mean that the
    // hives share their keys.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND)
        << "each hive has a tree of its own";

    key = Open(HKEY_LOCAL_MACHINE, path, KEY_READ);
    DWORD type = 77, size = 77;
    EXPECT_EQ(RegQueryValueExA(key, "CurrentPath", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST_F(Registry, NamesIgnoreCase) {
    const std::string path = Key("CurrentVersion");
    SetString(HKEY_LOCAL_MACHINE, path, "Path", "Z:\\opt\\Axivane\\");
    std::string differentCase = path;
    // Even positions become upper case and odd ones lower case, so "Software" turns into
    // "SoFtWaRe". The casts to unsigned char are needed because the character functions are
    // undefined for negative values.
    for (size_t i = 0; i < differentCase.size(); i += 2)
        differentCase[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(differentCase[i])));
    for (size_t i = 1; i < differentCase.size(); i += 2)
        differentCase[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(differentCase[i])));
    HKEY key = Open(HKEY_LOCAL_MACHINE, differentCase, KEY_READ);
    char text[32] = {};
    DWORD size = sizeof text;
    EXPECT_EQ(RegQueryValueExA(key, "PATH", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size),
              ERROR_SUCCESS);
    // 15 characters and the terminator.
    EXPECT_EQ(size, 16u);
    EXPECT_STREQ(text, "Z:\\opt\\Axivane\\");
    RegCloseKey(key);
}

TEST_F(Registry, HandlesAllowOnlyTheRightsTheyWereOpenedWith) {
    const std::string path = Key();
    SetDword(HKEY_CURRENT_USER, path, "Value", 5);
    const BYTE data[4] = {1, 0, 0, 0};
    // Each row names the access of the handle and the results expected from a query and a write.
    // KEY_READ includes the query right and KEY_WRITE the set right, but neither includes the
    // other's.
    struct Case {
        REGSAM access;
        LONG query;
        LONG set;
    } cases[] = {
        {KEY_QUERY_VALUE, ERROR_SUCCESS, ERROR_ACCESS_DENIED},
        {KEY_READ, ERROR_SUCCESS, ERROR_ACCESS_DENIED},
        {KEY_SET_VALUE, ERROR_ACCESS_DENIED, ERROR_SUCCESS},
        {KEY_WRITE, ERROR_ACCESS_DENIED, ERROR_SUCCESS},
        {KEY_ALL_ACCESS, ERROR_SUCCESS, ERROR_SUCCESS},
    };
    for (const Case& c : cases) {
        HKEY key = Open(HKEY_CURRENT_USER, path, c.access);
        DWORD size = 0;
        // Asking for the size alone already needs the query right. The access value is printed to
        // show which row failed.
        EXPECT_EQ(RegQueryValueExA(key, "Value", nullptr, nullptr, nullptr, &size), c.query) << c.access;
        EXPECT_EQ(RegSetValueExA(key, "Value", 0, REG_DWORD, data, sizeof data), c.set) << c.access;
        RegCloseKey(key);
    }
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, path.c_str(), &key), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, "Value", 0, REG_DWORD, data, sizeof data), ERROR_SUCCESS)
        << "RegOpenKeyA opens with every right";
    RegCloseKey(key);
}

TEST_F(Registry, CreatingASubkeyNeedsTheRightToCreateOne) {
    SKIP_WHERE_WINE_DIFFERS("it creates a subkey through a handle without KEY_CREATE_SUB_KEY");
    const std::string path = Key();
    SetDword(HKEY_CURRENT_USER, path, "Value", 5);
    HKEY key = Open(HKEY_CURRENT_USER, path, KEY_READ);
    HKEY created = nullptr;
    // Called for its side effect: it records the name, so that TearDown removes the subkey should
    // the creation succeed after all.
    Key("New");
    EXPECT_EQ(RegCreateKeyExA(key, "New", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                              &created, nullptr),
              ERROR_ACCESS_DENIED);
    RegCloseKey(key);
}

TEST_F(Registry, CreateKeyMakesThePathAndSetValueStoresTypedBytes) {
    const std::string path = Key("Streams");
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    // Key has only recorded the name, so this one call has to make the missing levels of the path
    // and report a new key.
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    const BYTE bytes[] = {0, 1, 2, 0xFF};
    EXPECT_EQ(RegSetValueExA(key, "Layout", 0, REG_BINARY, bytes, sizeof bytes), ERROR_SUCCESS);
    // A null pointer is accepted with a size of zero, whereas the next line claims four bytes
    // behind a null pointer and must fail.
    EXPECT_EQ(RegSetValueExA(key, "Empty", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, "Bad", 0, REG_BINARY, nullptr, 4), ERROR_NOACCESS);
    RegCloseKey(key);

    std::string lowerCase = path;
    for (char& c : lowerCase)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The lower-case path must lead to the key made above, which the disposition shows by
    // reporting an existing key instead of a second one.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, lowerCase.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    DWORD type = 0;
    BYTE read[8] = {};
    DWORD size = sizeof read;
    ASSERT_EQ(RegQueryValueExA(key, "Layout", nullptr, &type, read, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    // Building the vector from the returned size checks the length along with the bytes.
    EXPECT_EQ(std::vector<BYTE>(read, read + size), std::vector<BYTE>(bytes, bytes + sizeof bytes));
    // The previous query left the stored length, 4, in size; it has to hold the buffer's capacity
    // again before the next call.
    size = sizeof read;
    EXPECT_EQ(RegQueryValueExA(key, "Empty", nullptr, &type, read, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 0u);
    RegCloseKey(key);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

TEST_F(Registry, DwordAndDefaultValue) {
    const std::string path = Key();
    // All four bytes differ, so a wrong byte order would show in the comparison.
    SetDword(HKEY_CLASSES_ROOT, path, "Count", 0x12345678);
    // Written under an empty name and read back below with a null name: both mean the key's
    // default value.
    SetString(HKEY_CLASSES_ROOT, path, "", "default", REG_EXPAND_SZ);
    HKEY key = Open(HKEY_CLASSES_ROOT, path, KEY_READ);
    DWORD value = 0, type = 0, size = sizeof value;
    ASSERT_EQ(RegQueryValueExA(key, "Count", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(value, 0x12345678u);
    char text[16];
    size = sizeof text;
    ASSERT_EQ(RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text), &size),
              ERROR_SUCCESS)
        << "a null name is the default value";
    EXPECT_EQ(type, static_cast<DWORD>(REG_EXPAND_SZ));
    EXPECT_STREQ(text, "default");
    RegCloseKey(key);
}

TEST_F(Registry, InvalidArgumentsAndHandles) {
    const std::string path = Key();
    SetDword(HKEY_LOCAL_MACHINE, path, "Value", 1);
    HKEY key = Open(HKEY_LOCAL_MACHINE, path, KEY_READ);
    DWORD reserved = 0, size = 4;
    BYTE data[4];
    // The reserved argument must be a null pointer; a pointer to a zero is refused too.
    EXPECT_EQ(RegQueryValueExA(key, "Value", &reserved, nullptr, data, &size), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // The second close and the query after it use a handle value that is no longer open, and both
    // must report that.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueExA(key, "Value", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS) << "closing a hive does nothing";

    HKEY same = nullptr;
    // The result is the predefined handle itself and not a new one, so the test has nothing to
    // close.
    EXPECT_EQ(RegOpenKeyA(HKEY_LOCAL_MACHINE, "", &same), ERROR_SUCCESS);
    EXPECT_EQ(same, HKEY_LOCAL_MACHINE) << "an empty subkey answers the given handle";
}

TEST_F(Registry, DeletedKeysAndValues) {
    const std::string parent = Key("A");
    const std::string path = Key("A\\B");
    // Creating A\B makes A as well, which gives the parent a subkey for the refused deletion
    // below.
    SetDword(HKEY_CURRENT_USER, path, "Value", 1);
    HKEY key = Open(HKEY_CURRENT_USER, path, KEY_ALL_ACCESS);
    // The name differs in case from the stored one. The second deletion finds nothing, which
    // proves that this one removed the value.
    EXPECT_EQ(RegDeleteValueA(key, "value"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(key, "Value"), ERROR_FILE_NOT_FOUND);

    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, parent.c_str()), ERROR_ACCESS_DENIED)
        << "a key with subkeys stays";
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, (parent + "\\Missing").c_str()), ERROR_FILE_NOT_FOUND);
    // The deletion succeeds although key is still open on it. From then on the path is not found,
    // while the old handle answers ERROR_KEY_DELETED and still has to be closed.
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, path.c_str()), ERROR_SUCCESS);
    HKEY gone = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(key, "Value", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

} // namespace
