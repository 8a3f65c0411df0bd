// A line of the printout made piece by piece in storage kept from line to line, and written to a
// stream without the work of a formatted insertion.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <ostream>
#include <string_view>

namespace ombrio {

class TextBuffer {
public:
    std::string_view View() const { return {data_.get(), size_}; }
    size_t Size() const { return size_; }
    const char* Data() const { return data_.get(); }
    // Keeps the first `size` characters and drops the rest; the storage stays.
    TextBuffer& Keep(size_t size) {
        size_ = size < size_ ? size : size_;
        return *this;
    }
    TextBuffer& Clear() { return Keep(0); }
    // Inline at every use: most pieces are literals, whose copies then take a few moves.
    [[gnu::always_inline]] TextBuffer& Append(std::string_view text) {
        if (!text.empty()) // an empty view may be null
            std::memcpy(Extend(text.size()), text.data(), text.size());
        return *this;
    }
    TextBuffer& Append(size_t count, char c) {
        std::memset(Extend(count), c, count);
        return *this;
    }
    // The text in ASCII, '?' for any other character; a null text adds nothing.
    TextBuffer& AppendNarrow(const wchar_t* text);
    // The number as the stream writes it, in decimal or in lower-case hexadecimal.
    TextBuffer& AppendNumber(unsigned long number, int base = 10);
    // Writes the text as `out << text` does: straight into the stream's buffer when the stream is
    // good, unformatted (no width), tied to no other stream and not flushed after each output;
    // otherwise by the insertion itself.
    void WriteTo(std::ostream& out) const;

private:
    // Room for `count` more characters at the end, for the caller to write: never null, even for none,
    // as the storage is made on first use.
    [[gnu::always_inline]] char* Extend(size_t count) {
        if (capacity_ - size_ < count || !data_)
            Grow(count);
        char* at = data_.get() + size_;
        size_ += count;
        return at;
    }
    void Grow(size_t count);

    std::unique_ptr<char[]> data_;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

} // namespace ombrio
