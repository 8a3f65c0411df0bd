// The numbers that the numbered names of one prefix bear ("Default 1", "Default 2", ...), with how many
// objects bear each, kept as runs of consecutive numbers: the first free number after a counter is
// found at the cost of a lookup, however many numbers are taken.
#pragma once

#include <windows.h>

#include <map>

class CTakenNumbers {
public:
    // How many objects bear the number.
    int Bearers(ULONG number) const;
    // One object more, or one less, bears the number.
    void Add(ULONG number);
    void Remove(ULONG number);
    // The first number from `from` on that no object bears.
    ULONG FirstFree(ULONG from) const;

private:
    std::map<ULONG, int> m_bearers; // the numbers borne, each by at least one object
    std::map<ULONG, ULONG> m_runs;  // the first and the last number of each run of borne numbers
};
