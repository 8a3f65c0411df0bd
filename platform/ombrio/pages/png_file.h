// Pictures as PNG files (8-bit RGB), written with libpng.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace ombrio::pages {

// The pixels row by row from the top; false when the file cannot be written or the sizes disagree.
bool WritePng(const std::string& posixPath, int width, int height, const std::vector<COLORREF>& pixels);

} // namespace ombrio::pages
