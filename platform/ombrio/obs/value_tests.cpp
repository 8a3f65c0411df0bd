// Attribute values: their text forms, and the GUID hash that indexes every object of a configuration.
#include "value.h"

#include <standin/guid_text.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_set>

namespace {

// Numbers of every decimal form read to the nearest double, and nothing else reads: no hexadecimal,
// no infinity, no text around the number. -0 keeps its sign; a number too small for a double reads as 0.
TEST(ValueTextTest, RealsReadInEveryDecimalFormAndOnlyThose) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"0.5", 0.5},
        {" -10 ", -10.0},
        {"+2.5e3", 2500.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"1e-310", 1e-310},
        {"4.9406564584124654e-324", 4.9406564584124654e-324},
        {"1e-400", 0.0},
        {"0.10000000000000001", 0.1},
        {"9.9999999999999994e+253", 9.9999999999999994e+253},
        {"1e400", std::nullopt},
        {"0x10", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1.5.3", std::nullopt},
        {"1e", std::nullopt},
        {"", std::nullopt},
        {"--1", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<obs::Value> read = obs::ParseValue(obs::ValueType::F64, c.text);
        ASSERT_EQ(read.has_value(), c.value.has_value()) << c.text;
        if (c.value) {
            EXPECT_EQ(std::get<double>(*read), *c.value) << c.text;
        }
    }
    const std::optional<obs::Value> negativeZero = obs::ParseValue(obs::ValueType::F64, "-0");
    ASSERT_TRUE(negativeZero);
    EXPECT_TRUE(std::signbit(std::get<double>(*negativeZero)));
}

// Ids read in their braced form, of either case, and no other form.
TEST(ValueTextTest, GuidsReadInTheirBracedFormOnly) {
    const GUID expected = standin::GuidFromText("{0D195B04-376F-416B-82B3-58E4C8A5FC5F}");
    EXPECT_EQ(obs::ParseGuid("{0D195B04-376F-416B-82B3-58E4C8A5FC5F}"), expected);
    EXPECT_EQ(obs::ParseGuid("{0d195b04-376f-416b-82b3-58e4c8a5fc5f}"), expected);
    for (const char* text :
         {"0D195B04-376F-416B-82B3-58E4C8A5FC5F", "{0D195B04-376F-416B-82B3-58E4C8A5FC5}",
          "{0D195B04+376F-416B-82B3-58E4C8A5FC5F}", "{0D195B04-376F-416B-82B3-58E4C8A5FC5G}",
          " {0D195B04-376F-416B-82B3-58E4C8A5FC5F}"})
        EXPECT_FALSE(obs::ParseGuid(text)) << text;
}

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
