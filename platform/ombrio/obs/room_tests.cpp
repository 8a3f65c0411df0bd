/*
 * Tries a room through vectors that allocate from it, then through Take and Give directly. The
 * lists' values are read back only once all of them stand, so memory handed out twice would show
 * as a wrong text.
 */
#include "room.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::wstring, obs::RoomAllocator<std::wstring>>;

// Lists in one room, of many sizes at once and some beyond what the room keeps, grown one entry at a
// time and shrunk: each keeps its own values.
TEST(Room, ListsKeepTheirValuesWhatIsTakenInTurnLiesTogetherAndWhatIsGivenBackServesTheNext) {
    // Declared before the lists so that it is destroyed after them: they give their memory back to
    // it.
    obs::Room room;
    std::vector<Texts> lists;
    for (size_t size = 0; size < 80; ++size) {
        Texts& list = lists.emplace_back(obs::RoomAllocator<std::wstring>(&room));
        for (size_t i = 0; i < size; ++i)
            list.push_back(std::to_wstring(size) + L"/" + std::to_wstring(i) +
                           std::wstring(i % 3 * 10, L'x'));
        if (size % 2)
            list.shrink_to_fit();
    }
    for (size_t size = 0; size < lists.size(); ++size) {
        ASSERT_EQ(lists[size].size(), size);
        for (size_t i = 0; i < size; ++i)
            ASSERT_EQ(lists[size][i],
                      std::to_wstring(size) + L"/" + std::to_wstring(i) + std::wstring(i % 3 * 10, L'x'));
    }

    void* given = room.Take(72);
    room.Give(given, 72);
    EXPECT_EQ(room.Take(72), given);

    int apart = 0;
    auto* last = static_cast<std::byte*>(room.Take(80));
    for (int i = 0; i < 5000; ++i) {
        auto* taken = static_cast<std::byte*>(room.Take(80));
        // A break comes only with a new block. Blocks double from 512 bytes to 64 KB, where each
        // holds 819 pieces of 80 bytes.
        apart += taken != last + 80;
        last = taken;
    }
    EXPECT_LT(apart, 16) << "what is taken one after another lies one after another, in few blocks";

    const Texts copy = lists[5];
    EXPECT_EQ(copy.get_allocator().room, nullptr) << "a copy may outlive the room";
    EXPECT_EQ(copy, lists[5]);
}

} // namespace
