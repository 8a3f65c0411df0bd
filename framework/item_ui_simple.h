// The light base of objects that only route commands and build entries for a hosted display (the
// item views): the command sub-object, the status-text sub-object, and the menu, context-menu and
// toolbar entry points, which build the owner's entries without asking extension handlers.
#pragma once

#include "framework/command.h"
#include "framework/command_fill.h"

class CobDisplay;

class CobItemUISimple : public virtual CComObjectRootEx<CComMultiThreadModel>,
                        public CobCommand,
                        public CobStatusbar,
                        public IobMenu,
                        public IobPopupMenu,
                        public IobToolbar {
public:
    // The matching build operation with a counter starting at 0, and its answer.
    STDMETHOD(FillMenu)(DWORD flags, IobEntryList* list) override;
    STDMETHOD(FillPopupMenu)(DWORD flags, IobEntryList* list) override;
    STDMETHOD(FillToolbar)(DWORD flags, IobEntryList* list) override;

    // S_FALSE by default.
    virtual HRESULT BuildMenu(DWORD flags, IobEntryList* list, DWORD* counter);
    virtual HRESULT BuildPopupMenu(DWORD flags, IobEntryList* list, DWORD* counter);
    virtual HRESULT BuildToolbar(DWORD flags, IobEntryList* list, DWORD* counter);
    // The display whose window the object shows; null when none could be made.
    virtual CobDisplay* CreateDisplay() = 0;
};
