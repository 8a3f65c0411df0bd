/*
 * Replaces the device dialogs with functions that record each call in one shared object and return
 * at once, with IDOK or the board id set there.
 */
#include "tree/testing/fake_device_dialogs.h"

#include "tree/device_dialogs.h"

namespace tree_fixture {

// The object lives until the process ends, so its records carry over between tests unless cleared.
FakeDeviceDialogs& DeviceDialogs() {
    static FakeDeviceDialogs dialogs;
    return dialogs;
}

} // namespace tree_fixture

INT_PTR RunAddAxisWizard(ULONG boardId) {
    tree_fixture::FakeDeviceDialogs& dialogs = tree_fixture::DeviceDialogs();
    dialogs.wizardBoards.push_back(boardId);
    // The board is already recorded when the action runs, so the action can see its own call.
    if (dialogs.wizardAction)
        dialogs.wizardAction(boardId);
    return IDOK;
}

ULONG ChooseNewBoardID(IobsConfiguration* configuration) {
    tree_fixture::FakeDeviceDialogs& dialogs = tree_fixture::DeviceDialogs();
    dialogs.boardIdConfigurations.push_back(configuration);
    return dialogs.chosenBoardId;
}
