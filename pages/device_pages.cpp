/*
 * Builds four hardware pages, each a child window around one dialog from the configuration
 * library. Every BuildView follows the same order: page window, dialog object, board ID, dialog
 * window, then whatever needs that window, and last the help topic. The General and memory pages
 * size their dialog themselves through FillPage. The status and CANopen pages record their rules
 * and leave sizing, scrolling and painting to CDialogPage. Without a motion item the board ID is
 * 0, and a dialog that could not be made leaves an empty page.
 */
#include "pages/device_pages.h"

#include "core/help_topics.h"
#include "core/page_messages.h"
#include "delay_load/axivaneconfig.h"
#include "delay_load/axvinit.h"
#include "tree/motion_item.h"

namespace {

constexpr DWORD kPageStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
// General and the memory manager create their different dialog classes from this one template.
constexpr UINT kDeviceListTemplate = 107;
constexpr UINT kStatusTemplate = 344;
constexpr UINT kCANopenTemplate = 484;
// Passed as both the content extent and the first page step: a client area narrower than 545 or
// lower than 310 pixels gets a scroll bar in that direction.
constexpr SIZE kStatusContent = {545, 310};
constexpr SIZE kCANopenContent = {350, 200};

// The dialog and its list take the whole page.
void FillPage(CDialog* dialog, CListCtrl& list, int cx, int cy) {
    // The dialog object is stored before its window is created, so a size message can find the
    // object without a window.
    if (!dialog || !::IsWindow(dialog->m_hWnd))
        return;
    dialog->MoveWindow(0, 0, cx, cy, TRUE);
    if (::IsWindow(list.m_hWnd))
        list.MoveWindow(0, 0, cx, cy, TRUE);
}

// The board kind of a software controller selects the controller's own topic.
const std::string& GeneralTopicOf(ULONG board) {
    ULONG kind = 0;
    // Open and close bracket the single query, so every call leaves the library's opens and closes
    // balanced.
    AXVInit_Open();
    AXVInit_GetBoardAttribute(board, 0, AXVINIT_DEVICE_KIND, &kind);
    AXVInit_Close();
    return kind == AXVINIT_KIND_LUMORA ? kTopicGeneralLU : kTopicGeneral;
}

} // namespace

// General and Onboard Memory Manager fill the page with their dialog: they neither scroll nor paint
// a background of their own, so their maps pass over the dialog page's.
BEGIN_MESSAGE_MAP(CGeneralDisplay, CMotionDisplay)
ON_WM_SIZE()
ON_MESSAGE(PageMessage::ApplyChanges, OnApplyChanges)
ON_MESSAGE(PageMessage::Refresh, OnRefresh)
ON_MESSAGE(PageMessage::ResetToDefaults, OnResetToDefaults)
END_MESSAGE_MAP()

CGeneralDisplay::CGeneralDisplay(CobItemUI* item) : CDialogPage(item, {0, 0}, {0, 0}) {}

void CGeneralDisplay::BuildView(HWND parent, HWND* window) {
    CreatePageWindow(parent, kPageStyle);
    m_pDialog = CGeneralPropPage_New(nullptr);
    m_boardId = m_pMotionItem ? m_pMotionItem->GetBoardID() : 0;
    if (Dialog()) {
        // Both setters run before Create, so the dialog has its board and axis by the time it
        // initialises.
        Dialog()->SetBoardID(m_boardId);
        Dialog()->SetAxisNumber(m_pMotionItem ? m_pMotionItem->SubId() : 0);
        Dialog()->Create(kDeviceListTemplate, this);
        // Subclassing needs a window handle, so it has to follow Create.
        m_flickerFree.SubclassWindow(Dialog()->m_hWnd);
    }
    *window = m_hWnd;
    SetHelpTopic(GeneralTopicOf(m_boardId));
}

void CGeneralDisplay::OnSize(UINT type, int cx, int cy) {
    // Calls CWnd directly and so passes over CDialogPage::OnSize, which would size the dialog by
    // the scrolling rules.
    CWnd::OnSize(type, cx, cy);
    if (Dialog())
        FillPage(Dialog(), Dialog()->m_list, cx, cy);
}

