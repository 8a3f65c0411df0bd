// The registry: one in-memory tree per hive, keys and values named without regard to case, and
// handles that carry the access they were opened with.
#include <standin/advapi32.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace {

// Orders names by their lower-case bytes, so "Software" and "SOFTWARE" reach the same map entry.
// The entry keeps the spelling it was first inserted with.
struct CaseLess {
    bool operator()(const std::string& a, const std::string& b) const {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            // tolower is undefined for negative values other than EOF, and a plain char above 0x7F
            // can be negative, hence the casts.
            return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
        });
    }
};

// A node of the tree, shared between its parent's map and the handles open on it. It outlives its
// removal from the tree while a handle remains, and `deleted` then makes Resolve refuse it.
struct Key {
    std::map<std::string, std::shared_ptr<Key>, CaseLess> subkeys;
    std::map<std::string, standin::RegistryValue, CaseLess> values;
    bool deleted = false;
};

// The rights belong to the handle and not to the key, so two handles on one key can allow
// different operations.
struct OpenKey {
    std::shared_ptr<Key> key;
    REGSAM access;
};

constexpr ULONG_PTR kFirstHive = 0x80000000;
constexpr size_t kHiveCount = 3; // HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE

// All shared state, guarded by `lock`. The mutex is not recursive: helpers that take a Registry&
// expect the caller to hold it, and code holding it must not call a function that locks it again.
struct Registry {
    std::mutex lock;
    std::shared_ptr<Key> hives[kHiveCount] = {std::make_shared<Key>(), std::make_shared<Key>(),
                                              std::make_shared<Key>()};
    std::map<ULONG_PTR, OpenKey> handles;
    // Counts up in steps of 4 and does not take back closed numbers, so a late use of a closed
    // handle finds no entry instead of another key.
    ULONG_PTR nextHandle = 0x1000;
};

// Never destroyed, so that handles may be closed during the program's exit.
Registry& TheRegistry() {
    static Registry* registry = new Registry;
    return *registry;
}

// Hives are recognised by number alone: 0x80000000 to 0x80000002 pass, while 0x80000003 is looked
// up as an ordinary handle and finds no entry.
bool IsHive(HKEY key) {
    auto value = reinterpret_cast<ULONG_PTR>(key);
    return value >= kFirstHive && value < kFirstHive + kHiveCount;
}

// The offset from kFirstHive is the index, so 0x80000002 gives hives[2]. IsHive must have passed
// first, as other values index outside the array.
std::shared_ptr<Key>& HiveRoot(Registry& registry, HKEY hive) {
    return registry.hives[reinterpret_cast<ULONG_PTR>(hive) - kFirstHive];
}

// The key behind a handle, when the handle was opened with every right in `needed`.
LONG Resolve(Registry& registry, HKEY handle, REGSAM needed, std::shared_ptr<Key>& key) {
    // Hives bypass the handle table and with it the access check, so every right is granted on
    // them.
    if (IsHive(handle)) {
        key = HiveRoot(registry, handle);
        return ERROR_SUCCESS;
    }
    auto found = registry.handles.find(reinterpret_cast<ULONG_PTR>(handle));
    if (found == registry.handles.end())
        return ERROR_INVALID_HANDLE;
    // Tested before the rights, so a handle on a deleted key answers ERROR_KEY_DELETED whatever
    // access it has.
    if (found->second.key->deleted)
        return ERROR_KEY_DELETED;
    // All needed bits must be present. A `needed` of 0 passes for any live handle, which is how
    // opening and deleting keys ask for no particular right.
    if ((found->second.access & needed) != needed)
        return ERROR_ACCESS_DENIED;
    key = found->second.key;
    return ERROR_SUCCESS;
}

