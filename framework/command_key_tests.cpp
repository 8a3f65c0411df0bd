/*
 * Pins down the order in which command keys are kept and found. Keys are compared by their GUID's
 * bytes as they lie in memory and then by their word ranges, where ranges that overlap count as
 * equal. That equality lets a one-word lookup key find the entry whose range holds the word, so
 * the cases go from the comparison itself to a search in a map. The rest covers the byte
 * comparison on its own and the making and zero test of plain command keys.
 */
#include "framework/command_key.h"
#include "utility/guid_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

// Data1 1 sorts before Data1 0x100 field by field, but after it byte by byte (little-endian).
constexpr GUID kLowData1 = GuidFromText("{00000001-0000-0000-0000-000000000000}");
// In memory this Data1 is 00 01 00 00 and the one above is 01 00 00 00, so the first byte already
// puts this GUID in front.
constexpr GUID kHighData1 = GuidFromText("{00000100-0000-0000-0000-000000000000}");
constexpr GUID kCommand = GuidFromText("{5E2C1A40-1111-4222-8333-444455556666}");

CmdKey Range(const GUID& guid, ULONG low, ULONG high) {
    return {guid, 0, low, high, 2};
}

CmdKey Lookup(const GUID& guid, ULONG word) {
    return CmdKey::ForLookup({guid, word});
}

TEST(CmdKeyLess, OrdersByGuidBytesInMemoryOrderThenByDisjointWordRanges) {
    struct Case {
        const char* name;
        CmdKey a;
        CmdKey b;
        bool less;
    };
    const Case cases[] = {
        {"memory order, not field order", Range(kHighData1, 0, 0), Range(kLowData1, 0, 0), true},
        {"memory order, reversed", Range(kLowData1, 0, 0), Range(kHighData1, 0, 0), false},
        {"the GUID outranks the range", Range(kHighData1, 500, 500), Range(kLowData1, 0, 0), true},
        {"a range ending below the other's start", Range(kCommand, 0, 0), Range(kCommand, 1, 1), true},
        {"adjacent ranges", Range(kCommand, 0, 100), Range(kCommand, 101, 200), true},
        {"a word inside the range is neither less", Lookup(kCommand, 57), Range(kCommand, 0, 100), false},
        {"... nor greater", Range(kCommand, 0, 100), Lookup(kCommand, 57), false},
        {"the bounds belong to the range", Range(kCommand, 0, 100), Lookup(kCommand, 100), false},
        {"the command word and state are not compared", CmdKey{kCommand, 9, 0, 0, 2},
         CmdKey{kCommand, 0, 0, 0, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CmdKeyLess()(c.a, c.b), c.less) << c.name;
}

TEST(CmdKeyLess, ALookupFindsTheEntryWhoseRangeHoldsTheWord) {
    // The ranges of kCommand leave 101 to 199 free, so word 101 falls between two entries and 301
    // after the last.
    const std::map<CmdKey, int, CmdKeyLess> table = {
        {Range(kLowData1, 0, 0), 1}, {Range(kCommand, 0, 100), 2}, {Range(kCommand, 200, 300), 3}};
    struct Case {
        GUID guid;
        ULONG word;
        int found; // 0: nothing
    };
    const Case cases[] = {
        {kLowData1, 0, 1},  {kLowData1, 1, 0},  {kCommand, 0, 2},   {kCommand, 57, 2},  {kCommand, 100, 2},
        {kCommand, 101, 0}, {kCommand, 250, 3}, {kCommand, 301, 0}, {kHighData1, 0, 0},
    };
    for (const Case& c : cases) {
        // The map takes two keys as equal when neither is less: for word 57 against 0 to 100, 57 <
        // 0 and 100 < 57 both fail, so entry 2 is found.
        auto found = table.find(Lookup(c.guid, c.word));
        EXPECT_EQ(found == table.end() ? 0 : found->second, c.found) << "word " << c.word;
    }
}

TEST(CmdKeyLess, TheLookupKeyMakesTheWordItsWholeRangeWithStateZero) {
    CmdKey key = Lookup(kCommand, 57);
    EXPECT_EQ(key.guidCommand, kCommand);
    EXPECT_EQ(key.ulWord, 57u);
    EXPECT_EQ(key.ulLowWord, 57u);
    EXPECT_EQ(key.ulHighWord, 57u);
    EXPECT_EQ(key.ulInitialState, 0u);
}

TEST(GuidBytesLess, ComparesTheBytesAsUnsignedInMemoryOrder) {
    EXPECT_TRUE(GuidBytesLess()(kHighData1, kLowData1));
    EXPECT_FALSE(GuidBytesLess()(kLowData1, kHighData1));
    // Little-endian storage puts 7F and 80 in the fourth byte, after three equal zero bytes; as
    // signed chars 0x80 would be -128 and sort first.
    EXPECT_TRUE(GuidBytesLess()(GuidFromText("{7F000000-0000-0000-0000-000000000000}"),
                                GuidFromText("{80000000-0000-0000-0000-000000000000}")))
        << "bytes above 0x7F are not negative";
    EXPECT_FALSE(GuidBytesLess()(kCommand, kCommand));
}

TEST(GuidBytesLess, TheFirstDifferingByteDecidesAtEveryPosition) {
    // One GUID holds 0x80 at byte `high`, the other 0x01 at byte `low`.
    for (size_t high = 0; high < sizeof(GUID); ++high)
        for (size_t low = 0; low < sizeof(GUID); ++low) {
            // Apart from the marked byte both are zero, so a is less just when low comes before
            // high: with high 3 and low 1, byte 1 compares 00 with 01. At equal positions 0x80
            // against 0x01 makes a the greater.
            unsigned char highBytes[sizeof(GUID)] = {}, lowBytes[sizeof(GUID)] = {};
            highBytes[high] = 0x80;
            lowBytes[low] = 0x01;
            GUID a, b;
            std::memcpy(&a, highBytes, sizeof a);
            std::memcpy(&b, lowBytes, sizeof b);
            EXPECT_EQ(GuidBytesLess()(a, b), std::memcmp(highBytes, lowBytes, sizeof a) < 0)
                << high << " " << low;
            EXPECT_EQ(GuidBytesLess()(b, a), std::memcmp(lowBytes, highBytes, sizeof a) < 0)
                << high << " " << low;
        }
}

TEST(CommandKey, ANewKeyHasAFreshGuidAndWordZero) {
    // Starts with a word other than 0, so the check below shows that the call overwrites the word
    // as well as the GUID.
    OBCOMMANDKEY first{kCommand, 9};
    OBCOMMANDKEY second{};
    EXPECT_EQ(obNewCommandKey(&first), &first);
    obNewCommandKey(&second);
    EXPECT_EQ(first.ulWord, 0u);
    EXPECT_NE(first.guidCommand, GUID_NULL);
    EXPECT_NE(first.guidCommand, second.guidCommand);
    EXPECT_FALSE(obIsZeroCommandKey(first));
    EXPECT_TRUE(obIsZeroCommandKey(OBCOMMANDKEY{}));
    EXPECT_FALSE(obIsZeroCommandKey(OBCOMMANDKEY{GUID_NULL, 1})) << "the word counts";
    // Sets one byte at a time, so a zero test that skipped part of the key would fail with that
    // byte's number.
    for (size_t at = 0; at < sizeof(OBCOMMANDKEY); ++at) {
        OBCOMMANDKEY key{};
        reinterpret_cast<unsigned char*>(&key)[at] = 0x80;
        EXPECT_FALSE(obIsZeroCommandKey(key)) << "byte " << at;
    }
}

} // namespace
