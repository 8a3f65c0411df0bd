/*
 * Binds the settings-item machinery to PWM: which stored attribute holds the settings number,
 * which category code and view the item reports, and which commands it handles. Commands builds
 * one list that the load-time registration, the context menu and the toolbar all read, so a
 * command changed there changes in all three.
 */
#include "tree/pwm_settings.h"

#include "core/help_topics.h"
#include "tree/settings_commands.h"
#include "tree/shared_views.h"
#include "utility/guid_text.h"

#include <afxwin.h>

namespace {

constexpr ULONG kIndexAttribute = 0x58C0002B;
// 135 is also the capture-and-compare category's code, so the code alone does not tell the two
// items apart.
constexpr ULONG kCategory = 135;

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
    // The static vector is built on first use, so the registration at module load can call this at
    // once, and the spans handed out stay valid afterwards.
    static const std::vector<ItemCommand<CPWMSettings>> commands = SettingsCommandTable<CPWMSettings>(
        WithSaveToAllAxes(kAxisCommandIds, GuidFromText("{647A5E29-FC63-4CDD-B5F8-38CE6AC50333}")));
    return commands;
}

bool CPWMSettings::BuildCommandTable() {
    return InsertCommands(Commands());
}

HRESULT CPWMSettings::BuildPopupMenu(DWORD flags, IobEntryList* list, DWORD* counter) {
    CSettingsItem::BuildPopupMenu(flags, list, counter);
    // Makes this module's MFC state current until the method returns, so that resources are looked
    // up here and not in the host.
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
