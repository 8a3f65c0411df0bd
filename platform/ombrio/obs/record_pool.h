// The records of one class of objects, kept together: blocks that grow with the class hold them in
// the order they were made, so that walking the objects of a class walks memory in order rather than
// across the whole heap. A record keeps its address until it is freed; the next new record takes the
// place of the last one freed.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace obs {

template <class Record> class RecordPool {
public:
    RecordPool() = default;
    RecordPool(const RecordPool&) = delete;
    RecordPool& operator=(const RecordPool&) = delete;
    RecordPool(RecordPool&&) = default;
    RecordPool& operator=(RecordPool&&) = default;

    Record& New(Record&& record) {
        Record* place = nullptr;
        if (!freed_.empty()) {
            place = freed_.back();
            freed_.pop_back();
        } else {
            if (blocks_.empty() || used_ == blocks_.back().size) {
                const size_t size =
                    blocks_.empty() ? kFirstBlock : std::min(blocks_.back().size * 2, kLargestBlock);
                blocks_.push_back({std::make_unique<Record[]>(size), size});
                used_ = 0;
            }
            place = &blocks_.back().records[used_++];
        }
        *place = std::move(record);
        return *place;
    }

    // The record's place is empty again (its contents are let go at once) and taken by the next.
    void Free(Record& record) {
        record = Record();
        freed_.push_back(&record);
    }

private:
    // Small classes take little room; large ones come in blocks of about 300 KB.
    static constexpr size_t kFirstBlock = 4;
    static constexpr size_t kLargestBlock = 4096;

    struct Block {
        std::unique_ptr<Record[]> records;
        size_t size;
    };
    std::vector<Block> blocks_;
    size_t used_ = 0; // of the last block
    std::vector<Record*> freed_;
};

} // namespace obs
