// The menu, context-menu, toolbar and status-text sub-objects of items: each fills Ombrio's entry
// list with its owner's entries (its build operation), then lets each extension handler add its own.
#pragma once

#include "framework/command_router.h"

#include <atlcom.h>
#include <obcommand.h>

// A fill answers E_POINTER without a list and S_OK otherwise, whatever the build operation and the
// extension handlers answered. The build operation gets a counter starting at 0 for
// obAppendCommandEntry; the extension handlers are asked with the flags plus OBFILL_ROUTED.

class CobMenu : public virtual CComObjectRootEx<CComMultiThreadModel>,
                public IobMenu,
                public CobRouter<IobMenu> {
public:
    STDMETHOD(FillMenu)(DWORD flags, IobEntryList* list) override;
    virtual HRESULT BuildMenu(DWORD flags, IobEntryList* list, DWORD* counter);
};

class CobPopupMenu : public virtual CComObjectRootEx<CComMultiThreadModel>,
                     public IobPopupMenu,
                     public CobRouter<IobPopupMenu> {
public:
    STDMETHOD(FillPopupMenu)(DWORD flags, IobEntryList* list) override;
    virtual HRESULT BuildPopupMenu(DWORD flags, IobEntryList* list, DWORD* counter);
};

class CobToolbar : public virtual CComObjectRootEx<CComMultiThreadModel>,
                   public IobToolbar,
                   public CobRouter<IobToolbar> {
public:
    STDMETHOD(FillToolbar)(DWORD flags, IobEntryList* list) override;
    virtual HRESULT BuildToolbar(DWORD flags, IobEntryList* list, DWORD* counter);
};

class CobStatusbar : public virtual CComObjectRootEx<CComMultiThreadModel>,
                     public IobStatusbar,
                     public CobRouter<IobStatusbar> {
public:
    STDMETHOD(FillStatusbar)(DWORD flags, IobEntryList* list) override;
    virtual HRESULT BuildStatusbar(DWORD flags, IobEntryList* list, DWORD* counter);
};
