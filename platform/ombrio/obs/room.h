// Memory for the records of one class of objects and their attribute lists: what is made one after
// another lies together in blocks that grow with the class, so that walking the objects of a class
// walks memory in order, not across the whole heap, and an object's attributes lie near its record.
// Memory given back is kept for the next request of its size; large requests go to the heap.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace obs {

class Room {
public:
    Room() = default;
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;

    void* Take(size_t bytes) {
        const size_t units = Units(bytes);
        if (units >= kKeptSizes)
            return ::operator new(bytes);
        if (Freed* freed = freed_[units]) {
            freed_[units] = freed->next;
            return freed;
        }
        const size_t rounded = units * kUnit;
        if (left_ < rounded) {
            const size_t size =
                std::max(rounded, blocks_.empty() ? kFirstBlock : std::min(last_ * 2, kLargestBlock));
            blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
            last_ = size;
            next_ = blocks_.back().get();
            left_ = size;
        }
        void* taken = next_;
        next_ += rounded;
        left_ -= rounded;
        return taken;
    }

    void Give(void* memory, size_t bytes) {
        const size_t units = Units(bytes);
        if (units >= kKeptSizes) {
            ::operator delete(memory);
            return;
        }
        freed_[units] = new (memory) Freed{freed_[units]};
    }

private:
    struct Freed {
        Freed* next;
    };
    // Room is handed out in units that keep every value aligned.
    static constexpr size_t kUnit = 8;
    static constexpr size_t kKeptSizes = 160; // units: requests of up to 1,272 bytes are kept here
    static constexpr size_t kFirstBlock = 512;
    static constexpr size_t kLargestBlock = 64 * 1024;
    static_assert(sizeof(Freed) <= kUnit);

    static size_t Units(size_t bytes) { return (std::max<size_t>(bytes, 1) + kUnit - 1) / kUnit; }

    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    size_t last_ = 0; // the size of the last block
    std::byte* next_ = nullptr;
    size_t left_ = 0; // in the last block
    std::array<Freed*, kKeptSizes> freed_{};
};

// Allocates from a room, or from the heap when it has none. A copy of a container made with it takes
// the heap: a room belongs to one configuration, and copies may go elsewhere.
template <class T> struct RoomAllocator {
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using is_always_equal = std::false_type;
    static_assert(alignof(T) <= 8);

    RoomAllocator() = default;
    explicit RoomAllocator(Room* own) : room(own) {}
    template <class U> RoomAllocator(const RoomAllocator<U>& other) : room(other.room) {}

    T* allocate(size_t count) {
        return static_cast<T*>(room ? room->Take(count * sizeof(T)) : ::operator new(count * sizeof(T)));
    }
    void deallocate(T* memory, size_t count) {
        if (room)
            room->Give(memory, count * sizeof(T));
        else
            ::operator delete(memory);
    }
    RoomAllocator select_on_container_copy_construction() const { return RoomAllocator(); }
    template <class U> bool operator==(const RoomAllocator<U>& other) const { return room == other.room; }

    Room* room = nullptr;
};

} // namespace obs
