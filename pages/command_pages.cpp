/*
 * Puts two dialogs of the configuration-dialog library into pages of the host, one for vector
 * spaces and one for sequences. BuildView creates the page window first, then the dialog inside
 * it, and connects the store observer last. From then on toolbar commands, page messages and store
 * changes are passed on to the dialog, and each handler does nothing when there is no dialog. Both
 * pages remember the board ID they last gave the dialog and compare it when the page's visibility
 * changes. The Sequence page also filters store changes by class and object before it refreshes.
 */
#include "pages/command_pages.h"

#include "core/help_topics.h"
#include "core/page_messages.h"
#include "delay_load/axivaneconfig.h"
#include "pages/settings_classes.h"
#include "store/obs_pointers.h"
#include "tree/motion_item.h"

#include <algorithm>

namespace {

constexpr DWORD kPageStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

// The classes whose changes reach the Sequence page.
constexpr GUID kSequenceClasses[] = {StoreClass::HomeIndexSettings,  StoreClass::TrajectorySettings,
                                     StoreClass::SettingsContainer,  StoreClass::Q62xLogicalDevice,
                                     StoreClass::Q61xLogicalDevice,  StoreClass::Q65xLogicalDevice,
                                     StoreClass::LumoraLogicalDevice};

// The dialog and its one control take the whole page.
void FillPage(CDialog* dialog, CWnd& control, int cx, int cy) {
    // The dialog fills the page from its top left corner, and the control gets the same size. The
    // control is checked separately because it can lack a window while the dialog has one.
    dialog->MoveWindow(0, 0, cx, cy, TRUE);
    if (::IsWindow(control.m_hWnd))
        control.MoveWindow(0, 0, cx, cy, TRUE);
}

GUID IdOf(const IobsObjectPtr& object) {
    return object ? object.GetID() : GUID_NULL;
}

} // namespace

// ---- Vector Spaces ------------------------------------------------------------------------------

const PageCommand CCoordinateSpaceDisplay::kConfigureVectorSpace = {
    GuidFromText("{46518141-9228-4718-9E8D-7FA2D32106FB}"), 328, 329, 807};
// The null entries put a separator on either side of the command.
const PageCommand* const CCoordinateSpaceDisplay::kToolbar[3] = {nullptr, &kConfigureVectorSpace, nullptr};
// Initialising this member is what registers the command at load. It stays below
// kConfigureVectorSpace because statics in one source file are initialised in order and the table
// is built from that GUID.
const bool CCoordinateSpaceDisplay::s_commandTableBuilt = CCoordinateSpaceDisplay::BuildCommandTable();

bool CCoordinateSpaceDisplay::BuildCommandTable() {
    ReserveCommandLists();
    return InsertCommand(kConfigureVectorSpace.command, &CCoordinateSpaceDisplay::OnAddAxisToCoordinateSpace);
}

// Both command pages fill the page with their dialog: they paint their background but answer no scroll
// message, so their maps pass over the dialog page's.
BEGIN_MESSAGE_MAP(CCoordinateSpaceDisplay, CMotionDisplay)
ON_MESSAGE(PageMessage::ApplyChanges, OnApplyChanges)
ON_MESSAGE(PageMessage::Refresh, OnRefresh)
ON_MESSAGE(PageMessage::ResetToDefaults, OnResetToDefaults)
ON_WM_SIZE()
ON_WM_SHOWWINDOW()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CCoordinateSpaceDisplay::CCoordinateSpaceDisplay(CobItemUI* item) : CCommandPage(item, {0, 0}, {0, 0}) {}

// The page window has to exist before the dialog, which is created as its child, and the dialog
// needs its window before it is given the board ID. Without a motion item the board ID is 0. The
// page window is handed back even when no dialog could be made.
void CCoordinateSpaceDisplay::BuildView(HWND parent, HWND* window) {
    CreatePageWindow(parent, kPageStyle);
    m_pDialog = CCoordinateSpaceDlg_New(nullptr);
    if (Dialog()) {
        m_boardId = m_pMotionItem ? m_pMotionItem->GetBoardID() : 0;
        Dialog()->Create(kTemplate, this);
        Dialog()->SetBoardID(static_cast<BYTE>(m_boardId));
    }
    *window = m_hWnd;
    m_hPageWindow = m_hWnd;
    ConnectObserver();
    SetHelpTopic(kTopicVectorSpaces);
}

void CCoordinateSpaceDisplay::OnAddAxisToCoordinateSpace() {
    if (Dialog())
        Dialog()->AddAxisToCoordinateSpace();
}

