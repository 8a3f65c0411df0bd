#include <standin/advapi32.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

const char* const kOmbrio = "Software\\Brevantis\\Ombrio";

class Registry : public ::testing::Test {
protected:
    void SetUp() override { standin::ClearRegistry(); }

    HKEY Open(HKEY hive, const char* path, REGSAM access) {
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExA(hive, path, 0, access, &key), ERROR_SUCCESS) << path;
        return key;
    }
};

TEST_F(Registry, QueriesSizeFirstThenData) {
    standin::SetRegistryString(HKEY_LOCAL_MACHINE, kOmbrio, "CurrentPath", "Z:\\opt\\Ombrio\\");
    HKEY key = Open(HKEY_LOCAL_MACHINE, kOmbrio, KEY_QUERY_VALUE);

    DWORD type = 0, size = 0;
    ASSERT_EQ(RegQueryValueExA(key, "CurrentPath", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(size, 15u) << "the size counts the stored terminator";

    char buffer[32];
    std::memset(buffer, 'x', sizeof buffer);
    DWORD small = size - 1;
    EXPECT_EQ(RegQueryValueExA(key, "CurrentPath", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &small),
              ERROR_MORE_DATA);
    EXPECT_EQ(small, 15u) << "ERROR_MORE_DATA answers the size needed";
    EXPECT_EQ(buffer[0], 'x') << "a buffer too small is left alone";

    ASSERT_EQ(RegQueryValueExA(key, "CurrentPath", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(buffer, "Z:\\opt\\Ombrio\\");
    EXPECT_EQ(RegQueryValueExA(key, "CurrentPath", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(Registry, StringStoredWithoutTerminatorIsReadWithoutOne) {
    const std::string text = "Z:\\a\\";
    standin::SetRegistryValue(HKEY_LOCAL_MACHINE, kOmbrio, "CurrentPath", REG_SZ,
                              std::vector<BYTE>(text.begin(), text.end()));
    HKEY key = Open(HKEY_LOCAL_MACHINE, kOmbrio, KEY_READ);
    char buffer[16];
    std::memset(buffer, 'x', sizeof buffer);
    DWORD size = sizeof buffer;
    ASSERT_EQ(RegQueryValueExA(key, "CurrentPath", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(size, text.size());
    EXPECT_EQ(std::string(buffer, size), text);
    EXPECT_EQ(buffer[size], 'x') << "no terminator is added";
    RegCloseKey(key);
}

TEST_F(Registry, MissingKeysAndValuesAnswerFileNotFound) {
    standin::SetRegistryDword(HKEY_LOCAL_MACHINE, kOmbrio, "DisableHTMLHelp", 1);
    HKEY key = reinterpret_cast<HKEY>(0x55);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Brevantis\\Missing", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kOmbrio, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND)
        << "each hive has a tree of its own";

    key = Open(HKEY_LOCAL_MACHINE, kOmbrio, KEY_READ);
    DWORD type = 77, size = 77;
    EXPECT_EQ(RegQueryValueExA(key, "CurrentPath", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(type, 77u);
    EXPECT_EQ(size, 77u);
    RegCloseKey(key);
}

TEST_F(Registry, NamesIgnoreCase) {
    standin::SetRegistryString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Brevantis\\Axivane\\CurrentVersion", "Path",
                               "Z:\\opt\\Axivane\\");
    HKEY key = Open(HKEY_LOCAL_MACHINE, "software\\BREVANTIS\\axivane\\currentversion", KEY_READ);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(key, "PATH", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 16u);
    RegCloseKey(key);
    EXPECT_EQ(standin::GetRegistryString(HKEY_LOCAL_MACHINE, "Software\\brevantis\\Axivane\\CurrentVersion",
                                         "path"),
              "Z:\\opt\\Axivane\\");
}

TEST_F(Registry, HandlesAllowOnlyTheRightsTheyWereOpenedWith) {
    standin::SetRegistryDword(HKEY_CURRENT_USER, kOmbrio, "Value", 5);
    const BYTE data[4] = {1, 0, 0, 0};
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
        HKEY key = Open(HKEY_CURRENT_USER, kOmbrio, c.access);
        DWORD size = 0;
        EXPECT_EQ(RegQueryValueExA(key, "Value", nullptr, nullptr, nullptr, &size), c.query) << c.access;
        EXPECT_EQ(RegSetValueExA(key, "Value", 0, REG_DWORD, data, sizeof data), c.set) << c.access;
        RegCloseKey(key);
    }
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, kOmbrio, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, "Value", 0, REG_DWORD, data, sizeof data), ERROR_SUCCESS)
        << "RegOpenKeyA opens with every right";
    RegCloseKey(key);
    key = Open(HKEY_CURRENT_USER, "Software", KEY_READ);
    HKEY created = nullptr;
    EXPECT_EQ(RegCreateKeyExA(key, "New", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                              &created, nullptr),
              ERROR_ACCESS_DENIED)
        << "creating a subkey needs KEY_CREATE_SUB_KEY";
    RegCloseKey(key);
}

TEST_F(Registry, CreateKeyMakesThePathAndSetValueStoresTypedBytes) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Brevantis\\Streams", 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    const BYTE bytes[] = {0, 1, 2, 0xFF};
    EXPECT_EQ(RegSetValueExA(key, "Layout", 0, REG_BINARY, bytes, sizeof bytes), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, "Empty", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, "Bad", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
    RegCloseKey(key);

    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "software\\brevantis\\streams", 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    RegCloseKey(key);

    auto layout = standin::GetRegistryValue(HKEY_CURRENT_USER, "Software\\Brevantis\\Streams", "Layout");
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(layout->data, std::vector<BYTE>(bytes, bytes + sizeof bytes));
    EXPECT_EQ(
        standin::GetRegistryValue(HKEY_CURRENT_USER, "Software\\Brevantis\\Streams", "Empty")->data.size(),
        0u);
    EXPECT_TRUE(standin::RegistryKeyExists(HKEY_CURRENT_USER, "Software\\Brevantis"));
    EXPECT_FALSE(standin::RegistryKeyExists(HKEY_LOCAL_MACHINE, "Software\\Brevantis"));
}

TEST_F(Registry, DwordAndDefaultValue) {
    standin::SetRegistryDword(HKEY_CLASSES_ROOT, "CLSID", "Count", 0x12345678);
    standin::SetRegistryString(HKEY_CLASSES_ROOT, "CLSID", "", "default", REG_EXPAND_SZ);
    HKEY key = Open(HKEY_CLASSES_ROOT, "CLSID", KEY_READ);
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
    standin::SetRegistryDword(HKEY_LOCAL_MACHINE, kOmbrio, "Value", 1);
    HKEY key = Open(HKEY_LOCAL_MACHINE, kOmbrio, KEY_READ);
    DWORD reserved = 0, size = 4;
    BYTE data[4];
    EXPECT_EQ(RegQueryValueExA(key, "Value", &reserved, nullptr, data, &size), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueExA(key, "Value", nullptr, nullptr, data, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kOmbrio, 0, KEY_READ, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueExA(key, "Value", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS) << "closing a hive does nothing";

    HKEY same = nullptr;
    EXPECT_EQ(RegOpenKeyA(HKEY_LOCAL_MACHINE, "", &same), ERROR_SUCCESS);
    EXPECT_EQ(same, HKEY_LOCAL_MACHINE) << "an empty subkey answers the given handle";
}

TEST_F(Registry, DeletedKeysAndValues) {
    standin::SetRegistryDword(HKEY_CURRENT_USER, "Software\\Brevantis\\A\\B", "Value", 1);
    HKEY key = Open(HKEY_CURRENT_USER, "Software\\Brevantis\\A\\B", KEY_ALL_ACCESS);
    EXPECT_EQ(RegDeleteValueA(key, "value"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(key, "Value"), ERROR_FILE_NOT_FOUND);

    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Brevantis\\A"), ERROR_ACCESS_DENIED)
        << "a key with subkeys stays";
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Brevantis\\A\\Missing"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Brevantis\\A\\B"), ERROR_SUCCESS);
    EXPECT_FALSE(standin::RegistryKeyExists(HKEY_CURRENT_USER, "Software\\Brevantis\\A\\B"));
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(key, "Value", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    key = Open(HKEY_CURRENT_USER, "Software\\Brevantis\\A", KEY_ALL_ACCESS);
    standin::ClearRegistry();
    EXPECT_EQ(RegQueryValueExA(key, "Value", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_FALSE(standin::RegistryKeyExists(HKEY_CURRENT_USER, "Software"));
}

} // namespace
