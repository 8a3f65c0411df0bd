// The pattern of the nine settings-category items (ADC, axis configuration, motion I/O, capture and
// compare, control loop, digital I/O, encoder, gearing, home and index): each class T names its row
// of constants, and the pattern gives it its construction, initialisation, category code, rename
// relay, command table, context menu and toolbar. T adds its views and what is its own.
#pragma once

#include "tree/settings_commands.h"
#include "tree/settings_item.h"

#include <afxwin.h>

#include <span>
#include <string>
#include <vector>

struct SettingsCategoryRow {
    const std::string* topic; // the help topic of the item's page
    ULONG category;           // the code the initialization library knows the category by
    ULONG numberAttribute;    // the stored object's attribute that holds the settings number
    bool relaysRename;        // a new settings name from a page goes to the item's other pages
    SettingsCommandIds commands;
};

enum class SettingsCategory {
    AxisConfiguration,
    AxisSettings,
    CaptureAndCompare,
    ControlLoop,
    DigitalIO,
    ADC,
    Encoder,
    Gearing,
    HomeIndex,
};

const SettingsCategoryRow& SettingsCategoryOf(SettingsCategory category);

template <class T> class CSettingsCategory : public CItemCommandDispatch<T, CSettingsItem> {
public:
    CSettingsCategory() : CItemCommandDispatch<T, CSettingsItem>(*Row().topic) {}

    HRESULT Initialize(const GUID* objectId, IobsObject* object, IobsConfiguration* configuration,
                       IobHost* host, CobProvider* provider) override {
        return this->InitializeSettings(Row().numberAttribute, objectId, object, configuration, host,
                                        provider);
    }
    ULONG GetSettingsCategory() override { return Row().category; }
    void OnRenamed(LPCSTR name, HWND pageWindow) override {
        if (Row().relaysRename)
            this->RelayRename(name, pageWindow);
    }

    // The nine commands with the class's GUIDs and the item's handlers.
    static std::span<const ItemCommand<T>> Commands() {
        static const std::vector<ItemCommand<T>> commands = SettingsCommandTable<T>(Row().commands);
        return commands;
    }
    static bool BuildCommandTable() {
        return CItemCommandDispatch<T, CSettingsItem>::InsertCommands(Commands());
    }

    HRESULT BuildPopupMenu(DWORD flags, IobEntryList* list, DWORD* counter) override {
        CSettingsItem::BuildPopupMenu(flags, list, counter);
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        QueryEntryListInterface(list, kPopupMenuListInterface);
        CMenuBuilder menu(flags, list, counter);
        BuildSettingsPopupMenu(menu, Commands());
        return S_FALSE;
    }
    HRESULT BuildToolbar(DWORD flags, IobEntryList* list, DWORD* counter) override {
        CSettingsItem::BuildToolbar(flags, list, counter);
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        QueryEntryListInterface(list, kToolbarListInterface);
        CMenuBuilder toolbar(flags, list, counter);
        BuildSettingsToolbar(toolbar, Commands());
        return S_FALSE;
    }

protected:
    static const SettingsCategoryRow& Row() { return SettingsCategoryOf(T::kCategory); }

    // Each class's source defines it for its class: the tables are filled when the module loads.
    static const bool s_commandTableBuilt;
};
