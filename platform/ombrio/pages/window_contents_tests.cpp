// A window tree as the user reads it: the rows of its lists and the text of its HTML documents.
#include "window_contents.h"

#include <commctrl.h>

#include <gtest/gtest.h>

namespace {

TEST(HtmlText, IsTheTextABrowserShowsALinePerBlock) {
    struct Case {
        const char* html;
        const char* text;
    };
    // Table cells are not blocks, so "Family" and "3000" run together, while each row ends a line.
    // An unclosed "<li>" still breaks the line, because the next one starts a new block. The
    // unknown entity and the bare "&" come out as written.
    const Case cases[] = {
        {"<html><head><title>Devices</title><style>p { color: red }</style></head>"
         "<body><h1>Axivane  Devices</h1>\n<p>Plug-in <b>boards</b>\n and   drives.</p></body></html>",
         "Devices\nAxivane Devices\nPlug-in boards and drives.\n"},
        {"<ul><li>One<li>Two &amp; three</ul>", "One\nTwo & three\n"},
        {"a &lt;b&gt; &quot;c&quot; &#65;&#x42; &nbsp;d &unknown; e&f", "a <b> \"c\" AB  d &unknown; e&f\n"},
        {"x<br>y<BR/>z", "x\ny\nz\n"},
        {"<!-- a <p> comment -->seen<script>hidden()</script> too", "seen too\n"},
        {"<table><tr><td>Family</td><td>3000</td></tr><tr><td>Type</td><td>31</td></tr></table>",
         "Family3000\nType31\n"},
        {"cut <p", "cut\n"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ombrio::pages::HtmlText(c.html), c.text) << c.html;
}

TEST(WindowContents, ListTheRowsOfListsBelowThemWithTheSelection) {
    // Registers the list view's window class, without which the view below could not be created.
    InitCommonControls();
    HWND parent =
        CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    // No sorting style is given, so the rows stay in the order they are added; sorted, Q614 would
    // come first.
    HWND list = CreateWindowExA(0, "ListBox", "", WS_CHILD, 0, 0, 100, 50, parent,
                                reinterpret_cast<HMENU>(1227), nullptr, nullptr);
    for (const char* row : {"Virtual Q624", "Virtual Q614"})
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
    SendMessageA(list, LB_SETCURSEL, 1, 0);
    HWND view = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | LVS_REPORT, 0, 60, 200, 100, parent,
                                reinterpret_cast<HMENU>(1001), nullptr, nullptr);
    for (const char* title : {"Resource type", "Setting"}) {
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.cx = 100;
        column.pszText = const_cast<char*>(title);
        // An index past the last column appends, which keeps the titles in the order of the loop.
        SendMessageA(view, LVM_INSERTCOLUMNA, 0x7FFF, reinterpret_cast<LPARAM>(&column));
    }
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.pszText = const_cast<char*>("Input/Output Range");
    SendMessageA(view, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    // Inserting an item fills column 0 only, so the second column's text is set once row 0 exists.
    item.iSubItem = 1;
    item.pszText = const_cast<char*>("3E0 - 3E7");
    SendMessageA(view, LVM_SETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&item));

    const std::string contents = ombrio::pages::DescribeWindowContents(parent);
    // The list box is at depth 1 and has two spaces, its rows have four. Index 1 was selected, so
    // only the second row is marked.
    EXPECT_NE(contents.find("  ListBox id 1227 (0, 0, 100, 50) \"\" style 0x40000000 ex 0x00000000\n"
                            "    row 0: \"Virtual Q624\"\n"
                            "    row 1: \"Virtual Q614\" (selected)\n"),
              std::string::npos)
        << contents;
    // The line break right after the quote shows that the row is not marked as selected.
    EXPECT_NE(contents.find("    row 0: \"Input/Output Range | 3E0 - 3E7\"\n"), std::string::npos)
        << contents;
    // Destroying the parent destroys the list box and the list view with it.
    DestroyWindow(parent);
}

} // namespace
