#include "dialog_store.h"

#include "controller_store.h"

namespace axivaneconfig {

using namespace controller_store;

void CommitSettings(ULONG board) {
    Controller controller = FindController(board);
    if (controller.configuration)
        controller.configuration->Commit(0, nullptr);
}

std::vector<std::string> SettingsNames(ULONG board, int& current) {
    std::vector<std::string> names;
    current = -1;
    Controller controller = FindController(board);
    if (!controller.object)
        return names;
    CComPtr<IobsObject> currentSet = CurrentSet(controller.object);
    for (CComPtr<IobsObject>& set : SettingsSets(controller.object)) {
        if (set == currentSet)
            current = static_cast<int>(names.size());
        names.push_back(NameOf(set));
    }
    return names;
}

bool ChooseCurrentSettings(ULONG board, int position) {
    Controller controller = FindController(board);
    if (!controller.object)
        return false;
    std::vector<CComPtr<IobsObject>> sets = SettingsSets(controller.object);
    if (position < 0 || static_cast<size_t>(position) >= sets.size())
        return false;
    if (FAILED(controller.object->SetReference(kCurrentSettings, sets[static_cast<size_t>(position)])) ||
        FAILED(controller.configuration->Commit(0, nullptr))) {
        controller.configuration->Revert();
        return false;
    }
    return true;
}

std::string CurrentSettingsName(ULONG board) {
    Controller controller = FindController(board);
    CComPtr<IobsObject> current = controller.object ? CurrentSet(controller.object) : nullptr;
    return current ? NameOf(current) : std::string();
}

} // namespace axivaneconfig
