// What the create-new wizard's pages share: the selection block, and the wizard data that the host
// hands to every page of a run.
#pragma once

#include <windows.h>

struct CreateNewSelection {
    ULONG boardId = 0;     // the new board's ID, once page one added it
    ULONG selectedRow = 0; // page one's model row
    ULONG itemData = 0;    // that row's item data
};

struct CreateNewWizardData {
    GUID itemType;
    CreateNewSelection* selection;
};

// The wizard data behind the 32-bit word the host passes around; null for 0.
inline CreateNewWizardData* WizardDataOf(DWORD data) {
    return reinterpret_cast<CreateNewWizardData*>(static_cast<UINT_PTR>(data));
}
inline DWORD WizardDataWord(CreateNewWizardData* data) {
    return static_cast<DWORD>(reinterpret_cast<UINT_PTR>(data));
}
