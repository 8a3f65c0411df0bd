// The commands of the settings items, the settings containers, the axes and the settings sets: each
// class has its own GUIDs, but the texts, help texts, icons and the layouts of the context menu and
// the toolbar are the same for all of them.
#pragma once

#include "tree/item_commands.h"
#include "tree/menu_builder.h"
#include "utility/guid_text.h"

#include <functional>
#include <initializer_list>
#include <span>
#include <vector>

enum class SettingsCommand {
    InitializeDevice,
    ChangeCurrentSettings,
    ImportSettings,
    ExportSettings,
    Save,
    SaveToAllAxes,
    Refresh,
    ResetToDefaults,
    Rename,
    CopySettingsFrom,
    RemoveAxis,
    BindAxis,
    ReconnectAxis,
};

struct SettingsCommandTexts {
    LONG textId;
    LONG helpId;
    LONG iconId;
    LONG toolbarTextId;
};
SettingsCommandTexts TextsOf(SettingsCommand command);

// A row of a class's command table: the command's texts and icon, a status entry that leaves the
// state as Ombrio passed it (none for Save to All Axes and the commands without one), the handler.
template <class T>
ItemCommand<T> SettingsRow(SettingsCommand command, const GUID& id, const OmbrioCmdEntry<T>& handler,
                           bool hasStatus = true, ULONG lastWord = 0) {
    const SettingsCommandTexts texts = TextsOf(command);
    return {
        .id = id,
        .textId = texts.textId,
        .helpId = texts.helpId,
        .iconId = texts.iconId,
        .toolbarTextId = texts.toolbarTextId,
        .handler = handler,
        .hasStatus = hasStatus,
        .lastWord = lastWord,
        .role = static_cast<int>(command),
    };
}

// The GUIDs a class gives the settings commands it carries; a class without Save to All Axes leaves
// its GUID null.
struct SettingsCommandIds {
    GUID initializeDevice;
    GUID changeCurrentSettings;
    GUID importSettings;
    GUID exportSettings;
    GUID save;
    GUID saveToAllAxes{};
    GUID refresh;
    GUID resetToDefaults;
    GUID rename;
};

// The same GUIDs with the class's own Save to All Axes.
constexpr SettingsCommandIds WithSaveToAllAxes(SettingsCommandIds ids, const GUID& saveToAllAxes) {
    ids.saveToAllAxes = saveToAllAxes;
    return ids;
}

// The GUIDs that the axis item shares with the PWM settings and the capture-and-compare and
// control-loop categories, which add a Save to All Axes of their own.
inline constexpr SettingsCommandIds kAxisCommandIds = {
    .initializeDevice = GuidFromText("{B79427AD-42D0-4EA3-9858-3C45A5C577AD}"),
    .changeCurrentSettings = GuidFromText("{9371042B-8691-4F8C-8A29-DBE828975AD4}"),
    .importSettings = GuidFromText("{4E2E13E5-4DD7-499F-88CF-BE474B3BAF86}"),
    .exportSettings = GuidFromText("{36E2D93A-DA57-4E31-B4D6-69492F4654CB}"),
    .save = GuidFromText("{097C8750-7948-4250-B61A-9BAE3834B100}"),
    .refresh = GuidFromText("{BD8EB594-F628-4946-A1A6-AF1F1D6467F5}"),
    .resetToDefaults = GuidFromText("{A47211E7-F306-4DF3-8241-0969CBBE1FB8}"),
    .rename = GuidFromText("{BF4551E7-6CA6-4EE4-90BD-D3E36C26F1E9}"),
};

// The command table of a settings class: the settings commands under the class's GUIDs with T's
// handlers (Save to All Axes only when the class has its GUID), then the class's further rows.
template <class T>
std::vector<ItemCommand<T>> SettingsCommandTable(const SettingsCommandIds& ids,
                                                 std::initializer_list<ItemCommand<T>> further = {}) {
    using C = SettingsCommand;
    std::vector<ItemCommand<T>> rows = {
        SettingsRow<T>(C::InitializeDevice, ids.initializeDevice, &T::OnInitializeDevice),
        SettingsRow<T>(C::ChangeCurrentSettings, ids.changeCurrentSettings, &T::OnChangeCurrentSettings),
        SettingsRow<T>(C::ImportSettings, ids.importSettings, &T::OnImportSettings),
        SettingsRow<T>(C::ExportSettings, ids.exportSettings, &T::OnExportSettings),
        SettingsRow<T>(C::Save, ids.save, &T::OnSave),
    };
    if (ids.saveToAllAxes != GUID_NULL)
        rows.push_back(SettingsRow<T>(C::SaveToAllAxes, ids.saveToAllAxes, &T::OnSaveToAllAxes, false));
    rows.push_back(SettingsRow<T>(C::Refresh, ids.refresh, &T::OnRefresh));
    rows.push_back(SettingsRow<T>(C::ResetToDefaults, ids.resetToDefaults, &T::OnResetToDefaults));
    rows.push_back(SettingsRow<T>(C::Rename, ids.rename, &T::OnRename));
    rows.insert(rows.end(), further);
    return rows;
}

