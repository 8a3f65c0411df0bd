/*
 * Adds to a printed window tree what the windows hold. DescribeWindowContents goes through the
 * window records and the printed lines side by side, and ContentsOf picks by class name how to
 * read each window: list messages, list view messages or the last HTML document loaded. Documents
 * pass through HtmlText, a single scan over the markup that also stands on its own.
 */
#include "window_contents.h"

#include <commctrl.h>
#include <standin/mfc.h>
#include <standin/user32.h>

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <strings.h>
#include <vector>

namespace ombrio::pages {

namespace {

// A list holds at most this many rows in the listing; a list view at most this many columns.
constexpr LRESULT kMostRows = 1000;
constexpr LRESULT kMostColumns = 32;

std::string ListText(HWND list, UINT lengthMessage, UINT textMessage, LRESULT row) {
    // The length leaves out the terminator that the text message writes, hence one byte more in
    // the buffer, cut off again afterwards. An error is negative and gives an empty text.
    const LRESULT length = SendMessageA(list, lengthMessage, static_cast<WPARAM>(row), 0);
    if (length < 0)
        return std::string();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(list, textMessage, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

std::string RowLine(LRESULT row, const std::string& text, bool selected) {
    return "row " + std::to_string(row) + ": \"" + text + "\"" + (selected ? " (selected)" : "");
}

std::vector<std::string> ListRows(HWND list, bool combo) {
    std::vector<std::string> rows;
    const LRESULT count = SendMessageA(list, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
    // Without a selection this is -1, which equals no row. A count of -1 on error likewise leaves
    // the loop without a turn.
    const LRESULT selected = SendMessageA(list, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0);
    for (LRESULT row = 0; row < count && row < kMostRows; ++row)
        rows.push_back(RowLine(
            row,
            ListText(list, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, combo ? CB_GETLBTEXT : LB_GETTEXT, row),
            row == selected));
    return rows;
}

std::string ListViewText(HWND list, LRESULT row, int column) {
    // Starts zeroed, so the text is empty if the control writes nothing. Longer texts are cut to
    // 1023 characters and the terminator.
    char text[1024] = {};
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
}

std::vector<std::string> ListViewRows(HWND list) {
    std::vector<std::string> rows;
    const LRESULT count = SendMessageA(list, LVM_GETITEMCOUNT, 0, 0);
    const HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    LRESULT columns = header ? SendMessageA(header, HDM_GETITEMCOUNT, 0, 0) : 1;
    // Column 0 is read in any case, so a list view without a header, or with an empty one, still
    // counts as one column.
    columns = columns < 1 ? 1 : columns > kMostColumns ? kMostColumns : columns;
    for (LRESULT row = 0; row < count && row < kMostRows; ++row) {
        std::string text = ListViewText(list, row, 0);
        for (int column = 1; column < columns; ++column)
            text += " | " + ListViewText(list, row, column);
        // Asked row by row, since a list view can have several rows selected.
        const bool selected = (SendMessageA(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) &
                               LVIS_SELECTED) != 0;
        rows.push_back(RowLine(row, text, selected));
    }
    return rows;
}

// The last document loaded into the HTML view of that window.
std::vector<std::string> DocumentLines(HWND view) {
    std::vector<std::string> lines;
    const std::vector<standin::HtmlNavigation> loads = standin::HtmlNavigations();
    // Searched from the newest load backwards, and stopped at the first that belongs to this view,
    // so earlier documents of the same view are left out.
    for (auto load = loads.rbegin(); load != loads.rend(); ++load)
        if (load->view == view) {
            std::istringstream text(HtmlText(load->document));
            for (std::string line; std::getline(text, line);)
                lines.push_back("text: " + line);
            break;
        }
    return lines;
}

std::vector<std::string> ContentsOf(const standin::WindowRecord& record) {
    const char* name = record.className.c_str();
    if (strcasecmp(name, "ListBox") == 0 || strcasecmp(name, "ComboBox") == 0)
        return ListRows(record.handle, strcasecmp(name, "ComboBox") == 0);
    if (strcasecmp(name, WC_LISTVIEWA) == 0)
        return ListViewRows(record.handle);
    // Every other class ends up here. A window that no document was loaded into gives no lines.
    return DocumentLines(record.handle);
}

// The name must end where the tag's name ends: "p" matches "P class=x" and "br" matches "br/", but
// "p" does not match "pre". A closing tag keeps its slash, so "/p" is a name of its own.
bool StartsTag(const std::string& tag, const char* name) {
    const size_t length = std::char_traits<char>::length(name);
    return strncasecmp(tag.c_str(), name, length) == 0 &&
           (tag.size() == length || !std::isalnum(static_cast<unsigned char>(tag[length])));
}

// The character an entity stands for (&amp; &lt; &gt; &quot; &apos; &nbsp; &#N; &#xN; of the basic
// plane), as UTF-8; any other entity stays as it is written.
std::string Entity(const std::string& name) {
    static const std::pair<const char*, const char*> kNamed[] = {
        {"amp", "&"},  {"lt", "<"},   {"gt", ">"},          {"quot", "\""},
        {"apos", "'"}, {"nbsp", " "}, {"copy", "\xC2\xA9"}, {"reg", "\xC2\xAE"}};
    for (const auto& [entity, text] : kNamed)
        if (name == entity)
            return text;
    if (name.size() < 2 || name[0] != '#')
        return "&" + name + ";";
    const bool hex = name[1] == 'x' || name[1] == 'X';
    char* end = nullptr;
    // "#65" is read from its second character in base 10 and "#x42" from its third in base 16,
    // giving A and B.
    const unsigned long code = std::strtoul(name.c_str() + (hex ? 2 : 1), &end, hex ? 16 : 10);
    // Trailing characters that are no digits, a zero, and codes that do not fit one UTF-16 unit
    // leave the entity as written.
    if (*end || code == 0 || code > 0xFFFF)
        return "&" + name + ";";
    const wchar_t wide = static_cast<wchar_t>(code);
    char utf8[8] = {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, &wide, 1, utf8, sizeof utf8, nullptr, nullptr);
    return std::string(utf8, length > 0 ? static_cast<size_t>(length) : 0);
}

} // namespace

std::string HtmlText(const std::string& html) {
    static const char* const kBlocks[] = {"p",   "/p",    "br",     "div",    "/div", "h1",  "/h1",
                                          "h2",  "/h2",   "h3",     "/h3",    "h4",   "/h4", "li",
                                          "tr",  "/tr",   "table",  "/table", "ul",   "/ul", "ol",
                                          "/ol", "title", "/title", "dt",     "dd",   "hr"};
    std::string text;
    // White space is only remembered here and written before the next visible character. A run
    // thus becomes one space, and none is left at the start or end of a line.
    bool space = false;
    // Ends the current line if it has anything on it. Neighbouring block tags such as "</p><p>"
    // therefore make one line break, and blocks before the first text make none.
    const auto breakLine = [&] {
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        if (!text.empty() && text.back() != '\n')
            text += '\n';
        space = false;
    };
    for (size_t i = 0; i < html.size();) {
        const char c = html[i];
        // Tested before tags, because a comment may contain ">" and would otherwise end too early.
        // A comment that is never closed swallows the rest.
        if (html.compare(i, 4, "<!--") == 0) {
            const size_t end = html.find("-->", i + 4);
            i = end == std::string::npos ? html.size() : end + 3;
            continue;
        }
        if (c == '<') {
            const size_t close = html.find('>', i);
            // A tag cut off by the end of the document ends the text: "cut <p" gives "cut".
            if (close == std::string::npos)
                break;
            const std::string tag = html.substr(i + 1, close - i - 1);
            i = close + 1;
            for (const char* skipped : {"script", "style"})
                if (StartsTag(tag, skipped)) {
                    // The content of scripts and styles is jumped over as a whole, since a "<" in
                    // it is not markup. Without an end tag the rest of the document is skipped.
                    const size_t end = html.find(std::string("</") + skipped, i);
                    const size_t endClose = end == std::string::npos ? end : html.find('>', end);
                    i = endClose == std::string::npos ? html.size() : endClose + 1;
                }
            for (const char* block : kBlocks)
                if (StartsTag(tag, block))
                    breakLine();
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            // Set only when text precedes it on the same line, so the line breaks and indents
            // between blocks leave no trace.
            space = !text.empty() && text.back() != '\n';
            ++i;
            continue;
        }
        if (space)
            text += ' ';
        space = false;
        if (c == '&') {
            const size_t semicolon = html.find(';', i);
            // A semicolon further away belongs to the text and not to an entity, so the "&" is
            // then copied as an ordinary character. The limit of 10 leaves room for names of up to
            // 9 characters.
            if (semicolon != std::string::npos && semicolon - i <= 10) {
                text += Entity(html.substr(i + 1, semicolon - i - 1));
                i = semicolon + 1;
                continue;
            }
        }
        text += c;
        ++i;
    }
    // The last line gets its line break even without a closing block tag; an empty document stays
    // empty.
    breakLine();
    return text;
}

std::string DescribeWindowContents(HWND root) {
    const std::vector<standin::WindowRecord> records = standin::WindowTree(root);
    std::istringstream lines(standin::DescribeWindowTree(root));
    std::string described;
    for (const standin::WindowRecord& record : records) {
        // Records and lines are matched by position alone, so WindowTree and DescribeWindowTree
        // must go through the windows in the same order, with one line each.
        std::string line;
        if (!std::getline(lines, line))
            break;
        described += line + "\n";
        // One level deeper than the window's own line: the rows of a list at depth 1 get (1 + 1) *
        // 2 = 4 spaces.
        const std::string indent(static_cast<size_t>(record.depth + 1) * 2, ' ');
        for (const std::string& content : ContentsOf(record))
            described += indent + content + "\n";
    }
    return described;
}

} // namespace ombrio::pages
