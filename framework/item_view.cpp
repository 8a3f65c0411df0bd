/*
 * Puts a display behind a view: it is made when a window is first asked for, and commands,
 * notifications and fills go to it while it lasts. The display pointer and the window handle
 * belong together, and Display() drops both once the window is gone, so methods ask it instead of
 * reading the field. Menu, context-menu and toolbar fills first see to a window, then go through
 * the base class back to the Build overrides here, where the display adds its entries.
 */
#include "framework/item_view.h"

#include "framework/provider.h"

#include <memory>

namespace {

// Set in the flags of the fills the view hands to its display.
constexpr DWORD kFillThroughView = 0x8;

// The one handler object behind the view's empty command tables: the display's answer, or E_FAIL for a
// view without a display.
class CobpDisplayForwarder : public OmbrioCmdHandler<CobpItemView> {
public:
    HRESULT Exec(CobpItemView* view, OBCOMMANDKEY key) override {
        CobDisplay* display = view->Display();
        return display ? display->ExecCommand(key) : E_FAIL;
    }
    HRESULT QueryStatus(CobpItemView* view, OBCOMMANDSTATUS* status) override {
        CobDisplay* display = view->Display();
        return display ? display->QueryCommandStatus(status) : E_FAIL;
    }
};

} // namespace

// The initialiser is there for its effect: it registers the handler when the module's statics are
// set up, without any view having to ask.
const bool CobpItemView::s_commandTableBuilt = CobpItemView::BuildCommandTable();

bool CobpItemView::BuildCommandTable() {
    ReserveCommandLists();
    // The list owns this one handler, which serves every view; it therefore keeps no state and
    // gets the view with each call.
    GetHandlerList().push_back(std::make_unique<CobpDisplayForwarder>());
    return true;
}

void CobpItemView::SetViewInfo(CobItemUI* owner, GUID viewId, BSTR name, DWORD flags, HICON image,
                               GUID secondKey) {
    m_pOwner = owner;
    m_viewId = OBVIEWID{viewId, 0};
    // The view takes over the string and frees the one it had. The same pointer passed again is
    // kept, as freeing it would leave m_name dangling.
    if (m_name && m_name != name)
        SysFreeString(m_name);
    m_name = name;
    m_flags = flags;
    m_image = image;
    m_secondKey = OBVIEWID{secondKey, 0};
}

CobDisplay* CobpItemView::Display() {
    // A display without a window handle is kept, since that is its state while CreateView runs. A
    // dead window makes the view forget the display, not delete it.
    if (m_pDisplay && m_hWnd && !IsWindow(m_hWnd)) {
        m_pDisplay = nullptr;
        m_hWnd = nullptr;
    }
    return m_pDisplay;
}

STDMETHODIMP CobpItemView::Init(DWORD_PTR) {
    return S_OK;
}

STDMETHODIMP CobpItemView::GetViewID(OBVIEWID* id) {
    if (!id)
        return E_POINTER;
    *id = m_viewId;
    return S_OK;
}

// The caller gets a copy of its own to free; a view without a name gives null and still S_OK.
STDMETHODIMP CobpItemView::GetName(BSTR* name) {
    if (!name)
        return E_POINTER;
    *name = m_name ? SysAllocString(m_name) : nullptr;
    return S_OK;
}

STDMETHODIMP CobpItemView::GetFlags(DWORD* flags) {
    if (!flags)
        return E_POINTER;
    *flags = m_flags;
    return S_OK;
}

// Hands out the view's own handle, not a copy of the icon.
STDMETHODIMP CobpItemView::GetImage(HICON* image) {
    if (!image)
        return E_POINTER;
    *image = m_image;
    return S_OK;
}

STDMETHODIMP CobpItemView::CreateViewWindow(HWND parent, HWND* window) {
    if (!window)
        return E_POINTER;
    // A view has one window at most: a further call moves the existing one to the new parent.
    if (Display()) {
        SetParent(m_hWnd, parent);
        *window = m_hWnd;
        return S_OK;
    }
    CobDisplay* display = CreateDisplay();
    if (!display)
        return E_FAIL;
    // Set before CreateView, so that calls which come back to the view while the window is being
    // made already find the display.
    m_pDisplay = display;
    const HRESULT hr = display->CreateView(parent, window);
    if (FAILED(hr)) {
        delete display;
        m_pDisplay = nullptr;
    }
    m_hWnd = *window;
    return hr;
}

STDMETHODIMP CobpItemView::DestroyViewWindow() {
    DestroyWindow(m_hWnd);
    // Cleared together with the display, so that the next CreateViewWindow makes a new pair.
    m_hWnd = nullptr;
    m_pDisplay = nullptr;
    return S_OK;
}

STDMETHODIMP CobpItemView::ViewMethodA(DWORD_PTR, DWORD_PTR) {
    return S_OK;
}

STDMETHODIMP CobpItemView::DisplayNotifyA() {
    CobDisplay* display = Display();
    return display ? display->DisplayNotifyA() : S_OK;
}

STDMETHODIMP CobpItemView::ActivateHelpTopic() {
    if (CobDisplay* display = Display())
        display->ActivateHelpTopic();
    return S_OK;
}

