// Command keys: Ombrio's 20-byte key and the 32-byte key of the command tables with its order.
#pragma once

#include <obcommand.h>

#include <cstring>

inline bool obIsZeroCommandKey(const OBCOMMANDKEY& key) {
    static constexpr OBCOMMANDKEY zero{};
    return std::memcmp(&key, &zero, sizeof key) == 0;
}

// Fills the key with a newly created GUID and word 0 (the key of a sub-menu); answers the key.
OBCOMMANDKEY* obNewCommandKey(OBCOMMANDKEY* key);

// Orders GUIDs by their 16 bytes compared as unsigned bytes in memory order. This is not the
// field-wise order of item records: the first three fields are little-endian integers.
struct GuidBytesLess {
    bool operator()(const GUID& a, const GUID& b) const { return std::memcmp(&a, &b, sizeof(GUID)) < 0; }
};

// The key of a command-table entry: the command GUID, the command word, the range of words the entry
// answers to, and the command's initial state.
struct CmdKey {
    GUID guidCommand;
    ULONG ulWord;
    ULONG ulLowWord;
    ULONG ulHighWord;
    ULONG ulInitialState;

    // The key that looks a command key up: its word is the whole range, the state 0.
    static CmdKey ForLookup(const OBCOMMANDKEY& key) {
        return {key.guidCommand, key.ulWord, key.ulWord, key.ulWord, 0};
    }
};
static_assert(sizeof(CmdKey) == 32);

// Orders by GUID bytes; for one GUID, a key is less than another when its range ends below the other's
// start. Keys of one GUID whose ranges overlap are equivalent, so a lookup key of word w finds the entry
// whose range holds w. The order is strict only while the ranges of one GUID are disjoint.
struct CmdKeyLess {
    bool operator()(const CmdKey& a, const CmdKey& b) const {
        int order = std::memcmp(&a.guidCommand, &b.guidCommand, sizeof(GUID));
        if (order != 0)
            return order < 0;
        return a.ulHighWord < b.ulLowWord;
    }
};
