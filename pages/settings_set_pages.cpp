/*
 * Hosts two configuration dialogs as pages: the Current Settings dialog and the Initialization
 * Preferences dialog. BuildView creates the page window, puts the dialog in it, gives it the board
 * ID and connects the page to store changes. After that, window messages apply, reload or reset
 * the dialog, and store changes update its name or values. Both pages keep the board ID they last
 * handed over, so that showing the page again passes on only a new one. The dialog may be missing,
 * and the handlers check for it before they use it.
 */
#include "pages/settings_set_pages.h"

#include "core/help_topics.h"
#include "core/page_messages.h"
#include "delay_load/axivaneconfig.h"
#include "framework/provider.h"
#include "pages/settings_classes.h"
#include "pages/settings_name.h"
#include "store/obs_pointers.h"
#include "tree/motion_item.h"

#include <algorithm>

namespace {

constexpr UINT kCurrentSettingsTemplate = 357;
constexpr UINT kPreferencesTemplate = 431;
constexpr SIZE kCurrentSettingsContent = {450, 360};
constexpr SIZE kPreferencesContent = {480, 420};
// How much shorter the indented lines of the Current Settings template are than the full-width ones.
constexpr int kIndentedLineShortening = 120;
// IobHost::NotifyItem's code for a changed name.
constexpr ULONG kNameChanged = 0x200;

// The classes whose changes reach the Initialization Preferences page.
constexpr GUID kPreferencesClasses[] = {StoreClass::Q62xLogicalDevice,
                                        StoreClass::Q61xLogicalDevice,
                                        StoreClass::Q65xLogicalDevice,
                                        StoreClass::TwoAxisLogicalDevice,
                                        GuidFromText("{3C6D2099-7D01-447D-9936-4A74032BE7D1}"),
                                        SettingsClass::AxisConfigurationExtra1,
                                        SettingsClass::AxisConfigurationExtra2,
                                        SettingsClass::AxisConfigurationExtra3};

// A page without an item counts as being on board 0.
ULONG BoardOf(CMotionItemUI* item) {
    return item ? item->GetBoardID() : 0;
}

} // namespace

// ---- Current Settings ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CLogicalDisplay, CDialogPage)
ON_MESSAGE(PageMessage::ApplyChanges, OnApplyChanges)
ON_MESSAGE(PageMessage::Refresh, OnIgnored)
ON_MESSAGE(PageMessage::ResetToDefaults, OnIgnored)
ON_MESSAGE(PageMessage::SettingsNameChanged, OnSettingsNameChanged)
ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CLogicalDisplay::CLogicalDisplay(CobItemUI* item)
    : CDialogPage(item, kCurrentSettingsContent, kCurrentSettingsContent, false) {}

// The order matters: the page window has to exist before the dialog is created in it, and the
// dialog before its lines can be recorded. The window is handed back even when there is no dialog,
// which leaves an empty page.
void CLogicalDisplay::BuildView(HWND parent, HWND* window) {
    CreatePageWindow(parent, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    m_boardId = BoardOf(m_pMotionItem);
    CLogicalSettingsDlg* dialog = CLogicalSettingsDlg_New(nullptr);
    m_pDialog = dialog;
    if (dialog) {
        dialog->Create(kCurrentSettingsTemplate, this);
        dialog->SetBoardID(m_boardId);
    }
    *window = m_hWnd;
    m_hPageWindow = m_hWnd;
    // PlaceSeparatorLines goes by position in this list: m_line3 to m_line5 land at indexes 2 to 4
    // and are the shortened ones. Reordering the list would shorten the wrong lines.
    if (dialog)
        CaptureDialogLayout({&dialog->m_line1, &dialog->m_line2, &dialog->m_line3, &dialog->m_line4,
                             &dialog->m_line5, &dialog->m_line6});
    ConnectObserver();
    if (dialog) {
        dialog->SetDisplayedName();
        // The callback belongs to CMainDisplay, so the page is handed over as that base and not as
        // its own class.
        dialog->SetCallbackFunction(&CMainDisplay::DialogCallback, static_cast<CMainDisplay*>(this));
    }
    SetHelpTopic(kTopicCurrentSettings);
}

// Stretches the lines to a new page width and keeps their left edge, top and height. At a width of
// 450 a full line is 450 less both margins long, and an indented one 330 less both margins.
void CLogicalDisplay::PlaceSeparatorLines(int cx) {
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const SeparatorLine& line = m_lines[i];
        const bool indented = i >= 2 && i <= 4;
        if (line.window && ::IsWindow(line.window->m_hWnd))
            line.window->MoveWindow(line.left, line.top,
                                    cx - 2 * Margin() - (indented ? kIndentedLineShortening : 0), line.height,
                                    TRUE);
    }
}

// Updates the dialog first and then tells the host, so that the new name can also be shown outside
// this page. Without a host or an item only the dialog is updated.
void CLogicalDisplay::OnNameChanged() {
    if (Dialog())
        Dialog()->SetDisplayedName();
    IobHost* host = CobProvider::GetHost();
    if (!host || !m_pItem)
        return;
    CBVIM record;
    m_pItem->GetMoniker(&record);
    host->NotifyItem(&record, kNameChanged, 0, 0, 0);
}

void CLogicalDisplay::OnSettingsChanged() {
    if (Dialog())
        Dialog()->SetSettingsType();
}

// The dialog saves its values first; the settings name is then committed from its edit control.
// Both message parameters are ignored, as this dialog takes no to-all-axes flag.
LRESULT CLogicalDisplay::OnApplyChanges(WPARAM, LPARAM) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (Dialog()) {
        Dialog()->OnApplyChanges();
        CommitSettingsName(m_pMotionItem, Dialog()->m_editSettingsName);
    }
    return 0;
}

