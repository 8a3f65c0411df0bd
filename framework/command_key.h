// Command keys: Ombrio's 20-byte key and the 32-byte key of the command tables with its order.
#pragma once

#include <obcommand.h>

#include <cstdint>
#include <cstring>

// Compared word by word inline: the library's memcmp is a call per key, and keys are compared for
// every menu entry and every state asked.
inline bool obIsZeroCommandKey(const OBCOMMANDKEY& key) {
    static_assert(sizeof key == 5 * sizeof(uint32_t));
    uint32_t words[5];
    std::memcpy(words, &key, sizeof words);
    return (words[0] | words[1] | words[2] | words[3] | words[4]) == 0;
}

// Fills the key with a newly created GUID and word 0 (the key of a sub-menu); answers the key.
OBCOMMANDKEY* obNewCommandKey(OBCOMMANDKEY* key);

// Compares GUIDs by their 16 bytes as unsigned bytes in memory order: each group of four bytes, read
// as a big-endian word, orders as its bytes do.
[[gnu::always_inline]] inline int obCompareGuidBytes(const GUID& a, const GUID& b) {
    uint32_t left[4], right[4];
    std::memcpy(left, &a, sizeof left);
    std::memcpy(right, &b, sizeof right);
    for (int i = 0; i < 4; ++i)
        if (left[i] != right[i])
            return __builtin_bswap32(left[i]) < __builtin_bswap32(right[i]) ? -1 : 1;
    return 0;
}
// GUID equality inline, for the scans of the command tables and states: most GUIDs scanned past
// differ in their first field, which is compared on its own.
[[gnu::always_inline]] inline bool obSameGuid(const GUID& a, const GUID& b) {
    static_assert(sizeof(GUID) == sizeof a.Data1 + 12);
    return a.Data1 == b.Data1 && std::memcmp(&a.Data2, &b.Data2, 12) == 0;
}
// Orders GUIDs by their 16 bytes compared as unsigned bytes in memory order. This is not the
// field-wise order of item records: the first three fields are little-endian integers.
struct GuidBytesLess {
    [[gnu::always_inline]] bool operator()(const GUID& a, const GUID& b) const {
        return obCompareGuidBytes(a, b) < 0;
    }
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
    [[gnu::always_inline]] bool operator()(const CmdKey& a, const CmdKey& b) const {
        int order = obCompareGuidBytes(a.guidCommand, b.guidCommand);
        if (order != 0)
            return order < 0;
        return a.ulHighWord < b.ulLowWord;
    }
};
