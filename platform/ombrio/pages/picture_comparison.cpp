/*
 * Turns a printed window listing back into windows with rectangles in page coordinates, and uses
 * them to compare two pictures of the page window by window. Both steps walk the listing from
 * parents to children and keep a stack cut to the current depth, whose top is then the parent.
 * Each picture is judged against its own background colour, so pages painted in different colours
 * can still agree. The comparison has a direction: it reports what the first picture lacks or
 * places differently from the other, not what it draws in addition.
 */
#include "picture_comparison.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <regex>

namespace ombrio::pages {

namespace {

// Pixels are stored row by row. There is no range check here: callers pass areas already clipped
// to the picture.
COLORREF At(const Picture& picture, int x, int y) {
    return picture
        .pixels[static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)];
}

// The colour most of the picture has: what the page is painted in.
COLORREF Background(const Picture& picture) {
    // The map runs through the colours in ascending order and only a larger count replaces the
    // choice, so on a tie the lowest COLORREF value wins. A picture without pixels gives 0.
    std::map<COLORREF, size_t> counts;
    for (COLORREF pixel : picture.pixels)
        ++counts[pixel];
    COLORREF most = 0;
    size_t mostCount = 0;
    for (const auto& [color, count] : counts)
        if (count > mostCount) {
            most = color;
            mostCount = count;
        }
    return most;
}

// The smallest rectangle around the area's pixels that are not the background; empty when none are.
RECT InkBox(const Picture& picture, const RECT& area, COLORREF background) {
    // The box starts inside out, so the first pixel found sets all four sides. A single pixel at
    // (5, 7) gives (5, 7, 6, 8), with right and bottom exclusive.
    RECT box{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (At(picture, x, y) != background) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    // Without a find the box is still inside out and becomes all zero; callers test for that with
    // right > left.
    return box.left < box.right ? box : RECT{0, 0, 0, 0};
}

// One dark pixel is enough. The weights add up to 1000, so the result is a brightness from 0 to
// 255: a grey of 128 counts as text and a grey of 160 does not.
bool HasText(const Picture& picture, const RECT& area) {
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const COLORREF pixel = At(picture, x, y);
            if ((299 * GetRValue(pixel) + 587 * GetGValue(pixel) + 114 * GetBValue(pixel)) / 1000 < 140)
                return true;
        }
    return false;
}

std::string Text(const RECT& rect) {
    return "(" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ", " +
           std::to_string(rect.right) + ", " + std::to_string(rect.bottom) + ")";
}

// Rectangles that do not overlap, or only touch, give an all-zero one, so a window outside its
// parent gets no area and neither do its children.
RECT Intersection(const RECT& a, const RECT& b) {
    const RECT both{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                    std::min(a.bottom, b.bottom)};
    return both.left < both.right && both.top < both.bottom ? both : RECT{0, 0, 0, 0};
}

} // namespace

// Stops at the first line that does not fit and answers the windows read up to there, so other
// output may follow the listing.
std::vector<ListedWindow> ParseWindowListing(const std::vector<std::string>& lines) {
    // The quoted text is matched greedily up to the last quote before " style 0x", so a window
    // text may itself contain quotes. The extended style must be present but is not kept.
    static const std::regex line(
        R"re(^( *)(\S+) id (-?\d+) \((-?\d+), (-?\d+), (-?\d+), (-?\d+)\) "(.*)" style 0x([0-9a-f]{8}) ex 0x[0-9a-f]{8}$)re");
    std::vector<ListedWindow> windows;
    std::vector<POINT> origins; // of each open level's client area
    size_t firstIndent = 0;
    for (const std::string& text : lines) {
        std::smatch match;
        if (!std::regex_match(text, match, line))
            break;
        const size_t indent = static_cast<size_t>(match[1].length());
        if (windows.empty())
            firstIndent = indent;
        // Each level is indented by two spaces, counted from the first line, and a line may be at
        // most one level deeper than the one before. With a first line at 4 spaces and the next at
        // 6, a third at 10 would be depth 3 while only two origins are open, so reading ends.
        if (indent < firstIndent || (indent - firstIndent) % 2 != 0 ||
            (indent - firstIndent) / 2 > origins.size())
            break;
        ListedWindow window;
        window.depth = static_cast<int>((indent - firstIndent) / 2);
        window.className = match[2];
        window.id = std::atoi(match[3].str().c_str());
        const RECT rect{std::atoi(match[4].str().c_str()), std::atoi(match[5].str().c_str()),
                        std::atoi(match[6].str().c_str()), std::atoi(match[7].str().c_str())};
        window.text = match[8];
        window.style = static_cast<DWORD>(std::strtoul(match[9].str().c_str(), nullptr, 16));
        // Drops the levels of earlier siblings and their children, which leaves the parent's
        // origin at the back.
        origins.resize(static_cast<size_t>(window.depth));
        const POINT origin = window.depth == 0 ? POINT{0, 0} : origins.back();
        // The top window moves to (0, 0), where its picture starts: (10, 10, 650, 490) becomes (0,
        // 0, 640, 480). Others add their parent's origin: (5, 5, 15, 15) in a parent at (20, 30)
        // becomes (25, 35, 35, 45).
        window.rect = window.depth == 0 ? RECT{0, 0, rect.right - rect.left, rect.bottom - rect.top}
                                        : RECT{origin.x + rect.left, origin.y + rect.top,
                                               origin.x + rect.right, origin.y + rect.bottom};
        origins.push_back(window.depth == 0 ? POINT{0, 0} : POINT{window.rect.left, window.rect.top});
        windows.push_back(window);
    }
    return windows;
}

