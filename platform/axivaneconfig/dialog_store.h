// The dialogs' view of the local configuration: the settings sets of a board's controller.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace axivaneconfig {

// Makes what the dialogs wrote for the board durable (the local configuration's commit).
void CommitSettings(ULONG board);
// The names of the board's settings sets in the controller's order, and the current one's position
// (-1 for none).
std::vector<std::string> SettingsNames(ULONG board, int& current);
// Makes the settings set at that position the board's current one and commits; false when it can't.
bool ChooseCurrentSettings(ULONG board, int position);
std::string CurrentSettingsName(ULONG board);

} // namespace axivaneconfig