// Refreshes without asking what changed, unlike the Sequence page, which filters first.
void CCoordinateSpaceDisplay::OnSettingsChanged() {
    // Calls can arrive under the host's MFC module state; the switch makes this module's handle
    // maps and resources current until the method returns.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (Dialog())
        Dialog()->Refresh();
}

LRESULT CCoordinateSpaceDisplay::OnApplyChanges(WPARAM, LPARAM) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (Dialog())
        Dialog()->OnApplyChanges();
    return 0;
}

LRESULT CCoordinateSpaceDisplay::OnRefresh(WPARAM, LPARAM) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (Dialog())
        Dialog()->Refresh();
    return 0;
}

LRESULT CCoordinateSpaceDisplay::OnResetToDefaults(WPARAM, LPARAM) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (Dialog())
        Dialog()->ResetToDefaults();
    return 0;
}

// Calls CWnd directly, so no size handling of the page classes in between runs. The first WM_SIZE
// can arrive before BuildView has made the dialog, hence the check.
void CCoordinateSpaceDisplay::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    if (HasDialogWindow())
        FillPage(Dialog(), Dialog()->m_vectorSpaces, cx, cy);
}

// The item's board ID may change while the page is hidden, so it is compared on showing. If the
// dialog was given 1 and the item now reports 2, the dialog gets 2; an unchanged ID causes no
// call.
void CCoordinateSpaceDisplay::OnShowWindow(BOOL show, UINT status) {
    CWnd::OnShowWindow(show, status);
    if (!show || !HasDialogWindow())
        return;
    const ULONG board = m_pMotionItem ? m_pMotionItem->GetBoardID() : 0;
    if (board != m_boardId) {
        m_boardId = board;
        Dialog()->SetBoardID(static_cast<BYTE>(board));
    }
}

// ---- Sequence -----------------------------------------------------------------------------------

const PageCommand CFindSequenceSettingsDisplay::kAddReference = {
    GuidFromText("{8D640955-F99C-4CBE-A6A6-77567C8CA884}"), 555, 556, 789};
const PageCommand* const CFindSequenceSettingsDisplay::kToolbar[3] = {nullptr, &kAddReference, nullptr};
// As on the Vector Spaces page, this must stay below the command whose GUID it registers.
const bool CFindSequenceSettingsDisplay::s_commandTableBuilt =
    CFindSequenceSettingsDisplay::BuildCommandTable();

bool CFindSequenceSettingsDisplay::BuildCommandTable() {
    ReserveCommandLists();
    return InsertCommand(kAddReference.command, &CFindSequenceSettingsDisplay::OnAddReference);
}

BEGIN_MESSAGE_MAP(CFindSequenceSettingsDisplay, CMotionDisplay)
ON_MESSAGE(PageMessage::ApplyChanges, OnApplyChanges)
ON_MESSAGE(PageMessage::Refresh, OnRefresh)
ON_MESSAGE(PageMessage::ResetToDefaults, OnResetToDefaults)
ON_WM_SIZE()
ON_WM_SHOWWINDOW()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CFindSequenceSettingsDisplay::CFindSequenceSettingsDisplay(CobItemUI* item)
    : CCommandPage(item, {0, 0}, {0, 0}) {}

// Follows the same order as the Vector Spaces page, but also sets the displayed name once the
// board ID is known. The flicker-free wrapper takes over the dialog's window, so it can only be
// attached after Create.
void CFindSequenceSettingsDisplay::BuildView(HWND parent, HWND* window) {
    CreatePageWindow(parent, kPageStyle);
    m_pDialog = FindReferenceSettingsDlg_New(nullptr);
    if (Dialog()) {
        Dialog()->Create(kTemplate, this);
        m_boardId = m_pMotionItem ? m_pMotionItem->GetBoardID() : 0;
        Dialog()->SetBoardID(m_boardId);
        Dialog()->SetDisplayedName();
        m_flickerFree.SubclassWindow(Dialog()->m_hWnd);
    }
    *window = m_hWnd;
    ConnectObserver();
    SetHelpTopic(kTopicFindSequence);
}

void CFindSequenceSettingsDisplay::OnAddReference() {
    if (Dialog())
        Dialog()->AddReference();
}

// True for a class that is not in kSequenceClasses: the list names what passes, not what is
// ignored.
BOOL CFindSequenceSettingsDisplay::IsIgnoredClass(const GUID& cls) {
    return std::find(std::begin(kSequenceClasses), std::end(kSequenceClasses), cls) ==
           std::end(kSequenceClasses);
}

