#include "upgrade/taken_numbers.h"

#include <iterator>

int CTakenNumbers::Bearers(ULONG number) const {
    auto found = m_bearers.find(number);
    return found == m_bearers.end() ? 0 : found->second;
}

// A newly borne number joins the runs that end just before it and start just after it.
void CTakenNumbers::Add(ULONG number) {
    if (m_bearers[number]++ > 0)
        return;
    ULONG first = number, last = number;
    if (auto after = m_runs.find(number + 1); number + 1 != 0 && after != m_runs.end()) {
        last = after->second;
        m_runs.erase(after);
    }
    if (auto before = m_runs.lower_bound(number);
        before != m_runs.begin() && std::prev(before)->second + 1 == number) {
        first = std::prev(before)->first;
        m_runs.erase(std::prev(before));
    }
    m_runs[first] = last;
}

// A number that no object bears any more splits its run.
void CTakenNumbers::Remove(ULONG number) {
    auto found = m_bearers.find(number);
    if (found == m_bearers.end() || --found->second > 0)
        return;
    m_bearers.erase(found);
    auto run = std::prev(m_runs.upper_bound(number));
    const ULONG first = run->first, last = run->second;
    m_runs.erase(run);
    if (first < number)
        m_runs[first] = number - 1;
    if (number < last)
        m_runs[number + 1] = last;
}

ULONG CTakenNumbers::FirstFree(ULONG from) const {
    auto run = m_runs.upper_bound(from);
    if (run == m_runs.begin())
        return from;
    --run;
    return from <= run->second ? run->second + 1 : from;
}
