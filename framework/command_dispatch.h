// The command-table dispatch of a class T with commands: two static tables from command key to entry
// (execution and status), a static route list and handler list behind them, and a per-object map of
// command states. T derives from CobCommandDispatch<T, Base>, where Base is the class whose command
// operations T replaces (a class derived from CobCommand), and fills its tables in a static
// BuildCommandTable that a file-scope initialiser of T's source file runs once at load:
//
//     class CMyItem : public CobCommandDispatch<CMyItem, CobItemUI> {
//     public:
//         static bool BuildCommandTable();
//         void OnSave();
//         void OnUpdateSave(OBCOMMANDSTATUS* status);
//     private:
//         static const bool s_commandTableBuilt;
//     };
//
//     const bool CMyItem::s_commandTableBuilt = CMyItem::BuildCommandTable();
//     bool CMyItem::BuildCommandTable() {
//         ReserveCommandLists();
//         return InsertCommand(kSaveCommand, &CMyItem::OnSave) &&
//                InsertStatus(kSaveCommand, &CMyItem::OnUpdateSave);
//     }
#pragma once

#include "framework/command.h"
#include "framework/command_key.h"
#include "framework/command_key_table.h"
#include "framework/command_table.h"
#include "framework/exception_result.h"
#include "framework/provider.h"

#include <afxwin.h>

#include <memory>
#include <utility>
#include <vector>

