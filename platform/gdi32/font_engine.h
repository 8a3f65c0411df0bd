// The faces behind every font: the packaged sans-serif (regular and bold) for proportional fonts and
// its monospaced sibling for fixed-pitch ones, rendered through FreeType in grey levels. Shared by the
// gdi32 sources only; call with the GDI lock held.
#pragma once

#include <windows.h>

#include <map>
#include <vector>

namespace gdi {

// A rendered character: its advance and its coverage, placed against the pen's origin on the baseline.
struct Glyph {
    int advance = 0; // pixels from this character's origin to the next one's
    int left = 0;    // the first column of the coverage, right of the origin
    int top = 0;     // the first row of the coverage, above the baseline
    int width = 0;
    int rows = 0;
    std::vector<BYTE> coverage; // rows of `width` values from 0 (none) to 255 (full)
};

// One face at one size: what GetTextMetrics answers for it and its glyphs, rendered on first use.
class SizedFace {
public:
    SizedFace(void* face, int pixelsPerEm, bool bold);
    const TEXTMETRICW& Metrics() const { return metrics_; }
    const Glyph& GlyphOf(wchar_t character);
    // The width of a run of characters drawn one after the other.
    int Width(const wchar_t* text, size_t length);

private:
    void* face_; // the FreeType face, shared by every size of its file
    int pixelsPerEm_;
    TEXTMETRICW metrics_{};
    std::map<wchar_t, Glyph> glyphs_;
};

// The face and size that serve a logical font (any face name: the packaged faces stand in for every
// family); null when the packaged font cannot be read.
SizedFace* FaceFor(const LOGFONTW& font);

} // namespace gdi
