/*
 * Implements the tree item of one settings container, whose kind is read from the store in
 * Initialize and then decides its help topic and pages. Refresh and reset go out as page messages
 * for the item's record, while commands for the whole device are handed to the parent settings
 * set, with the container's own changes applied or saved first. Dispatch table, context menu and
 * toolbar are all built from the same Commands() list.
 */
#include "tree/motion_container.h"

#include "core/help_topics.h"
#include "core/page_messages.h"
#include "delay_load/axvinit.h"
#include "delay_load/quellant32.h"
#include "framework/provider.h"
#include "store/store_ids.h"
#include "tree/logical_device.h"
#include "tree/settings_commands.h"
#include "tree/shared_views.h"
#include "utility/guid_text.h"

#include <afxwin.h>

namespace {

// The kinds of container: the settings-type code of the pages.
enum : ULONG {
    kDigitalIO = 5,
    kADC = 7,
    kEncoder = 8,
    kPWM = 9,
    kControlLoop = 11,
    kBreakpointAndTrigger = 12,
};
constexpr ULONG kNotifyContainerChanged = 16;
constexpr ULONG kNotifyNameChanged = 0x200;

// The blank page of any other kind, with icon 1 of the host's resource library.
const ItemViewRow kBlankView = {
    .page = PageClass::CMotionContainerDisplay,
    .viewId = GuidFromText("{CB029372-AC4D-49BD-9415-73B02D05F7DF}"),
    .titleId = 7,
    .iconId = -1,
};

// Kinds 11 and 12 have no case of their own and share the general topic with unknown kinds.
const std::string& TopicOfKind(ULONG kind) {
    switch (kind) {
    case kDigitalIO:
        return kTopicDigitalIOSettings;
    case kADC:
        return kTopicADCSettings;
    case kEncoder:
        return kTopicEncoderSettings;
    case kPWM:
        return kTopicPWMSettings;
    default:
        return kTopicMotionIO;
    }
}

std::string ToAnsi(LPCWSTR text) {
    const int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    // The length includes the terminator, as the input length is -1: "Gain" gives 5. A failed
    // conversion leaves a single zero character, which reads as empty through c_str().
    std::string ansi(size > 0 ? static_cast<size_t>(size) : 1, '\0');
    if (size > 0)
        WideCharToMultiByte(CP_ACP, 0, text, -1, ansi.data(), size, nullptr, nullptr);
    return ansi;
}

} // namespace

// Fills the dispatch table during static initialization, before an item is created in normal use.
// Commands() builds its vector on first call, so the order of initialization does not matter to
// it.
const bool CMotionContainer::s_commandTableBuilt = CMotionContainer::BuildCommandTable();

CMotionContainer::CMotionContainer() : CItemCommandDispatch(kTopicMotionIO) {}

HRESULT CMotionContainer::Initialize(const GUID* objectId, IobsObject* object,
                                     IobsConfiguration* configuration, IobHost* host, CobProvider* provider) {
    // Read from the object passed in, ahead of the base class call, so kind and topic are set even
    // if that call fails.
    m_kind = ReadNumber(object, StoreAttribute::SettingsType);
    SetHelpTopic(TopicOfKind(m_kind));
    m_settingsNumber = 0;
    const HRESULT hr = CMotionItemUI::Initialize(objectId, object, configuration, host, provider);
    m_subId = ParentSubId();
    GetBoardID();
    // Cleared after GetBoardID has run, so a failed start leaves 0 whatever ParentSubId returned.
    if (FAILED(hr))
        m_subId = 0;
    return hr;
}

void CMotionContainer::SetModified(DWORD) {
    m_modified = 1;
    // A page that reacts to Refresh may report a modification again. The nested call still sets
    // the modified flag but sends nothing, which ends the recursion.
    if (m_refreshInProgress)
        return;
    m_refreshInProgress = 1;
    SendToPagesByRecord(PageMessage::Refresh);
    m_refreshInProgress = 0;
}

// The Filter Settings page of a Lumora controller belongs to its driver family 1000.
std::vector<ItemViewRow> CMotionContainer::OfferedViews() {
    switch (m_kind) {
    case kDigitalIO:
        return {kDigitalIOView};
    case kADC:
        return {kADCView};
    case kEncoder:
        return {kEncoderView};
    case kPWM:
        return {kPWMView};
    case kBreakpointAndTrigger:
        return {kBreakpointView};
    case kControlLoop: {
        ULONG controllerType = 0;
        AXVInit_Open();
        AXVInit_GetBoardAttribute(m_boardId, 0, AXVINIT_DEVICE_KIND, &controllerType);
        AXVInit_Close();
        ULONG family = 0;
        // The family is asked for Lumora controllers alone; for others it stays 0 and the
        // condition below is already true without it.
        if (controllerType == AXVINIT_KIND_LUMORA)
            quel_get_motion_board_info(static_cast<BYTE>(m_boardId), QUEL_INFO_DRIVER_FAMILY, &family);
        // The filter page is therefore missing in one case: a Lumora controller whose family is
        // not 1000.
        if (controllerType != AXVINIT_KIND_LUMORA || family == QUEL_FAMILY_1000)
            return {kControlLoopView, kFilterView, kTorqueView};
        return {kControlLoopView, kTorqueView};
    }
    default:
        return {kBlankView};
    }
}