// Empty names are dropped, so "\A\\B\" gives A and B. A null or empty path gives no names, which
// FindKey and CreateKey take as the starting key itself.
std::vector<std::string> SplitPath(const char* path) {
    std::vector<std::string> names;
    std::string current;
    for (const char* c = path ? path : ""; *c; ++c) {
        if (*c != '\\') {
            current += *c;
            continue;
        }
        if (!current.empty())
            names.push_back(current);
        current.clear();
    }
    if (!current.empty())
        names.push_back(current);
    return names;
}

std::shared_ptr<Key> FindKey(std::shared_ptr<Key> key, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        auto found = key->subkeys.find(name);
        if (found == key->subkeys.end())
            return nullptr;
        key = found->second;
    }
    return key;
}

// Walks like FindKey but adds the missing levels: operator[] inserts a null pointer for an unknown
// name, and it is filled before the walk steps onto it.
std::shared_ptr<Key> CreateKey(std::shared_ptr<Key> key, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        std::shared_ptr<Key>& child = key->subkeys[name];
        if (!child)
            child = std::make_shared<Key>();
        key = child;
    }
    return key;
}

// Marks the whole subtree, because a handle may be open on a descendant and Resolve looks only at
// the flag of the handle's own key.
void MarkDeleted(Key& key) {
    key.deleted = true;
    for (auto& [name, child] : key.subkeys)
        MarkDeleted(*child);
}

HKEY NewHandle(Registry& registry, std::shared_ptr<Key> key, REGSAM access) {
    ULONG_PTR value = registry.nextHandle;
    registry.nextHandle += 4;
    registry.handles[value] = OpenKey{std::move(key), access};
    return reinterpret_cast<HKEY>(value);
}

std::string ValueName(LPCSTR name) {
    return name ? name : "";
}

// Shared by both open calls. The result is nulled before anything can fail, and the new handle
// gets the access asked for, not limited by the rights of the parent handle.
LONG OpenKeyWith(HKEY hKey, LPCSTR lpSubKey, REGSAM access, bool sameHandleForEmpty, PHKEY phkResult) {
    if (!phkResult)
        return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    std::shared_ptr<Key> parent;
    if (LONG status = Resolve(registry, hKey, 0, parent))
        return status;
    const std::vector<std::string> names = SplitPath(lpSubKey);
    // With no names to follow, a hive answers itself. Another handle does so only for RegOpenKeyA;
    // its caller then holds one handle under two names, and a single RegCloseKey ends both.
    if (names.empty() && (sameHandleForEmpty || IsHive(hKey))) {
        *phkResult = hKey;
        return ERROR_SUCCESS;
    }
    std::shared_ptr<Key> key = FindKey(parent, names);
    if (!key)
        return ERROR_FILE_NOT_FOUND;
    *phkResult = NewHandle(registry, key, access);
    return ERROR_SUCCESS;
}

LONG CreateKeyWith(HKEY hKey, LPCSTR lpSubKey, REGSAM access, bool sameHandleForEmpty, PHKEY phkResult,
                   LPDWORD lpdwDisposition) {
    if (!phkResult || !lpSubKey)
        return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    std::shared_ptr<Key> parent;
    if (LONG status = Resolve(registry, hKey, 0, parent))
        return status;
    const std::vector<std::string> names = SplitPath(lpSubKey);
    // Looking first means that opening an existing key needs no right on the parent;
    // KEY_CREATE_SUB_KEY is demanded only when something must be added, and a refusal leaves the
    // tree unchanged.
    std::shared_ptr<Key> key = FindKey(parent, names);
    const bool created = !key;
    if (created) {
        if (LONG status = Resolve(registry, hKey, KEY_CREATE_SUB_KEY, parent))
            return status;
        key = CreateKey(parent, names);
    }
    if (lpdwDisposition)
        *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *phkResult =
        names.empty() && (sameHandleForEmpty || IsHive(hKey)) ? hKey : NewHandle(registry, key, access);
    return ERROR_SUCCESS;
}

} // namespace

