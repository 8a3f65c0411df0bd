// The descriptor of one menu or toolbar entry, and its conversion into Ombrio's command entry.
#pragma once

#include <obcommand.h>

#include <string>

// Descriptor flag: leave the entry out when the request is made on behalf of another object.
inline constexpr ULONG kCmdMenuItemOwnerOnly = 0x4;

struct CmdMenuItem {
    OBCOMMANDKEY key{};       // all zero for separators
    OBCOMMANDKEY parentKey{}; // the sub-menu the entry belongs to; all zero at the top level
    LONG textId = -1;         // string resource id of the text; -1 = none
    LONG helpId = -1;         // string resource id of the help (status) text; -1 = none
    LONG iconId = -1;         // icon resource id; -1 = none
    ULONG kind = OBCEK_COMMAND;
    ULONG position = 0; // order within the parent
    ULONG extra1 = 0;   // both extra values are passed on when extra1 is not 0
    ULONG extra2 = 0;
    ULONG flags = 0;      // kCmdMenuItemOwnerOnly
    std::string text;     // ANSI; when not empty it replaces textId
    std::string helpText; // ANSI; when not empty it replaces helpId
    HICON icon = nullptr; // when not null it replaces iconId

    // Fills every field; the strings become empty and the icon null.
    void Set(const OBCOMMANDKEY& commandKey, LONG text, ULONG entryKind, LONG iconResource,
             const OBCOMMANDKEY& parent, ULONG order, LONG help, ULONG extraValue1, ULONG extraValue2,
             ULONG itemFlags);
};

// Appends the descriptor to Ombrio's list as a command entry and sets *item to null, so appending the
// same pointer again adds nothing. Nothing happens for a null descriptor, or for an owner-only one when
// flags has OBFILL_ROUTED. A top-level entry is placed at its position plus *counter, and the counter
// grows by one; an entry of a sub-menu keeps its own position.
void obAppendCommandEntry(DWORD flags, CmdMenuItem** item, IobEntryList* list, DWORD* counter);

// The entry obAppendCommandEntry makes of a descriptor with these fields and no texts, icon, extra
// values or flags of its own, appended without a descriptor (the resource ids are -1 for none).
void obAppendIdEntry(IobEntryList* list, DWORD* counter, const OBCOMMANDKEY& key,
                     const OBCOMMANDKEY& parentKey, ULONG position, ULONG kind, LONG textId, LONG helpId,
                     LONG iconId);
