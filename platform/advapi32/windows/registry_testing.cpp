// The registry's test interface on the system's registry. From its first use in a process, the three
// hives the tests fill (HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER, HKEY_CLASSES_ROOT) are keys of that
// process's own below HKEY_CURRENT_USER (RegOverridePredefKey), so that test programs running at once
// in one prefix neither see nor change each other's keys, nor the system's; the keys go when the
// process ends. The program's own registry calls (the module's among them) reach the same keys.
#include <windows.h>

#include <standin/advapi32.h>

#include <cstdlib>
#include <mutex>
#include <string>

namespace {

const HKEY kHives[] = {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER, HKEY_CLASSES_ROOT};
constexpr const char* kHiveNames[] = {"HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER", "HKEY_CLASSES_ROOT"};

// The process's own keys, below the real HKEY_CURRENT_USER.
struct TestHives {
    HKEY user = nullptr; // the real HKEY_CURRENT_USER
    std::string root;
    HKEY hives[3] = {};
};

TestHives& Hives() {
    static TestHives hives;
    return hives;
}

void Redirect(TestHives& hives) {
    for (size_t i = 0; i < 3; ++i) {
        RegCreateKeyExA(hives.user, (hives.root + "\\" + kHiveNames[i]).c_str(), 0, nullptr,
                        REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &hives.hives[i], nullptr);
        RegOverridePredefKey(kHives[i], hives.hives[i]);
    }
}

void RemoveTestHives() {
    TestHives& hives = Hives();
    for (size_t i = 0; i < 3; ++i) {
        RegOverridePredefKey(kHives[i], nullptr);
        RegCloseKey(hives.hives[i]);
    }
    RegDeleteTreeA(hives.user, hives.root.c_str());
    RegCloseKey(hives.user);
}

// Makes the process's own hives on first use.
void EnsureTestHives() {
    static std::once_flag once;
    std::call_once(once, [] {
        TestHives& hives = Hives();
        RegOpenKeyExA(HKEY_CURRENT_USER, nullptr, 0, KEY_ALL_ACCESS, &hives.user);
        hives.root = "Software\\Axivane Test Registries\\" + std::to_string(GetCurrentProcessId());
        RegDeleteTreeA(hives.user, hives.root.c_str());
        Redirect(hives);
        std::atexit(RemoveTestHives);
    });
}

bool SetValue(HKEY hive, const std::string& key, const std::string& name, DWORD type, const BYTE* data,
              DWORD size) {
    EnsureTestHives();
    HKEY handle = nullptr;
    if (RegCreateKeyExA(hive, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &handle, nullptr) != ERROR_SUCCESS)
        return false;
    const bool set = RegSetValueExA(handle, name.c_str(), 0, type, data, size) == ERROR_SUCCESS;
    RegCloseKey(handle);
    return set;
}

} // namespace

namespace standin {

// The keys are deleted with what they hold; handles still open then refer to deleted keys.
void ClearRegistry() {
    EnsureTestHives();
    TestHives& hives = Hives();
    for (size_t i = 0; i < 3; ++i) {
        RegOverridePredefKey(kHives[i], nullptr);
        RegCloseKey(hives.hives[i]);
    }
    RegDeleteTreeA(hives.user, hives.root.c_str());
    Redirect(hives);
}

void SetRegistryString(HKEY hive, const std::string& key, const std::string& name, const std::string& text,
                       DWORD type) {
    SetValue(hive, key, name, type, reinterpret_cast<const BYTE*>(text.c_str()),
             static_cast<DWORD>(text.size() + 1));
}

void SetRegistryDword(HKEY hive, const std::string& key, const std::string& name, DWORD value) {
    SetValue(hive, key, name, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

// The system takes a null that follows a string's data as its terminator, and stores it too: the data
// is handed on with a byte that is none after it, so that it is stored as given.
void SetRegistryValue(HKEY hive, const std::string& key, const std::string& name, DWORD type,
                      const std::vector<BYTE>& data) {
    std::vector<BYTE> followed = data;
    followed.push_back(1);
    SetValue(hive, key, name, type, followed.data(), static_cast<DWORD>(data.size()));
}

std::optional<RegistryValue> GetRegistryValue(HKEY hive, const std::string& key, const std::string& name) {
    EnsureTestHives();
    HKEY handle = nullptr;
    if (RegOpenKeyExA(hive, key.c_str(), 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS)
        return std::nullopt;
    RegistryValue value{};
    DWORD size = 0;
    std::optional<RegistryValue> result;
    if (RegQueryValueExA(handle, name.c_str(), nullptr, &value.type, nullptr, &size) == ERROR_SUCCESS) {
        value.data.resize(size);
        if (RegQueryValueExA(handle, name.c_str(), nullptr, &value.type, value.data.data(), &size) ==
            ERROR_SUCCESS) {
            value.data.resize(size);
            result = value;
        }
    }
    RegCloseKey(handle);
    return result;
}

std::optional<std::string> GetRegistryString(HKEY hive, const std::string& key, const std::string& name) {
    std::optional<RegistryValue> value = GetRegistryValue(hive, key, name);
    if (!value || (value->type != REG_SZ && value->type != REG_EXPAND_SZ))
        return std::nullopt;
    std::string text(value->data.begin(), value->data.end());
    return text.substr(0, text.find('\0'));
}

bool RegistryKeyExists(HKEY hive, const std::string& key) {
    EnsureTestHives();
    HKEY handle = nullptr;
    if (RegOpenKeyExA(hive, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return false;
    RegCloseKey(handle);
    return true;
}

} // namespace standin
