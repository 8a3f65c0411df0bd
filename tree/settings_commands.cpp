#include "tree/settings_commands.h"

#include <atlbase.h>

namespace {

constexpr LONG kNone = -1;

// By SettingsCommand.
constexpr SettingsCommandTexts kTexts[] = {
    {.textId = 39, .helpId = 40, .iconId = 114, .toolbarTextId = 41},    // Initialize Device
    {.textId = 29, .helpId = 28, .iconId = 112, .toolbarTextId = 36},    // Change Current Settings
    {.textId = 31, .helpId = 30, .iconId = 743, .toolbarTextId = kNone}, // Import Settings
    {.textId = 32, .helpId = 33, .iconId = 742, .toolbarTextId = kNone}, // Export Settings
    {.textId = 43, .helpId = 44, .iconId = 127, .toolbarTextId = 49},    // Save changes to current settings
    {.textId = 511, .helpId = 512, .iconId = 127, .toolbarTextId = 511}, // Save to All Axes
    {.textId = 45, .helpId = 46, .iconId = 129, .toolbarTextId = 50}, // Refresh values from current settings
    {.textId = 47, .helpId = 48, .iconId = 130, .toolbarTextId = 51}, // Reset to defaults
    {.textId = 9, .helpId = 8, .iconId = kNone, .toolbarTextId = kNone},         // Rename
    {.textId = 513, .helpId = kNone, .iconId = kNone, .toolbarTextId = kNone},   // Copy settings from...
    {.textId = 507, .helpId = 508, .iconId = kNone, .toolbarTextId = kNone},     // Remove Axis
    {.textId = kNone, .helpId = kNone, .iconId = kNone, .toolbarTextId = kNone}, // Bind Axis: no menu entry
    {.textId = 533, .helpId = 534, .iconId = kNone, .toolbarTextId = kNone},     // Reconnect Axis
};

} // namespace

SettingsCommandTexts TextsOf(SettingsCommand command) {
    return kTexts[static_cast<size_t>(command)];
}

void QueryEntryListInterface(IobEntryList* list, const GUID& iid) {
    CComPtr<IUnknown> answer;
    if (list)
        list->QueryInterface(iid, reinterpret_cast<void**>(&answer));
}
