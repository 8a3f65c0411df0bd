// The command sub-object of items and views: executes commands and reports their states, first
// through its owner's hooks, then through the extension handlers attached to it.
#pragma once

#include "framework/command_router.h"

#include <atlcom.h>
#include <obcommand.h>

class CobCommand : public virtual CComObjectRootEx<CComMultiThreadModel>,
                   public IobCommand2,
                   public CobRouter<IobCommand> {
public:
    // IobCommand2
    // Exec, then each extension handler; the first answer other than S_FALSE is returned.
    STDMETHOD(ExecCommand)(OBCOMMANDKEY key) override;
    // S_FALSE when QueryStatus handled the request; else S_OK when an extension handler answered S_OK.
    STDMETHOD(QueryCommandStatus)(OBCOMMANDSTATUS* status) override;
    // *state = 0, then the first extension handler offering IobCommand2 that answers S_OK.
    STDMETHOD(GetCommandState)(OBCOMMANDKEY key, DWORD* state) override;
    // *oldState = 0, then the first extension handler offering IobCommand2 that answers S_OK.
    STDMETHOD(SetCommandState)(OBCOMMANDKEY key, DWORD newState, DWORD* oldState) override;
    STDMETHOD(CommandMethodA)(DWORD_PTR argument) override;
    STDMETHOD(CommandMethodB)(DWORD_PTR argument) override;

    // The owner's hooks; all answer S_FALSE. Classes with command tables replace Exec and QueryStatus.
    virtual HRESULT Exec(OBCOMMANDKEY key);
    virtual HRESULT QueryStatus(OBCOMMANDSTATUS* status);
    virtual HRESULT CommandHookA(DWORD_PTR argument);
    virtual HRESULT CommandHookB(DWORD_PTR argument);

private:
    // Asks each extension handler that offers IobCommand2 until one answers S_OK.
    template <class Ask> HRESULT AskStateHandlers(Ask ask);
};
