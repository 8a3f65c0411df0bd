/*
 * Classifies board type codes by table search or comparison, and packs a resource number and class
 * into one byte through a table of nibble pairs. The functions keep no state.
 */
#include "tree/board_types.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr ULONG kControllerBoardTypes[] = {25, 27, 28, 31, 32, 34, 35, 36, 37, 41, 51, 61, 62, 63, 64, 71};

// Each resource class with the nibble of its resources 16 to 30.
struct ResourceClass {
    BYTE nibble;
    BYTE extendedNibble;
};
constexpr ResourceClass kResourceClasses[] = {
    {0x00, 0xB0}, {0x10, 0x10}, {0x20, 0xC0}, {0x30, 0xD0}, {0x40, 0xE0}, {0x50, 0xF0}, {0xA0, 0x60},
};
constexpr ULONG kDirectResources = 16;
constexpr ULONG kLastResource = 30;

} // namespace

bool IsControllerBoardType(ULONG boardType) {
    return std::find(std::begin(kControllerBoardTypes), std::end(kControllerBoardTypes), boardType) !=
           std::end(kControllerBoardTypes);
}

bool IsSoftwareControllerType(ULONG boardType) {
    return boardType == kSoftwareControllerType;
}

BYTE MakeResourceID(ULONG number, ULONG resourceClass) {
    const BYTE nibble = static_cast<BYTE>(resourceClass & 0xF0);
    const auto found = std::find_if(std::begin(kResourceClasses), std::end(kResourceClasses),
                                    [&](const ResourceClass& entry) { return entry.nibble == nibble; });
    // Both conditions are settled before the entry is read, since an unknown class leaves found at
    // the end of the table.
    if (number > kLastResource || found == std::end(kResourceClasses))
        return 0;
    if (number < kDirectResources)
        return static_cast<BYTE>(found->nibble | number);
    // Resources 16 to 30 use the low nibbles 1 to 15: for class 0x00, 16 gives 0xB0 | 1 = 0xB1 and
    // 30 gives 0xB0 | 15 = 0xBF.
    return static_cast<BYTE>(found->extendedNibble | (number - (kDirectResources - 1)));
}
