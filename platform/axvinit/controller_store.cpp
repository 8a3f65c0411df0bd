/*
 * Finds the controller object that belongs to a board ID and reads the settings sets it contains.
 * FindController opens the local configuration and, for a mapped device, follows it to the remote
 * system's; SettingsSets, CurrentSet and SetNamed then work on the object it found. Failures are
 * not reported as codes: they show as a null pointer, an empty list or an empty string, so callers
 * must check the controller's object before passing it on. The code keeps no state between calls.
 */
#include "controller_store.h"

#include <algorithm>

extern "C" HRESULT WINAPI obsGetConfiguration(LPCWSTR systemName, DWORD flags,
                                              IobsConfiguration** configuration);

namespace controller_store {

namespace {

// Walks from the object's own class up through its bases, so an object of exactly the given class
// counts too. The bound of 16 steps ends the walk even if the class chain were circular.
bool DerivesFrom(IobsObject* object, const GUID& base) {
    CComPtr<IobsClass> cls;
    if (FAILED(object->GetClass(&cls)))
        return false;
    for (int depth = 0; cls && depth < 16; ++depth) {
        GUID id;
        if (SUCCEEDED(cls->GetID(&id)) && id == base)
            return true;
        // A fresh pointer for each step: when there is no further base it stays null, and
        // assigning it to cls ends the loop.
        CComPtr<IobsClass> next;
        cls->GetBaseClass(&next);
        cls = next;
    }
    return false;
}

} // namespace

std::string Narrow(LPCWSTR text) {
    std::string narrow;
    // With length -1 the size includes the terminator: "abc" gives 4, the buffer is filled with 4
    // characters and then cut to 3. Size 1 is an empty text and 0 a failed conversion; both return
    // an empty string.
    int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size > 1) {
        narrow.resize(static_cast<size_t>(size));
        WideCharToMultiByte(CP_ACP, 0, text, -1, narrow.data(), size, nullptr, nullptr);
        narrow.resize(static_cast<size_t>(size - 1));
    }
    return narrow;
}

std::wstring Wide(const std::string& text) {
    std::wstring wide;
    // Counts the terminator as Narrow does, here in wide characters.
    int size = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    if (size > 1) {
        wide.resize(static_cast<size_t>(size));
        MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), size);
        wide.resize(static_cast<size_t>(size - 1));
    }
    return wide;
}

CComPtr<IobsConfiguration> Configuration(LPCWSTR system) {
    CComPtr<IobsConfiguration> configuration;
    // The status is dropped because a null pointer already tells the caller that the system could
    // not be opened.
    obsGetConfiguration(system, 0, &configuration);
    return configuration;
}

std::vector<GUID> Query(IobsConfiguration* configuration, const GUID& cls, ULONG attribute, ULONG value) {
    std::vector<GUID> ids;
    CComPtr<IobsQuery> query;
    CComPtr<IobsEnumID> found;
    if (FAILED(configuration->CreateObjectQuery(cls, 1, 0, &query)) ||
        FAILED(query->AddU32Term(attribute, value)) || FAILED(configuration->EnumObjects(query, &found)))
        return ids;
    GUID id;
    ULONG fetched = 0;
    // Fetches one ID at a time and stops at kMostObjects, so an overlong result is cut off without
    // notice.
    while (ids.size() < kMostObjects && found->Next(1, &id, &fetched) == S_OK && fetched == 1)
        ids.push_back(id);
    return ids;
}

CComPtr<IobsObject> Object(IobsConfiguration* configuration, const GUID& id) {
    CComPtr<IobsObject> object;
    configuration->GetObject(id, &object);
    return object;
}

// A name that cannot be read comes back empty, the same as an empty name. The string from
// GetString belongs to the caller and is freed once it has been converted.
std::string NameOf(IobsObject* object) {
    LPWSTR name = nullptr;
    if (FAILED(object->GetString(kName, &name)) || !name)
        return {};
    std::string narrow = Narrow(name);
    CoTaskMemFree(name);
    return narrow;
}

// A board ID of no local controller may be a mapped device's: its controller is the remote system's.
Controller FindController(ULONG board) {
    Controller controller;
    controller.configuration = Configuration(L"local");
    if (!controller.configuration)
        return controller;
    std::vector<GUID> ids = Query(controller.configuration, kMotionController, kBoardId, board);
    if (!ids.empty()) {
        controller.object = Object(controller.configuration, ids.front());
        return controller;
    }
    // Here the board ID is looked up as a mapped device's local ID; the remote system may know the
    // same controller by another one, read below as remoteId.
    ids = Query(controller.configuration, kBindableController, kMappedBoardId, board);
    CComPtr<IobsObject> mapped = ids.empty() ? nullptr : Object(controller.configuration, ids.front());
    ULONG remoteId = 0;
    LPWSTR machine = nullptr;
    if (!mapped || FAILED(mapped->GetU32(kRemoteBoardId, &remoteId)) ||
        FAILED(mapped->GetString(kRemoteMachine, &machine)) || !machine)
        return controller;
    CComPtr<IobsConfiguration> remote = Configuration(machine);
    CoTaskMemFree(machine);
    if (!remote)
        return controller;
    ids = Query(remote, kMotionController, kBoardId, remoteId);
    if (!ids.empty()) {
        // The configuration is switched only after the remote query has found a controller, so
        // that it and the object always belong to the same system. Until then the result keeps the
        // local configuration and a null object.
        controller.configuration = remote;
        controller.object = Object(remote, ids.front());
    }
    return controller;
}

std::vector<CComPtr<IobsObject>> SettingsSets(IobsObject* controller) {
    std::vector<CComPtr<IobsObject>> sets;
    ULONG count = 0;
    // The first call, without a buffer, asks only for the number of members; the second fetches
    // them into an array of that size, at most 256.
    if (FAILED(controller->GetReferenceArray(kContains, 0, nullptr, &count)))
        return sets;
    std::vector<IobsObject*> members(std::min(count, kMostObjects), nullptr);
    ULONG fetched = 0;
    if (SUCCEEDED(controller->GetReferenceArray(kContains, static_cast<ULONG>(members.size()), members.data(),
                                                &fetched)))
        for (ULONG i = 0; i < std::min<ULONG>(fetched, static_cast<ULONG>(members.size())); ++i) {
            CComPtr<IobsObject> member;
            // Attach takes over the reference the array already holds without adding one, so
            // members that are not settings sets are released here as well.
            member.Attach(members[i]);
            if (member && DerivesFrom(member, kExportableSettings))
                sets.push_back(member);
        }
    return sets;
}

CComPtr<IobsObject> CurrentSet(IobsObject* controller) {
    CComPtr<IobsObject> current;
    controller->GetReference(kCurrentSettings, &current);
    return current;
}

CComPtr<IobsObject> SetNamed(IobsObject* controller, const std::string& name) {
    // Names are compared exactly, including case, and the first match in list order wins; null
    // means that no set has the name.
    for (CComPtr<IobsObject>& set : SettingsSets(controller))
        if (NameOf(set) == name)
            return set;
    return nullptr;
}

} // namespace controller_store
