// The dialogs' view of the local configuration: the settings sets of a board's controller.
#pragma once

#include <atlbase.h>
#include <obs.h>

#include <string>
#include <vector>

namespace axivaneconfig {

// Makes what the dialogs wrote for the board durable (the local configuration's commit).
void CommitSettings(ULONG board);
// The board's settings sets in the controller's order, with their names, and the current one's
// position (-1 for none).
struct SettingsList {
    std::vector<CComPtr<IobsObject>> sets;
    std::vector<std::string> names;
    int current = -1;
};
SettingsList ListSettings(ULONG board);
// Makes the set the board's current one and commits; false, with the store as it was, when it can't.
bool ChooseCurrentSettings(ULONG board, IobsObject* set);
std::string CurrentSettingsName(ULONG board);

} // namespace axivaneconfig