extern "C" LONG WINAPI RegOpenKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
    return OpenKeyWith(hKey, lpSubKey, KEY_ALL_ACCESS, true, phkResult);
}

// Unlike RegOpenKeyA, an empty path on an ordinary handle yields a second handle with its own
// access, to be closed separately.
extern "C" LONG WINAPI RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult) {
    return OpenKeyWith(hKey, lpSubKey, samDesired, false, phkResult);
}

// CreateKeyWith refuses a null path, so it is turned into the empty one here; RegCreateKeyExA
// passes null on and gets ERROR_INVALID_PARAMETER.
extern "C" LONG WINAPI RegCreateKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
    return CreateKeyWith(hKey, lpSubKey ? lpSubKey : "", KEY_ALL_ACCESS, true, phkResult, nullptr);
}

// The unnamed parameters, among them the class, the options and the security attributes, have no
// effect.
extern "C" LONG WINAPI RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, LPSTR, DWORD, REGSAM samDesired,
                                       LPSECURITY_ATTRIBUTES, PHKEY phkResult, LPDWORD lpdwDisposition) {
    return CreateKeyWith(hKey, lpSubKey, samDesired, false, phkResult, lpdwDisposition);
}

extern "C" LONG WINAPI RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                                        LPBYTE lpData, LPDWORD lpcbData) {
    if (lpReserved || (lpData && !lpcbData))
        return ERROR_INVALID_PARAMETER;
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    std::shared_ptr<Key> key;
    if (LONG status = Resolve(registry, hKey, KEY_QUERY_VALUE, key))
        return status;
    auto found = key->values.find(ValueName(lpValueName));
    if (found == key->values.end())
        return ERROR_FILE_NOT_FOUND;
    const standin::RegistryValue& value = found->second;
    if (lpType)
        *lpType = value.type;
    if (!lpcbData)
        return ERROR_SUCCESS;
    const auto size = static_cast<DWORD>(value.data.size());
    // The caller's capacity is saved before the same variable receives the real size. For a 2-byte
    // value and room for 1, the caller gets ERROR_MORE_DATA, a size of 2 and an untouched buffer,
    // and can retry; a null buffer just asks for the size.
    const DWORD room = *lpcbData;
    *lpcbData = size;
    if (!lpData)
        return ERROR_SUCCESS;
    if (room < size)
        return ERROR_MORE_DATA;
    if (size)
        std::memcpy(lpData, value.data.data(), size);
    return ERROR_SUCCESS;
}

extern "C" LONG WINAPI RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData,
                                      DWORD cbData) {
    // Data that cannot be read is refused as the system refuses a buffer it cannot access.
    if (!lpData && cbData)
        return ERROR_NOACCESS;
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    std::shared_ptr<Key> key;
    if (LONG status = Resolve(registry, hKey, KEY_SET_VALUE, key))
        return status;
    // Creates or replaces the value, type included. A null lpData gets here only with cbData 0,
    // which makes an empty range and stores a value without data.
    key->values[ValueName(lpValueName)] = {dwType, std::vector<BYTE>(lpData, lpData + cbData)};
    return ERROR_SUCCESS;
}

extern "C" LONG WINAPI RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) {
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    std::shared_ptr<Key> key;
    if (LONG status = Resolve(registry, hKey, KEY_SET_VALUE, key))
        return status;
    return key->values.erase(ValueName(lpValueName)) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

// Deletes a key that has no subkeys; handles still open on it answer ERROR_KEY_DELETED.
extern "C" LONG WINAPI RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey) {
    std::vector<std::string> names = SplitPath(lpSubKey);
    if (names.empty())
        return ERROR_INVALID_PARAMETER;
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    std::shared_ptr<Key> root;
    if (LONG status = Resolve(registry, hKey, 0, root))
        return status;
    // Copied before pop_back destroys it; the names left over lead to the parent, whose map has to
    // lose the entry.
    const std::string last = names.back();
    names.pop_back();
    std::shared_ptr<Key> parent = FindKey(root, names);
    if (!parent)
        return ERROR_FILE_NOT_FOUND;
    auto found = parent->subkeys.find(last);
    if (found == parent->subkeys.end())
        return ERROR_FILE_NOT_FOUND;
    if (!found->second->subkeys.empty())
        return ERROR_ACCESS_DENIED;
    // The flag must be set before the erase, which invalidates `found` and may free the key. No
    // subtree needs marking, as keys with subkeys were refused above.
    found->second->deleted = true;
    parent->subkeys.erase(found);
    return ERROR_SUCCESS;
}

