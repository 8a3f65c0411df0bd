// A window tree as the user reads it: one line per window, and below a list box, combo box or list
// view its rows, below an HTML view the text of its document.
#pragma once

#include <windows.h>

#include <string>

namespace ombrio::pages {

// The window tree's lines (standin::DescribeWindowTree), each list's rows ("row 0: \"Virtual Q624\"",
// a list view's columns separated by " | ", "(selected)" after the selected rows) and each HTML
// document's text ("text: ...") below their window, one level deeper.
std::string DescribeWindowContents(HWND root);

// The text of an HTML document as a browser shows it: no markup, scripts or styles; entities decoded;
// a line per block (paragraph, heading, list item, table row, line break); runs of white space made one.
std::string HtmlText(const std::string& html);

} // namespace ombrio::pages