// The display's own answer, if it has one, does not reach the caller.
STDMETHODIMP CobpItemView::DisplayNotifyB() {
    if (CobDisplay* display = Display())
        display->DisplayNotifyB();
    return S_OK;
}

STDMETHODIMP CobpItemView::DisplayNotifyC() {
    CobDisplay* display = Display();
    return display ? display->DisplayNotifyC() : S_OK;
}

STDMETHODIMP CobpItemView::DisplayNotifyD() {
    CobDisplay* display = Display();
    return display ? display->DisplayNotifyD() : S_OK;
}

// Without a display this one answers E_NOTIMPL, where the other notifications give S_OK.
STDMETHODIMP CobpItemView::DisplayNotifyE() {
    CobDisplay* display = Display();
    return display ? display->DisplayNotifyE() : E_NOTIMPL;
}

// Without a window Ombrio is asked first: it may create the window itself, or answer the parent in
// place of the interface pointer. Then the view's own CreateViewWindow, which only moves an existing
// window to the parent it has.
void CobpItemView::EnsureViewWindow(IUnknown* requestInterface) {
    // Called for its effect: it clears the handle of a dead window, on which the test of m_hWnd
    // below relies.
    Display();
    void* slot = requestInterface;
    if (!m_hWnd)
        if (IobHost* host = CobProvider::GetHost())
            host->EnsureViewWindow(&slot);
    // m_hWnd is read again because the host may have called back into CreateViewWindow and set it.
    HWND parent = m_hWnd ? GetParent(m_hWnd) : static_cast<HWND>(slot);
    HWND window = nullptr;
    CreateViewWindow(parent, &window);
}

STDMETHODIMP CobpItemView::FillMenu(DWORD flags, IobEntryList* list) {
    if (!list)
        return E_POINTER;
    // The cast names one interface, since the class reaches IUnknown through several bases and a
    // plain `this` would be ambiguous.
    EnsureViewWindow(static_cast<IobMenu*>(this));
    return CobItemUISimple::FillMenu(flags, list);
}

STDMETHODIMP CobpItemView::FillPopupMenu(DWORD flags, IobEntryList* list) {
    if (!list)
        return E_POINTER;
    EnsureViewWindow(static_cast<IobPopupMenu*>(this));
    return CobItemUISimple::FillPopupMenu(flags, list);
}

STDMETHODIMP CobpItemView::FillToolbar(DWORD flags, IobEntryList* list) {
    if (!list)
        return E_POINTER;
    EnsureViewWindow(static_cast<IobToolbar*>(this));
    return CobItemUISimple::FillToolbar(flags, list);
}

STDMETHODIMP CobpItemView::FillStatusbar(DWORD flags, IobEntryList* list) {
    if (!list)
        return E_POINTER;
    EnsureViewWindow(static_cast<IobStatusbar*>(this));
    // Unlike the three fills above, this one has no Build override in the view to come back to.
    return CobStatusbar::FillStatusbar(flags, list);
}

// A list without levels takes the display's entries where it is.
template <class LevelList, class Fill>
void CobpItemView::FillDisplayAtTopLevel(IobEntryList* list, Fill fill) {
    // Null when the list does not offer the interface, which is how a list without levels is
    // recognised.
    CComQIPtr<LevelList> levels(list);
    if (CobDisplay* display = Display()) {
        if (levels) {
            OBCOMMANDKEY previous{};
            // The key in force is saved here and put back after the fill, so entries the caller
            // adds later go where it had them.
            levels->SetParentKey(OBCOMMANDKEY{}, &previous);
            fill(display);
            levels->SetParentKey(previous, nullptr);
        } else {
            fill(display);
        }
    }
}

HRESULT CobpItemView::BuildMenu(DWORD flags, IobEntryList* list, DWORD* counter) {
    CobItemUISimple::BuildMenu(flags, list, counter);
    // The display gets the caller's flags with 0x8 added, so 0x1 arrives as 0x9; the counter is
    // not passed on.
    FillDisplayAtTopLevel<IobEntryList2>(
        list, [&](CobDisplay* display) { display->FillMenu(flags | kFillThroughView, list); });
    // S_FALSE whether or not the display added entries, as its answer is not looked at.
    return S_FALSE;
}

HRESULT CobpItemView::BuildPopupMenu(DWORD flags, IobEntryList* list, DWORD* counter) {
    CobItemUISimple::BuildPopupMenu(flags, list, counter);
    FillDisplayAtTopLevel<IobEntryList2>(
        list, [&](CobDisplay* display) { display->FillPopupMenu(flags | kFillThroughView, list); });
    return S_FALSE;
}

HRESULT CobpItemView::BuildToolbar(DWORD flags, IobEntryList* list, DWORD* counter) {
    CobItemUISimple::BuildToolbar(flags, list, counter);
    // Toolbar lists offer their levels through an interface of their own, hence the other template
    // argument.
    FillDisplayAtTopLevel<IobToolbarList2>(
        list, [&](CobDisplay* display) { display->FillToolbar(flags | kFillThroughView, list); });
    return S_FALSE;
}
