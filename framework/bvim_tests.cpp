/*
 * Tests the item record as a value: its layout, order, equality, hash, deep copy and move. Record
 * builds the inputs, and the tests that need further types attach an array afterwards. Records
 * free their array with CoTaskMemFree, so it has to come from CoTaskMemAlloc. The memory tests
 * compare the counts of live strings and blocks before and after an inner scope, which catches
 * both leaks and missing frees.
 */
#include "framework/bvim.h"
#include "utility/guid_text.h"

#include <standin/com.h>

#include <gtest/gtest.h>

#include <utility>

namespace {

// The two types differ only in their first field, so kTypeA sorts before kTypeB.
constexpr GUID kTypeA = GuidFromText("{00000001-0000-0000-0000-000000000000}");
constexpr GUID kTypeB = GuidFromText("{00000002-0000-0000-0000-000000000000}");

CBVIM Record(GUID type, GUID object, const wchar_t* machine, LONG kind) {
    CBVIM record;
    record.guidType = type;
    record.guidObject = object;
    // An empty text gives an allocated string of length 0, not null; the tests on empty names
    // depend on this difference.
    record.bstrMachine = machine ? SysAllocString(machine) : nullptr;
    record.lKind = kind;
    return record;
}

GUID WithData4(unsigned char first) {
    GUID guid = kTypeA;
    guid.Data4[0] = first;
    return guid;
}

TEST(ItemRecord, HasTheLayoutOmbrioExchanges) {
    // The size and offset hold only with 4-byte pointers, so a 64-bit build stops here.
    static_assert(sizeof(CBVIM) == 52);
    static_assert(offsetof(BVIM, pTypeGuids) == 44);
    CBVIM record;
    EXPECT_EQ(record.cbSize, 52u);
    EXPECT_EQ(CBVIM::Compare(record, CBVIM()), 0);
}

TEST(ItemRecord, CompareOrdersByTypeObjectMachineThenKind) {
    struct Case {
        const char* what;
        CBVIM a, b;
        int expected;
    };
    // In the first rows the later fields point the other way: the first has the greater object,
    // name and kind in a, yet a sorts first by its type.
    const Case cases[] = {
        {"type decides first", Record(kTypeA, kTypeB, L"z", 9), Record(kTypeB, kTypeA, nullptr, 0), -1},
        {"then the object", Record(kTypeA, kTypeB, nullptr, 0), Record(kTypeA, kTypeA, L"a", 0), 1},
        {"Data4 bytes compare unsigned", Record(WithData4(0x80), kTypeA, nullptr, 0),
         Record(WithData4(0x7F), kTypeA, nullptr, 0), 1},
        {"null name equals empty name", Record(kTypeA, kTypeA, nullptr, 0), Record(kTypeA, kTypeA, L"", 0),
         0},
        {"empty name sorts before any name", Record(kTypeA, kTypeA, L"", 0), Record(kTypeA, kTypeA, L"a", 0),
         -1},
        {"names compare case-sensitively", Record(kTypeA, kTypeA, L"B", 0), Record(kTypeA, kTypeA, L"a", 0),
         -1},
        {"kind compares signed", Record(kTypeA, kTypeA, nullptr, -1), Record(kTypeA, kTypeA, nullptr, 0), -1},
        {"the same name", Record(kTypeA, kTypeB, L"LAB-PC", 3), Record(kTypeA, kTypeB, L"LAB-PC", 3), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CBVIM::Compare(c.a, c.b), c.expected) << c.what;
        // Swapping the arguments must flip the sign, which the maps and sorts of any order depend
        // on.
        EXPECT_EQ(CBVIM::Compare(c.b, c.a), -c.expected) << c.what;
        // Equal has its own code, so each row also checks that it agrees with Compare.
        EXPECT_EQ(CBVIM::Equal(c.a, c.b), c.expected == 0) << c.what;
        EXPECT_EQ(CBVIM::Equal(c.b, c.a), c.expected == 0) << c.what;
    }
}

TEST(ItemRecord, FurtherTypesTakeNoPartInTheOrder) {
    CBVIM a = Record(kTypeA, kTypeA, nullptr, 0);
    CBVIM b = Record(kTypeA, kTypeA, nullptr, 0);
    b.pTypeGuids = static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID)));
    b.pTypeGuids[0] = kTypeB;
    b.cTypeGuids = 1;
    EXPECT_EQ(CBVIM::Compare(a, b), 0);
}

// The live-item maps find a record by its hash: records that compare equal must hash alike.
TEST(ItemRecord, EqualRecordsHashAlike) {
    struct Case {
        const char* what;
        CBVIM a, b;
    };
    // Not const, because the third row gets its array below.
    Case cases[] = {
        {"a null and an empty machine name", Record(kTypeA, kTypeB, nullptr, 3),
         Record(kTypeA, kTypeB, L"", 3)},
        {"one machine name in two strings", Record(kTypeA, kTypeB, L"rig", 0),
         Record(kTypeA, kTypeB, L"rig", 0)},
        {"different further types", Record(kTypeA, kTypeA, nullptr, 0), Record(kTypeA, kTypeA, nullptr, 0)},
    };
    // Only b gets a further type, so a hash that read the array would differ from that of a.
    cases[2].b.pTypeGuids = static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID)));
    cases[2].b.pTypeGuids[0] = kTypeB;
    cases[2].b.cTypeGuids = 1;
    for (const Case& c : cases) {
        ASSERT_TRUE(CBVIMEqual()(c.a, c.b)) << c.what;
        EXPECT_EQ(CBVIMHash()(c.a), CBVIMHash()(c.b)) << c.what;
    }
    // Records that differ only in kind are not equal, even with the same name.
    EXPECT_FALSE(CBVIMEqual()(Record(kTypeA, kTypeB, L"rig", 0), Record(kTypeA, kTypeB, L"rig", 1)));
}

