// List boxes and combo boxes: lists of texts with item data and a current selection. A combo box's
// window text is the text of its selected item; its list drops down and closes. A list box paints its
// items, the selected one highlighted; a combo box paints its closed field with the drop-down button.
#include "control_state.h"
#include "painting.h"
#include <standin/controls.h>

#include <cstring>
#include <strings.h>
#include <vector>

namespace {

struct Item {
    std::string text;
    ULONG_PTR data = 0;
};

// The state of one window, list box or combo box. selection is an index into items, or -1 for
// none; ShowSelection uses it without checking the upper bound, so code that shortens items has to
// move or clear it. Only combo boxes use dropped.
struct ListState {
    std::vector<Item> items;
    int selection = -1;
    bool dropped = false;
};
using Lists = controls::StateTable<ListState>;

// The window classes each have their own message numbers for the same operations.
struct ListMessages {
    // Both window procedures fill these fields by position, so a field added or moved here must be
    // added or moved in both lists.
    UINT add, insert, remove, reset, setSelection, getSelection, getText, getTextLength, count, getData,
        setData, findExact;
    bool sorted;
};

// An index of -1 arrives as a huge WPARAM; the cast to int makes it negative again, so it is
// refused.
bool Valid(const ListState& state, WPARAM index) {
    return static_cast<int>(index) >= 0 && static_cast<size_t>(index) < state.items.size();
}

// A sorted list takes the text before the first item that is greater, letter case aside, so equal
// texts keep the order in which they were added: "2" added to "1", "3" goes to index 1. An
// unsorted list takes it at the end. A null text is stored as an empty one.
int Add(ListState& state, LPCSTR text, bool sorted) {
    Item item{text ? text : "", 0};
    size_t at = state.items.size();
    if (sorted)
        for (at = 0; at < state.items.size(); ++at)
            if (strcasecmp(item.text.c_str(), state.items[at].text.c_str()) < 0)
                break;
    state.items.insert(state.items.begin() + static_cast<long>(at), item);
    // The selection stays on the same item: with item 1 selected, a text added at 0 moves the
    // selection to 2.
    if (state.selection >= static_cast<int>(at))
        ++state.selection;
    return static_cast<int>(at);
}

// The first item after `start` (from the first when -1, on from the first after the last) whose text
// is the text, letter case aside; LB_ERR when there is none.
LRESULT FindExact(const ListState& state, int start, LPCSTR text) {
    for (size_t n = 0; n < state.items.size(); ++n) {
        // Wraps round so that the start item is tried last: with three items and a start of 1 the
        // order is 2, 0, 1. An empty list never enters the loop, so there is no division by zero.
        const size_t i = (static_cast<size_t>(start + 1) + n) % state.items.size();
        if (strcasecmp(state.items[i].text.c_str(), text ? text : "") == 0)
            return static_cast<LRESULT>(i);
    }
    return LB_ERR;
}

// The messages both kinds answer alike; handled tells whether the message was one of them.
LRESULT ListMessage(ListState& state, const ListMessages& m, UINT message, WPARAM wParam, LPARAM lParam,
                    bool& handled) {
    // Assumed until the end of the function, so each branch can simply return; only a message that
    // matches no branch clears it.
    handled = true;
    LPCSTR text = reinterpret_cast<LPCSTR>(lParam);
    if (message == m.add)
        return Add(state, text, m.sorted);
    if (message == m.insert) {
        // A negative index appends, and so does one equal to the count; a greater one is an error.
        // The index is obeyed even in a sorted list.
        const size_t at = static_cast<int>(wParam) < 0 ? state.items.size() : wParam;
        if (at > state.items.size())
            return LB_ERR;
        state.items.insert(state.items.begin() + static_cast<long>(at), Item{text ? text : "", 0});
        return static_cast<LRESULT>(at);
    }
    if (message == m.remove) {
        if (!Valid(state, wParam))
            return LB_ERR;
        state.items.erase(state.items.begin() + static_cast<long>(wParam));
        // Removing the selected item leaves none selected. Removing one before it moves the
        // selection down: with 2 selected, removing 0 makes it 1.
        if (state.selection == static_cast<int>(wParam))
            state.selection = -1;
        else if (state.selection > static_cast<int>(wParam))
            --state.selection;
        return static_cast<LRESULT>(state.items.size());
    }
    if (message == m.reset) {
        state.items.clear();
        state.selection = -1;
        return 0;
    }
    if (message == m.setSelection) {
        // An index outside the list clears the selection and returns LB_ERR. Clearing it on
        // purpose with -1 also returns -1, which is the value of LB_ERR.
        state.selection = Valid(state, wParam) ? static_cast<int>(wParam) : -1;
        return state.selection == static_cast<int>(wParam) ? state.selection : LB_ERR;
    }
    if (message == m.getSelection)
        return state.selection;
    // The message carries no buffer size, so the limit passed is the text's own length and its
    // terminator; the caller's buffer must have room for both.
    if (message == m.getText)
        return Valid(state, wParam)
                   ? controls::CopyText(state.items[wParam].text, reinterpret_cast<LPSTR>(lParam),
                                        static_cast<int>(state.items[wParam].text.size()) + 1)
                   : LB_ERR;
    if (message == m.getTextLength)
        return Valid(state, wParam) ? static_cast<LRESULT>(state.items[wParam].text.size()) : LB_ERR;
    if (message == m.count)
        return static_cast<LRESULT>(state.items.size());
    if (message == m.findExact)
        return FindExact(state, static_cast<int>(wParam), text);
    if (message == m.getData)
        return Valid(state, wParam) ? static_cast<LRESULT>(state.items[wParam].data) : LB_ERR;
    if (message == m.setData) {
        if (!Valid(state, wParam))
            return LB_ERR;
        state.items[wParam].data = static_cast<ULONG_PTR>(lParam);
        return 0;
    }
    handled = false;
    return 0;
}

// Whether the message changes what the list shows.
bool ChangesItems(const ListMessages& m, UINT message) {
    // Item data is not painted, so setting it is not among these.
    return message == m.add || message == m.insert || message == m.remove || message == m.reset ||
           message == m.setSelection;
}

// A combo box shows its selected item's text.
void ShowSelection(HWND combo, const ListState& state) {
    const std::string text = state.selection >= 0 ? state.items[state.selection].text : std::string();
    // Calling DefWindowProcA directly stores the window text without sending the combo box another
    // message. With nothing selected the text becomes empty.
    DefWindowProcA(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Notifies only on a real change, so closing a closed list sends nothing. The new state is stored
// first, so a parent that asks for CB_GETDROPPEDSTATE while being notified gets the new answer.
void SetDropped(HWND combo, ListState& state, bool dropped) {
    if (state.dropped == dropped)
        return;
    state.dropped = dropped;
    controls::NotifyCommand(combo, dropped ? CBN_DROPDOWN : CBN_CLOSEUP);
}

// Searches in the same wrapping order as FindExact but compares only the beginning of each item,
// so "vir" finds "Virtual". A null or empty text has length 0 and matches the first item tried.
// When nothing matches, the selection and the window text stay as they were.
int SelectString(HWND combo, ListState& state, int start, LPCSTR text) {
    const size_t length = text ? std::strlen(text) : 0;
    for (size_t n = 0; n < state.items.size(); ++n) {
        const size_t i = (static_cast<size_t>(start + 1) + n) % state.items.size();
        if (strncasecmp(state.items[i].text.c_str(), text ? text : "", length) == 0) {
            state.selection = static_cast<int>(i);
            ShowSelection(combo, state);
            return state.selection;
        }
    }
    return CB_ERR;
}

bool IsComboBox(HWND hwnd) {
    char name[16] = {};
    // A longer class name is cut to 15 characters, which still cannot equal the eight of
    // "ComboBox".
    GetClassNameA(hwnd, name, sizeof name);
    return strcasecmp(name, "ComboBox") == 0;
}

// The items one line of the font each from the top, inside the sunken border.
void PaintListBox(HWND hwnd, HDC dc, const RECT& client) {
    const RECT inside = controls::ClientEdge(hwnd, dc, client);
    controls::Fill(dc, inside, controls::IsEnabled(hwnd) ? COLOR_WINDOW : COLOR_3DFACE);
    const ListState& state = Lists::Of(hwnd);
    const int height = controls::LineHeight(hwnd);
    for (size_t i = 0; i < state.items.size(); ++i) {
        const RECT row{inside.left, inside.top + static_cast<LONG>(i) * height, inside.right,
                       inside.top + static_cast<LONG>(i + 1) * height};
        // The rows below start lower still, so none of them would be visible either.
        if (row.top >= inside.bottom)
            break;
        const bool selected = static_cast<int>(i) == state.selection;
        // Filled before the text is drawn, as the fill would otherwise cover it.
        if (selected)
            controls::Fill(dc, row, COLOR_HIGHLIGHT);
        controls::Text(hwnd, dc, state.items[i].text,
                       RECT{row.left + 2, row.top, row.right, std::min(row.bottom, inside.bottom)},
                       DT_SINGLELINE | DT_NOPREFIX, selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    }
}

// The closed field: as high as a line of the font and its margins, whatever the window's height (the
// rest is where the list drops down); the selected text and the button with its arrow at the right.
void PaintComboBox(HWND hwnd, HDC dc, const RECT& client) {
    RECT field{client.left, client.top, client.right,
               std::min(client.bottom, client.top + controls::LineHeight(hwnd) + 8)};
    // BF_ADJUST shrinks field to the inside of the edge, so the fill, the text and the button
    // below stay clear of the border.
    DrawEdge(dc, &field, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    const bool enabled = controls::IsEnabled(hwnd);
    controls::Fill(dc, field, enabled ? COLOR_WINDOW : COLOR_3DFACE);
    // In a field narrower than a scroll bar the button starts at the field's left edge instead of
    // beyond it.
    RECT button{std::max(field.left, field.right - GetSystemMetrics(SM_CXVSCROLL)), field.top, field.right,
                field.bottom};
    const RECT text{field.left + 2, field.top, button.left - 1, field.bottom};
    controls::Text(hwnd, dc, controls::WindowText(hwnd), text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX,
                   COLOR_WINDOWTEXT);
    DrawEdge(dc, &button, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
    controls::DownArrow(dc, button, enabled);
}

} // namespace

namespace controls {

LRESULT CALLBACK ListBoxProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // What CommonMessage answers never reaches the list's own handling below.
    if (LRESULT result; CommonMessage(hwnd, message, wParam, lParam, PaintListBox, result))
        return result;
    // Must come before Lists::Of below, which would otherwise be asked for the state of a window
    // that is going away.
    if (message == WM_NCDESTROY) {
        Lists::Forget(hwnd);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    const ListMessages m{
        LB_ADDSTRING,   LB_INSERTSTRING,    LB_DELETESTRING,         LB_RESETCONTENT, LB_SETCURSEL,
        LB_GETCURSEL,   LB_GETTEXT,         LB_GETTEXTLEN,           LB_GETCOUNT,     LB_GETITEMDATA,
        LB_SETITEMDATA, LB_FINDSTRINGEXACT, HasStyle(hwnd, LBS_SORT)};
    bool handled = false;
    const LRESULT result = ListMessage(Lists::Of(hwnd), m, message, wParam, lParam, handled);
    if (handled) {
        if (ChangesItems(m, message))
            InvalidateRect(hwnd, nullptr, TRUE);
        return result;
    }
    if (message == WM_SETFOCUS || message == WM_KILLFOCUS) {
        if (HasStyle(hwnd, LBS_NOTIFY))
            NotifyCommand(hwnd, message == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK ComboBoxProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (LRESULT result; CommonMessage(hwnd, message, wParam, lParam, PaintComboBox, result))
        return result;
    if (message == WM_NCDESTROY) {
        Lists::Forget(hwnd);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    ListState& state = Lists::Of(hwnd);
    const ListMessages m{
        CB_ADDSTRING,   CB_INSERTSTRING,    CB_DELETESTRING,         CB_RESETCONTENT, CB_SETCURSEL,
        CB_GETCURSEL,   CB_GETLBTEXT,       CB_GETLBTEXTLEN,         CB_GETCOUNT,     CB_GETITEMDATA,
        CB_SETITEMDATA, CB_FINDSTRINGEXACT, HasStyle(hwnd, CBS_SORT)};
    bool handled = false;
    const LRESULT result = ListMessage(state, m, message, wParam, lParam, handled);
    if (handled) {
        // These can change which item is selected or leave none, so the window text is set anew.
        // CB_ADDSTRING only moves the selected item's index, not its text.
        if (message == CB_SETCURSEL || message == CB_RESETCONTENT || message == CB_DELETESTRING)
            ShowSelection(hwnd, state);
        if (ChangesItems(m, message))
            InvalidateRect(hwnd, nullptr, TRUE);
        return result;
    }
    switch (message) {
    case CB_SELECTSTRING:
        return SelectString(hwnd, state, static_cast<int>(wParam), reinterpret_cast<LPCSTR>(lParam));
    case CB_SHOWDROPDOWN:
        // The program closing the list ends the user's choice without one.
        if (!wParam && state.dropped)
            NotifyCommand(hwnd, CBN_SELENDCANCEL);
        // When an open list is closed this way, the parent gets CBN_SELENDCANCEL first and
        // CBN_CLOSEUP from here.
        SetDropped(hwnd, state, wParam != 0);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return state.dropped;
    case WM_SETFOCUS:
        NotifyCommand(hwnd, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // A list still open is closed first, so CBN_CLOSEUP reaches the parent before
        // CBN_KILLFOCUS.
        SetDropped(hwnd, state, false);
        NotifyCommand(hwnd, CBN_KILLFOCUS);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace controls

namespace standin {

// Selects through the same message a program would send and then adds the notification that the
// message alone does not cause. A list box notifies only with LBS_NOTIFY, a combo box in either
// case. An open drop-down list stays open until UserCloseDropDown or another closing.
void UserSelectItem(HWND control, int index) {
    const bool combo = IsComboBox(control);
    SendMessageA(control, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    if (combo)
        controls::NotifyCommand(control, CBN_SELCHANGE);
    else if (controls::HasStyle(control, LBS_NOTIFY))
        controls::NotifyCommand(control, LBN_SELCHANGE);
}

// The first click of a double click selects, so the selection and its LBN_SELCHANGE come before
// LBN_DBLCLK.
void UserDoubleClickItem(HWND listBox, int index) {
    UserSelectItem(listBox, index);
    if (controls::HasStyle(listBox, LBS_NOTIFY))
        controls::NotifyCommand(listBox, LBN_DBLCLK);
}

// Closes without CBN_SELENDCANCEL, unlike CB_SHOWDROPDOWN. A window with no list state is left
// alone.
void UserCloseDropDown(HWND comboBox) {
    if (ListState* state = Lists::Find(comboBox))
        SetDropped(comboBox, *state, false);
}

} // namespace standin
