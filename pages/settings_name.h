// The settings name between a page's item and its dialog's name box: the item's name as the dialog
// takes it, and the rename of the item after the user typed a new name into the box.
#pragma once

#include <afxwin.h>

#include <string>

class CMotionItemUI;

// The item's name as an ANSI string; false when it has none.
bool ItemSettingsName(CMotionItemUI* item, std::string& name);
// Renames the item when the name box holds a name that differs from the item's; a refused rename is
// reported. An empty box, and an item without a name, rename nothing.
void CommitSettingsName(CMotionItemUI* item, CWnd& nameBox);
