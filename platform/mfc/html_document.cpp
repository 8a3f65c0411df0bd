/*
 * Turns HTML text into a flat list of blocks in one pass, without building a tree. HtmlBlocks cuts
 * the input at each "<": the text before it has its character references resolved and goes to the
 * Builder, and the tag after it is parsed and may start or end a block. While an element that is
 * not shown is open, text and tags are dropped until its matching end tag. Builder gathers text in
 * the current block and stores it when the next one begins, so Finish must come last to store the
 * final block.
 */
#include "html_document.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

std::string Lower(std::string text) {
    // Taking the character as unsigned keeps bytes above 0x7F from reaching tolower as negative
    // values.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A character reference's text; the reference as written when it names nothing known.
std::string Reference(const std::string& name) {
    if (name == "amp")
        return "&";
    if (name == "lt")
        return "<";
    if (name == "gt")
        return ">";
    if (name == "quot")
        return "\"";
    if (name == "nbsp")
        return " ";
    if (!name.empty() && name[0] == '#') {
        // "#x41" skips two characters and reads base 16, "#65" skips one and reads base 10; both
        // give 65, an "A".
        const long code = name.size() > 1 && (name[1] == 'x' || name[1] == 'X')
                              ? std::strtol(name.c_str() + 2, nullptr, 16)
                              : std::strtol(name.c_str() + 1, nullptr, 10);
        if (code > 0 && code < 0x80)
            return std::string(1, static_cast<char>(code));
        // Two bytes of UTF-8: 233 gives 0xC3 0xA9. Larger codes stay as written.
        if (code >= 0x80 && code < 0x800)
            return {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
    }
    return "&" + name + ";";
}

struct Tag {
    std::string name; // lower case, without the slash
    bool closing = false;
    bool hidden = false; // styled "display: none"
};

Tag ParseTag(const std::string& inside) {
    Tag tag;
    size_t at = 0;
    if (at < inside.size() && inside[at] == '/') {
        tag.closing = true;
        ++at;
    }
    size_t end = at;
    while (end < inside.size() &&
           (std::isalnum(static_cast<unsigned char>(inside[end])) || inside[end] == '!'))
        ++end;
    tag.name = Lower(inside.substr(at, end - at));
    std::string attributes = Lower(inside.substr(end));
    // With the spaces gone, "display: none" and "display:none" match alike.
    attributes.erase(std::remove(attributes.begin(), attributes.end(), ' '), attributes.end());
    tag.hidden = attributes.find("display:none") != std::string::npos;
    return tag;
}

// Elements without an end tag.
bool IsVoid(const std::string& name) {
    return name == "br" || name == "hr" || name == "img" || name == "input" || name == "meta" ||
           name == "link";
}

bool IsSkipped(const std::string& name) {
    return name == "head" || name == "script" || name == "style" || name == "object" || name == "title";
}

class Builder {
public:
    void Text(const std::string& text) {
        for (char c : text) {
            if (std::isspace(static_cast<unsigned char>(c))) {
                // A space is only remembered here and written before the next visible character,
                // so white space at either end of a block vanishes: " a   b " becomes "a b".
                pendingSpace_ = !current_.text.empty();
                continue;
            }
            if (pendingSpace_)
                current_.text += ' ';
            pendingSpace_ = false;
            current_.text += c;
        }
    }
    void Start(const Tag& tag) {
        const std::string& name = tag.name;
        if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6') {
            Begin(mfc::HtmlBlock::heading, name[1] - '0');
        } else if (name == "li") {
            Begin(mfc::HtmlBlock::listItem, 0);
            // The innermost open list decides; an item outside a list gets a bullet.
            const bool numbered = !lists_.empty() && lists_.back() >= 0;
            current_.text = numbered ? std::to_string(++lists_.back()) + ". " : "\xE2\x80\xA2 ";
        } else if (name == "ol" || name == "ul") {
            Begin(mfc::HtmlBlock::paragraph, 0);
            lists_.push_back(name == "ol" ? 0 : -1);
        } else if (name == "hr") {
            Begin(mfc::HtmlBlock::rule, 0);
            // Moves on from the rule so that the text after it gets its own block; Begin stores
            // the rule although it has no text.
            Begin(mfc::HtmlBlock::paragraph, 0);
        } else if (name == "p" || name == "div" || name == "br" || name == "tr" || name == "table") {
            Begin(mfc::HtmlBlock::paragraph, 0);
        }
    }
    void End(const Tag& tag) {
        if ((tag.name == "ol" || tag.name == "ul") && !lists_.empty())
            lists_.pop_back();
        // These inline end tags leave the block running. Others end it, and the empty blocks this
        // gives, as after "</li></ul>", are dropped by Begin.
        if (tag.name != "span" && tag.name != "a" && tag.name != "b" && tag.name != "i" && tag.name != "font")
            Begin(mfc::HtmlBlock::paragraph, 0);
    }
    std::vector<mfc::HtmlBlock> Finish() {
        Begin(mfc::HtmlBlock::paragraph, 0);
        return std::move(blocks_);
    }

private:
    // Ends the current block (kept when it has text, or is a rule) and starts one of the kind.
    void Begin(mfc::HtmlBlock::Kind kind, int level) {
        if (!current_.text.empty() || current_.kind == mfc::HtmlBlock::rule)
            blocks_.push_back(current_);
        current_ = mfc::HtmlBlock{kind, level, {}};
        pendingSpace_ = false;
    }

    std::vector<mfc::HtmlBlock> blocks_;
    mfc::HtmlBlock current_;
    bool pendingSpace_ = false;
    std::vector<int> lists_; // per open list: the last number of an ordered one, -1 for a bulleted one
};

} // namespace

