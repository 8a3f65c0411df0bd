/*
 * Turns the commands and notifications of a settings item into messages for its open pages or into
 * calls on its parent item. Refresh and reset end at the pages, while Initialize Device and the
 * change, import and export commands are passed on to the parent when there is one. The host is
 * looked up anew for each message, and without a host the message is dropped. InitializeSettings
 * fills in the settings number and the sub-id.
 */
#include "tree/settings_item.h"

#include "core/module_paths.h"
#include "core/page_messages.h"
#include "framework/provider.h"

#include <afxwin.h>

#include <optional>

namespace {

constexpr LONG kClosedIcon = 116;
constexpr LONG kOpenIcon = 122;
constexpr DWORD kSettingsItemState = 0x04;

} // namespace

CSettingsItem::CSettingsItem(const std::string& topic) {
    m_iconIds[0] = kClosedIcon;
    m_iconIds[1] = kOpenIcon;
    SetHelpTopic(topic);
    // Added with OR, so that state bits already set stay.
    m_state |= kSettingsItemState;
}

// One allocation at most: none when the text it replaces has the room.
void CSettingsItem::SetHelpTopic(const std::string& topic) {
    const std::string& file = GetModuleHelpFile();
    m_helpText0.reserve(file.size() + topic.size());
    m_helpText0.assign(file).append(topic);
}

// The mark goes before the save, so whatever OnSave calls already finds the item unmodified.
void CSettingsItem::OnApply(DWORD) {
    m_modified = 0;
    OnSave();
}

HRESULT CSettingsItem::CreateViews(ULONG kind, std::vector<CComPtr<IUnknown>>& views) {
    const HRESULT hr = CMotionItemUI::CreateViews(kind, views);
    if (FAILED(hr))
        return hr;
    if (!RequestsPropertyViews(kind))
        return S_OK;
    for (const ItemViewRow& row : OfferedViews())
        AppendItemView(this, row, views);
    return S_OK;
}

void CSettingsItem::OnRename() {
    if (IobHost* host = CobProvider::GetHost())
        host->BeginRename(m_objectId);
}

void CSettingsItem::OnRefresh() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    SendToPagesById(PageMessage::Refresh);
}

void CSettingsItem::OnResetToDefaults() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    SendToPagesById(PageMessage::ResetToDefaults);
}

// The parent gets the command whether or not this item was modified, and the mark stays set
// afterwards. The optional cursor lives to the end of the block, so it covers the page message.
void CSettingsItem::OnInitializeDevice() {
    if (m_modified) {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        std::optional<CWaitCursor> wait;
        if (m_waitCursorOnInitialize)
            wait.emplace();
        SendToPagesById(PageMessage::ApplyChanges);
    }
    if (const CComPtr<CMotionItemUI> parent = GetParentItem())
        parent->OnInitializeDevice();
}

// The parent is fetched first and its reference held across the save; without a parent the pages
// still save and the command ends here.
template <class Forward> void CSettingsItem::SaveAndForward(Forward forward) {
    const CComPtr<CMotionItemUI> parent = GetParentItem();
    OnSave();
    if (parent)
        forward(*parent);
}

void CSettingsItem::OnChangeCurrentSettings() {
    SaveAndForward([](CMotionItemUI& parent) { parent.OnChangeCurrentSettings(); });
}

void CSettingsItem::OnImportSettings() {
    SaveAndForward([](CMotionItemUI& parent) { parent.OnImportSettings(); });
}

void CSettingsItem::OnExportSettings() {
    SaveAndForward([](CMotionItemUI& parent) { parent.OnExportSettings(); });
}

// The settings number is set even when the base fails; the parent is asked for its sub-id only
// after the base has succeeded.
HRESULT CSettingsItem::InitializeSettings(ULONG numberAttribute, const GUID* objectId, IobsObject* object,
                                          IobsConfiguration* configuration, IobHost* host,
                                          CobProvider* provider) {
    m_settingsNumber = ReadNumber(object, numberAttribute);
    const HRESULT hr = CMotionItemUI::Initialize(objectId, object, configuration, host, provider);
    m_subId = FAILED(hr) ? 0 : ParentSubId();
    return hr;
}

ULONG CSettingsItem::ReadNumber(IobsObject* object, ULONG attribute) {
    ULONG value = 0;
    return object && SUCCEEDED(object->GetU32(attribute, &value)) ? value : 0;
}

ULONG CSettingsItem::ParentSubId() {
    const CComPtr<CMotionItemUI> parent = GetParentItem();
    return parent ? parent->SubId() : 0;
}

void CSettingsItem::SendToPagesById(UINT message, WPARAM wParam) {
    if (IobHost* host = CobProvider::GetHost())
        host->SendViewMessageById(m_objectId, message, wParam, 0);
}

void CSettingsItem::SendToPagesByRecord(UINT message, WPARAM wParam) {
    if (IobHost* host = CobProvider::GetHost())
        host->SendViewMessageByRecord(&m_record, message, wParam, 0);
}

// The pages receive the caller's pointer itself, so the text must stay valid while they read it.
void CSettingsItem::RelayRename(LPCSTR name, HWND pageWindow) {
    if (IobHost* host = CobProvider::GetHost())
        host->SendViewMessageByWindow(pageWindow, PageMessage::SettingsNameChanged,
                                      reinterpret_cast<WPARAM>(name), 0);
}
