// The list view in report view: columns under a header, rows of texts with a parameter and a state
// (selection, focus, check box), and the notifications of state changes. Rows are laid out under the
// header at a fixed height, columns side by side by their widths. It paints its rows (with their
// check boxes and grid lines) and its header paints the columns' buttons.
#include "control_state.h"
#include "painting.h"
#include <standin/controls.h>

#include <numeric>
#include <vector>

namespace {

struct Column {
    std::string text;
    int width;
};

// texts may hold fewer entries than there are columns: TextOf adds the missing ones when they are
// asked for, and PaintRow shows them as empty.
struct Row {
    std::vector<std::string> texts;
    LPARAM param = 0;
    UINT state = 0;
    int image = 0;
};

// The state of one list view window. The header keeps no columns of its own but reads them here
// through its parent. selectionMark is a row index or -1 for none, imageLists is indexed by the
// LVSIL_ values 0 to 2, and header is null until WM_CREATE has been handled.
struct ListViewState {
    std::vector<Column> columns;
    std::vector<Row> rows;
    DWORD extendedStyle = 0;
    int selectionMark = -1;
    HIMAGELIST imageLists[3] = {};
    HWND header = nullptr;
};
using ListViews = controls::StateTable<ListViewState>;

// The state image index sits in bits 12 to 15 of a row's state: 0x1000 is an empty check box,
// 0x2000 a checked one, and 0 means no check box.
constexpr UINT kUnchecked = INDEXTOSTATEIMAGEMASK(1);
constexpr UINT kChecked = INDEXTOSTATEIMAGEMASK(2);

bool Valid(const ListViewState& state, int item) {
    return item >= 0 && static_cast<size_t>(item) < state.rows.size();
}

// Asking for sub-item 2 of a row with one text grows texts to three, the new ones empty. Reading
// can therefore change the row, which is why GetItem takes a list it may modify.
std::string& TextOf(Row& row, int subItem) {
    if (row.texts.size() <= static_cast<size_t>(subItem))
        row.texts.resize(subItem + 1);
    return row.texts[subItem];
}

// Changes the row's state under the mask, asking the parent first (LVN_ITEMCHANGING; TRUE refuses)
// and telling it afterwards (LVN_ITEMCHANGED). Only the bits under the mask change, so what the parent
// changed of the row's other bits while it was asked stays. False when refused.
bool ChangeState(HWND hwnd, int item, UINT state, UINT mask) {
    ListViewState& list = ListViews::Of(hwnd);
    const UINT old = list.rows[item].state;
    // With the selection and focus bits (3) as both state and mask, a checked row goes from 0x2000
    // to 0x2003 and keeps its check. If nothing would change, the parent is not notified and the
    // call counts as a success.
    const UINT changed = (old & ~mask) | (state & mask);
    if (changed == old)
        return true;
    NMLISTVIEW change{{}, item, 0, changed, old, LVIF_STATE, {}, list.rows[item].param};
    if (controls::NotifyParent(hwnd, change.hdr, LVN_ITEMCHANGING))
        return false;
    // The parent may have deleted rows while it was asked, so the index is checked again and the
    // row looked up afresh; a reference taken before the notification could point to freed memory.
    if (!Valid(ListViews::Of(hwnd), item))
        return false;
    Row& row = ListViews::Of(hwnd).rows[item];
    const UINT before = row.state;
    row.state = (before & ~mask) | (state & mask);
    NMLISTVIEW done{{}, item, 0, row.state, before, LVIF_STATE, {}, row.param};
    controls::NotifyParent(hwnd, done.hdr, LVN_ITEMCHANGED);
    return true;
}

BOOL SetState(HWND hwnd, int item, UINT state, UINT mask) {
    ListViewState& list = ListViews::Of(hwnd);
    // Item -1 stands for all rows. They are changed directly and the parent is told once, with
    // item -1 and no LVN_ITEMCHANGING, so it cannot refuse.
    if (item == -1) {
        for (Row& row : list.rows)
            row.state = (row.state & ~mask) | (state & mask);
        NMLISTVIEW done{{}, -1, 0, state, 0, LVIF_STATE, {}, 0};
        controls::NotifyParent(hwnd, done.hdr, LVN_ITEMCHANGED);
        return TRUE;
    }
    if (!Valid(list, item))
        return FALSE;
    // With LVS_SINGLESEL the other selected rows are deselected first, each through ChangeState
    // with its own notifications. The row count is read again on each pass because the parent may
    // change the rows while it is notified.
    if ((mask & LVIS_SELECTED) && (state & LVIS_SELECTED) && controls::HasStyle(hwnd, LVS_SINGLESEL))
        for (int other = 0; other < static_cast<int>(ListViews::Of(hwnd).rows.size()); ++other)
            if (other != item && (ListViews::Of(hwnd).rows[other].state & LVIS_SELECTED))
                ChangeState(hwnd, other, 0, LVIS_SELECTED);
    return ChangeState(hwnd, item, state, mask);
}

int InsertItem(ListViewState& list, const LVITEMA& item) {
    // The position is brought into range rather than refused: in a list of three rows, -5 inserts
    // at 0 and 100 appends at 3.
    const size_t at = std::min(static_cast<size_t>(std::max(item.iItem, 0)), list.rows.size());
    Row row;
    if (item.mask & LVIF_TEXT)
        row.texts.push_back(item.pszText ? item.pszText : "");
    if (item.mask & LVIF_PARAM)
        row.param = item.lParam;
    if (item.mask & LVIF_STATE)
        row.state = item.state & item.stateMask;
    if (item.mask & LVIF_IMAGE)
        row.image = item.iImage;
    // A row that arrives with a state image of its own keeps it; the others start unchecked.
    if ((list.extendedStyle & LVS_EX_CHECKBOXES) && !(row.state & LVIS_STATEIMAGEMASK))
        row.state |= kUnchecked;
    list.rows.insert(list.rows.begin() + static_cast<long>(at), row);
    // Keeps the mark on the same row: a mark of 2 becomes 3 when a row is inserted at 0, 1 or 2.
    if (list.selectionMark >= static_cast<int>(at))
        ++list.selectionMark;
    return static_cast<int>(at);
}

LRESULT SetItem(HWND hwnd, const LVITEMA& item) {
    ListViewState& list = ListViews::Of(hwnd);
    if (!Valid(list, item.iItem))
        return FALSE;
    Row& row = list.rows[item.iItem];
    if (item.mask & LVIF_TEXT)
        TextOf(row, item.iSubItem) = item.pszText ? item.pszText : "";
    if (item.mask & LVIF_PARAM)
        row.param = item.lParam;
    if (item.mask & LVIF_IMAGE)
        row.image = item.iImage;
    // Done last because it notifies the parent, which may change the rows and leave the row
    // reference above invalid. When the parent refuses, FALSE is returned although the text,
    // parameter and image have already been set.
    if (item.mask & LVIF_STATE)
        return SetState(hwnd, item.iItem, item.state, item.stateMask);
    return TRUE;
}

LRESULT GetItem(ListViewState& list, LVITEMA& item) {
    if (!Valid(list, item.iItem))
        return FALSE;
    Row& row = list.rows[item.iItem];
    // The text goes into the caller's own buffer, so pszText and cchTextMax must be set before the
    // message is sent.
    if (item.mask & LVIF_TEXT)
        controls::CopyText(TextOf(row, item.iSubItem), item.pszText, item.cchTextMax);
    if (item.mask & LVIF_PARAM)
        item.lParam = row.param;
    if (item.mask & LVIF_STATE)
        item.state = row.state & item.stateMask;
    if (item.mask & LVIF_IMAGE)
        item.iImage = row.image;
    return TRUE;
}

DWORD SetExtendedStyle(ListViewState& list, DWORD mask, DWORD style) {
    const DWORD old = list.extendedStyle;
    // A mask of 0 means that style replaces all the bits. Otherwise only the bits in mask change:
    // with LVS_EX_CHECKBOXES as both mask and style, the check boxes are added and the rest stays.
    if (!mask)
        mask = ~0u;
    list.extendedStyle = (old & ~mask) | (style & mask);
    const bool checkBoxes = list.extendedStyle & LVS_EX_CHECKBOXES;
    // The rows are reset only when check boxes are turned on or off; setting the style again keeps
    // the checks already made. The cast reduces the old bit to true or false, as comparing the
    // bit's own value with a bool would find a difference each time the style is on.
    if (checkBoxes != static_cast<bool>(old & LVS_EX_CHECKBOXES))
        for (Row& row : list.rows)
            row.state = (row.state & ~LVIS_STATEIMAGEMASK) | (checkBoxes ? kUnchecked : 0);
    return old;
}

// The sum of the widths before the column. The column count itself is allowed and gives the right
// edge of the last one: with widths 50 and 80 the results for 0, 1 and 2 are 0, 50 and 130.
int ColumnLeft(const ListViewState& list, int column) {
    return std::accumulate(list.columns.begin(), list.columns.begin() + column, 0,
                           [](int sum, const Column& c) { return sum + c.width; });
}

RECT RowRect(const ListViewState& list, int item) {
    const int top = standin::kListViewHeaderHeight + item * standin::kListViewRowHeight;
    return {0, top, ColumnLeft(list, static_cast<int>(list.columns.size())),
            top + standin::kListViewRowHeight};
}

BOOL SubItemRect(const ListViewState& list, int item, RECT& rect) {
    // The rectangle carries the request in: top holds the sub-item and left the LVIR_ code. Both
    // have to be read before the result overwrites them.
    const int subItem = rect.top;
    // Sub-item 0 is accepted even without columns; the rectangle then has the row's height and no
    // width.
    if (!Valid(list, item) || subItem < 0 ||
        static_cast<size_t>(subItem) >= std::max<size_t>(list.columns.size(), 1))
        return FALSE;
    RECT row = RowRect(list, item);
    // Only LVIR_BOUNDS for sub-item 0 means the whole row. Any other code, or a later sub-item,
    // narrows it to that one column.
    if (subItem > 0 || rect.left != LVIR_BOUNDS) {
        row.left = ColumnLeft(list, subItem);
        row.right = row.left + (list.columns.empty() ? 0 : list.columns[subItem].width);
    }
    rect = row;
    return TRUE;
}

int HitTest(const ListViewState& list, LVHITTESTINFO& info) {
    // Set first, so that each early return below leaves the caller with a complete "nothing hit"
    // answer.
    info.iItem = -1;
    info.iSubItem = -1;
    info.flags = LVHT_NOWHERE;
    const int y = info.pt.y - standin::kListViewHeaderHeight;
    // Has to come before the division, which rounds toward zero and would turn a point just above
    // the first row into row 0.
    if (y < 0 || info.pt.x < 0)
        return -1;
    const int item = y / standin::kListViewRowHeight;
    if (!Valid(list, item))
        return -1;
    // The first column whose right edge lies beyond the point is the one hit: with widths 50 and
    // 80, x = 49 is column 0, 50 is column 1 and 130 is past the last.
    for (size_t column = 0; column < list.columns.size(); ++column)
        if (info.pt.x < ColumnLeft(list, static_cast<int>(column) + 1)) {
            info.iItem = item;
            info.iSubItem = static_cast<int>(column);
            info.flags = LVHT_ONITEMLABEL;
            return item;
        }
    return -1;
}

// The start row itself is not considered, so -1 begins with the first row and passing each result
// back in walks the list until -1. Of the flags only LVNI_SELECTED narrows the search.
int NextItem(const ListViewState& list, int start, UINT flags) {
    for (int i = start + 1; i < static_cast<int>(list.rows.size()); ++i)
        if (!(flags & LVNI_SELECTED) || (list.rows[i].state & LVIS_SELECTED))
            return i;
    return -1;
}

void CreateHeader(HWND hwnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    // As a child window the header is destroyed together with the list view and finds the columns
    // through GetParent.
    ListViews::Of(hwnd).header =
        CreateWindowExA(0, WC_HEADERA, "", WS_CHILD | WS_VISIBLE, 0, 0, client.right,
                        standin::kListViewHeaderHeight, hwnd, nullptr, nullptr, nullptr);
}

LRESULT Message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = true;
    ListViewState& list = ListViews::Of(hwnd);
    const int item = static_cast<int>(wParam);
    switch (message) {
    case LVM_GETITEMCOUNT:
        return static_cast<LRESULT>(list.rows.size());
    case LVM_INSERTITEMA:
        return InsertItem(list, *reinterpret_cast<const LVITEMA*>(lParam));
    case LVM_SETITEMA:
        return SetItem(hwnd, *reinterpret_cast<const LVITEMA*>(lParam));
    case LVM_GETITEMA:
        return GetItem(list, *reinterpret_cast<LVITEMA*>(lParam));
    case LVM_SETITEMTEXTA: {
        // Works on a copy, because the row comes from wParam and the mask is implied by the
        // message; whatever the caller left in those two fields is ignored.
        LVITEMA text = *reinterpret_cast<const LVITEMA*>(lParam);
        text.iItem = item;
        text.mask = LVIF_TEXT;
        return SetItem(hwnd, text);
    }
    case LVM_GETITEMTEXTA: {
        auto* text = reinterpret_cast<LVITEMA*>(lParam);
        // A row that does not exist still gives the caller an empty string instead of leaving the
        // buffer as it was.
        if (!Valid(list, item))
            return controls::CopyText("", text->pszText, text->cchTextMax);
        return controls::CopyText(TextOf(list.rows[item], text->iSubItem), text->pszText, text->cchTextMax);
    }
    case LVM_DELETEITEM:
        if (!Valid(list, item))
            return FALSE;
        list.rows.erase(list.rows.begin() + item);
        // A mark that now lies past the last row is cleared.
        if (list.selectionMark >= static_cast<int>(list.rows.size()))
            list.selectionMark = -1;
        return TRUE;
    case LVM_DELETEALLITEMS:
        list.rows.clear();
        list.selectionMark = -1;
        return TRUE;
    case LVM_INSERTCOLUMNA: {
        const auto* column = reinterpret_cast<const LVCOLUMNA*>(lParam);
        // An index past the end appends: 5 in a list of two columns becomes 2, which is also the
        // value returned.
        const size_t at = std::min<size_t>(wParam, list.columns.size());
        list.columns.insert(list.columns.begin() + static_cast<long>(at),
                            {(column->mask & LVCF_TEXT) && column->pszText ? column->pszText : "",
                             (column->mask & LVCF_WIDTH) ? column->cx : 0});
        return static_cast<LRESULT>(at);
    }
    case LVM_DELETECOLUMN:
        if (wParam >= list.columns.size())
            return FALSE;
        list.columns.erase(list.columns.begin() + static_cast<long>(wParam));
        return TRUE;
    case LVM_GETCOLUMNWIDTH:
        return wParam < list.columns.size() ? list.columns[wParam].width : 0;
    case LVM_SETCOLUMNWIDTH:
        if (wParam >= list.columns.size())
            return FALSE;
        list.columns[wParam].width = static_cast<int>(lParam);
        return TRUE;
    case LVM_GETHEADER:
        return reinterpret_cast<LRESULT>(list.header);
    case LVM_SETITEMSTATE: {
        const auto* state = reinterpret_cast<const LVITEMA*>(lParam);
        return SetState(hwnd, item, state->state, state->stateMask);
    }
    case LVM_GETITEMSTATE:
        // lParam is the mask of the bits wanted; a row that does not exist answers 0.
        return Valid(list, item) ? static_cast<LRESULT>(list.rows[item].state & lParam) : 0;
    case LVM_SETEXTENDEDLISTVIEWSTYLE:
        return static_cast<LRESULT>(
            SetExtendedStyle(list, static_cast<DWORD>(wParam), static_cast<DWORD>(lParam)));
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return static_cast<LRESULT>(list.extendedStyle);
    case LVM_GETSELECTIONMARK:
        return list.selectionMark;
    case LVM_SETSELECTIONMARK: {
        const int old = list.selectionMark;
        list.selectionMark = static_cast<int>(lParam);
        return old;
    }
    case LVM_HITTEST:
        return HitTest(list, *reinterpret_cast<LVHITTESTINFO*>(lParam));
    case LVM_GETSUBITEMRECT:
        return SubItemRect(list, item, *reinterpret_cast<RECT*>(lParam));
    case LVM_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        // The message names no sub-item, and SubItemRect reads it from top. The LVIR_ code the
        // caller put in left is passed on untouched.
        rect->top = 0;
        return SubItemRect(list, item, *rect);
    }
    case LVM_GETNEXTITEM:
        return NextItem(list, item, static_cast<UINT>(lParam));
    case LVM_SETIMAGELIST: {
        // LVSIL_STATE is 2, the last slot of imageLists.
        if (wParam > LVSIL_STATE)
            return 0;
        HIMAGELIST old = list.imageLists[wParam];
        list.imageLists[wParam] = reinterpret_cast<HIMAGELIST>(lParam);
        return reinterpret_cast<LRESULT>(old);
    }
    }
    handled = false;
    return 0;
}

