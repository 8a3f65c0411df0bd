// The text of an HTML document as a browser lays it out in blocks: headings, paragraphs, list items
// and rules, each with its text's white space collapsed and its character references resolved. What
// a browser does not show (the head, scripts, styles, objects, and elements styled "display: none")
// is left out.
#pragma once

#include <string>
#include <vector>

namespace mfc {

struct HtmlBlock {
    enum Kind { paragraph, heading, listItem, rule } kind = paragraph;
    int level = 0;    // a heading's level, 1 to 6
    std::string text; // a list item's text starts with its bullet or number
};

std::vector<HtmlBlock> HtmlBlocks(const std::string& html);

} // namespace mfc