LRESULT CGeneralDisplay::OnRefresh(WPARAM, LPARAM) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (Dialog())
        Dialog()->RefreshView();
    return 0;
}

BEGIN_MESSAGE_MAP(CMemoryUsageDisplay, CMotionDisplay)
ON_WM_SIZE()
END_MESSAGE_MAP()

CMemoryUsageDisplay::CMemoryUsageDisplay(CobItemUI* item) : CDialogPage(item, {0, 0}, {0, 0}) {}

void CMemoryUsageDisplay::BuildView(HWND parent, HWND* window) {
    CreatePageWindow(parent, kPageStyle);
    if (!m_pDialog)
        m_pDialog = CMemoryUsageDlg_New(nullptr);
    m_boardId = m_pMotionItem ? m_pMotionItem->GetBoardID() : 0;
    if (Dialog()) {
        // The setter is given a BYTE, so an ID keeps its value only from 0 to 255.
        Dialog()->SetBoardID(static_cast<BYTE>(m_boardId));
        Dialog()->Create(kDeviceListTemplate, this);
        m_flickerFree.SubclassWindow(Dialog()->m_hWnd);
    }
    *window = m_hWnd;
    SetHelpTopic(kTopicMemoryManager);
}

void CMemoryUsageDisplay::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    if (Dialog())
        FillPage(Dialog(), Dialog()->m_list, cx, cy);
}

// Both scrolling pages inherit this map: the three page messages end here with 0, while sizing,
// scrolling and painting go on to CDialogPage.
BEGIN_MESSAGE_MAP(CBoardStatusPage, CDialogPage)
ON_MESSAGE(PageMessage::ApplyChanges, OnPageMessage)
ON_MESSAGE(PageMessage::Refresh, OnPageMessage)
ON_MESSAGE(PageMessage::ResetToDefaults, OnPageMessage)
END_MESSAGE_MAP()

CStatusDisplay::CStatusDisplay(CobItemUI* item) : CBoardStatusPage(item, kStatusContent) {}

void CStatusDisplay::BuildView(HWND parent, HWND* window) {
    CreatePageWindow(parent, kPageStyle);
    CCommStatus* dialog = CCommStatus_New(nullptr);
    m_pDialog = dialog;
    m_boardId = m_pMotionItem ? m_pMotionItem->GetBoardID() : 0;
    if (dialog) {
        // Must precede Create, because the dialog reads the member while it initialises.
        dialog->m_boardId = m_boardId;
        dialog->Create(kStatusTemplate, this);
        // The rules have positions to record only once Create has made their windows.
        CaptureDialogLayout({&dialog->m_rule3, &dialog->m_rule2, &dialog->m_rule1});
        // CMainDisplay is not the page's first base, so its address differs from the page's own;
        // the cast hands over the address that belongs to that type.
        dialog->SetCallbackFunction(&CMainDisplay::DialogCallback, static_cast<CMainDisplay*>(this));
    }
    *window = m_hWnd;
    SetHelpTopic(kTopicStatus);
}

CCANopenSettingsDisplay::CCANopenSettingsDisplay(CobItemUI* item) : CBoardStatusPage(item, kCANopenContent) {}

void CCANopenSettingsDisplay::BuildView(HWND parent, HWND* window) {
    CreatePageWindow(parent, kPageStyle);
    CCANopenSettings* dialog = CCANopenSettings_New(nullptr);
    m_pDialog = dialog;
    m_boardId = m_pMotionItem ? m_pMotionItem->GetBoardID() : 0;
    if (dialog) {
        dialog->m_boardId = m_boardId;
        dialog->Create(kCANopenTemplate, this);
        CaptureDialogLayout({&dialog->m_rule1, &dialog->m_rule2});
        dialog->SetCallbackFunction(&CMainDisplay::DialogCallback, static_cast<CMainDisplay*>(this));
    }
    *window = m_hWnd;
    SetHelpTopic(kTopicCanSettings);
}