// Whether the message changes what the list or its header shows.
bool ChangesView(UINT message) {
    // The selection mark and the image lists are not painted, so setting them is not among these.
    switch (message) {
    case LVM_INSERTITEMA:
    case LVM_SETITEMA:
    case LVM_SETITEMTEXTA:
    case LVM_DELETEITEM:
    case LVM_DELETEALLITEMS:
    case LVM_INSERTCOLUMNA:
    case LVM_DELETECOLUMN:
    case LVM_SETCOLUMNWIDTH:
    case LVM_SETITEMSTATE:
    case LVM_SETEXTENDEDLISTVIEWSTYLE:
        return true;
    default:
        return false;
    }
}

// A row's cells, each text from a margin inside its column; the selected row highlighted while it is
// shown selected (always, with LVS_SHOWSELALWAYS, as the picture has no focus).
void PaintRow(HWND hwnd, HDC dc, const ListViewState& list, int item, const RECT& inside) {
    const Row& row = list.rows[item];
    RECT rect = RowRect(list, item);
    // RowRect counts from the inside of the border, so the row is moved by the border's offset
    // before it is drawn.
    OffsetRect(&rect, inside.left, inside.top);
    const bool selected = (row.state & LVIS_SELECTED) && controls::HasStyle(hwnd, LVS_SHOWSELALWAYS);
    const bool checkBoxes = (list.extendedStyle & LVS_EX_CHECKBOXES) != 0;
    for (size_t column = 0; column < list.columns.size(); ++column) {
        RECT cell{rect.left + ColumnLeft(list, static_cast<int>(column)), rect.top,
                  rect.left + ColumnLeft(list, static_cast<int>(column) + 1), rect.bottom};
        if (column == 0 && checkBoxes) {
            const POINT box{cell.left + 2, (cell.top + cell.bottom - controls::kCheckBoxSize) / 2};
            // Shifting by 12 gives the state image index, so 0x2000 becomes 2, the checked box.
            controls::CheckBox(dc, box, ((row.state & LVIS_STATEIMAGEMASK) >> 12) == 2,
                               controls::IsEnabled(hwnd));
            // The highlight and the text of the first column start after the check box.
            cell.left += controls::kCheckBoxSize + 4;
        }
        // Without LVS_EX_FULLROWSELECT only the first column of a selected row is highlighted.
        const bool highlighted = selected && (column == 0 || (list.extendedStyle & LVS_EX_FULLROWSELECT));
        if (highlighted)
            controls::Fill(dc, cell, COLOR_HIGHLIGHT);
        const std::string text = column < row.texts.size() ? row.texts[column] : std::string();
        controls::Text(hwnd, dc, text, RECT{cell.left + 6, cell.top, cell.right - 2, cell.bottom},
                       DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS,
                       highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    }
    // Drawn after the cells, as the highlight would otherwise cover the lines.
    if (list.extendedStyle & LVS_EX_GRIDLINES) {
        controls::Fill(dc, RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, COLOR_3DLIGHT);
        // Each line takes the last pixel of its column: with widths 50 and 80 they are at 49 and
        // 129 from the row's left edge.
        for (size_t column = 1; column <= list.columns.size(); ++column) {
            const int x = rect.left + ColumnLeft(list, static_cast<int>(column)) - 1;
            controls::Fill(dc, RECT{x, rect.top, x + 1, rect.bottom}, COLOR_3DLIGHT);
        }
    }
}

void PaintListView(HWND hwnd, HDC dc, const RECT& client) {
    const RECT inside = controls::ClientEdge(hwnd, dc, client);
    controls::Fill(dc, inside, COLOR_WINDOW);
    const ListViewState& list = ListViews::Of(hwnd);
    for (int item = 0; item < static_cast<int>(list.rows.size()); ++item)
        if (RowRect(list, item).top + inside.top < inside.bottom)
            PaintRow(hwnd, dc, list, item, inside);
}

// The columns' buttons side by side, each raised with its text from a margin, and the face beyond them.
void PaintHeader(HWND hwnd, HDC dc, const RECT& client) {
    controls::Fill(dc, client, COLOR_3DFACE);
    // A header whose parent has no list view state shows just the plain face.
    const ListViewState* list = ListViews::Find(GetParent(hwnd));
    if (!list)
        return;
    for (size_t column = 0; column < list->columns.size(); ++column) {
        RECT button{ColumnLeft(*list, static_cast<int>(column)), client.top,
                    ColumnLeft(*list, static_cast<int>(column) + 1), client.bottom};
        const RECT text{button.left + 6, button.top, button.right - 4, button.bottom};
        // BF_MIDDLE fills the button's face, so the edge has to be drawn before the text.
        DrawEdge(dc, &button, EDGE_RAISED, BF_RECT | BF_MIDDLE);
        controls::Text(hwnd, dc, list->columns[column].text, text,
                       DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS, COLOR_BTNTEXT);
    }
}

} // namespace