// Any failure of the store while the change is examined drops it.
void CFindSequenceSettingsDisplay::OnObjectChanged(GUID objectId, ULONG count, const ULONG* attributes) {
    bool passes = false;
    try {
        passes = PassesFilter(objectId);
    } catch (const CobsException&) {
        return;
    }
    // Dispatching stays outside the try block, so the catch covers the filter alone and not errors
    // raised while the dialog updates.
    if (passes)
        DispatchAttributes(count, attributes);
}

// Decides whether a changed object concerns this page. Without an own stored object, a
// configuration or the changed object itself, the answer is no. Home and index settings must
// belong to this page; the other listed classes pass whichever object changed.
bool CFindSequenceSettingsDisplay::PassesFilter(const GUID& objectId) {
    IobsObject* ownObject = m_pMotionItem ? m_pMotionItem->StoredObject() : nullptr;
    if (!ownObject)
        return false;
    IobsObjectPtr own(ownObject);
    GUID parentId = GUID_NULL;
    {
        // Only the parent's ID is needed later, so the pointer is let go at the end of the block.
        // Without a parent the ID stays GUID_NULL.
        const IobsObjectPtr parent = GetParentObject(own);
        parentId = IdOf(parent);
    }
    const GUID ownId = own.GetID();
    if (!m_pConfiguration)
        return false;
    IobsObjectPtr changed = IobsConfigurationPtr(m_pConfiguration).GetObject(objectId);
    if (!changed)
        return false;
    const GUID changedClass = changed.GetClass().GetID();
    const GUID ownClass = own.GetClass().GetID();
    // When the page's own object is a settings container, the home and index settings are expected
    // in its parent, otherwise in the object itself. For a container C under P, a change to P
    // passes this test and one to a sibling Q is dropped.
    if (changedClass == StoreClass::HomeIndexSettings &&
        objectId != (ownClass == StoreClass::SettingsContainer ? parentId : ownId))
        return false;
    return !IsIgnoredClass(changedClass);
}

// Other attributes share one refresh per notification, while each Name or AxisObjects entry is
// handled every time. For {other, Name, AxisObjects, other} the calls are a refresh, the name with
// a second refresh, RefreshOnAxesChanged, then nothing. The dialog is looked up again before each
// entry, so the loop ends if it has gone.
void CFindSequenceSettingsDisplay::DispatchAttributes(ULONG count, const ULONG* attributes) {
    bool refreshed = false;
    for (ULONG i = 0; i < count && Dialog(); ++i) {
        if (attributes[i] == StoreAttribute::Name) {
            Dialog()->SetDisplayedName();
            RefreshDialog();
        } else if (attributes[i] == StoreAttribute::AxisObjects) {
            Dialog()->RefreshOnAxesChanged();
        } else if (!refreshed) {
            refreshed = true;
            RefreshDialog();
        }
    }
}

void CFindSequenceSettingsDisplay::RefreshDialog() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (Dialog())
        Dialog()->Refresh();
}

// The message's first parameter goes to the dialog as its argument; the Vector Spaces page ignores
// it.
LRESULT CFindSequenceSettingsDisplay::OnApplyChanges(WPARAM toAllAxes, LPARAM) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (Dialog())
        Dialog()->OnApplyChanges(static_cast<ULONG>(toAllAxes));
    return 0;
}

LRESULT CFindSequenceSettingsDisplay::OnRefresh(WPARAM, LPARAM) {
    RefreshDialog();
    return 0;
}

LRESULT CFindSequenceSettingsDisplay::OnResetToDefaults(WPARAM, LPARAM) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (Dialog())
        Dialog()->ResetToDefaults();
    return 0;
}

void CFindSequenceSettingsDisplay::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    if (!HasDialogWindow() || m_busy)
        return;
    // MoveWindow sends its size messages before it returns. The flag makes a nested call to this
    // handler stop after the CWnd part instead of laying out again.
    m_busy = TRUE;
    FillPage(Dialog(), Dialog()->m_sequence, cx, cy);
    m_busy = FALSE;
}

// Compares the board ID on hiding as well as on showing, whereas the Vector Spaces page does so
// only on showing.
void CFindSequenceSettingsDisplay::OnShowWindow(BOOL show, UINT status) {
    CWnd::OnShowWindow(show, status);
    if (!HasDialogWindow())
        return;
    const ULONG board = m_pMotionItem ? m_pMotionItem->GetBoardID() : 0;
    if (board != m_boardId) {
        m_boardId = board;
        Dialog()->SetBoardID(board);
    }
}
