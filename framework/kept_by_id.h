// Values kept by the id of one of the module's resources, each made once at its first use. They are
// asked for every entry of every menu, so a resource's id (16 bits) indexes its slot; any other id is
// kept in a map.
#pragma once

#include <windows.h>

#include <unordered_map>
#include <vector>

// Free(value) ends a kept value when the table ends.
template <class V, class Free> class KeptById {
public:
    KeptById() = default;
    KeptById(const KeptById&) = delete;
    KeptById& operator=(const KeptById&) = delete;
    ~KeptById() {
        for (const Slot& slot : m_slots)
            if (slot.kept)
                Free{}(slot.value);
        for (const auto& [id, value] : m_others)
            Free{}(value);
    }

    // The value kept for the id, or null before its first use.
    const V* Find(LONG id) const {
        if (id < 0 || id > kLastResourceId) {
            const auto kept = m_others.find(id);
            return kept != m_others.end() ? &kept->second : nullptr;
        }
        const size_t index = static_cast<size_t>(id);
        return index < m_slots.size() && m_slots[index].kept ? &m_slots[index].value : nullptr;
    }

    // The value of the id; make() answers it at the id's first use.
    template <class Make> V Get(LONG id, Make make) {
        if (id < 0 || id > kLastResourceId) {
            auto [kept, added] = m_others.try_emplace(id);
            if (added)
                kept->second = make();
            return kept->second;
        }
        const size_t index = static_cast<size_t>(id);
        if (index >= m_slots.size())
            m_slots.resize(index + 1);
        Slot& slot = m_slots[index];
        if (!slot.kept) {
            slot.value = make();
            slot.kept = true;
        }
        return slot.value;
    }

private:
    static constexpr LONG kLastResourceId = 0xFFFF;

    struct Slot {
        V value{};
        bool kept = false;
    };
    std::vector<Slot> m_slots;
    std::unordered_map<LONG, V> m_others;
};