template <class T, class Base> class CobCommandDispatch : public Base {
public:
    using Base::Base;

    using ExecTable = CommandKeyTable<OmbrioCmdEntry<T>>;
    using StatusTable = CommandKeyTable<OmbrioCmdStatusEntry<T>>;
    // Indices into the linked items of an item (T::GetRouteTarget) that are asked on a miss.
    using RouteList = std::vector<ULONG>;
    using HandlerList = std::vector<std::unique_ptr<OmbrioCmdHandler<T>>>;

    // The class's tables, made on first use so that no initialisation order between files matters.
    static ExecTable& GetExecTable() {
        static ExecTable table;
        return table;
    }
    static StatusTable& GetStatusTable() {
        static StatusTable table;
        return table;
    }
    static RouteList& GetRouteList() {
        static RouteList routes;
        return routes;
    }
    static HandlerList& GetHandlerList() {
        static HandlerList handlers;
        return handlers;
    }

    // The execution entry of the key's GUID whose word range holds the key's word runs (its handler,
    // else its word handler) and the answer is S_OK. On a miss: the route list, the handler list, then
    // the base class. An exception of a handler answers its failure (all four operations).
    HRESULT Exec(OBCOMMANDKEY key) override {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        return obGuardedCall([&] { return DispatchExec(key); });
    }

    // The first state handler of the status entry runs and the answer is S_OK. On a miss: the route
    // list (through the linked item's public QueryCommandStatus), the handler list, then the base class.
    // An entry without a state handler answers without switching to the module's state, as nothing of
    // the module runs for it: the host asks for every entry it shows.
    HRESULT QueryStatus(OBCOMMANDSTATUS* status) override {
        const StatusTable& table = GetStatusTable();
        const auto found = table.find(CmdKey::ForLookup(status->key));
        if (found != table.end() && !found->second.HasHandler())
            return S_OK;
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        return obGuardedCall([&] { return DispatchQueryStatus(status, found); });
    }

    // The state of the key's GUID (whatever its word) from the object's state map; on a miss the route
    // list, then the base class's extension handlers. A state the map holds is answered without
    // switching to the module's state.
    STDMETHODIMP GetCommandState(OBCOMMANDKEY key, DWORD* state) override {
        if (const DWORD* held = m_commandStatesBuilt ? FindCommandState(key.guidCommand) : nullptr) {
            *state = *held;
            return S_OK;
        }
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        return obGuardedCall([&] { return DispatchGetCommandState(key, state); });
    }

    // Stores the new state of the key's GUID, hands out the previous one and tells Ombrio, also when
    // the state does not change. On a miss the route list, then the base class's extension handlers.
    STDMETHODIMP SetCommandState(OBCOMMANDKEY key, DWORD newState, DWORD* oldState) override {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        return obGuardedCall([&] { return DispatchSetCommandState(key, newState, oldState); });
    }

    // One state per command GUID of the execution table, its entry's initial state (the first entry of
    // a GUID wins).
    void BuildCommandStateMap() {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        const ExecTable& table = GetExecTable();
        m_commandStates.reserve(table.size());
        // The table is in the order of the GUIDs' bytes, the entries of one GUID together: the states
        // come sorted by GUID, and the first of equal GUIDs is kept.
        for (const auto& [key, entry] : table)
            if (m_commandStates.empty() || m_commandStates.back().first != key.guidCommand)
                m_commandStates.emplace_back(key.guidCommand, key.ulInitialState);
    }

protected:
    // Room for one route and one handler object.
    static void ReserveCommandLists() {
        GetRouteList().reserve(1);
        GetHandlerList().reserve(1);
    }
    // Enters the command for the words lowWord to highWord with the initial state 2. False when the
    // range is reversed or overlaps a range of the same GUID: the table's order needs disjoint ranges.
    static bool InsertCommand(const GUID& command, const OmbrioCmdEntry<T>& entry, ULONG lowWord = 0,
                              ULONG highWord = 0) {
        return InsertInto(GetExecTable(), {command, 0, lowWord, highWord, OBCS_ENABLED}, entry);
    }
    // Enters the command's status entry for the words lowWord to highWord; false as for InsertCommand.
    static bool InsertStatus(const GUID& command, const OmbrioCmdStatusEntry<T>& entry, ULONG lowWord = 0,
                             ULONG highWord = 0) {
        return InsertInto(GetStatusTable(), {command, 0, lowWord, highWord, 0}, entry);
    }

private:
    T* Self() { return static_cast<T*>(this); }

    HRESULT DispatchExec(OBCOMMANDKEY key) {
        const ExecTable& table = GetExecTable();
        auto found = table.find(CmdKey::ForLookup(key));
        if (found != table.end()) {
            const OmbrioCmdEntry<T>& entry = found->second;
            if (entry.m_handler)
                (Self()->*entry.m_handler)();
            else if (entry.m_wordHandler)
                (Self()->*entry.m_wordHandler)(key.ulWord);
            return S_OK;
        }
        if (AskRoutes([&](CobCommand* target) { return target->Exec(key); }) == S_OK)
            return S_OK;
        for (const auto& handler : GetHandlerList())
            if (handler->Exec(Self(), key) == S_OK)
                return S_OK;
        return Base::Exec(key);
    }

    HRESULT DispatchQueryStatus(OBCOMMANDSTATUS* status, typename StatusTable::const_iterator found) {
        if (found != GetStatusTable().end()) {
            RunStatusHandler(found->second, status);
            return S_OK;
        }
        if (AskRoutes([&](CobCommand* target) { return target->QueryCommandStatus(status); }) == S_OK)
            return S_OK;
        for (const auto& handler : GetHandlerList())
            if (handler->QueryStatus(Self(), status) == S_OK)
                return S_OK;
        return Base::QueryStatus(status);
    }

    HRESULT DispatchGetCommandState(OBCOMMANDKEY key, DWORD* state) {
        EnsureCommandStateMap();
        if (const DWORD* found = FindCommandState(key.guidCommand)) {
            *state = *found;
            return S_OK;
        }
        if (AskRoutes([&](CobCommand* target) { return target->GetCommandState(key, state); }) == S_OK)
            return S_OK;
        return Base::GetCommandState(key, state);
    }

    HRESULT DispatchSetCommandState(OBCOMMANDKEY key, DWORD newState, DWORD* oldState) {
        EnsureCommandStateMap();
        if (DWORD* found = FindCommandState(key.guidCommand)) {
            *oldState = *found;
            *found = newState;
            if (IobHost* host = CobProvider::GetHost())
                host->NotifyCommandState(CommandOwnerId(), key, newState);
            return S_OK;
        }
        if (AskRoutes([&](CobCommand* target) { return target->SetCommandState(key, newState, oldState); }) ==
            S_OK)
            return S_OK;
        return Base::SetCommandState(key, newState, oldState);
    }

    // A scan: an item has a few dozen states at most.
    DWORD* FindCommandState(const GUID& command) {
        for (CommandState& state : m_commandStates)
            if (obSameGuid(state.first, command))
                return &state.second;
        return nullptr;
    }

    void EnsureCommandStateMap() {
        if (m_commandStatesBuilt)
            return;
        m_commandStatesBuilt = true;
        BuildCommandStateMap();
    }

    void RunStatusHandler(const OmbrioCmdStatusEntry<T>& entry, OBCOMMANDSTATUS* status) {
        CobCmdUI commandUI(status);
        if (entry.m_onRecord) {
            (Self()->*entry.m_onRecord)(status);
        } else if (entry.m_onCmdUI) {
            status->dwFlags |= 0x2;
            (Self()->*entry.m_onCmdUI)(&commandUI);
        } else if (entry.m_onRecordWord) {
            (Self()->*entry.m_onRecordWord)(status, status->key.ulWord);
        } else if (entry.m_onCmdUIWord) {
            status->dwFlags |= 0x2;
            (Self()->*entry.m_onCmdUIWord)(&commandUI, status->key.ulWord);
        }
    }

    // Asks the command sub-object of each live linked item of the route list until one answers S_OK.
    // A class without linked items (T has no GetRouteTarget) has no routes.
    template <class Ask> HRESULT AskRoutes(Ask ask) {
        if constexpr (requires(T & owner) { owner.GetRouteTarget(ULONG{}); }) {
            for (ULONG index : GetRouteList()) {
                const auto target = Self()->GetRouteTarget(index);
                if (target && ask(target) == S_OK)
                    return S_OK;
            }
        }
        return S_FALSE;
    }

    // The id Ombrio knows the owner by: the item's object id, or the null GUID for an owner without one.
    GUID CommandOwnerId() {
        GUID id = GUID_NULL;
        if constexpr (requires(T & owner, GUID * out) { owner.GetID(out); })
            Self()->GetID(&id);
        return id;
    }

    template <class Table, class Entry>
    static bool InsertInto(Table& table, const CmdKey& key, const Entry& entry) {
        return key.ulLowWord <= key.ulHighWord && table.emplace(key, entry).second;
    }

    // Sorted by GUID: one allocation for the item's states.
    using CommandState = std::pair<GUID, DWORD>;
    std::vector<CommandState> m_commandStates;
    bool m_commandStatesBuilt = false;
};
