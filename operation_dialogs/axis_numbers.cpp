/*
 * Picks an axis number by searching the caller's list and appends the pick to it, so later calls
 * with the same list skip that number.
 */
#include "operation_dialogs/axis_numbers.h"

#include <algorithm>

namespace {

bool IsUsed(const std::vector<ULONG>& used, ULONG number) {
    return std::find(used.begin(), used.end(), number) != used.end();
}

} // namespace

ULONG ChooseAxisNumber(ULONG preferred, ULONG limit, std::vector<ULONG>& used) {
    ULONG chosen = preferred;
    if (chosen > limit || IsUsed(used, chosen)) {
        chosen = 1;
        while (IsUsed(used, chosen))
            ++chosen;
    }
    used.push_back(chosen);
    return chosen;
}
