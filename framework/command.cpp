/*
 * Passes commands and status queries first to the object's own hook and then to the routes, while
 * command states go to the routes alone. S_FALSE means that nobody has dealt with the request yet.
 * Execution stops at the first other answer, a failure included, whereas status and state calls
 * pass over failing routes until one answers S_OK.
 */
#include "framework/command.h"

STDMETHODIMP CobCommand::ExecCommand(OBCOMMANDKEY key) {
    HRESULT hr = Exec(key);
    if (hr != S_FALSE)
        return hr;
    for (IobCommand* route : Routes()) {
        hr = route->ExecCommand(key);
        if (hr != S_FALSE)
            return hr;
    }
    return S_FALSE;
}

STDMETHODIMP CobCommand::QueryCommandStatus(OBCOMMANDSTATUS* status) {
    if (QueryStatus(status) != S_FALSE)
        return S_FALSE;
    for (IobCommand* route : Routes())
        if (route->QueryCommandStatus(status) == S_OK)
            return S_OK;
    return S_FALSE;
}

template <class Ask> HRESULT CobCommand::AskStateHandlers(Ask ask) {
    for (IobCommand* route : Routes()) {
        // A route without IobCommand2 gives a null pointer here and is passed over, as it has no
        // state methods to ask.
        CComQIPtr<IobCommand2> handler(route);
        if (!handler)
            continue;
        if (ask(handler.p) == S_OK)
            return S_OK;
    }
    return S_FALSE;
}

STDMETHODIMP CobCommand::GetCommandState(OBCOMMANDKEY key, DWORD* state) {
    *state = 0;
    return AskStateHandlers([&](IobCommand2* handler) { return handler->GetCommandState(key, state); });
}

STDMETHODIMP CobCommand::SetCommandState(OBCOMMANDKEY key, DWORD newState, DWORD* oldState) {
    *oldState = 0;
    return AskStateHandlers(
        [&](IobCommand2* handler) { return handler->SetCommandState(key, newState, oldState); });
}

STDMETHODIMP CobCommand::CommandMethodA(DWORD_PTR argument) {
    return CommandHookA(argument);
}

STDMETHODIMP CobCommand::CommandMethodB(DWORD_PTR argument) {
    return CommandHookB(argument);
}

HRESULT CobCommand::Exec(OBCOMMANDKEY) {
    return S_FALSE;
}

HRESULT CobCommand::QueryStatus(OBCOMMANDSTATUS*) {
    return S_FALSE;
}

HRESULT CobCommand::CommandHookA(DWORD_PTR) {
    return S_FALSE;
}

HRESULT CobCommand::CommandHookB(DWORD_PTR) {
    return S_FALSE;
}
