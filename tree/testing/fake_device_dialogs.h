// The tests' stand-ins for the dialogs the pages supply to the device's operations: they record what
// they were run for and answer what the test set.
#pragma once

#include <windows.h>

#include <obs.h>

#include <functional>
#include <vector>

namespace tree_fixture {

struct FakeDeviceDialogs {
    // The boards the add-axis wizard ran for, and what it does while it runs (add a drive, ...).
    std::vector<ULONG> wizardBoards;
    std::function<void(ULONG board)> wizardAction;
    // The configurations the change-board-ID dialog ran over (each still alive at the time), and the
    // board ID the user chooses (0: none).
    std::vector<IobsConfiguration*> boardIdConfigurations;
    ULONG chosenBoardId = 0;
};

// The fakes' record, emptied by the tree fixture before each test.
FakeDeviceDialogs& DeviceDialogs();

} // namespace tree_fixture