std::vector<std::string> ComparePictures(const Picture& picture, const Picture& other,
                                         const std::vector<ListedWindow>& windows) {
    std::vector<std::string> differences;
    // The same coordinates index both pictures below, so pictures of different sizes cannot be
    // compared any further.
    if (picture.width != other.width || picture.height != other.height) {
        differences.push_back("the pictures are " + std::to_string(picture.width) + " x " +
                              std::to_string(picture.height) + " and " + std::to_string(other.width) + " x " +
                              std::to_string(other.height));
        return differences;
    }
    const COLORREF background = Background(picture);
    const COLORREF otherBackground = Background(other);
    // The part of each level's window that shows: inside its visible ancestors.
    std::vector<RECT> shown;
    std::vector<bool> visible;
    for (const ListedWindow& window : windows) {
        // After the cut the last element belongs to the parent. This relies on each parent being
        // listed before its children, as ParseWindowListing ensures.
        shown.resize(static_cast<size_t>(window.depth));
        visible.resize(static_cast<size_t>(window.depth));
        const RECT outer = window.depth == 0 ? RECT{0, 0, picture.width, picture.height} : shown.back();
        // A window with WS_VISIBLE still does not show when an ancestor is hidden.
        const bool isVisible = (window.depth == 0 || visible.back()) && (window.style & WS_VISIBLE);
        const RECT area = Intersection(outer, window.rect);
        // Pushed before the window may be skipped below, because its children need their parent's
        // entry either way.
        shown.push_back(area);
        visible.push_back(isVisible);
        // The top window is not compared itself, since its area holds everything the others draw.
        // Areas under 3 pixels in either direction are passed over.
        if (window.depth == 0 || !isVisible || area.right - area.left < 3 || area.bottom - area.top < 3)
            continue;
        const std::string named = window.className + " id " + std::to_string(window.id) + " \"" +
                                  window.text + "\" " + Text(window.rect);
        // The area includes the window's children, so what a child draws counts as ink of its
        // ancestors too.
        const RECT ink = InkBox(picture, area, background);
        const RECT otherInk = InkBox(other, area, otherBackground);
        if (otherInk.right > otherInk.left && ink.right <= ink.left) {
            differences.push_back(named + ": nothing drawn where the other draws " + Text(otherInk));
            continue;
        }
        // Only the left and top edges are compared, so drawings of different width or height pass.
        // An offset of exactly kPlaceTolerance is still accepted.
        if (otherInk.right > otherInk.left && (std::abs(ink.left - otherInk.left) > kPlaceTolerance ||
                                               std::abs(ink.top - otherInk.top) > kPlaceTolerance))
            differences.push_back(named + ": drawn from (" + std::to_string(ink.left) + ", " +
                                  std::to_string(ink.top) + "), the other from (" +
                                  std::to_string(otherInk.left) + ", " + std::to_string(otherInk.top) + ")");
        // Checked separately from the place, so one window can be reported for both. It also
        // catches a window that draws something, but nothing dark.
        if (HasText(other, area) && !HasText(picture, area))
            differences.push_back(named + ": no text where the other has text");
    }
    return differences;
}

} // namespace ombrio::pages
