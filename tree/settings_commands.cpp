#include "tree/settings_commands.h"

namespace {

constexpr LONG kNone = -1;

// By SettingsCommand: menu text, help text, icon, toolbar text.
constexpr SettingsCommandTexts kTexts[] = {
    {39, 40, 114, 41},            // Initialize Device
    {29, 28, 112, 36},            // Change Current Settings
    {31, 30, 743, kNone},         // Import Settings
    {32, 33, 742, kNone},         // Export Settings
    {43, 44, 127, 49},            // Save changes to current settings
    {511, 512, 127, 511},         // Save to All Axes
    {45, 46, 129, 50},            // Refresh values from current settings
    {47, 48, 130, 51},            // Reset to defaults
    {9, 8, kNone, kNone},         // Rename
    {513, kNone, kNone, kNone},   // Copy settings from...
    {507, 508, kNone, kNone},     // Remove Axis
    {kNone, kNone, kNone, kNone}, // Bind Axis: no menu entry
    {533, 534, kNone, kNone},     // Reconnect Axis
};

} // namespace

SettingsCommandTexts TextsOf(SettingsCommand command) {
    return kTexts[static_cast<size_t>(command)];
}

void QueryEntryListInterface(IobEntryList* list, const GUID& iid) {
    IUnknown* answer = nullptr;
    if (list && SUCCEEDED(list->QueryInterface(iid, reinterpret_cast<void**>(&answer))) && answer)
        answer->Release();
}
