/*
 * Holds the out-of-line parts of the text buffer: growing the storage, narrowing wide text,
 * formatting numbers and writing to a stream. Appends reserve their room through Extend, which
 * calls Grow when the storage is short, and then fill it in place. Wide text goes through vector
 * blocks where the processor has them, and a plain loop finishes what they leave.
 */
#include "text_buffer.h"

#include <charconv>
#include <cstdint>
#include <cwchar>
#include <stdexcept>

#if defined(__GNUC__) && defined(__i386__) && !defined(_WIN32)
#include <emmintrin.h>
#endif

namespace ombrio {

namespace {

char Narrow(wchar_t c) {
    return static_cast<char>(c < 0x80 ? c : '?');
}

#if defined(__GNUC__) && defined(__i386__) && !defined(_WIN32)
// Narrows eight characters at a time while they are all ASCII, then four, with the processor's
// vector instructions; answers how many it narrowed.
[[gnu::target("sse2")]] size_t NarrowAsciiBlocks(const wchar_t* text, size_t length, char* narrow) {
    static_assert(sizeof(wchar_t) == 4);
    // Selects all bits above the low seven; a character is ASCII exactly when none of them is set.
    const __m128i beyondAscii = _mm_set1_epi32(~0x7F);
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + 4));
        // Joining both halves with OR lets one comparison test eight characters.
        const __m128i beyond = _mm_and_si128(_mm_or_si128(low, high), beyondAscii);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(beyond, _mm_setzero_si128())) != 0xFFFF)
            break;
        const __m128i words = _mm_packs_epi32(low, high);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(narrow + i), _mm_packus_epi16(words, words));
    }
    if (i + 4 <= length) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        const __m128i beyond = _mm_and_si128(four, beyondAscii);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(beyond, _mm_setzero_si128())) == 0xFFFF) {
            const __m128i words = _mm_packs_epi32(four, four);
            const int bytes = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
            std::memcpy(narrow + i, &bytes, 4);
            i += 4;
        }
    }
    return i;
}

size_t NarrowAscii(const wchar_t* text, size_t length, char* narrow) {
    // Checked once, as the block version holds instructions that a processor without SSE2 cannot
    // run.
    static const bool vectors = __builtin_cpu_supports("sse2");
    return vectors ? NarrowAsciiBlocks(text, length, narrow) : 0;
}
#else
size_t NarrowAscii(const wchar_t*, size_t, char*) {
    return 0;
}
#endif

} // namespace

void TextBuffer::Grow(size_t count) {
    // Keeps the doubling below from overflowing.
    if (count > SIZE_MAX / 2 - size_)
        throw std::length_error("text too long");
    // Doubling keeps repeated appends cheap: 60 characters held and 10 more give 140, while 10 and
    // 5 give the minimum of 64.
    const size_t capacity = (size_ + count) * 2 > 64 ? (size_ + count) * 2 : 64;
    std::unique_ptr<char[]> data(new char[capacity]);
    if (size_)
        std::memcpy(data.get(), data_.get(), size_);
    data_ = std::move(data);
    capacity_ = capacity;
}

// Most texts are ASCII throughout.
TextBuffer& TextBuffer::AppendNarrow(const wchar_t* text) {
    if (!text)
        return *this;
    const size_t length = std::wcslen(text);
    char* narrow = Extend(length);
    // Starts where the blocks stopped: of 13 ASCII characters they take 8 and then 4, leaving one.
    for (size_t i = NarrowAscii(text, length, narrow); i < length; ++i)
        narrow[i] = Narrow(text[i]);
    return *this;
}

TextBuffer& TextBuffer::AppendNumber(unsigned long number, int base) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, number, base).ptr;
    // to_chars writes no terminating null, so its end pointer gives the length.
    return Append(std::string_view(digits, static_cast<size_t>(end - digits)));
}

void TextBuffer::WriteTo(std::ostream& out) const {
    // Padding, flushing a tied stream, flushing after output and error handling belong to the
    // formatted insertion, which sputn bypasses.
    if (!out.good() || out.tie() || out.width() != 0 || (out.flags() & std::ios_base::unitbuf)) {
        out << View();
        return;
    }
    const auto size = static_cast<std::streamsize>(size_);
    if (out.rdbuf()->sputn(data_.get(), size) != size)
        out.setstate(std::ios_base::badbit);
}

} // namespace ombrio
