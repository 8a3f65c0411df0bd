#include "text_buffer.h"

#include <charconv>
#include <cstdint>
#include <cwchar>
#include <stdexcept>
#include <type_traits>

namespace ombrio {

namespace {

char Narrow(wchar_t c) {
    return static_cast<char>(c < 0x80 ? c : '?');
}

} // namespace

void TextBuffer::Grow(size_t count) {
    if (count > SIZE_MAX / 2 - size_)
        throw std::length_error("text too long");
    const size_t capacity = (size_ + count) * 2 > 64 ? (size_ + count) * 2 : 64;
    std::unique_ptr<char[]> data(new char[capacity]);
    if (size_)
        std::memcpy(data.get(), data_.get(), size_);
    data_ = std::move(data);
    capacity_ = capacity;
}

// Four characters at a time while they are all ASCII: most texts are.
TextBuffer& TextBuffer::AppendNarrow(const wchar_t* text) {
    if (!text)
        return *this;
    const size_t length = std::wcslen(text);
    char* narrow = Extend(length);
    size_t i = 0;
    for (; i + 4 <= length; i += 4) {
        const wchar_t a = text[i], b = text[i + 1], c = text[i + 2], d = text[i + 3];
        using Unsigned = std::make_unsigned_t<wchar_t>;
        if ((static_cast<Unsigned>(a) | static_cast<Unsigned>(b) | static_cast<Unsigned>(c) |
             static_cast<Unsigned>(d)) < 0x80) {
            narrow[i] = static_cast<char>(a);
            narrow[i + 1] = static_cast<char>(b);
            narrow[i + 2] = static_cast<char>(c);
            narrow[i + 3] = static_cast<char>(d);
        } else {
            narrow[i] = Narrow(a);
            narrow[i + 1] = Narrow(b);
            narrow[i + 2] = Narrow(c);
            narrow[i + 3] = Narrow(d);
        }
    }
    for (; i < length; ++i)
        narrow[i] = Narrow(text[i]);
    return *this;
}

TextBuffer& TextBuffer::AppendNumber(unsigned long number, int base) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, number, base).ptr;
    return Append(std::string_view(digits, static_cast<size_t>(end - digits)));
}

void TextBuffer::WriteTo(std::ostream& out) const {
    if (!out.good() || out.tie() || out.width() != 0 || (out.flags() & std::ios_base::unitbuf)) {
        out << View();
        return;
    }
    const auto size = static_cast<std::streamsize>(size_);
    if (out.rdbuf()->sputn(data_.get(), size) != size)
        out.setstate(std::ios_base::badbit);
}

} // namespace ombrio