TEST(ItemRecord, CopyIsDeepAndFreesWhatTheDestinationHeld) {
    // Taken before any record exists; the inner scope ends before the counts are compared, so all
    // destructors have run by then.
    long strings = standin::LiveBStrings();
    long blocks = standin::LiveTaskMemoryBlocks();
    {
        CBVIM source = Record(kTypeA, kTypeB, L"remote", 3);
        source.pTypeGuids = static_cast<GUID*>(CoTaskMemAlloc(2 * sizeof(GUID)));
        source.pTypeGuids[0] = kTypeA;
        source.pTypeGuids[1] = kTypeB;
        source.cTypeGuids = 2;
        // Holds a name of its own, which Copy has to free; otherwise the string count at the end
        // would be one too high.
        CBVIM destination = Record(kTypeB, kTypeB, L"old", 0);
        // A value that no constructor sets, to show that Copy leaves the size alone.
        destination.cbSize = 99;
        CBVIM::Copy(destination, source);
        EXPECT_EQ(destination.cbSize, 99u) << "the size is not copied";
        EXPECT_EQ(CBVIM::Compare(destination, source), 0);
        // Equal pointers would mean a shared string, which both destructors would free.
        EXPECT_NE(destination.bstrMachine, source.bstrMachine);
        EXPECT_STREQ(destination.bstrMachine, L"remote");
        ASSERT_NE(destination.pTypeGuids, source.pTypeGuids);
        EXPECT_EQ(destination.cTypeGuids, 2u);
        EXPECT_EQ(destination.pTypeGuids[1], kTypeB);
        CBVIM::Copy(destination, destination);
        EXPECT_STREQ(destination.bstrMachine, L"remote") << "a self-copy keeps the record";
    }
    EXPECT_EQ(standin::LiveBStrings(), strings);
    EXPECT_EQ(standin::LiveTaskMemoryBlocks(), blocks);
}

TEST(ItemRecord, CopyOfAnEmptyNameGivesANullName) {
    // The source holds an allocated empty string. Copy turns it into null, and the two still
    // compare equal.
    CBVIM source = Record(kTypeA, kTypeA, L"", 0);
    CBVIM copy(source);
    EXPECT_EQ(copy.bstrMachine, nullptr);
    EXPECT_EQ(copy.pTypeGuids, nullptr);
    EXPECT_EQ(CBVIM::Compare(copy, source), 0);
}

TEST(ItemRecord, AMovedRecordIsWhatACopyWouldBeAndLeavesTheSourceEmpty) {
    struct Case {
        const wchar_t* machine;
        ULONG types;
    };
    // A record with both kinds of memory, one whose empty name must be dropped while its array is
    // kept, and one that owns nothing.
    const Case cases[] = {{L"remote", 2}, {L"", 1}, {nullptr, 0}};
    long strings = standin::LiveBStrings();
    long blocks = standin::LiveTaskMemoryBlocks();
    for (const Case& c : cases) {
        CBVIM source = Record(kTypeA, kTypeB, c.machine, 3);
        if (c.types) {
            source.pTypeGuids = static_cast<GUID*>(CoTaskMemAlloc(c.types * sizeof(GUID)));
            for (ULONG i = 0; i < c.types; ++i)
                source.pTypeGuids[i] = i ? kTypeA : kTypeB;
            source.cTypeGuids = c.types;
        }
        // Taken before the move, as the source is empty afterwards.
        const CBVIM copy(source);
        // Moved into a new record, then on into one that holds a machine name and further types.
        CBVIM constructed(std::move(source));
        CBVIM assigned = Record(kTypeB, kTypeA, L"held", 1);
        assigned.pTypeGuids = static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID)));
        // The contents of this array are never read; it is there to be freed by the assignment.
        assigned.cTypeGuids = 1;
        assigned = std::move(constructed);
        // Reading moved-from records is intended here: the class promises to leave them empty.
        for (const CBVIM* from : {&source, &constructed}) {
            EXPECT_EQ(from->bstrMachine, nullptr);
            EXPECT_EQ(from->pTypeGuids, nullptr);
            EXPECT_EQ(from->cTypeGuids, 0u);
        }
        const CBVIM& moved = assigned;
        EXPECT_EQ(moved.cbSize, CBVIM::kSize);
        EXPECT_EQ(CBVIM::Compare(moved, copy), 0);
        // Compare treats null and empty names alike, so whether the pointer is null needs its own
        // check.
        EXPECT_EQ(moved.bstrMachine == nullptr, copy.bstrMachine == nullptr)
            << "machine " << (c.machine ? "named" : "none");
        // Stops the test on a mismatch, since the loop below uses the copy's count to index both
        // arrays.
        ASSERT_EQ(moved.cTypeGuids, copy.cTypeGuids);
        for (ULONG i = 0; i < copy.cTypeGuids; ++i)
            EXPECT_EQ(moved.pTypeGuids[i], copy.pTypeGuids[i]);
    }
    // Covers the name and array that the assignment replaced as well as the empty name that the
    // move dropped.
    EXPECT_EQ(standin::LiveBStrings(), strings);
    EXPECT_EQ(standin::LiveTaskMemoryBlocks(), blocks);
}

} // namespace
