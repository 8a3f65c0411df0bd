/*
 * Passes text on to the target buffer and puts the indent before each line that is not empty.
 * Nothing is buffered here: single characters from overflow and whole runs both go through xsputn,
 * which remembers between calls whether a line has just begun.
 */
#include "indented_output.h"

namespace ombrio {

IndentedOutput::int_type IndentedOutput::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char character = traits_type::to_char_type(c);
    return xsputn(&character, 1) == 1 ? c : traits_type::eof();
}

// Whole runs between line ends go to the target at once.
std::streamsize IndentedOutput::xsputn(const char* text, std::streamsize count) {
    static const std::string spaces(64, ' ');
    std::streamsize done = 0;
    while (done < count) {
        // An empty line gets no indent, so it carries no trailing spaces.
        if (lineStart_ && indent_ && text[done] != '\n')
            for (size_t left = indent_; left;) {
                const size_t part = left < spaces.size() ? left : spaces.size();
                target_->sputn(spaces.data(), static_cast<std::streamsize>(part));
                left -= part;
            }
        std::streamsize end = done;
        while (end < count && text[end] != '\n')
            ++end;
        const bool lineEnds = end < count;
        const std::streamsize length = end - done + (lineEnds ? 1 : 0);
        if (target_->sputn(text + done, length) != length)
            return done;
        // Lets one line arrive in pieces: "ab" and then "c\n" are indented once, before the "a".
        lineStart_ = lineEnds;
        done += length;
    }
    return done;
}

} // namespace ombrio