// Goes to the table directly rather than through Resolve, so handles on deleted keys can still be
// closed. Closing a handle twice answers ERROR_INVALID_HANDLE.
extern "C" LONG WINAPI RegCloseKey(HKEY hKey) {
    if (IsHive(hKey))
        return ERROR_SUCCESS;
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    return registry.handles.erase(reinterpret_cast<ULONG_PTR>(hKey)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

namespace standin {

// Handles stay in the table, but the old trees are marked before being replaced, so using one
// answers ERROR_KEY_DELETED instead of touching a detached key.
void ClearRegistry() {
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    for (std::shared_ptr<Key>& hive : registry.hives) {
        MarkDeleted(*hive);
        hive = std::make_shared<Key>();
    }
}

// Writes without a handle or access check and creates missing keys on the way. A `hive` that is
// not one of the three is ignored silently.
void SetRegistryValue(HKEY hive, const std::string& key, const std::string& name, DWORD type,
                      const std::vector<BYTE>& data) {
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    if (!IsHive(hive))
        return;
    CreateKey(HiveRoot(registry, hive), SplitPath(key.c_str()))->values[name] = {type, data};
}

// Appends the terminator as part of the data, so "before" is stored as 7 bytes. The lock is left
// to SetRegistryValue, since taking it here as well would lock it twice.
void SetRegistryString(HKEY hive, const std::string& key, const std::string& name, const std::string& text,
                       DWORD type) {
    std::vector<BYTE> data(text.begin(), text.end());
    data.push_back(0);
    SetRegistryValue(hive, key, name, type, data);
}

void SetRegistryDword(HKEY hive, const std::string& key, const std::string& name, DWORD value) {
    std::vector<BYTE> data(sizeof value);
    std::memcpy(data.data(), &value, sizeof value);
    SetRegistryValue(hive, key, name, REG_DWORD, data);
}

// Returns a copy, which stays valid after the lock is released and the value is changed or
// deleted.
std::optional<RegistryValue> GetRegistryValue(HKEY hive, const std::string& key, const std::string& name) {
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    if (!IsHive(hive))
        return std::nullopt;
    std::shared_ptr<Key> found = FindKey(HiveRoot(registry, hive), SplitPath(key.c_str()));
    if (!found)
        return std::nullopt;
    auto value = found->values.find(name);
    if (value == found->values.end())
        return std::nullopt;
    return value->second;
}

std::optional<std::string> GetRegistryString(HKEY hive, const std::string& key, const std::string& name) {
    std::optional<RegistryValue> value = GetRegistryValue(hive, key, name);
    if (!value || (value->type != REG_SZ && value->type != REG_EXPAND_SZ))
        return std::nullopt;
    const std::vector<BYTE>& data = value->data;
    // Ends at the first zero byte, so the terminator is not returned; data without one is taken
    // whole.
    return std::string(data.begin(), std::find(data.begin(), data.end(), BYTE{0}));
}

bool RegistryKeyExists(HKEY hive, const std::string& key) {
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    // IsHive has to come first, because HiveRoot would otherwise index outside the array. An empty
    // path names the hive itself and is found.
    return IsHive(hive) && FindKey(HiveRoot(registry, hive), SplitPath(key.c_str())) != nullptr;
}

} // namespace standin
