// The picture of a page: its window and every window inside it painted, then the pixels of its client
// area as they are on the screen (white where the page lies outside its top-level window).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace ombrio::pages {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels; // row by row from the top
};

Picture PaintPage(HWND page);
// The picture written as a PNG file; false when it has no pixels or the file cannot be written.
bool WritePicture(const Picture& picture, const std::string& posixPath);

} // namespace ombrio::pages
