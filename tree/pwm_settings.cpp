#include "tree/pwm_settings.h"

#include "core/help_topics.h"
#include "tree/settings_commands.h"
#include "utility/guid_text.h"

#include <afxwin.h>

namespace {

constexpr ULONG kIndexAttribute = 0x58C0002B;
constexpr ULONG kCategory = 135;

const ItemViewRow kPWMView = {PageClass::CPWMSettingsDisplay,
                              GuidFromText("{5FF998D9-E021-4F4A-82C4-E4D068FFF7D1}"), 19, 740};

} // namespace

const bool CPWMSettings::s_commandTableBuilt = CPWMSettings::BuildCommandTable();

CPWMSettings::CPWMSettings() : CItemCommandDispatch(kTopicPWMSettings) {}

HRESULT CPWMSettings::Initialize(const GUID* objectId, IobsObject* object, IobsConfiguration* configuration,
                                 IobHost* host, CobProvider* provider) {
    return InitializeSettings(kIndexAttribute, objectId, object, configuration, host, provider);
}

ULONG CPWMSettings::GetSettingsCategory() {
    return kCategory;
}

std::vector<ItemViewRow> CPWMSettings::OfferedViews() {
    return {kPWMView};
}

std::span<const ItemCommand<CPWMSettings>> CPWMSettings::Commands() {
    using C = SettingsCommand;
    using T = CPWMSettings;
    static const ItemCommand<T> commands[] = {
        SettingsRow<T>(C::Save, GuidFromText("{097C8750-7948-4250-B61A-9BAE3834B100}"), &T::OnSave),
        SettingsRow<T>(C::SaveToAllAxes, GuidFromText("{647A5E29-FC63-4CDD-B5F8-38CE6AC50333}"),
                       &T::OnSaveToAllAxes, false),
        SettingsRow<T>(C::Refresh, GuidFromText("{BD8EB594-F628-4946-A1A6-AF1F1D6467F5}"), &T::OnRefresh),
        SettingsRow<T>(C::ResetToDefaults, GuidFromText("{A47211E7-F306-4DF3-8241-0969CBBE1FB8}"),
                       &T::OnResetToDefaults),
        SettingsRow<T>(C::Rename, GuidFromText("{BF4551E7-6CA6-4EE4-90BD-D3E36C26F1E9}"), &T::OnRename),
        SettingsRow<T>(C::ChangeCurrentSettings, GuidFromText("{9371042B-8691-4F8C-8A29-DBE828975AD4}"),
                       &T::OnChangeCurrentSettings),
        SettingsRow<T>(C::ImportSettings, GuidFromText("{4E2E13E5-4DD7-499F-88CF-BE474B3BAF86}"),
                       &T::OnImportSettings),
        SettingsRow<T>(C::ExportSettings, GuidFromText("{36E2D93A-DA57-4E31-B4D6-69492F4654CB}"),
                       &T::OnExportSettings),
        SettingsRow<T>(C::InitializeDevice, GuidFromText("{B79427AD-42D0-4EA3-9858-3C45A5C577AD}"),
                       &T::OnInitializeDevice),
    };
    return commands;
}

bool CPWMSettings::BuildCommandTable() {
    return InsertCommands(Commands());
}

HRESULT CPWMSettings::BuildPopupMenu(DWORD flags, IobEntryList* list, DWORD* counter) {
    CSettingsItem::BuildPopupMenu(flags, list, counter);
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CMenuBuilder menu(flags, list, counter);
    BuildSettingsPopupMenu(menu, Commands());
    return S_FALSE;
}

HRESULT CPWMSettings::BuildToolbar(DWORD flags, IobEntryList* list, DWORD* counter) {
    CSettingsItem::BuildToolbar(flags, list, counter);
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CMenuBuilder toolbar(flags, list, counter);
    BuildSettingsToolbar(toolbar, Commands());
    return S_FALSE;
}
