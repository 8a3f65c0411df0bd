// The structural comparison of two pictures of one page (this build's and another's, such as the
// Windows build's under Wine): for each visible control of the page's window listing, what each
// picture draws inside the control's rectangle must start within a few pixels of the same place, and
// where the other picture has text (dark pixels) this one must have text too. Differences of fonts,
// colours and the inside of what is drawn are not looked at.
#pragma once

#include "page_picture.h"

#include <string>
#include <vector>

namespace ombrio::pages {

// A window of a listing as the page printer prints it ("Class id N (left, top, right, bottom) "text"
// style 0x... ex 0x..."), its rectangle made relative to the listing's first window's client area.
struct ListedWindow {
    int depth = 0;
    std::string className;
    int id = 0;
    RECT rect{};
    std::string text;
    DWORD style = 0;
};

// The windows of a listing, one a line, indented two spaces a level; lines of another form end it.
std::vector<ListedWindow> ParseWindowListing(const std::vector<std::string>& lines);

constexpr int kPlaceTolerance = 4;

// What differs, a line each; empty when the pictures agree for every visible control.
std::vector<std::string> ComparePictures(const Picture& picture, const Picture& other,
                                         const std::vector<ListedWindow>& windows);

} // namespace ombrio::pages
