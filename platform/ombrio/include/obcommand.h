// Ombrio's command interfaces: commands and their states, the main menu, the context menu, the
// toolbar and the status texts of the selected object, and the entry lists that receive their entries.
#pragma once

#include <obcommon.h>

// The key by which Ombrio names a command: the command GUID and a word (0, or the index of one of
// several like commands). Passed by value.
struct OBCOMMANDKEY {
    GUID guidCommand;
    ULONG ulWord;
};
static_assert(sizeof(OBCOMMANDKEY) == 20);
static_assert(offsetof(OBCOMMANDKEY, ulWord) == 16);

// The record Ombrio passes when it asks for the state of a command.
struct OBCOMMANDSTATUS {
    ULONG ulReserved0;
    OBCOMMANDKEY key;
    ULONG ulReserved24;
    // State flags of the command: 2 = enabled, 0 = disabled.
    DWORD dwFlags;
};
static_assert(offsetof(OBCOMMANDSTATUS, key) == 4 && offsetof(OBCOMMANDSTATUS, dwFlags) == 28);

// One entry of a menu, context menu, toolbar or status-text list.
struct OBCOMMANDENTRY {
    DWORD dwMask; // OBCEM_* bits of the valid fields
    OBCOMMANDKEY key;
    BSTR bstrText;
    DWORD dwState;
    DWORD dwKind; // OBCEK_*
    HICON hIcon;
    OBCOMMANDKEY keyParent; // the sub-menu the entry belongs to; all zero at the top level
    DWORD dwPosition;
    BSTR bstrHelp;
    DWORD dwExtra1;
    DWORD dwExtra2;
};
static_assert(sizeof(OBCOMMANDENTRY) == 76);
static_assert(offsetof(OBCOMMANDENTRY, key) == 4 && offsetof(OBCOMMANDENTRY, bstrText) == 24);
static_assert(offsetof(OBCOMMANDENTRY, dwState) == 28 && offsetof(OBCOMMANDENTRY, dwKind) == 32);
static_assert(offsetof(OBCOMMANDENTRY, hIcon) == 36 && offsetof(OBCOMMANDENTRY, keyParent) == 40);
static_assert(offsetof(OBCOMMANDENTRY, dwPosition) == 60 && offsetof(OBCOMMANDENTRY, bstrHelp) == 64);
static_assert(offsetof(OBCOMMANDENTRY, dwExtra1) == 68 && offsetof(OBCOMMANDENTRY, dwExtra2) == 72);

// Valid-field bits of OBCOMMANDENTRY::dwMask.
#define OBCEM_KEY      0x001
#define OBCEM_TEXT     0x002
#define OBCEM_STATE    0x004
#define OBCEM_KIND     0x008
#define OBCEM_ICON     0x010
#define OBCEM_PARENT   0x020
#define OBCEM_POSITION 0x040
#define OBCEM_HELP     0x080
#define OBCEM_EXTRA    0x100

// Entry kinds.
#define OBCEK_COMMAND   0
#define OBCEK_SEPARATOR 1
#define OBCEK_SUBMENU   2

// Command states.
#define OBCS_DISABLED 0
#define OBCS_ENABLED  2

// Flags of a fill request: made on behalf of another object (an extension handler is asked).
#define OBFILL_ROUTED 0x2

// The list that receives the entries of a fill request.
struct IobEntryList : public IUnknown {
    STDMETHOD(AppendEntry)(OBCOMMANDENTRY* entry) PURE;
};

// The second interface of a menu or context-menu entry list: the level at which entries are added.
DECLARE_INTERFACE_ID(IobEntryList2, "{EB065AF8-439B-456B-84C6-4C66AF559626}");
struct IobEntryList2 : public IUnknown {
    OB_RESERVED(3)
    OB_RESERVED(4)
    OB_RESERVED(5)
    // Makes `key` the parent of the entries that follow; the previous parent goes to `previous`.
    STDMETHOD(SetParentKey)(OBCOMMANDKEY key, OBCOMMANDKEY* previous) PURE;
};

// The same for a toolbar entry list.
DECLARE_INTERFACE_ID(IobToolbarList2, "{2F56D545-C37B-4A89-9D35-84805069B3EC}");
struct IobToolbarList2 : public IUnknown {
    OB_RESERVED(3)
    OB_RESERVED(4)
    OB_RESERVED(5)
    STDMETHOD(SetParentKey)(OBCOMMANDKEY key, OBCOMMANDKEY* previous) PURE;
};

DECLARE_INTERFACE_ID(IobCommand, "{44480842-4C1A-4431-B745-7BC9677D6ED5}");
struct IobCommand : public IUnknown {
    STDMETHOD(ExecCommand)(OBCOMMANDKEY key) PURE;
    STDMETHOD(QueryCommandStatus)(OBCOMMANDSTATUS* status) PURE;
};

DECLARE_INTERFACE_ID(IobCommand2, "{89F2A0A9-2E9A-42DC-8C72-6203687E283E}");
struct IobCommand2 : public IobCommand {
    STDMETHOD(GetCommandState)(OBCOMMANDKEY key, DWORD* state) PURE;
    STDMETHOD(SetCommandState)(OBCOMMANDKEY key, DWORD newState, DWORD* oldState) PURE;
    STDMETHOD(CommandMethodA)(DWORD_PTR argument) PURE;
    STDMETHOD(CommandMethodB)(DWORD_PTR argument) PURE;
};

DECLARE_INTERFACE_ID(IobMenu, "{983654E4-10EA-48D9-8B40-2667C8647F33}");
struct IobMenu : public IUnknown {
    STDMETHOD(FillMenu)(DWORD flags, IobEntryList* list) PURE;
};

DECLARE_INTERFACE_ID(IobPopupMenu, "{B9EEAAFF-A33E-45B0-A3EA-48CC642B2204}");
struct IobPopupMenu : public IUnknown {
    STDMETHOD(FillPopupMenu)(DWORD flags, IobEntryList* list) PURE;
};

DECLARE_INTERFACE_ID(IobToolbar, "{797AC146-D70B-4CFB-A3E6-3901DBF5EA94}");
struct IobToolbar : public IUnknown {
    STDMETHOD(FillToolbar)(DWORD flags, IobEntryList* list) PURE;
};

DECLARE_INTERFACE_ID(IobStatusbar, "{FBB9203C-506F-4CE6-9377-AC30D74B7216}");
struct IobStatusbar : public IUnknown {
    STDMETHOD(FillStatusbar)(DWORD flags, IobEntryList* list) PURE;
};
