// The PWM settings item: one PWM output's settings below a container of PWM settings, shown on the
// PWM page.
#pragma once

#include "tree/item_commands.h"
#include "tree/settings_item.h"

#include <span>

class CPWMSettings : public CItemCommandDispatch<CPWMSettings, CSettingsItem> {
public:
    CPWMSettings();

    // The settings number is the PWM output's index; the sub-id comes from the container.
    HRESULT Initialize(const GUID* objectId, IobsObject* object, IobsConfiguration* configuration,
                       IobHost* host, CobProvider* provider) override;
    ULONG GetSettingsCategory() override;
    std::vector<ItemViewRow> OfferedViews() override;

    static bool BuildCommandTable();
    static std::span<const ItemCommand<CPWMSettings>> Commands();
    HRESULT BuildPopupMenu(DWORD flags, IobEntryList* list, DWORD* counter) override;
    HRESULT BuildToolbar(DWORD flags, IobEntryList* list, DWORD* counter) override;

private:
    static const bool s_commandTableBuilt;
};
