// The settings sets of a board: the settings-set objects that the board's controller object contains
// in the local configuration, the current one being the controller's reference 0x20C00014.
#include "init_library.h"

#include "controller_store.h"

#include <standin/driver.h>
#include <standin/store.h>

#include <algorithm>

namespace axvinit {

using namespace controller_store;

namespace {

using standin::axvinit::kNoSettings;
using standin::axvinit::kRefusedName;
using standin::axvinit::kStoreFailure;
using standin::axvinit::kUnknownBoard;

constexpr ULONG kAxes = 0x58C0001C;
constexpr ULONG kSettingsAxes = 0x58C000A3;
constexpr ULONG kMappedBoardType = 0x58C00014;

// A commit that fails leaves what was written pending: it is dropped again.
LONG CommitOrRevert(IobsConfiguration* configuration) {
    if (SUCCEEDED(configuration->Commit(0, nullptr)))
        return 0;
    configuration->Revert();
    return kStoreFailure;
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

// Writes the name into the stored settings set and commits it; a commit that fails drops the write
// again, so that no later commit makes it durable.
LONG RenameCurrentSettings(ULONG board, const std::string& name) {
    Controller controller = FindController(board);
    if (!controller.object)
        return kUnknownBoard;
    CComPtr<IobsObject> current = CurrentSet(controller.object);
    if (!current)
        return kNoSettings;
    if (FAILED(current->SetString(kName, Wide(name).c_str())))
        return kStoreFailure;
    return CommitOrRevert(controller.configuration);
}

std::optional<ULONG> StoredAttribute(ULONG board, ULONG attribute) {
    Controller controller = FindController(board);
    for (const auto& [library, stored] : kStoredAttributes) {
        ULONG value = 0;
        if (library == attribute && controller.object && SUCCEEDED(controller.object->GetU32(stored, &value)))
            return value;
    }
    return std::nullopt;
}

// Nothing written since the last save: nothing to do. A store failure leaves the store as it was and
// keeps what was written for the next save.
LONG SaveWrittenAttributes(ULONG board) {
    auto written = TheLibrary().written.find(board);
    if (written == TheLibrary().written.end())
        return 0;
    Controller controller = FindController(board);
    if (!controller.object)
        return kUnknownBoard;
    bool wrote = false;
    for (const auto& [attribute, value] : written->second)
        for (const auto& [library, stored] : kStoredAttributes)
            if (library == attribute) {
                if (FAILED(controller.object->SetU32(stored, value))) {
                    if (wrote)
                        controller.configuration->Revert();
                    return kStoreFailure;
                }
                wrote = true;
            }
    if (LONG status = CommitOrRevert(controller.configuration); status != 0)
        return status;
    TheLibrary().written.erase(written);
    return 0;
}

// The library keeps the values of the settings in the settings set itself; the set's own value is
// its axis count. A source without the value copies nothing; one whose value cannot be read fails.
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
    const HRESULT read = from->GetU32(kSettingsAxes, &axes);
    if (read == standin::store::kNoValue)
        return 0;
    if (FAILED(read) || FAILED(to->SetU32(kSettingsAxes, axes)))
        return kStoreFailure;
    return CommitOrRevert(controller.configuration);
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
        const std::string system = Narrow(machine);
        CoTaskMemFree(machine);
        std::vector<GUID> controllers =
            remote ? Query(remote, kMotionController, kBoardId, remoteId) : std::vector<GUID>{};
        if (controllers.empty() || localId == 0 || localId > static_cast<ULONG>(standin::driver::kBoardSlots))
            continue;
        standin::driver::Board proxy{.id = static_cast<int>(localId), .type = type, .mapped = true};
        // The remote controller answers as the machine describes it, else with its stored axes.
        if (std::optional<standin::driver::Board> described =
                standin::driver::FindRemoteBoard(system, static_cast<int>(remoteId))) {
            proxy = *described;
            proxy.id = static_cast<int>(localId);
            proxy.type = type;
            proxy.mapped = true;
            proxy.stored = {};
        } else {
            CComPtr<IobsObject> controller = Object(remote, controllers.front());
            ULONG axes = 0;
            if (controller)
                controller->GetU32(kAxes, &axes);
            for (ULONG axis = 1; axis <= std::min<ULONG>(axes, 30); ++axis)
                proxy.axes.push_back({.number = static_cast<int>(axis)});
        }
        standin::driver::AddBoard(proxy);
    }
}

} // namespace axvinit
