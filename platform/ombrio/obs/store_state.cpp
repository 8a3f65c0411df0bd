/*
 * Holds the one Store of the process and the slower half of CallScope. A call asks MatchFault for
 * an injected failure, then sets or clears the thread's error object and hands its record to the
 * observer and the log. Systems and configurations are found by a lower-case key. The catalogue is
 * read from a data dictionary library on first need, which may be when Ensure fills a new
 * configuration. Reset also forgets the dictionary's path, so a path has to be set after Reset and
 * before the catalogue is next used.
 */
#include "store_state.h"

#include "objects.h"

#include <standin/kernel32.h>
#include <winreg.h>

#include <algorithm>
#include <cstring>
#include <cwctype>

namespace obs {

namespace {

constexpr char kAxivaneKey[] = "SOFTWARE\\Brevantis\\Axivane\\CurrentVersion";
constexpr char kDictionary[] = "Data Dictionaries\\AXVDD.dll";

constexpr char kPathValue[] =
    "the registry value \"Path\" of HKEY_LOCAL_MACHINE\\SOFTWARE\\Brevantis\\Axivane\\CurrentVersion";

// "Path" of the driver software's key followed by the data dictionary's place below it; empty, with
// the reason in `problem`, when the value is missing or no folder.
std::string DictionaryFromRegistry(std::string& problem) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kAxivaneKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        problem = std::string(kPathValue) + " is missing: its key is not in the registry";
        return {};
    }
    char path[MAX_PATH] = {};
    // One byte less than the zeroed buffer, so that a zero follows even a value stored without its
    // terminator.
    DWORD size = sizeof path - 1, type = 0;
    LONG status = RegQueryValueExA(key, "Path", nullptr, &type, reinterpret_cast<BYTE*>(path), &size);
    // Closed before the result is judged, so that no return below leaves the key open.
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) {
        problem = std::string(kPathValue) + (status == ERROR_MORE_DATA ? " is longer than a path"
                                             : status != ERROR_SUCCESS ? " is missing"
                                                                       : " is not a text");
        return {};
    }
    // The size may count a terminator or not: "C:\App" comes back as 7 bytes with it and 6
    // without, and both give a folder of 6 characters.
    std::string folder(path, strnlen(path, size));
    // Tested before back() below, which is undefined on an empty string.
    if (folder.empty()) {
        problem = std::string(kPathValue) + " is empty";
        return {};
    }
    if (folder.back() != '\\')
        folder += '\\';
    return folder + kDictionary;
}

// Why the library did not load, as the loader tells it.
std::string LoadFailure(DWORD error) {
    switch (error) {
    case ERROR_MOD_NOT_FOUND:
        return "it is not found";
    case ERROR_BAD_EXE_FORMAT:
    case ERROR_BAD_FORMAT:
        return "it is no valid library";
    default:
        return "error " + std::to_string(error);
    }
}

void Debug(const std::string& line) {
    OutputDebugStringA(line.c_str());
}

} // namespace

std::optional<HRESULT> CallScope::MatchInjected() {
    Store& store = Store::Get();
    auto fault = store.MatchFault(method_, system_, object_, cls_, attribute_);
    if (!fault)
        return std::nullopt;
    // A fault without error information clears the thread's error object, so that the caller does
    // not take the description of an earlier failure for this one's.
    if (fault->errorInfo)
        SetStoreError(iid_, fault->description);
    else
        SetErrorInfo(0, nullptr);
    Log(fault->result, "injected", true);
    return fault->result;
}

HRESULT CallScope::Fail(HRESULT hr, const std::wstring& description) {
    SetStoreError(iid_, description);
    Log(hr, {});
    return hr;
}

HRESULT CallScope::Fail(HRESULT hr, const AttributeText& description) {
    SetStoreError(iid_, description);
    Log(hr, {});
    return hr;
}

// Checks for a recorder itself because Fail and MatchInjected call it unconditionally, while Done
// asks Logging first.
void CallScope::Log(HRESULT hr, std::string value, bool injected) {
    Store& store = Store::Get();
    if (!store.logging && !store.observer)
        return;
    standin::store::Call call{method_, system_, object_, cls_, attribute_, std::move(value), hr, injected};
    // The observer comes before the log: the push below moves the call away.
    if (store.observer)
        store.observer(call);
    if (store.logging)
        store.log.push_back(std::move(call));
}

// Made while this file's statics are initialised, so Get may not be used by static initialisers
// that can run earlier.
Store* const Store::instance_ = new Store;

// The empty name and "local" in whatever case share the key "local"; other names differ only by
// more than case. Lookups in systems_ and configurations_ must go through this key.
std::wstring Store::Key(const std::wstring& system) {
    std::wstring key = system.empty() ? L"local" : system;
    std::transform(key.begin(), key.end(), key.begin(), [](wchar_t c) { return std::towlower(c); });
    return key;
}

