#include "framework/item_map.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr GUID kType = {0x0A1B2C3D, 0x1111, 0x2222, {3, 4, 5, 6, 7, 8, 9, 10}};

// The record of object number `number`, of the machine when one is named.
CBVIM RecordOf(uint32_t number, const wchar_t* machine = nullptr) {
    CBVIM record;
    record.guidType = kType;
    record.guidObject = GUID{number, 0x3333, 0x4444, {1, 2, 3, 4, 5, 6, 7, 8}};
    record.bstrMachine = machine ? SysAllocString(machine) : nullptr;
    return record;
}

IobItemUI* ItemNumber(uint32_t number) {
    return reinterpret_cast<IobItemUI*>(static_cast<uintptr_t>(number + 1) * 16);
}

// Every entry is found under its record with its item, and only those.
void ExpectHolds(ObItemMap& map, const std::vector<uint32_t>& numbers) {
    EXPECT_EQ(map.size(), numbers.size());
    for (uint32_t number : numbers) {
        const auto entry = map.find(RecordOf(number));
        ASSERT_NE(entry, map.end()) << "object " << number;
        EXPECT_EQ(entry->second, ItemNumber(number));
        EXPECT_EQ(entry->first.guidObject, RecordOf(number).guidObject);
    }
    size_t iterated = 0;
    for (const auto& entry : map)
        iterated += entry.second == ItemNumber(entry.first.guidObject.Data1);
    EXPECT_EQ(iterated, numbers.size());
}

// Entries taken out from the front, the back and the middle, while many are added and the probed
// array grows and is rebuilt over its erased slots: the others stay found, the taken ones do not.
TEST(ItemMap, KeepsFindingTheOtherEntriesAsEntriesComeAndGo) {
    ObItemMap map;
    EXPECT_EQ(map.find(RecordOf(1)), map.end());
    std::vector<uint32_t> held;
    uint32_t next = 0;
    for (int round = 0; round < 6; ++round) {
        for (int i = 0; i < 300; ++i, ++next) {
            map.insert_or_assign(RecordOf(next), ItemNumber(next));
            held.push_back(next);
        }
        for (size_t at : {held.size() - 1, held.size() / 2, size_t{0}}) {
            const uint32_t gone = held[at];
            map.erase(map.find(RecordOf(gone)));
            held.erase(held.begin() + static_cast<std::ptrdiff_t>(at));
            EXPECT_EQ(map.count(RecordOf(gone)), 0u);
        }
        for (size_t i = 0; i < 100; ++i) {
            map.erase(map.find(RecordOf(held.front())));
            held.erase(held.begin());
        }
        ExpectHolds(map, held);
    }
    while (!held.empty()) {
        map.erase(map.find(RecordOf(held.back())));
        held.pop_back();
    }
    ExpectHolds(map, held);
}

// Records equal but for the machine are apart; an equal record sets the entry's item and keeps its
// record; [] makes an entry with no item; clear empties the map, which takes entries again.
TEST(ItemMap, SetsTheEntryOfAnEqualRecordAndMakesMissingOnes) {
    ObItemMap map;
    map.insert_or_assign(RecordOf(7), ItemNumber(1));
    map.insert_or_assign(RecordOf(7, L"remote"), ItemNumber(2));
    map.insert_or_assign(RecordOf(7), ItemNumber(3));
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map[RecordOf(7)], ItemNumber(3));
    EXPECT_EQ(map[RecordOf(7, L"remote")], ItemNumber(2));
    EXPECT_EQ(map[RecordOf(7, L"")], ItemNumber(3)) << "a null machine name equals an empty one";
    EXPECT_EQ(map[RecordOf(8)], nullptr);
    EXPECT_EQ(map.size(), 3u);
    map[RecordOf(8)] = ItemNumber(4);
    EXPECT_EQ(map.find(RecordOf(8))->second, ItemNumber(4));
    map.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.count(RecordOf(7)), 0u);
    map.insert_or_assign(RecordOf(7), ItemNumber(5));
    EXPECT_EQ(map[RecordOf(7)], ItemNumber(5));
}

} // namespace
