// Attribute values: the GUID hash that indexes every object of a configuration.
#include "value.h"

#include <standin/guid_text.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace {

// GUIDs that differ in a single byte, at every position, all hash apart: ids in a file often differ
// only in their last bytes or in Data2 and Data3.
TEST(GuidHashTest, EveryByteReachesTheHash) {
    for (size_t position = 0; position < sizeof(GUID); ++position) {
        std::unordered_set<size_t> hashes;
        for (unsigned byte = 0; byte < 256; ++byte) {
            GUID id = standin::GuidFromText("{0D195B04-376F-416B-82B3-58E4C8A5FC5F}");
            reinterpret_cast<unsigned char*>(&id)[position] = static_cast<unsigned char>(byte);
            hashes.insert(obs::GuidHash()(id));
        }
        EXPECT_EQ(hashes.size(), 256u) << "byte " << position;
    }
}

// Sequential ids, counted up in the last four bytes, fill a table's buckets evenly.
TEST(GuidHashTest, SequentialIdsSpreadOverTheBuckets) {
    std::unordered_set<GUID, obs::GuidHash> ids;
    GUID id = standin::GuidFromText("{0D195B04-376F-416B-82B3-58E4C8A5FC5F}");
    for (uint32_t n = 0; n < 20000; ++n) {
        std::memcpy(id.Data4 + 4, &n, sizeof n);
        ids.insert(id);
    }
    size_t largest = 0;
    for (size_t bucket = 0; bucket < ids.bucket_count(); ++bucket)
        largest = std::max(largest, ids.bucket_size(bucket));
    EXPECT_LE(largest, 12u);
}

} // namespace
