/*
 * Implements the trajectory settings item on top of the shared settings code, supplying its number
 * attribute, category, two views and command identifiers. One command table, built on first use,
 * serves both the dispatch of commands and the entries of the popup menu and toolbar, so an entry
 * and its handler share the same identifier. Saving is passed on to the item's pages.
 */
#include "tree/trajectory_settings.h"

#include "core/help_topics.h"
#include "core/page_messages.h"
#include "tree/settings_commands.h"
#include "utility/guid_text.h"

#include <afxwin.h>

namespace {

constexpr ULONG kSettingsNumberAttribute = 0x58C000AA;
constexpr ULONG kCategory = 131;

const ItemViewRow kViews[] = {
    {.page = PageClass::CTrajectorySettingsDisplay,
     .viewId = GuidFromText("{29AAE176-ED8C-42EF-B6AB-6CC306A0DC27}"),
     .titleId = 542,
     .iconId = 741},
    {.page = PageClass::CTrajectorySettingsDisplay2,
     .viewId = GuidFromText("{1D284AF8-3828-4B1F-BB53-742BE0AA4E2B}"),
     .titleId = 13,
     .iconId = 136},
};

} // namespace

// Initialising this member runs BuildCommandTable during static initialization, so the commands
// are inserted without any caller asking for it.
const bool CTrajectorySettings::s_commandTableBuilt = CTrajectorySettings::BuildCommandTable();

CTrajectorySettings::CTrajectorySettings() : CItemCommandDispatch(kTopicTrajectorySettings) {}

HRESULT CTrajectorySettings::Initialize(const GUID* objectId, IobsObject* object,
                                        IobsConfiguration* configuration, IobHost* host,
                                        CobProvider* provider) {
    return InitializeSettings(kSettingsNumberAttribute, objectId, object, configuration, host, provider);
}

ULONG CTrajectorySettings::GetSettingsCategory() {
    return kCategory;
}

std::vector<ItemViewRow> CTrajectorySettings::OfferedViews() {
    return {std::begin(kViews), std::end(kViews)};
}

// Writes nothing itself: it sends ApplyChanges to the pages and leaves the work to them. The wait
// cursor lasts until the function returns.
void CTrajectorySettings::OnSave() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CWaitCursor wait;
    SendToPagesById(PageMessage::ApplyChanges);
}

std::span<const ItemCommand<CTrajectorySettings>> CTrajectorySettings::Commands() {
    constexpr SettingsCommandIds kIds = {
        .initializeDevice = GuidFromText("{FF2994D0-F4FA-4B7A-AED2-F0F754C6EF81}"),
        .changeCurrentSettings = GuidFromText("{DD8057AB-AC8F-40A2-865E-ACEEA3ED82B4}"),
        .importSettings = GuidFromText("{60A4AC3F-F82C-4351-9457-F182BAB26122}"),
        .exportSettings = GuidFromText("{6A4BE9E7-5212-4330-B1C8-5AC6BB84C35C}"),
        .save = GuidFromText("{55DA8447-9510-42F3-99C1-8E06B86B49CC}"),
        .saveToAllAxes = GuidFromText("{5E839679-77F3-4E3E-85AA-7F386F6D145A}"),
        .refresh = GuidFromText("{0599AF6F-52F1-47C2-A34C-F6105922536D}"),
        .resetToDefaults = GuidFromText("{9B4F7740-0242-4F84-8491-40DF02B43BB6}"),
        .rename = GuidFromText("{A93F9511-661B-4105-88B1-BC0F3A79BCCB}"),
    };
    // Static because the returned span does not own its elements: a local vector would leave
    // callers with a dangling view. Being local to the function, it is also ready when static
    // initialization calls Commands through BuildCommandTable.
    static const std::vector<ItemCommand<CTrajectorySettings>> commands =
        SettingsCommandTable<CTrajectorySettings>(kIds);
    return commands;
}

bool CTrajectorySettings::BuildCommandTable() {
    return InsertCommands(Commands());
}

// The base class adds its entries first, and the same counter then goes to the builder used here.
// The base's result is not looked at; the answer is S_FALSE in every case.
HRESULT CTrajectorySettings::BuildPopupMenu(DWORD flags, IobEntryList* list, DWORD* counter) {
    CSettingsItem::BuildPopupMenu(flags, list, counter);
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CMenuBuilder menu(flags, list, counter);
    BuildSettingsPopupMenu(menu, Commands());
    return S_FALSE;
}

HRESULT CTrajectorySettings::BuildToolbar(DWORD flags, IobEntryList* list, DWORD* counter) {
    CSettingsItem::BuildToolbar(flags, list, counter);
    // Switches MFC to this module's state until the function returns, so resources are looked up
    // here and not in the host; the base call above runs before the switch.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CMenuBuilder toolbar(flags, list, counter);
    BuildSettingsToolbar(toolbar, Commands());
    return S_FALSE;
}
