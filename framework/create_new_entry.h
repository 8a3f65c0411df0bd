// A create-new wizard's own description of one entry of a category: what it creates, and its text and
// icon by resource id or given directly.
#pragma once

#include <windows.h>

#include <string>

struct CreateNewEntry {
    ULONG textId = 0; // 0: the text is `text`
    LONG iconId = -1; // -1: the icon is `icon`
    GUID itemType{};  // what the entry creates; Begin receives it
    GUID secondGuid{};
    ULONG wordA = 0;  // handed to Ombrio
    ULONG wordB = 0;  // kept by the wizard
    ULONG flags = 0;  // handed to Ombrio
    std::string text; // ANSI
    HICON icon = nullptr;
};
