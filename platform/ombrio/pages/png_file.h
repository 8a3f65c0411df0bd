// Pictures as PNG files (8-bit RGB), written and read with libpng.
#pragma once

#include "page_picture.h"

#include <windows.h>

#include <string>
#include <vector>

namespace ombrio::pages {

// The pixels row by row from the top; false when the file cannot be written or the sizes disagree.
bool WritePng(const std::string& posixPath, int width, int height, const std::vector<COLORREF>& pixels);
// The picture of a PNG file; false when it cannot be read as one, or is larger than 16384 pixels a side.
bool ReadPng(const std::string& posixPath, Picture& picture);

} // namespace ombrio::pages