void CMotionContainer::RefreshItem() {
    if (IobHost* host = CobProvider::GetHost())
        host->NotifyItem(&m_record, kNotifyContainerChanged, 0, 0, 0);
}

// The pages hear the new name only after the store has it: a refused name leaves them showing the
// stored one.
STDMETHODIMP CMotionContainer::Rename(LPCWSTR name) {
    // Kept in a local variable because the page message carries just a pointer to the characters,
    // which must stay valid until the send returns.
    const std::string ansi = name ? ToAnsi(name) : std::string();
    const HRESULT hr = CobItemUI::Rename(name);
    if (SUCCEEDED(hr) && name)
        SendToPagesByRecord(PageMessage::SettingsNameChanged, reinterpret_cast<WPARAM>(ansi.c_str()));
    // Sent for a refused name too, unlike the page message, which needs both success and a
    // non-null name.
    if (IobHost* host = CobProvider::GetHost())
        host->NotifyItem(&m_record, kNotifyNameChanged, 0, 0, 0);
    return hr;
}

void CMotionContainer::OnRefresh() {
    SendToPagesByRecord(PageMessage::Refresh);
}

void CMotionContainer::OnResetToDefaults() {
    SendToPagesByRecord(PageMessage::ResetToDefaults);
}

void CMotionContainer::OnInitializeDevice() {
    // Pending page changes are applied before the device is initialized; an unmodified container
    // skips the message.
    if (m_modified)
        SendToPagesByRecord(PageMessage::ApplyChanges);
    const CComPtr<CMotionItemUI> parent = GetParentItem();
    // The cast gives null for a missing parent as well as for one of another class, and the
    // command then ends here.
    if (auto* settingsSet = dynamic_cast<CLogicalDevice*>(parent.p))
        settingsSet->OnInitializeDevice();
}

template <class Forward> void CMotionContainer::SaveAndForward(Forward forward) {
    // Fetched before the save and held until the end, so the command goes to the parent the
    // container had when it started, and that item stays alive throughout.
    const CComPtr<CMotionItemUI> parent = GetParentItem();
    OnSave();
    if (auto* settingsSet = dynamic_cast<CLogicalDevice*>(parent.p))
        forward(*settingsSet);
}

void CMotionContainer::OnChangeCurrentSettings() {
    SaveAndForward([](CLogicalDevice& settingsSet) { settingsSet.OnChangeCurrentSettings(); });
}

void CMotionContainer::OnImportSettings() {
    SaveAndForward([](CLogicalDevice& settingsSet) { settingsSet.OnImportSettings(); });
}

void CMotionContainer::OnExportSettings() {
    SaveAndForward([](CLogicalDevice& settingsSet) { settingsSet.OnExportSettings(); });
}

std::span<const ItemCommand<CMotionContainer>> CMotionContainer::Commands() {
    constexpr SettingsCommandIds kIds = {
        .initializeDevice = GuidFromText("{98CA82DD-0DA9-435A-994D-470467B5EE88}"),
        .changeCurrentSettings = GuidFromText("{9B35DC87-3ADB-467E-8641-0B0A8B99461A}"),
        .importSettings = GuidFromText("{0031AD61-5087-4337-8B43-E22E3F0E0BAD}"),
        .exportSettings = GuidFromText("{D686B2A8-A9E6-4901-B8FB-ED987B51F8BF}"),
        .save = GuidFromText("{D836B7DD-33D4-441D-9A96-8DB719E9F2ED}"),
        .saveToAllAxes = GuidFromText("{7814BA98-90E1-4842-8B45-9945EC590BB8}"),
        .refresh = GuidFromText("{0D2E43B3-833C-413E-9188-4798B131D1F4}"),
        .resetToDefaults = GuidFromText("{179369B5-A658-4496-810B-45D97482CDA8}"),
        .rename = GuidFromText("{CA75EA68-1F6B-437D-943D-463D48575E42}"),
    };
    // Static because the function returns a span, which owns nothing: the vector has to outlive
    // every caller.
    static const std::vector<ItemCommand<CMotionContainer>> commands =
        SettingsCommandTable<CMotionContainer>(kIds);
    return commands;
}

bool CMotionContainer::BuildCommandTable() {
    return InsertCommands(Commands());
}

HRESULT CMotionContainer::BuildPopupMenu(DWORD flags, IobEntryList* list, DWORD* counter) {
    CSettingsItem::BuildPopupMenu(flags, list, counter);
    // Makes this module's MFC state current until the function returns, so that resources are
    // looked up in this module and not in the host program.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Continues from the counter as the base class left it, so these entries follow the ones added
    // there.
    CMenuBuilder menu(flags, list, counter);
    BuildSettingsPopupMenu(menu, Commands());
    return S_FALSE;
}

HRESULT CMotionContainer::BuildToolbar(DWORD flags, IobEntryList* list, DWORD* counter) {
    CSettingsItem::BuildToolbar(flags, list, counter);
    // Needed here for the same reason as in BuildPopupMenu: the toolbar's resources belong to this
    // module.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CMenuBuilder toolbar(flags, list, counter);
    BuildSettingsToolbar(toolbar, Commands());
    return S_FALSE;
}
