/*
 * Operates one control of a window from a text value: it chooses a row in a list or combo box, or
 * sets the text of another control. WorkControl takes the first matching record of the window
 * tree, lets RowOf turn the value into a row and, for lists and combo boxes, tells the parent
 * through Notify. The result says whether the control was found, whether the work was done and, in
 * words, what happened.
 */
#include "control_work.h"

#include <standin/user32.h>

#include <charconv>
#include <strings.h>

namespace ombrio::pages {

namespace {

// The row whose text is the value, else the row whose index it is; -1 when there is none.
int RowOf(HWND list, bool combo, const std::string& value) {
    const LRESULT count = SendMessageA(list, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
    // Starting at -1 searches from the first row; the match covers the whole text but ignores
    // case. No match gives a negative result.
    const LRESULT found = SendMessageA(list, combo ? CB_FINDSTRINGEXACT : LB_FINDSTRINGEXACT,
                                       static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.c_str()));
    if (found >= 0 && found < count)
        return static_cast<int>(found);
    unsigned index = 0;
    // The text was tried first, so a row reading "2" wins over the row with index 2. The whole
    // value must be a number: "2" is the third row, while "2x" and "-1" are none.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), index);
    if (error == std::errc() && end == value.data() + value.size() && !value.empty() &&
        index < static_cast<unsigned long>(count))
        return static_cast<int>(index);
    return -1;
}

std::string RowText(HWND list, bool combo, int row) {
    const LRESULT length =
        SendMessageA(list, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
    if (length < 0)
        return std::string();
    // The message also writes a closing zero, which needs the extra place and is cut off again
    // below.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(list, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

void Notify(HWND control, WORD code) {
    // Choosing a row by message sends the parent no notification, so it is sent here. SendMessage
    // returns only after the parent has handled it.
    SendMessageA(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
                 reinterpret_cast<LPARAM>(control));
}

bool IsClass(const std::string& className, const char* name) {
    return strcasecmp(className.c_str(), name) == 0;
}

} // namespace

ControlWork WorkControl(HWND window, unsigned controlId, const std::string& value) {
    ControlWork work;
    for (const standin::WindowRecord& record : standin::WindowTree(window)) {
        // The record of depth 0 is passed over, and ids are compared by their low 16 bits, so
        // 0xFFFF0005 matches 5.
        if (record.depth == 0 || (record.id & 0xFFFF) != controlId)
            continue;
        work.found = true;
        const std::string control = "control " + std::to_string(controlId);
        const bool combo = IsClass(record.className, "ComboBox");
        if (combo || IsClass(record.className, "ListBox")) {
            const int row = RowOf(record.handle, combo, value);
            // The two low style bits hold the kind of combo box: 1 simple, 2 drop-down, 3
            // drop-down list. Only the last has no edit field for free text.
            const bool editable = combo && (record.style & 3) != CBS_DROPDOWNLIST;
            if (row >= 0) {
                SendMessageA(record.handle, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(row), 0);
                // A list box without LBS_NOTIFY does not report choices to its parent, so none is
                // reported for it.
                if (combo || (record.style & LBS_NOTIFY))
                    Notify(record.handle, combo ? CBN_SELCHANGE : LBN_SELCHANGE);
                work.done = true;
                work.said = "row " + std::to_string(row) + " \"" + RowText(record.handle, combo, row) +
                            "\" of " + control + " chosen";
                return work;
            }
            // Without an edit field the value has nowhere to go: the control counts as found, but
            // the work is not marked done.
            if (!editable) {
                work.said = control + " has no row \"" + value + "\"";
                return work;
            }
            SetWindowTextA(record.handle, value.c_str());
            Notify(record.handle, CBN_EDITCHANGE);
        } else {
            SetWindowTextA(record.handle, value.c_str());
        }
        work.done = true;
        work.said = control + " set to \"" + value + "\"";
        return work;
    }
    return work;
}

} // namespace ombrio::pages
