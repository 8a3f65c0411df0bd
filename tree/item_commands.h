// The command table of an item class, written once as data: each row names the command's GUID, its
// menu text, help text and icon, its handler and its state handler. The class's command tables are
// filled from the rows, and its context menu and toolbar take the rows' texts and icons.
#pragma once

#include "framework/command_dispatch.h"

#include <span>

template <class T> struct ItemCommand {
    GUID id;
    LONG textId; // string resource id of the menu text
    LONG helpId; // string resource id of the status-bar help; -1 = none
    LONG iconId; // icon resource id; -1 = none
    // No handler: the command is found but runs nothing.
    OmbrioCmdEntry<T> handler;
    // The command has a status entry; without a state handler the state stays as Ombrio passed it.
    bool hasStatus = false;
    typename OmbrioCmdStatusEntry<T>::RecordHandler stateHandler = nullptr;
    // The highest sub-command number the command accepts (0 for a fixed command).
    ULONG lastWord = 0;
};

// The command dispatch of a class T whose commands are a table of ItemCommand rows.
template <class T, class Base> class CItemCommandDispatch : public CobCommandDispatch<T, Base> {
protected:
    using Dispatch = CobCommandDispatch<T, Base>;

    // Enters every row, in order, into the execution table and, when it has one, its status entry into
    // the status table; false when a row could not be entered.
    static bool InsertCommands(std::span<const ItemCommand<T>> commands) {
        Dispatch::ReserveCommandLists();
        bool inserted = true;
        for (const ItemCommand<T>& command : commands) {
            inserted = Dispatch::InsertCommand(command.id, command.handler, 0, command.lastWord) && inserted;
            if (command.hasStatus)
                inserted = Dispatch::InsertStatus(command.id, command.stateHandler) && inserted;
        }
        return inserted;
    }
};
