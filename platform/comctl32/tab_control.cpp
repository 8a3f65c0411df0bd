// The tab control: tabs with a text in a row along the top and the selected one, painted as raised tabs
// over a raised panel; the selected tab stands out and joins the panel.
#include "control_state.h"
#include "painting.h"

#include <vector>

namespace {

// Keeps the tab texts and the selected index of each tab control, which the procedure changes and
// the paint function reads. The selection is -1 exactly while there are no tabs: the first
// insertion selects tab 0, and later messages keep the index in range. Each change marks the
// window for repainting, and WM_NCDESTROY drops the state.
struct TabState {
    std::vector<std::string> texts;
    int selection = -1;
};
using Tabs = controls::StateTable<TabState>;

void PaintTabControl(HWND hwnd, HDC dc, const RECT& client) {
    const TabState& tabs = Tabs::Of(hwnd);
    const int tabHeight = controls::LineHeight(hwnd) + 6;
    RECT panel{client.left, client.top + tabHeight, client.right, client.bottom};
    // The panel is drawn before the tabs, so the selected one can cover its top edge.
    DrawEdge(dc, &panel, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    controls::Fill(dc, RECT{client.left, client.top, client.right, panel.top}, COLOR_3DFACE);
    // Measuring below uses the font selected in the DC, so it must be the one controls::Text will
    // draw with.
    HGDIOBJ previous = SelectObject(dc, controls::FontOf(hwnd));
    int left = client.left + 2;
    for (size_t i = 0; i < tabs.texts.size(); ++i) {
        RECT measured{0, 0, 0, 0};
        DrawTextA(dc, tabs.texts[i].c_str(), -1, &measured, DT_SINGLELINE | DT_CALCRECT);
        const bool selected = static_cast<int>(i) == tabs.selection;
        // For a line height of 16 the panel starts at 22. An unselected tab spans y 2 to 22, the
        // selected one 0 to 23, reaching one pixel into the panel. A first tab with a 30-pixel
        // text, if selected, spans x 0 to 46, while left still moves on by 42.
        RECT tab{left - (selected ? 2 : 0), client.top + (selected ? 0 : 2),
                 left + measured.right + 12 + (selected ? 2 : 0), panel.top + (selected ? 1 : 0)};
        // No BF_BOTTOM: the tab is open towards the panel.
        DrawEdge(dc, &tab, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT | BF_MIDDLE);
        controls::Text(hwnd, dc, tabs.texts[i], tab, DT_CENTER | DT_VCENTER | DT_SINGLELINE, COLOR_BTNTEXT);
        left += measured.right + 12;
    }
    SelectObject(dc, previous);
}

} // namespace

namespace controls {

LRESULT CALLBACK TabControlProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (LRESULT result; CommonMessage(hwnd, message, wParam, lParam, PaintTabControl, result))
        return result;
    TabState& tabs = Tabs::Of(hwnd);
    switch (message) {
    case TCM_INSERTITEMA: {
        const auto* item = reinterpret_cast<const TCITEMA*>(lParam);
        // An index past the end appends.
        const size_t at = std::min<size_t>(wParam, tabs.texts.size());
        tabs.texts.insert(tabs.texts.begin() + static_cast<long>(at),
                          (item && (item->mask & TCIF_TEXT) && item->pszText) ? item->pszText : "");
        if (tabs.selection < 0)
            tabs.selection = 0;
        else if (tabs.selection >= static_cast<int>(at))
            ++tabs.selection;
        InvalidateRect(hwnd, nullptr, TRUE);
        return static_cast<LRESULT>(at);
    }
    case TCM_GETITEMCOUNT:
        return static_cast<LRESULT>(tabs.texts.size());
    case TCM_DELETEALLITEMS:
        tabs.texts.clear();
        tabs.selection = -1;
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case TCM_GETCURSEL:
        return tabs.selection;
    case TCM_SETCURSEL: {
        // wParam is unsigned, so -1 is also too large; the selection then stays as it was.
        if (wParam >= tabs.texts.size())
            return -1;
        const int previous = tabs.selection;
        tabs.selection = static_cast<int>(wParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return previous;
    }
    case WM_NCDESTROY:
        Tabs::Forget(hwnd);
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace controls
