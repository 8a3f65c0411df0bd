/*
 * Looks up a board's controller afresh on each call and lists, names or switches its settings
 * sets. A set from ListSettings can be handed to ChooseCurrentSettings, which commits by itself.
 */
#include "dialog_store.h"

#include "controller_store.h"

namespace axivaneconfig {

using namespace controller_store;

void CommitSettings(ULONG board) {
    Controller controller = FindController(board);
    if (controller.configuration)
        controller.configuration->Commit(0, nullptr);
}

SettingsList ListSettings(ULONG board) {
    SettingsList list;
    Controller controller = FindController(board);
    if (!controller.object)
        return list;
    CComPtr<IobsObject> currentSet = CurrentSet(controller.object);
    list.sets = SettingsSets(controller.object);
    for (CComPtr<IobsObject>& set : list.sets) {
        // The name is added after this test, so the count of names is this set's index: with two
        // names in, the third set gives 2.
        if (set == currentSet)
            list.current = static_cast<int>(list.names.size());
        list.names.push_back(NameOf(set));
    }
    return list;
}

bool ChooseCurrentSettings(ULONG board, IobsObject* set) {
    Controller controller = FindController(board);
    if (!controller.object || !set)
        return false;
    // The commit is tried only once the reference is set; if either fails, the revert drops the
    // pending change.
    if (FAILED(controller.object->SetReference(kCurrentSettings, set)) ||
        FAILED(controller.configuration->Commit(0, nullptr))) {
        controller.configuration->Revert();
        return false;
    }
    return true;
}

// Empty both without a controller and without a current set.
std::string CurrentSettingsName(ULONG board) {
    Controller controller = FindController(board);
    CComPtr<IobsObject> current = controller.object ? CurrentSet(controller.object) : nullptr;
    return current ? NameOf(current) : std::string();
}

} // namespace axivaneconfig
