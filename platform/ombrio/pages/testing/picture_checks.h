// Tests of pictures: whether the picture of a page shows its controls where the page has them.
#pragma once

#include "pages/page_picture.h"

#include <string>
#include <vector>

namespace ombrio::pages::testing {

// What the picture of the page lacks, a line each: a visible control with a text and no text pixel
// (a dark one) where its text goes, a frame, a bordered control or a group box without its lines.
// Controls that lie partly outside the picture are not looked at. Empty when the picture shows them.
std::vector<std::string> MissingInk(HWND page, const Picture& picture);

} // namespace ombrio::pages::testing
