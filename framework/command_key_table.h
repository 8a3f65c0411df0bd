// A class's command table: entries by command key, kept in the keys' order (CmdKeyLess) in one
// array. A class has a few dozen commands at most and the host asks for a command for every menu
// entry it shows, so a key is found by a scan of the array.
#pragma once

#include "framework/command_key.h"

#include <algorithm>
#include <utility>
#include <vector>

template <class Entry> class CommandKeyTable {
public:
    using value_type = std::pair<CmdKey, Entry>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    size_t size() const { return m_entries.size(); }

    // Enters the entry at its place in the order; false, leaving the table as it is, when an entry of
    // the same GUID has a range that overlaps the key's.
    std::pair<iterator, bool> emplace(const CmdKey& key, const Entry& entry) {
        const auto place = std::lower_bound(
            m_entries.begin(), m_entries.end(), key,
            [](const value_type& kept, const CmdKey& k) { return CmdKeyLess()(kept.first, k); });
        if (place != m_entries.end() && !CmdKeyLess()(key, place->first))
            return {place, false};
        return {m_entries.insert(place, {key, entry}), true};
    }

    // The entry whose GUID is the key's and whose range overlaps the key's, else end().
    const_iterator find(const CmdKey& key) const {
        for (auto at = m_entries.begin(); at != m_entries.end(); ++at)
            if (obSameGuid(at->first.guidCommand, key.guidCommand) && at->first.ulLowWord <= key.ulHighWord &&
                key.ulLowWord <= at->first.ulHighWord)
                return at;
        return m_entries.end();
    }

    // The entry of the key, entered with a default entry when there is none.
    Entry& operator[](const CmdKey& key) { return emplace(key, Entry()).first->second; }

private:
    std::vector<value_type> m_entries;
};
