// Ombrio's command interfaces: commands and their states, the main menu, the context menu, the
// toolbar and the status texts of the selected object, and the entry lists that receive their entries.
#pragma once

#include <obcommon.h>

#include <cstddef>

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
DEFINE_GUID(IID_IobEntryList2, 0xEB065AF8, 0x439B, 0x456B, 0x84, 0xC6, 0x4C, 0x66, 0xAF, 0x55, 0x96, 0x26);
MIDL_INTERFACE("EB065AF8-439B-456B-84C6-4C66AF559626")
IobEntryList2 : public IUnknown {
    OB_RESERVED(3)
    OB_RESERVED(4)
    OB_RESERVED(5)
    // Makes `key` the parent of the entries that follow; the previous parent goes to `previous`.
    STDMETHOD(SetParentKey)(OBCOMMANDKEY key, OBCOMMANDKEY * previous) PURE;
};
__CRT_UUID_DECL(IobEntryList2, 0xEB065AF8, 0x439B, 0x456B, 0x84, 0xC6, 0x4C, 0x66, 0xAF, 0x55, 0x96, 0x26)

// The same for a toolbar entry list.
DEFINE_GUID(IID_IobToolbarList2, 0x2F56D545, 0xC37B, 0x4A89, 0x9D, 0x35, 0x84, 0x80, 0x50, 0x69, 0xB3, 0xEC);
MIDL_INTERFACE("2F56D545-C37B-4A89-9D35-84805069B3EC")
IobToolbarList2 : public IUnknown {
    OB_RESERVED(3)
    OB_RESERVED(4)
    OB_RESERVED(5)
    STDMETHOD(SetParentKey)(OBCOMMANDKEY key, OBCOMMANDKEY * previous) PURE;
};
__CRT_UUID_DECL(IobToolbarList2, 0x2F56D545, 0xC37B, 0x4A89, 0x9D, 0x35, 0x84, 0x80, 0x50, 0x69, 0xB3, 0xEC)

DEFINE_GUID(IID_IobCommand, 0x44480842, 0x4C1A, 0x4431, 0xB7, 0x45, 0x7B, 0xC9, 0x67, 0x7D, 0x6E, 0xD5);
MIDL_INTERFACE("44480842-4C1A-4431-B745-7BC9677D6ED5")
IobCommand : public IUnknown {
    STDMETHOD(ExecCommand)(OBCOMMANDKEY key) PURE;
    STDMETHOD(QueryCommandStatus)(OBCOMMANDSTATUS * status) PURE;
};
__CRT_UUID_DECL(IobCommand, 0x44480842, 0x4C1A, 0x4431, 0xB7, 0x45, 0x7B, 0xC9, 0x67, 0x7D, 0x6E, 0xD5)

DEFINE_GUID(IID_IobCommand2, 0x89F2A0A9, 0x2E9A, 0x42DC, 0x8C, 0x72, 0x62, 0x03, 0x68, 0x7E, 0x28, 0x3E);
MIDL_INTERFACE("89F2A0A9-2E9A-42DC-8C72-6203687E283E")
IobCommand2 : public IobCommand {
    STDMETHOD(GetCommandState)(OBCOMMANDKEY key, DWORD * state) PURE;
    STDMETHOD(SetCommandState)(OBCOMMANDKEY key, DWORD newState, DWORD * oldState) PURE;
    STDMETHOD(CommandMethodA)(DWORD_PTR argument) PURE;
    STDMETHOD(CommandMethodB)(DWORD_PTR argument) PURE;
};
__CRT_UUID_DECL(IobCommand2, 0x89F2A0A9, 0x2E9A, 0x42DC, 0x8C, 0x72, 0x62, 0x03, 0x68, 0x7E, 0x28, 0x3E)

DEFINE_GUID(IID_IobMenu, 0x983654E4, 0x10EA, 0x48D9, 0x8B, 0x40, 0x26, 0x67, 0xC8, 0x64, 0x7F, 0x33);
MIDL_INTERFACE("983654E4-10EA-48D9-8B40-2667C8647F33")
IobMenu : public IUnknown {
    STDMETHOD(FillMenu)(DWORD flags, IobEntryList * list) PURE;
};
__CRT_UUID_DECL(IobMenu, 0x983654E4, 0x10EA, 0x48D9, 0x8B, 0x40, 0x26, 0x67, 0xC8, 0x64, 0x7F, 0x33)

DEFINE_GUID(IID_IobPopupMenu, 0xB9EEAAFF, 0xA33E, 0x45B0, 0xA3, 0xEA, 0x48, 0xCC, 0x64, 0x2B, 0x22, 0x04);
MIDL_INTERFACE("B9EEAAFF-A33E-45B0-A3EA-48CC642B2204")
IobPopupMenu : public IUnknown {
    STDMETHOD(FillPopupMenu)(DWORD flags, IobEntryList * list) PURE;
};
__CRT_UUID_DECL(IobPopupMenu, 0xB9EEAAFF, 0xA33E, 0x45B0, 0xA3, 0xEA, 0x48, 0xCC, 0x64, 0x2B, 0x22, 0x04)

DEFINE_GUID(IID_IobToolbar, 0x797AC146, 0xD70B, 0x4CFB, 0xA3, 0xE6, 0x39, 0x01, 0xDB, 0xF5, 0xEA, 0x94);
MIDL_INTERFACE("797AC146-D70B-4CFB-A3E6-3901DBF5EA94")
IobToolbar : public IUnknown {
    STDMETHOD(FillToolbar)(DWORD flags, IobEntryList * list) PURE;
};
__CRT_UUID_DECL(IobToolbar, 0x797AC146, 0xD70B, 0x4CFB, 0xA3, 0xE6, 0x39, 0x01, 0xDB, 0xF5, 0xEA, 0x94)

DEFINE_GUID(IID_IobStatusbar, 0xFBB9203C, 0x506F, 0x4CE6, 0x93, 0x77, 0xAC, 0x30, 0xD7, 0x4B, 0x72, 0x16);
MIDL_INTERFACE("FBB9203C-506F-4CE6-9377-AC30D74B7216")
IobStatusbar : public IUnknown {
    STDMETHOD(FillStatusbar)(DWORD flags, IobEntryList * list) PURE;
};
__CRT_UUID_DECL(IobStatusbar, 0xFBB9203C, 0x506F, 0x4CE6, 0x93, 0x77, 0xAC, 0x30, 0xD7, 0x4B, 0x72, 0x16)
