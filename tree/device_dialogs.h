// The modal dialogs that the device's operations run and the pages supply: the add-axis wizard and the
// change-board-ID dialog. The pages, above the tree, define these functions; whatever links the
// device's operations links the pages' definitions.
#pragma once

#include <windows.h>

#include <obs.h>

// The add-axis wizard in its add mode for the board (CAddAxisWizard: caption "This is ignored", no
// owner, first page 0), run modally; its result.
INT_PTR RunAddAxisWizard(ULONG boardId);
// The change-board-ID dialog offering the board IDs the configuration leaves free (CChangeBoardID),
// run modally; the ID chosen, or 0 when none was.
ULONG ChooseNewBoardID(IobsConfiguration* configuration);
