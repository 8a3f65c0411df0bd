// The settings sets of a board: the settings-set objects that the board's controller object contains
// in the local configuration, the current one being the controller's reference 0x20C00014.
#include "init_library.h"

#include <atlbase.h>
#include <obs.h>
#include <standin/driver.h>

#include <algorithm>

extern "C" HRESULT WINAPI obsGetConfiguration(LPCWSTR systemName, DWORD flags,
                                              IobsConfiguration** configuration);

namespace axvinit {

namespace {

using standin::axvinit::kNoSettings;
using standin::axvinit::kRefusedName;
using standin::axvinit::kStoreFailure;
using standin::axvinit::kUnknownBoard;

constexpr GUID kMotionController = {
    0x0D195B04, 0x376F, 0x416B, {0x82, 0xB3, 0x58, 0xE4, 0xC8, 0xA5, 0xFC, 0x5F}};
constexpr GUID kBindableController = {
    0xCEBA81E0, 0xF47C, 0x4FDB, {0xA0, 0x90, 0x11, 0xE2, 0xEA, 0x0D, 0x7F, 0x37}};
constexpr GUID kExportableSettings = {
    0xA4743935, 0x7A93, 0x4BAF, {0x98, 0xF7, 0x2C, 0x55, 0x7A, 0x74, 0x07, 0xF4}};

constexpr ULONG kName = 0xB8C0000B;
constexpr ULONG kContains = 0xEEC0000C;
constexpr ULONG kBoardId = 0x58C00015;
constexpr ULONG kAxes = 0x58C0001C;
constexpr ULONG kCurrentSettings = 0x20C00014;
constexpr ULONG kSettingsAxes = 0x58C000A3;
constexpr ULONG kMappedBoardId = 0x58C00017;
constexpr ULONG kMappedBoardType = 0x58C00014;
constexpr ULONG kRemoteBoardId = 0x58C00013;
constexpr ULONG kRemoteMachine = 0xB8C00015;

// The most objects the library reads from one list or query.
constexpr ULONG kMostObjects = 256;

std::string Narrow(LPCWSTR text) {
    std::string narrow;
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
    obsGetConfiguration(system, 0, &configuration);
    return configuration;
}

// The ids of the objects of a class (and its derived classes) whose unsigned attribute has the value.
std::vector<GUID> Query(IobsConfiguration* configuration, const GUID& cls, ULONG attribute, ULONG value) {
    std::vector<GUID> ids;
    CComPtr<IobsQuery> query;
    CComPtr<IobsEnumID> found;
    if (FAILED(configuration->CreateObjectQuery(cls, 1, 0, &query)) ||
        FAILED(query->AddU32Term(attribute, value)) || FAILED(configuration->EnumObjects(query, &found)))
        return ids;
    GUID id;
    ULONG fetched = 0;
    while (ids.size() < kMostObjects && found->Next(1, &id, &fetched) == S_OK && fetched == 1)
        ids.push_back(id);
    return ids;
}

CComPtr<IobsObject> Object(IobsConfiguration* configuration, const GUID& id) {
    CComPtr<IobsObject> object;
    configuration->GetObject(id, &object);
    return object;
}

std::string NameOf(IobsObject* object) {
    LPWSTR name = nullptr;
    if (FAILED(object->GetString(kName, &name)) || !name)
        return {};
    std::string narrow = Narrow(name);
    CoTaskMemFree(name);
    return narrow;
}

bool DerivesFrom(IobsObject* object, const GUID& base) {
    CComPtr<IobsClass> cls;
    if (FAILED(object->GetClass(&cls)))
        return false;
    for (int depth = 0; cls && depth < 16; ++depth) {
        GUID id;
        if (SUCCEEDED(cls->GetID(&id)) && id == base)
            return true;
        CComPtr<IobsClass> next;
        cls->GetBaseClass(&next);
        cls = next;
    }
    return false;
}

struct Controller {
    CComPtr<IobsConfiguration> configuration;
    CComPtr<IobsObject> object;
};

Controller FindController(ULONG board) {
    Controller controller;
    controller.configuration = Configuration(L"local");
    if (!controller.configuration)
        return controller;
    std::vector<GUID> ids = Query(controller.configuration, kMotionController, kBoardId, board);
    if (!ids.empty())
        controller.object = Object(controller.configuration, ids.front());
    return controller;
}

// The settings sets the controller contains, in the order of its list.
std::vector<CComPtr<IobsObject>> SettingsSets(IobsObject* controller) {
    std::vector<CComPtr<IobsObject>> sets;
    ULONG count = 0;
    if (FAILED(controller->GetReferenceArray(kContains, 0, nullptr, &count)))
        return sets;
    std::vector<IobsObject*> members(std::min(count, kMostObjects), nullptr);
    ULONG fetched = 0;
    if (SUCCEEDED(controller->GetReferenceArray(kContains, static_cast<ULONG>(members.size()), members.data(),
                                                &fetched)))
        for (ULONG i = 0; i < std::min<ULONG>(fetched, static_cast<ULONG>(members.size())); ++i) {
            CComPtr<IobsObject> member;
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
    for (CComPtr<IobsObject>& set : SettingsSets(controller))
        if (NameOf(set) == name)
            return set;
    return nullptr;
}

} // namespace

bool HasController(ULONG board) {
    return FindController(board).object != nullptr;
}

LONG SettingsNames(ULONG board, std::vector<std::string>& names) {
    Controller controller = FindController(board);
    if (!controller.object)
        return kUnknownBoard;
    names.clear();
    for (CComPtr<IobsObject>& set : SettingsSets(controller.object))
        names.push_back(NameOf(set));
    return 0;
}

// The name written but not saved yet, else the stored one.
LONG CurrentSettingsName(ULONG board, std::string& name) {
    if (auto written = TheLibrary().writtenNames.find(board); written != TheLibrary().writtenNames.end()) {
        name = written->second;
        return 0;
    }
    Controller controller = FindController(board);
    if (!controller.object)
        return kUnknownBoard;
    CComPtr<IobsObject> current = CurrentSet(controller.object);
    if (!current)
        return kNoSettings;
    name = NameOf(current);
    return 0;
}

// A new name for the current settings set: not empty, and no other settings set's name.
LONG CheckNewSettingsName(ULONG board, const std::string& name) {
    Controller controller = FindController(board);
    if (!controller.object)
        return kUnknownBoard;
    CComPtr<IobsObject> current = CurrentSet(controller.object);
    if (!current)
        return kNoSettings;
    if (name.empty())
        return kRefusedName;
    CComPtr<IobsObject> holder = SetNamed(controller.object, name);
    return holder && holder != current ? kRefusedName : 0;
}

// Writes the name into the stored settings set; the configuration's next commit makes it durable.
LONG RenameCurrentSettings(ULONG board, const std::string& name) {
    Controller controller = FindController(board);
    if (!controller.object)
        return kUnknownBoard;
    CComPtr<IobsObject> current = CurrentSet(controller.object);
    if (!current)
        return kNoSettings;
    return SUCCEEDED(current->SetString(kName, Wide(name).c_str())) ? 0 : kStoreFailure;
}

// The library keeps the values of the settings in the settings set itself; the set's own value is
// its axis count.
LONG CopySettings(ULONG board, const std::string& source, const std::string& target) {
    Controller controller = FindController(board);
    if (!controller.object)
        return kUnknownBoard;
    CComPtr<IobsObject> from = SetNamed(controller.object, source);
    CComPtr<IobsObject> to = SetNamed(controller.object, target);
    if (!from || !to)
        return kNoSettings;
    if (from == to)
        return 0;
    ULONG axes = 0;
    if (SUCCEEDED(from->GetU32(kSettingsAxes, &axes)) && FAILED(to->SetU32(kSettingsAxes, axes)))
        return kStoreFailure;
    return SUCCEEDED(controller.configuration->Commit(0, nullptr)) ? 0 : kStoreFailure;
}

// A mapped device gives the driver a board at its local ID that stands for the remote controller.
void ApplyMappedDevices(ULONG board) {
    CComPtr<IobsConfiguration> local = Configuration(L"local");
    if (!local)
        return;
    CComPtr<IobsQuery> query;
    CComPtr<IobsEnumID> found;
    if (FAILED(local->CreateObjectQuery(kBindableController, 1, 0, &query)) ||
        (board != 0 && FAILED(query->AddU32Term(kMappedBoardId, board))) ||
        FAILED(local->EnumObjects(query, &found)))
        return;
    GUID id;
    ULONG fetched = 0;
    for (ULONG n = 0; n < kMostObjects && found->Next(1, &id, &fetched) == S_OK && fetched == 1; ++n) {
        CComPtr<IobsObject> mapped = Object(local, id);
        ULONG localId = 0, type = 0, remoteId = 0;
        LPWSTR machine = nullptr;
        if (!mapped || FAILED(mapped->GetU32(kMappedBoardId, &localId)) ||
            FAILED(mapped->GetU32(kMappedBoardType, &type)) ||
            FAILED(mapped->GetU32(kRemoteBoardId, &remoteId)) ||
            FAILED(mapped->GetString(kRemoteMachine, &machine)) || !machine)
            continue;
        CComPtr<IobsConfiguration> remote = Configuration(machine);
        CoTaskMemFree(machine);
        std::vector<GUID> controllers =
            remote ? Query(remote, kMotionController, kBoardId, remoteId) : std::vector<GUID>{};
        if (controllers.empty() || localId == 0 || localId > static_cast<ULONG>(standin::driver::kBoardSlots))
            continue;
        CComPtr<IobsObject> controller = Object(remote, controllers.front());
        ULONG axes = 0;
        if (controller)
            controller->GetU32(kAxes, &axes);
        standin::driver::Board proxy{.id = static_cast<int>(localId), .type = type, .mapped = true};
        for (ULONG axis = 1; axis <= std::min<ULONG>(axes, 30); ++axis)
            proxy.axes.push_back({.number = static_cast<int>(axis)});
        standin::driver::AddBoard(proxy);
    }
}

} // namespace axvinit
