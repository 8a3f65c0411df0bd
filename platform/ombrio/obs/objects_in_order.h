// A list of object ids in creation order, for the indexes of a configuration: new objects come last,
// an object taken back by a revert returns to its place, and a removed one's entry reads GUID_NULL
// until the removed ones are more than half and are dropped.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace obs {

class ObjectsInOrder {
public:
    void Add(uint64_t sequence, const GUID& id) {
        if (members_.empty() || members_.back().first < sequence) {
            members_.emplace_back(sequence, id);
            return;
        }
        auto at = BySequence(sequence);
        if (at != members_.end() && at->first == sequence) {
            removed_ -= at->second == GUID_NULL ? 1 : 0;
            at->second = id;
        } else {
            members_.insert(at, {sequence, id});
        }
    }

    void Remove(uint64_t sequence) {
        auto at = BySequence(sequence);
        if (at == members_.end() || at->first != sequence || at->second == GUID_NULL)
            return;
        at->second = GUID_NULL;
        if (++removed_ > members_.size() / 2) {
            std::erase_if(members_, [](const auto& member) { return member.second == GUID_NULL; });
            removed_ = 0;
        }
    }

    // True when no object is listed.
    bool Empty() const { return removed_ == members_.size(); }

    // Appends the objects listed, each with its creation order.
    void AppendTo(std::vector<std::pair<uint64_t, GUID>>& found) const {
        for (const auto& member : members_)
            if (member.second != GUID_NULL)
                found.push_back(member);
    }

private:
    std::vector<std::pair<uint64_t, GUID>>::iterator BySequence(uint64_t sequence) {
        return std::lower_bound(members_.begin(), members_.end(), sequence,
                                [](const auto& member, uint64_t wanted) { return member.first < wanted; });
    }

    std::vector<std::pair<uint64_t, GUID>> members_;
    size_t removed_ = 0;
};

} // namespace obs
