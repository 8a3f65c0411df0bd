// Writing a made line to a stream without the work of a formatted insertion.
#pragma once

#include <ostream>
#include <string>

namespace ombrio {

// Writes the text as `out << text` does: straight into the stream's buffer when the stream is good,
// unformatted (no width), tied to no other stream and not flushed after each output; otherwise by the
// insertion itself.
inline std::ostream& WriteText(std::ostream& out, const std::string& text) {
    if (!out.good() || out.tie() || out.width() != 0 || (out.flags() & std::ios_base::unitbuf))
        return out << text;
    const auto size = static_cast<std::streamsize>(text.size());
    if (out.rdbuf()->sputn(text.data(), size) != size)
        out.setstate(std::ios_base::badbit);
    return out;
}

} // namespace ombrio