void Store::LoadCatalogue() {
    // Set before the attempt, so that a failed load is not tried again at each use; only Reset
    // allows another.
    catalogueLoaded_ = true;
    std::string problem;
    // A path set in dataDictionaryPath wins over the registry, which is then not read at all.
    const bool registered = dataDictionaryPath.empty();
    std::string path = registered ? DictionaryFromRegistry(problem) : dataDictionaryPath;
    // The reason is kept for the messages of what the catalogue lacks, and shown to a debugger.
    auto fail = [&](const std::string& reason) {
        Debug("obs: " + reason + "\n");
        catalogue_.SetProblem(Wide(reason).value_or(std::wstring()));
    };
    if (path.empty()) {
        fail("no data dictionary is installed: " + problem);
        return;
    }
    const std::string named =
        "the data dictionary " + path + (registered ? std::string(", which ") + kPathValue + " names," : "");
    // With this flag the libraries the dictionary depends on are looked for in its own folder
    // rather than in that of the running program.
    HMODULE library = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!library) {
        fail(named + " cannot be loaded: " + LoadFailure(GetLastError()));
        return;
    }
    auto describe = reinterpret_cast<OBS_GET_AS_COMPONENT>(GetProcAddress(library, "obsGetAsComponent"));
    if (describe) {
        OBS_COMPONENT component{};
        describe(&component);
        std::wstring message;
        if (FAILED(catalogue_.Load(component, message)))
            fail(named + " is inconsistent: " + Utf8(message));
    } else {
        fail(named + " has no obsGetAsComponent");
    }
    // The catalogue points into the library's data: it stays loaded.
}

Catalogue& Store::Classes() {
    if (!catalogueLoaded_)
        LoadCatalogue();
    return catalogue_;
}

// Returns the system's configuration, making it on first use and registering the system if it is
// new. The slot is a reference into a std::map, which stays valid while other entries are added.
ConfigurationObject& Store::Ensure(const std::wstring& system) {
    std::wstring key = Key(system);
    auto& slot = configurations_[key];
    if (!slot) {
        bool local = key == L"local";
        // emplace keeps an entry that is there already: after AddSystem(L"Alpha"),
        // Ensure(L"ALPHA") makes a configuration named "Alpha".
        auto known = systems_.emplace(key, local ? L"local" : system).first;
        slot = std::make_unique<ConfigurationObject>(known->second, local);
        for (const Component& component : Classes().Components())
            slot->data.components[component.id] = component.version;
    }
    return *slot;
}

// Unlike Ensure, this never registers a name: apart from "local", a system must have been added
// before.
ConfigurationObject* Store::Open(const wchar_t* system) {
    std::wstring name = system ? system : L"";
    std::wstring key = Key(name);
    if (key != L"local" && !systems_.count(key))
        return nullptr;
    return &Ensure(name);
}

void Store::Notify(const std::wstring& system, const std::vector<Change>& changes) {
    if (changes.empty() || listeners.empty())
        return;
    std::vector<standin::store::Change> reported;
    reported.reserve(changes.size());
    for (const Change& change : changes)
        reported.push_back({change.object, change.kind, change.attributes});
    auto current = listeners; // a listener may add or remove listeners
    for (auto& [cookie, listener] : current)
        listener(system, reported);
}

// Goes through the faults in the order of their cookies; a condition left unset matches whatever
// the call has. The first fault whose range covers the call ends the search, so later ones do not
// count that call.
std::optional<standin::store::Fault> Store::MatchFault(const std::string& method, const std::wstring& system,
                                                       const GUID& object, const GUID& cls, ULONG attribute) {
    for (auto& [cookie, active] : faults) {
        const standin::store::Fault& f = active.fault;
        if ((!f.method.empty() && f.method != method) || (f.system && Key(*f.system) != Key(system)) ||
            (f.object && *f.object != object) || (f.cls && *f.cls != cls) ||
            (f.attribute && *f.attribute != attribute))
            continue;
        // Counts from 1, including matches outside the range. With nth 3 and count 2, the matches
        // at positions 3 and 4 fail, and 1, 2 and 5 pass; a count of 0 has no upper end.
        ULONG position = ++active.matched;
        bool inRange = position >= f.nth && (f.count == 0 || position < f.nth + f.count);
        if (!inRange)
            continue;
        ++active.hits;
        return f;
    }
    return std::nullopt;
}

// nextCookie and liveHandles are left alone: cookies go on counting, and a LiveHandle that
// outlives the reset still takes its own count back.
void Store::Reset() {
    configurations_.clear();
    systems_.clear();
    catalogue_ = Catalogue();
    catalogueLoaded_ = false;
    faults.clear();
    listeners.clear();
    logging = false;
    log.clear();
    observer = nullptr;
    dataDictionaryPath.clear();
}

} // namespace obs