namespace controls {

LRESULT CALLBACK ListViewProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (LRESULT result; CommonMessage(hwnd, message, wParam, lParam, PaintListView, result)) {
        // The header shows the list's font.
        if (message == WM_SETFONT)
            if (const ListViewState* list = ListViews::Find(hwnd); list && list->header)
                SendMessageA(list->header, WM_SETFONT, wParam, lParam);
        return result;
    }
    if (message == WM_CREATE) {
        CreateHeader(hwnd);
        return 0;
    }
    // Returns before Message, which would ask for the state just forgotten.
    if (message == WM_NCDESTROY) {
        ListViews::Forget(hwnd);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    bool handled = false;
    const LRESULT result = Message(hwnd, message, wParam, lParam, handled);
    if (handled && ChangesView(message)) {
        InvalidateRect(hwnd, nullptr, TRUE);
        // The header is a window of its own that paints the columns' texts and widths, so it has
        // to be invalidated as well.
        if (const ListViewState* list = ListViews::Find(hwnd); list && list->header)
            InvalidateRect(list->header, nullptr, TRUE);
    }
    return handled ? result : DefWindowProcA(hwnd, message, wParam, lParam);
}

// The header answers from the columns of the list view it belongs to.
LRESULT CALLBACK HeaderProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (LRESULT result; CommonMessage(hwnd, message, wParam, lParam, PaintHeader, result))
        return result;
    // Counted from the list view's columns, so it cannot differ from what the list shows; 0 when
    // the parent has no list view state.
    if (message == HDM_GETITEMCOUNT) {
        const ListViewState* list = ListViews::Find(GetParent(hwnd));
        return list ? static_cast<LRESULT>(list->columns.size()) : 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace controls

namespace standin {

// The mark moves only when the selection went through; if the row does not exist or the parent
// refuses the change, it stays where it was.
void UserClickListViewItem(HWND listView, int item) {
    if (!SetState(listView, item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED))
        return;
    ListViews::Of(listView).selectionMark = item;
}

// The mask covers only the state image, so the row's selection and focus stay as they are. The
// change goes through SetState, so the parent can refuse it.
void UserCheckListViewItem(HWND listView, int item, bool checked) {
    SetState(listView, item, checked ? kChecked : kUnchecked, LVIS_STATEIMAGEMASK);
}

void UserDoubleClickListView(HWND listView, POINT point) {
    LVHITTESTINFO info{point, 0, -1, -1};
    HitTest(ListViews::Of(listView), info);
    // The row under the point is selected first, so its state notifications come before NM_DBLCLK.
    // A double click on the header or on empty space selects nothing but is still reported, with
    // item and sub-item -1.
    if (info.iItem >= 0)
        UserClickListViewItem(listView, info.iItem);
    NMITEMACTIVATE activate{{}, info.iItem, info.iSubItem, 0, 0, 0, point, 0, 0};
    controls::NotifyParent(listView, activate.hdr, NM_DBLCLK);
}

} // namespace standin
