#include "id_table.h"

#include <gtest/gtest.h>

#include <unordered_map>
#include <vector>

namespace {

GUID Id(uint32_t n) {
    return GUID{n, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, static_cast<unsigned char>(n)}};
}

// Enough ids to make the table grow several times over its first room.
TEST(IdTableTest, EveryIdKeepsItsPlaceAcrossGrowth) {
    std::vector<GUID> ids;
    struct IdOfPlace {
        const std::vector<GUID>* ids;
        const GUID& operator()(uint32_t place) const { return (*ids)[place - 1]; }
    };
    obs::HashedIndex<uint32_t, IdOfPlace> places(IdOfPlace{&ids});
    for (uint32_t n = 1; n <= 500; ++n) {
        ids.push_back(Id(n));
        places.Insert(n);
    }
    for (uint32_t n = 1; n <= 500; ++n)
        EXPECT_EQ(places.Find(Id(n)), n) << n;
    EXPECT_EQ(places.Find(Id(501)), 0u);
    EXPECT_EQ(places.Find(GUID_NULL), 0u);
}

} // namespace

namespace {

struct Record {
    GUID id;
};

// Records for the ids 1..count, as the index holds them: by address.
std::vector<Record> Records(uint32_t count) {
    std::vector<Record> records;
    for (uint32_t n = 1; n <= count; ++n)
        records.push_back({Id(n)});
    return records;
}

// The index holds exactly the records `held` says, each found at its own address.
void ExpectHolds(const obs::RecordIndex<Record>& index, std::vector<Record>& records,
                 const std::vector<bool>& held) {
    size_t count = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(index.Find(records[i].id), held[i] ? &records[i] : nullptr) << i;
        count += held[i];
    }
    EXPECT_EQ(index.Size(), count);
}

TEST(RecordIndexTest, FindsEveryRecordAcrossGrowthAndNoMissingId) {
    std::vector<Record> records = Records(600);
    obs::RecordIndex<Record> index;
    for (Record& record : records)
        index.Insert(&record);
    ExpectHolds(index, records, std::vector<bool>(records.size(), true));
    EXPECT_EQ(index.Find(Id(601)), nullptr);
    EXPECT_EQ(index.Find(GUID_NULL), nullptr);
    EXPECT_GE(index.Room(), records.size());

    obs::RecordIndex<Record> reserved;
    reserved.Reserve(records.size());
    const size_t room = reserved.Room();
    for (Record& record : records)
        reserved.Insert(&record);
    EXPECT_EQ(reserved.Room(), room) << "room made ahead needs no growth";
    ExpectHolds(reserved, records, std::vector<bool>(records.size(), true));
}

// Erasing from the runs of a table of a few hundred ids moves the entries after the erased one, also
// those whose probe wrapped around the array's end; every other record stays where a lookup finds it.
TEST(RecordIndexTest, EraseKeepsTheOthersFound) {
    std::vector<Record> records = Records(400);
    obs::RecordIndex<Record> index;
    for (Record& record : records)
        index.Insert(&record);
    std::vector<bool> held(records.size(), true);
    for (size_t step : {3, 2, 1}) {
        for (size_t i = step - 1; i < records.size(); i += 5 * step) {
            index.Erase(records[i].id);
            held[i] = false;
        }
        ExpectHolds(index, records, held);
    }
    index.Erase(Id(1000));
    ExpectHolds(index, records, held);
    for (size_t i = 0; i < records.size(); ++i)
        if (!held[i]) {
            index.Insert(&records[i]);
            held[i] = true;
        }
    ExpectHolds(index, records, held);
}

// A table of 16 entries, where ids whose probes begin at its last entry run on at its first.
TEST(RecordIndexTest, EraseWithinARunThatWrapsAround) {
    std::vector<Record> records;
    for (uint32_t n = 1; records.size() < 4; ++n)
        if ((obs::GuidHash()(Id(n)) & 15) == 15)
            records.push_back({Id(n)});
    records.push_back({Id(0x10000)}); // anywhere
    for (size_t erased = 0; erased < records.size(); ++erased) {
        obs::RecordIndex<Record> index;
        for (Record& record : records)
            index.Insert(&record);
        ASSERT_EQ(index.Room(), 8u);
        index.Erase(records[erased].id);
        std::vector<bool> held(records.size(), true);
        held[erased] = false;
        ExpectHolds(index, records, held);
    }
}

// Two ids of one hash: a probe tells them by their ids.
TEST(RecordIndexTest, IdsOfOneHashAreToldApart) {
    // Two of the words vary: a hash of one word alone could be one to one.
    auto idOf = [](uint32_t n) {
        return GUID{n, static_cast<uint16_t>(n), static_cast<uint16_t>(n >> 16), {9, 8, 7, 6, 5, 4, 3, 2}};
    };
    std::unordered_map<size_t, uint32_t> seen; // the first id of each hash
    std::vector<Record> records;
    for (uint32_t n = 1; records.empty(); ++n)
        if (auto [at, added] = seen.emplace(obs::GuidHash()(idOf(n)), n); !added)
            records = {{idOf(at->second)}, {idOf(n)}};
    ASSERT_EQ(obs::GuidHash()(records[0].id), obs::GuidHash()(records[1].id));
    obs::RecordIndex<Record> index;
    index.Insert(&records[0]);
    EXPECT_EQ(index.Find(records[1].id), nullptr);
    index.Insert(&records[1]);
    ExpectHolds(index, records, {true, true});
    index.Erase(records[0].id);
    ExpectHolds(index, records, {false, true});
}

} // namespace
