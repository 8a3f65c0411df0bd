// The pages that add a command of their own to the host's toolbar while they are shown: the Vector
// Spaces and Sequence pages of a settings set and the Firmware page of a device. A page class T derives
// from CCommandPage<T>, which serves the host's toolbar, command and status requests from T's static
// command tables (framework/command_dispatch.h) and T's per-page state map, and fills its tables in a
// static BuildCommandTable run once at load:
//
//     const bool CMyPage::s_commandTableBuilt = CMyPage::BuildCommandTable();
//     bool CMyPage::BuildCommandTable() {
//         ReserveCommandLists();
//         return InsertCommand(kMyCommand.command, &CMyPage::OnMyCommand);
//     }
#pragma once

#include "framework/command_dispatch.h"
#include "framework/command_menu_item.h"
#include "pages/dialog_page.h"

#include <span>

// A command of a page as its toolbar shows it.
struct PageCommand {
    GUID command;
    LONG textId;
    LONG helpId;
    LONG iconId;
};

template <class T> class CCommandPage : public CobCommandDispatch<T, CDialogPage> {
public:
    using CobCommandDispatch<T, CDialogPage>::CobCommandDispatch;

    // Appends T::kToolbar's entries (a null entry is a separator) at the running position, which
    // advances by one with each; answers S_FALSE.
    HRESULT BuildToolbar(DWORD flags, IobEntryList* list, DWORD* counter) override {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        CDialogPage::BuildToolbar(flags, list, counter);
        for (const PageCommand* entry : std::span(T::kToolbar)) {
            CmdMenuItem item;
            if (entry)
                item.Set({entry->command, 0}, entry->textId, OBCEK_COMMAND, entry->iconId, OBCOMMANDKEY{}, 0,
                         entry->helpId, 0, 0, 0);
            else
                item.Set(OBCOMMANDKEY{}, -1, OBCEK_SEPARATOR, -1, OBCOMMANDKEY{}, 0, -1, 0, 0, 0);
            CmdMenuItem* pending = &item;
            obAppendCommandEntry(flags, &pending, list, counter);
        }
        return S_FALSE;
    }
};
