/*
 * Runs a settings page from the table row it was constructed with. BuildView makes the page
 * window, the dialog inside it and the store observer; after that, messages and store changes are
 * passed on to the dialog. Settings number 0 stands for named settings, whose name is loaded from
 * the item and written back on apply, while other numbers have the dialog show its own displayed
 * name. The dialog pointer can be null, so the handlers test it first.
 */
#include "pages/settings_display.h"

#include "core/page_messages.h"
#include "framework/module_handles.h"
#include "pages/settings_name.h"
#include "tree/motion_item.h"

#include <algorithm>
#include <string>

namespace {

SIZE PageSizeOf(const SettingsPageRow& row) {
    return row.pageSizeFromContent ? row.content : SIZE{0, 0};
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

// Rows that set the axis number at creation go by the settings number, the others by the sub-id.
// Without an item the result is 0.
ULONG CSettingsDisplay::ItemNumber() const {
    if (!m_pMotionItem)
        return 0;
    return m_row.axisNumberAtCreation ? m_pMotionItem->SettingsNumber() : m_pMotionItem->SubId();
}

void CSettingsDisplay::BuildView(HWND parent, HWND* window) {
    // The page window must exist first, as it becomes the dialog's parent.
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
        // In rows with a setter, number 0 has already had its name loaded by SetIndexNumber.
        if (m_settingsNumber != 0)
            dialog->SetDisplayedName();
        dialog->SetCallbackFunction(&CMainDisplay::DialogCallback, static_cast<CMainDisplay*>(this));
    }
    OnViewBuilt();
    // A BoardThenTopic page sets its topic in OnShowWindow instead, each time it is shown.
    if (m_row.topic && m_row.show != ShowForm::BoardThenTopic)
        SetHelpTopic(*m_row.topic);
}

void CSettingsDisplay::SetIndexNumber(ULONG number) {
    // Without a setter the number stays 0, so such a page is treated as having named settings.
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
    if (Dialog() && ItemSettingsName(m_pMotionItem, name))
        Dialog()->SetSettingsName(name.c_str());
}

void CSettingsDisplay::CommitSettingsName() {
    // The leading :: picks the free function; the plain name would find this method and call it
    // with the wrong arguments.
    if (HasDialogWindow())
        ::CommitSettingsName(m_pMotionItem, Dialog()->m_editSettingsName);
}

void CSettingsDisplay::RefreshDialog() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (Dialog())
        Dialog()->Refresh();
}

// A row that does not refresh on a name change takes the new name alone. Otherwise named settings
// also refresh the dialog, and numbered ones only renew the displayed name.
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

// The WPARAM carries the address of an ANSI string; a null one is ignored.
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
    // If the page was built for board 1 and the item now reports 2, the dialog gets 2 once;
    // showing the page again passes nothing until the board differs.
    if (board != m_boardId) {
        m_boardId = board;
        Dialog()->SetBoardID(board);
        if (m_row.show == ShowForm::BoardAndNumber)
            SetIndexNumber(ItemNumber());
    }
    if (m_row.show == ShowForm::BoardThenTopic && m_row.topic)
        SetHelpTopic(*m_row.topic);
}