// The WPARAM is the address of an ANSI string; a null one is ignored.
LRESULT CLogicalDisplay::OnSettingsNameChanged(WPARAM name, LPARAM) {
    if (Dialog() && name)
        Dialog()->SetSettingsName(reinterpret_cast<LPCSTR>(name));
    return 0;
}

// A board change is noticed only when the page is shown. If the item moves from board 2 to 5, the
// next showing calls SetBoardID(5) once, and later ones do nothing until the board changes again.
void CLogicalDisplay::OnShowWindow(BOOL show, UINT status) {
    CWnd::OnShowWindow(show, status);
    if (!show || !HasDialogWindow())
        return;
    const ULONG board = BoardOf(m_pMotionItem);
    if (board != m_boardId) {
        m_boardId = board;
        Dialog()->SetBoardID(board);
    }
}

// ---- Initialization Preferences -----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CInitializationPreferencesDisplay, CDialogPage)
ON_MESSAGE(PageMessage::ApplyChanges, OnApplyChanges)
ON_MESSAGE(PageMessage::Refresh, OnRefresh)
ON_MESSAGE(PageMessage::ResetToDefaults, OnResetToDefaults)
ON_MESSAGE(PageMessage::SettingsNameChanged, OnSettingsNameChanged)
ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CInitializationPreferencesDisplay::CInitializationPreferencesDisplay(CobItemUI* item)
    : CDialogPage(item, kPreferencesContent, {0, 0}) {}

// The board ID is read only when there is a dialog to take it. Here the observer is connected
// before the lines are recorded, and the lines are recorded from third to first.
void CInitializationPreferencesDisplay::BuildView(HWND parent, HWND* window) {
    CreatePageWindow(parent, WS_CHILD);
    InitializationPropertiesDlg* dialog = InitializationPropertiesDlg_New(nullptr);
    m_pDialog = dialog;
    if (dialog) {
        dialog->Create(kPreferencesTemplate, this);
        m_boardId = BoardOf(m_pMotionItem);
        dialog->SetBoardID(m_boardId);
    }
    *window = m_hWnd;
    m_hPageWindow = m_hWnd;
    ConnectObserver();
    if (dialog) {
        CaptureDialogLayout({&dialog->m_line3, &dialog->m_line2, &dialog->m_line1});
        dialog->SetDisplayedName();
        dialog->SetCallbackFunction(&CMainDisplay::DialogCallback, static_cast<CMainDisplay*>(this));
    }
    SetHelpTopic(kTopicInitializationPreferences);
}

// Reloads the dialog once for all changed attributes other than the name, however many there are.
// A name change updates the displayed name and brings a reload of its own. Two ordinary attributes
// thus give one reload, and two ordinary ones followed by the name give two.
void CInitializationPreferencesDisplay::OnObjectChanged(GUID objectId, ULONG count, const ULONG* attributes) {
    if (!IsWatchedObject(objectId))
        return;
    bool refreshed = false;
    for (ULONG i = 0; i < count && Dialog(); ++i) {
        if (attributes[i] == StoreAttribute::Name) {
            Dialog()->SetDisplayedName();
            RefreshDialog();
        } else if (!refreshed) {
            refreshed = true;
            RefreshDialog();
        }
    }
}

// Any failure of the store while the object's class is read drops the change.
bool CInitializationPreferencesDisplay::IsWatchedObject(const GUID& objectId) {
    // Without a configuration the class cannot be looked up, so the change is ignored.
    if (!m_pConfiguration)
        return false;
    GUID cls = GUID_NULL;
    try {
        IobsObjectPtr changed = IobsConfigurationPtr(m_pConfiguration).GetObject(objectId);
        // An ID that yields no object, as after a deletion, counts as not watched.
        if (!changed)
            return false;
        cls = changed.GetClass().GetID();
    } catch (const CobsException&) {
        return false;
    }
    // The class has to equal a listed one; a class derived from it would need its own entry.
    return std::find(std::begin(kPreferencesClasses), std::end(kPreferencesClasses), cls) !=
           std::end(kPreferencesClasses);
}

// Sets the module state itself, so it can be called from a window message as well as from a store
// change.
void CInitializationPreferencesDisplay::RefreshDialog() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (Dialog())
        Dialog()->Refresh();
}

// As on the Current Settings page, the dialog's values are saved before the name is committed.
LRESULT CInitializationPreferencesDisplay::OnApplyChanges(WPARAM, LPARAM) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (Dialog()) {
        Dialog()->OnApplyChanges();
        CommitSettingsName(m_pMotionItem, Dialog()->m_editSettingsName);
    }
    return 0;
}

LRESULT CInitializationPreferencesDisplay::OnRefresh(WPARAM, LPARAM) {
    RefreshDialog();
    return 0;
}

// Loads the defaults into the dialog without calling its apply operation.
LRESULT CInitializationPreferencesDisplay::OnResetToDefaults(WPARAM, LPARAM) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (Dialog())
        Dialog()->ResetToDefaults();
    return 0;
}

LRESULT CInitializationPreferencesDisplay::OnSettingsNameChanged(WPARAM name, LPARAM) {
    if (Dialog() && name)
        Dialog()->SetSettingsName(reinterpret_cast<LPCSTR>(name));
    return 0;
}

// The show flag is not looked at, so a new board ID is passed on when the page is hidden as well
// as when it is shown. The Current Settings page does so only when shown.
void CInitializationPreferencesDisplay::OnShowWindow(BOOL show, UINT status) {
    CWnd::OnShowWindow(show, status);
    if (!HasDialogWindow())
        return;
    const ULONG board = BoardOf(m_pMotionItem);
    if (board != m_boardId) {
        m_boardId = board;
        Dialog()->SetBoardID(board);
    }
}
