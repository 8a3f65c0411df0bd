// The view of one property page: the COM object Ombrio holds for the page's tab. It answers the view's
// identity, creates the page's display and window when Ombrio first asks for the window (or when a
// menu, toolbar or status-text request arrives before that), and routes commands, menus, context
// menus and toolbars to the display. CobpItemViewT<T> (framework/item_view_t.h) adds the display of
// page class T.
#pragma once

#include "framework/command_dispatch.h"
#include "framework/display.h"
#include "framework/item_ui_simple.h"
#include "framework/item_view_entry.h"

#include <atlcom.h>
#include <obview.h>

class CobItemUI;

class CobpItemView : public CobCommandDispatch<CobpItemView, CobItemUISimple>,
                     public IobItemView2,
                     public CobpViewEntry {
public:
    BEGIN_COM_MAP(CobpItemView)
    COM_INTERFACE_ENTRY2(IobItemView, IobItemView2)
    COM_INTERFACE_ENTRY(IobItemView2)
    COM_INTERFACE_ENTRY(IobMenu)
    COM_INTERFACE_ENTRY(IobPopupMenu)
    COM_INTERFACE_ENTRY(IobToolbar)
    COM_INTERFACE_ENTRY2(IobCommand, IobCommand2)
    COM_INTERFACE_ENTRY(IobCommand2)
    COM_INTERFACE_ENTRY(IobStatusbar)
    END_COM_MAP()

    CobpItemView() = default;

    // Describes the view, once, right after it was created: the owning item (kept without a
    // reference), the view GUID, the name (the view takes the BSTR over), the flags, a shared icon and
    // a second key. The words of both keys are 0.
    void SetViewInfo(CobItemUI* owner, GUID viewId, BSTR name, DWORD flags, HICON image, GUID secondKey);

    // IobItemView2
    STDMETHOD(Init)(DWORD_PTR argument) override;
    STDMETHOD(GetViewID)(OBVIEWID* id) override;
    STDMETHOD(GetName)(BSTR* name) override;
    STDMETHOD(GetFlags)(DWORD* flags) override;
    STDMETHOD(GetImage)(HICON* image) override;
    // A view with a display moves its window to the parent. Otherwise it creates the display and lets
    // it create the window; a display whose window cannot be made is deleted again.
    STDMETHOD(CreateViewWindow)(HWND parent, HWND* window) override;
    // Destroys the window (the page deletes itself with it) and forgets window and display.
    STDMETHOD(DestroyViewWindow)() override;
    STDMETHOD(ViewMethodA)(DWORD_PTR a, DWORD_PTR b) override;
    STDMETHOD(DisplayNotifyA)() override;
    STDMETHOD(ActivateHelpTopic)() override;
    STDMETHOD(DisplayNotifyB)() override;
    STDMETHOD(DisplayNotifyC)() override;
    STDMETHOD(DisplayNotifyD)() override;
    STDMETHOD(DisplayNotifyE)() override;

    // The fills first make sure the view's window exists, asking Ombrio for it when there is none.
    STDMETHOD(FillMenu)(DWORD flags, IobEntryList* list) override;
    STDMETHOD(FillPopupMenu)(DWORD flags, IobEntryList* list) override;
    STDMETHOD(FillToolbar)(DWORD flags, IobEntryList* list) override;
    STDMETHOD(FillStatusbar)(DWORD flags, IobEntryList* list) override;

    // The display's entries, added at the top level of the list whatever level the list is at; the
    // list's level is restored afterwards. S_FALSE, so that extension handlers still contribute.
    HRESULT BuildMenu(DWORD flags, IobEntryList* list, DWORD* counter) override;
    HRESULT BuildPopupMenu(DWORD flags, IobEntryList* list, DWORD* counter) override;
    HRESULT BuildToolbar(DWORD flags, IobEntryList* list, DWORD* counter) override;

    // The class's command tables are empty; their one handler object passes commands and status
    // requests to the display.
    static bool BuildCommandTable();

    // The page's display, or null: none was made, or the page is gone because its window was
    // destroyed other than through DestroyViewWindow.
    CobDisplay* Display();
    HWND Window() const { return m_hWnd; }

protected:
    HWND m_hWnd = nullptr;
    CobItemUI* m_pOwner = nullptr;
    CobDisplay* m_pDisplay = nullptr;

private:
    void EnsureViewWindow(IUnknown* requestInterface);
    // Runs fill(display) with the list's level set to the top, when the view has a display.
    template <class LevelList, class Fill> void FillDisplayAtTopLevel(IobEntryList* list, Fill fill);

    static const bool s_commandTableBuilt;
};