namespace mfc {

std::vector<HtmlBlock> HtmlBlocks(const std::string& html) {
    Builder builder;
    std::string skippedUntil; // the element whose end ends a part that is not shown
    int skippedDepth = 0;
    size_t at = 0;
    while (at < html.size()) {
        const size_t open = html.find('<', at);
        const std::string text = html.substr(at, open == std::string::npos ? std::string::npos : open - at);
        if (skippedUntil.empty()) {
            // Character references, then the text.
            std::string resolved;
            for (size_t i = 0; i < text.size(); ++i) {
                const size_t semicolon = text[i] == '&' ? text.find(';', i) : std::string::npos;
                // A name holds at most 7 characters; with no semicolon that near, the "&" is plain
                // text.
                if (semicolon != std::string::npos && semicolon - i <= 8) {
                    resolved += Reference(text.substr(i + 1, semicolon - i - 1));
                    // The loop's own step then passes the semicolon.
                    i = semicolon;
                } else {
                    resolved += text[i];
                }
            }
            builder.Text(resolved);
        }
        if (open == std::string::npos)
            break;
        // Checked before tags because a comment may contain ">". One that is never closed drops
        // the rest of the input.
        if (html.compare(open, 4, "<!--") == 0) {
            const size_t close = html.find("-->", open);
            at = close == std::string::npos ? html.size() : close + 3;
            continue;
        }
        const size_t close = html.find('>', open);
        if (close == std::string::npos)
            break;
        const Tag tag = ParseTag(html.substr(open + 1, close - open - 1));
        at = close + 1;
        if (!skippedUntil.empty()) {
            // Nested elements of the same name are counted: for a hidden div around another div
            // the depth goes 1, 2, 1, 0, and only the outer end tag ends the skipping.
            if (tag.name == skippedUntil)
                skippedDepth += tag.closing ? -1 : 1;
            if (skippedDepth == 0)
                skippedUntil.clear();
            continue;
        }
        // A hidden element without an end tag must not start the skipping, as nothing would end
        // it.
        if (!tag.closing && (IsSkipped(tag.name) || (tag.hidden && !IsVoid(tag.name)))) {
            skippedUntil = tag.name;
            skippedDepth = 1;
            continue;
        }
        if (tag.closing)
            builder.End(tag);
        else
            builder.Start(tag);
    }
    return builder.Finish();
}

} // namespace mfc
