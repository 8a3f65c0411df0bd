// The command face of a page's display: fixed entry points with COM calling convention through which
// the page's view hands the display its menu, context-menu, toolbar and command requests, each passed
// on to an operation that page classes override.
#pragma once

#include <obcommand.h>

class CobItemUITearoff {
public:
    CobItemUITearoff() = default;
    CobItemUITearoff(const CobItemUITearoff&) = delete;
    CobItemUITearoff& operator=(const CobItemUITearoff&) = delete;
    // The display is deleted through this.
    virtual ~CobItemUITearoff() = default;

    // The entry points. The fills give their build operation a counter starting at 0, so that it can
    // number its top-level entries with obAppendCommandEntry.
    STDMETHOD(FillMenu)(DWORD flags, IobEntryList* list);
    STDMETHOD(FillPopupMenu)(DWORD flags, IobEntryList* list);
    STDMETHOD(FillToolbar)(DWORD flags, IobEntryList* list);
    STDMETHOD(ExecCommand)(OBCOMMANDKEY key);
    STDMETHOD(QueryCommandStatus)(OBCOMMANDSTATUS* status);
    // S_FALSE; pages with command tables answer from their state map.
    STDMETHOD(GetCommandState)(OBCOMMANDKEY key, DWORD* state);
    STDMETHOD(SetCommandState)(OBCOMMANDKEY key, DWORD newState, DWORD* oldState);
    STDMETHOD(TearoffMethodA)(DWORD_PTR argument);
    STDMETHOD(TearoffMethodB)(DWORD_PTR argument);
    // S_OK whatever BuildAuxiliary answered.
    STDMETHOD(FillAuxiliary)(DWORD flags, IobEntryList* list);

    // The operations behind them; all answer S_FALSE. Pages with commands add their toolbar entries in
    // BuildToolbar and serve Exec and QueryStatus from their command tables.
    virtual HRESULT BuildMenu(DWORD flags, IobEntryList* list, DWORD* counter);
    virtual HRESULT BuildPopupMenu(DWORD flags, IobEntryList* list, DWORD* counter);
    virtual HRESULT BuildToolbar(DWORD flags, IobEntryList* list, DWORD* counter);
    virtual HRESULT Exec(OBCOMMANDKEY key);
    virtual HRESULT QueryStatus(OBCOMMANDSTATUS* status);
    virtual HRESULT BuildAuxiliary(DWORD flags, IobEntryList* list, DWORD* counter);
    virtual HRESULT TearoffHookB(DWORD_PTR argument);
    virtual HRESULT TearoffHookA(DWORD_PTR argument);
};