// The second interfaces of Ombrio's context-menu and toolbar entry lists. The settings items' and
// settings sets' builders ask the list for them before they add their entries; the answer is not
// used.
inline constexpr GUID kPopupMenuListInterface = GuidFromText("{EB065AF8-439B-456B-84C6-4C66AF559626}");
inline constexpr GUID kToolbarListInterface = GuidFromText("{2F56D545-C37B-4A89-9D35-84805069B3EC}");
void QueryEntryListInterface(IobEntryList* list, const GUID& iid);

// The entries of a class that the layouts leave to it: inside "Initialization Settings" after its
// three commands, and after the last command of the context menu.
struct ClassEntries {
    std::function<void(CMenuBuilder&)> inInitializationSettings;
    std::function<void(CMenuBuilder&)> atTheEnd;
};

// Adds the command of the role, when the class has it, under its menu or toolbar text.
template <class T>
void AddSettingsCommand(CMenuBuilder& menu, std::span<const ItemCommand<T>> commands, SettingsCommand role,
                        bool toolbar = false) {
    const ItemCommand<T>* row = FindCommand(commands, static_cast<int>(role));
    if (row)
        menu.AddCommand(row->id, toolbar && row->toolbarTextId != -1 ? row->toolbarTextId : row->textId,
                        row->helpId, row->iconId);
}

// The context menu: Initialize Device, the submenu "Initialization Settings" with Change Current
// Settings, Import and Export, then Save (and Save to All Axes), Refresh, Reset to defaults and Rename,
// each group after a separator. A command the class does not have is left out.
template <class T>
void BuildSettingsPopupMenu(CMenuBuilder& menu, std::span<const ItemCommand<T>> commands,
                            const ClassEntries& own = {}) {
    constexpr LONG kInitializationSettings = 38;
    AddSettingsCommand(menu, commands, SettingsCommand::InitializeDevice);
    menu.BeginSubMenu(kInitializationSettings);
    AddSettingsCommand(menu, commands, SettingsCommand::ChangeCurrentSettings);
    AddSettingsCommand(menu, commands, SettingsCommand::ImportSettings);
    AddSettingsCommand(menu, commands, SettingsCommand::ExportSettings);
    if (own.inInitializationSettings)
        own.inInitializationSettings(menu);
    menu.EndSubMenu();
    menu.AddSeparator();
    AddSettingsCommand(menu, commands, SettingsCommand::Save);
    AddSettingsCommand(menu, commands, SettingsCommand::SaveToAllAxes);
    menu.AddSeparator();
    AddSettingsCommand(menu, commands, SettingsCommand::Refresh);
    menu.AddSeparator();
    AddSettingsCommand(menu, commands, SettingsCommand::ResetToDefaults);
    menu.AddSeparator();
    AddSettingsCommand(menu, commands, SettingsCommand::Rename);
    if (own.atTheEnd)
        own.atTheEnd(menu);
}

// The toolbar: Initialize, Change Settings, then Save (and Save to All Axes), Refresh and Defaults,
// each group ended by a separator.
template <class T>
void BuildSettingsToolbar(CMenuBuilder& toolbar, std::span<const ItemCommand<T>> commands) {
    AddSettingsCommand(toolbar, commands, SettingsCommand::InitializeDevice, true);
    AddSettingsCommand(toolbar, commands, SettingsCommand::ChangeCurrentSettings, true);
    toolbar.AddSeparator();
    AddSettingsCommand(toolbar, commands, SettingsCommand::Save, true);
    AddSettingsCommand(toolbar, commands, SettingsCommand::SaveToAllAxes, true);
    toolbar.AddSeparator();
    AddSettingsCommand(toolbar, commands, SettingsCommand::Refresh, true);
    toolbar.AddSeparator();
    AddSettingsCommand(toolbar, commands, SettingsCommand::ResetToDefaults, true);
    toolbar.AddSeparator();
}
