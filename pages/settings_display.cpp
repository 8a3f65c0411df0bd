#include "pages/settings_display.h"

#include "core/page_messages.h"
#include "framework/module_handles.h"
#include "tree/message_boxes.h"
#include "tree/motion_item.h"

#include <oleauto.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// "The new settings name could not be saved."
constexpr UINT kRenameFailedText = 600;

SIZE PageSizeOf(const SettingsPageRow& row) {
    return row.pageSizeFromContent ? row.content : SIZE{0, 0};
}

std::string Narrow(BSTR text) {
    const int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string ansi(size > 0 ? static_cast<size_t>(size) : 1, '\0');
    if (size > 0)
        WideCharToMultiByte(CP_ACP, 0, text, -1, ansi.data(), size, nullptr, nullptr);
    ansi.resize(ansi.size() - 1);
    return ansi;
}

BSTR Widen(const std::string& text) {
    const int size = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(size > 0 ? static_cast<size_t>(size) : 1, L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), size);
    return SysAllocString(wide.c_str());
}

// The item's name as an ANSI string; false when it has none.
bool ItemName(CMotionItemUI* item, std::string& name) {
    BSTR wide = nullptr;
    if (!item || FAILED(item->GetName(&wide)) || !wide)
        return false;
    name = Narrow(wide);
    SysFreeString(wide);
    return true;
}

std::string WindowText(CWnd& window) {
    const int length = window.m_hWnd ? window.GetWindowTextLength() : 0;
    std::vector<char> text(static_cast<size_t>(std::max(length, 0)) + 1, '\0');
    if (length > 0)
        window.GetWindowText(text.data(), length + 1);
    return text.data();
}

} // namespace

BEGIN_MESSAGE_MAP(CSettingsDisplay, CDialogPage)
ON_MESSAGE(PageMessage::ApplyChanges, OnApplyChanges)
ON_MESSAGE(PageMessage::Refresh, OnRefresh)
ON_MESSAGE(PageMessage::ResetToDefaults, OnResetToDefaults)
ON_MESSAGE(PageMessage::SettingsNameChanged, OnSettingsNameChanged)
ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CSettingsDisplay::CSettingsDisplay(CobItemUI* item, SettingsPage page)
    : CDialogPage(item, SettingsPageRowOf(page).content, PageSizeOf(SettingsPageRowOf(page))),
      m_row(SettingsPageRowOf(page)) {}

ULONG CSettingsDisplay::ItemNumber() const {
    if (!m_pMotionItem)
        return 0;
    return m_row.axisNumberAtCreation ? m_pMotionItem->SettingsNumber() : m_pMotionItem->SubId();
}

void CSettingsDisplay::BuildView(HWND parent, HWND* window) {
    CreatePageWindow(parent, WS_CHILD);
    CAxvSettingsDlg* dialog = m_row.dialog.create();
    m_pDialog = dialog;
    if (dialog) {
        dialog->Create(m_row.templateId, this);
        m_boardId = m_pMotionItem ? m_pMotionItem->GetBoardID() : 0;
        dialog->SetBoardID(m_boardId);
        if (m_row.axisNumberAtCreation && m_pMotionItem)
            dialog->SetAxisNumber(m_pMotionItem->SubId());
        if (m_row.setter != NumberSetter::NoSetter)
            SetIndexNumber(ItemNumber());
    }
    *window = m_hWnd;
    if (m_row.recordsWindow)
        m_hPageWindow = m_hWnd;
    if (m_row.layout == PageLayout::Default) {
        if (dialog)
            CaptureDialogLayout({&dialog->m_line3, &dialog->m_line2, &dialog->m_line1});
        ConnectObserver();
    } else {
        ConnectObserver();
        if (dialog)
            CaptureDialogLayout({&dialog->m_line1, &dialog->m_line3, &dialog->m_line2});
    }
    if (dialog) {
        if (m_settingsNumber != 0)
            dialog->SetDisplayedName();
        dialog->SetCallbackFunction(&CMainDisplay::DialogCallback, static_cast<CMainDisplay*>(this));
    }
    OnViewBuilt();
    if (m_row.topic && m_row.show != ShowForm::BoardThenTopic)
        SetHelpTopic(*m_row.topic);
}

void CSettingsDisplay::SetIndexNumber(ULONG number) {
    if (!m_row.dialog.setNumber)
        return;
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (Dialog())
        m_row.dialog.setNumber(Dialog(), number);
    m_settingsNumber = number;
    if (number == 0)
        LoadSettingsName();
}

BOOL CSettingsDisplay::IsIgnoredClass(const GUID& cls) {
    return std::find(m_row.ownClasses.begin(), m_row.ownClasses.end(), cls) == m_row.ownClasses.end();
}

void CSettingsDisplay::LoadSettingsName() {
    std::string name;
    if (Dialog() && ItemName(m_pMotionItem, name))
        Dialog()->SetSettingsName(name.c_str());
}

void CSettingsDisplay::CommitSettingsName() {
    if (!HasDialogWindow())
        return;
    const std::string edited = WindowText(Dialog()->m_editSettingsName);
    std::string current;
    if (edited.empty() || !ItemName(m_pMotionItem, current) ||
        std::strcmp(edited.c_str(), current.c_str()) == 0)
        return;
    BSTR name = Widen(edited);
    const HRESULT hr = m_pMotionItem->Rename(name);
    SysFreeString(name);
    if (FAILED(hr))
        AskQuestion(kRenameFailedText, kCaptionError, MB_OK | MB_ICONEXCLAMATION);
}

void CSettingsDisplay::RefreshDialog() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (Dialog())
        Dialog()->Refresh();
}

void CSettingsDisplay::OnNameChanged() {
    if (!m_row.refreshesOnNameChange) {
        LoadSettingsName();
    } else if (m_settingsNumber == 0) {
        LoadSettingsName();
        RefreshDialog();
    } else if (Dialog()) {
        Dialog()->SetDisplayedName();
    }
}

void CSettingsDisplay::OnSettingsChanged() {
    RefreshDialog();
}

LRESULT CSettingsDisplay::OnApplyChanges(WPARAM toAllAxes, LPARAM) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (Dialog())
        m_row.dialog.apply(Dialog(), static_cast<ULONG>(toAllAxes));
    if (m_settingsNumber == 0)
        CommitSettingsName();
    return 0;
}

LRESULT CSettingsDisplay::OnRefresh(WPARAM, LPARAM) {
    RefreshDialog();
    return 0;
}

LRESULT CSettingsDisplay::OnResetToDefaults(WPARAM, LPARAM) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (Dialog())
        Dialog()->ResetToDefaults();
    return 0;
}

LRESULT CSettingsDisplay::OnSettingsNameChanged(WPARAM name, LPARAM) {
    if (m_row.answersSettingsName && Dialog() && name)
        Dialog()->SetSettingsName(reinterpret_cast<LPCSTR>(name));
    return 0;
}

void CSettingsDisplay::OnShowWindow(BOOL show, UINT status) {
    CDialogPage::OnShowWindow(show, status);
    if (!show || !HasDialogWindow() || m_row.show == ShowForm::None)
        return;
    const ULONG board = m_pMotionItem ? m_pMotionItem->GetBoardID() : 0;
    if (board != m_boardId) {
        m_boardId = board;
        Dialog()->SetBoardID(board);
        if (m_row.show == ShowForm::BoardAndNumber)
            SetIndexNumber(ItemNumber());
    }
    if (m_row.show == ShowForm::BoardThenTopic && m_row.topic)
        SetHelpTopic(*m_row.topic);
}
