// A list view in report view with three columns and two rows, under a parent that records its
// notifications and refuses changes while asked to.
#pragma once

#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace list_view_testing {

// A parent that records the list view's notifications and refuses changes while asked to.
struct Change {
    UINT code;
    // -1 when one notification stands for every row.
    int item;
    UINT oldState;
    // For NM_DBLCLK this holds the clicked column instead of a state.
    UINT newState;
};
// Global because the window procedure is a plain function with no access to the fixture. SetUp
// resets this and the two hooks.
inline std::vector<Change> changes;
inline bool refuseChanges = false;
// What the parent does while a change is asked for, before it answers.
inline std::function<void(HWND list)> whileChanging;

// Records the change before running the hook, so changes made inside the hook are listed after the
// one that triggered it.
inline LRESULT CALLBACK ParentProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY) {
        // Every WM_NOTIFY structure starts with NMHDR, so the code is read first and decides which
        // larger structure lParam points to.
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code == LVN_ITEMCHANGING || header->code == LVN_ITEMCHANGED) {
            const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
            changes.push_back({header->code, change->iItem, change->uOldState, change->uNewState});
            if (header->code == LVN_ITEMCHANGING && whileChanging)
                std::exchange(whileChanging, nullptr)(header->hwndFrom);
            // TRUE in answer to LVN_ITEMCHANGING forbids the change; LVN_ITEMCHANGED always gets
            // 0.
            return header->code == LVN_ITEMCHANGING && refuseChanges;
        }
        if (header->code == NM_DBLCLK) {
            const auto* activate = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
            changes.push_back({header->code, activate->iItem, 0, static_cast<UINT>(activate->iSubItem)});
        }
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class ListView : public testing::Test {
protected:
    void SetUp() override {
        InitCommonControls();
        WNDCLASSA parentClass{};
        parentClass.lpfnWndProc = ParentProcedure;
        parentClass.lpszClassName = "ListParent";
        // The class outlives a test, so later registrations in the same process fail and the first
        // one goes on serving.
        RegisterClassA(&parentClass);
        parent = CreateWindowExA(0, "ListParent", "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr,
                                 nullptr);
        // LVS_SINGLESEL is what the selection tests rely on, and LVS_REPORT gives the rows their
        // columns.
        list = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | LVS_REPORT | LVS_SINGLESEL, 0, 0, 300, 200,
                               parent, reinterpret_cast<HMENU>(9002), nullptr, nullptr);
        ASSERT_NE(list, nullptr);
        AddColumn("Device", 100);
        AddColumn("ID Number", 100);
        AddColumn("Type", 96);
        for (const char* device : {"BV-R810", "BV-R820"}) {
            LVITEMA item{};
            item.mask = LVIF_TEXT;
            // The current count as index appends: 0 for the first device, 1 for the second.
            item.iItem = Count();
            item.pszText = const_cast<LPSTR>(device);
            SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        }
        SetText(1, 1, "2a");
        // Done last, so that notifications from filling the list do not count in a test.
        changes.clear();
        refuseChanges = false;
        whileChanging = nullptr;
    }
    // Destroying the parent destroys the list too, as its child window.
    void TearDown() override { DestroyWindow(parent); }

    void AddColumn(const char* text, int width) {
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.fmt = LVCFMT_LEFT;
        column.cx = width;
        column.pszText = const_cast<LPSTR>(text);
        // An index beyond the existing columns appends, so columns stand in the order of the
        // calls.
        SendMessageA(list, LVM_INSERTCOLUMNA, 99, reinterpret_cast<LPARAM>(&column));
    }
    int Count() const { return static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)); }
    // The row travels in wParam and the column in iSubItem; this message needs no mask.
    void SetText(int row, int column, const char* text) {
        LVITEMA item{};
        item.iSubItem = column;
        item.pszText = const_cast<LPSTR>(text);
        SendMessageA(list, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
    }
    std::string Text(int row, int column) const {
        // Holds 31 characters and a null; a longer text is cut.
        char text[32] = {};
        LVITEMA item{};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
        return text;
    }
    bool Checked(int row) const {
        // The state image index sits in bits 12 to 15. Checked is 0x2000, giving 2 - 1 = 1;
        // unchecked gives 0, and a row without a state image gives -1, so both read as false.
        return ((SendMessageA(list, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK) >> 12) - 1) == 1;
    }

    HWND parent = nullptr;
    HWND list = nullptr;
};

} // namespace list_view_testing
