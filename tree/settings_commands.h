// The commands of the settings items, the settings containers, the axes and the settings sets: each
// class has its own GUIDs, but the texts, help texts, icons and the layouts of the context menu and
// the toolbar are the same for all of them.
#pragma once

#include "tree/item_commands.h"
#include "tree/menu_builder.h"
#include "utility/guid_text.h"

#include <functional>
#include <span>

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

// The nine commands that every settings item carries, in the order of their GUID lists.
inline constexpr SettingsCommand kSettingsItemCommands[] = {
    SettingsCommand::InitializeDevice,
    SettingsCommand::ChangeCurrentSettings,
    SettingsCommand::ImportSettings,
    SettingsCommand::ExportSettings,
    SettingsCommand::Save,
    SettingsCommand::SaveToAllAxes,
    SettingsCommand::Refresh,
    SettingsCommand::ResetToDefaults,
    SettingsCommand::Rename,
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
    return {id,      texts.textId, texts.helpId, texts.iconId, texts.toolbarTextId,
            handler, hasStatus,    nullptr,      lastWord,     static_cast<int>(command)};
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
