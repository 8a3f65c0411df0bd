#include <standin/controls.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// A parent that records the list view's notifications and refuses changes while asked to.
struct Change {
    UINT code;
    int item;
    UINT oldState;
    UINT newState;
};
std::vector<Change> changes;
bool refuseChanges = false;
// What the parent does while a change is asked for, before it answers.
std::function<void(HWND list)> whileChanging;

LRESULT CALLBACK ParentProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code == LVN_ITEMCHANGING || header->code == LVN_ITEMCHANGED) {
            const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
            changes.push_back({header->code, change->iItem, change->uOldState, change->uNewState});
            if (header->code == LVN_ITEMCHANGING && whileChanging)
                std::exchange(whileChanging, nullptr)(header->hwndFrom);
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
        RegisterClassA(&parentClass);
        parent = CreateWindowExA(0, "ListParent", "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr,
                                 nullptr);
        list = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | LVS_REPORT | LVS_SINGLESEL, 0, 0, 300, 200,
                               parent, reinterpret_cast<HMENU>(9002), nullptr, nullptr);
        ASSERT_NE(list, nullptr);
        AddColumn("Device", 100);
        AddColumn("ID Number", 100);
        AddColumn("Type", 96);
        for (const char* device : {"BV-R810", "BV-R820"}) {
            LVITEMA item{LVIF_TEXT, Count(), 0, 0, 0, const_cast<LPSTR>(device), 0, 0, 0, 0};
            SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        }
        SetText(1, 1, "2a");
        changes.clear();
        refuseChanges = false;
        whileChanging = nullptr;
    }
    void TearDown() override { DestroyWindow(parent); }

    void AddColumn(const char* text, int width) {
        LVCOLUMNA column{LVCF_TEXT | LVCF_WIDTH, LVCFMT_LEFT, width, const_cast<LPSTR>(text), 0, 0};
        SendMessageA(list, LVM_INSERTCOLUMNA, 99, reinterpret_cast<LPARAM>(&column));
    }
    int Count() const { return static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)); }
    void SetText(int row, int column, const char* text) {
        LVITEMA item{};
        item.iSubItem = column;
        item.pszText = const_cast<LPSTR>(text);
        SendMessageA(list, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
    }
    std::string Text(int row, int column) const {
        char text[32] = {};
        LVITEMA item{};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
        return text;
    }
    bool Checked(int row) const {
        return ((SendMessageA(list, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK) >> 12) - 1) == 1;
    }

    HWND parent = nullptr;
    HWND list = nullptr;
};

TEST_F(ListView, KeepsColumnsAndTextsUnderItsHeader) {
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(Text(0, 0), "BV-R810");
    EXPECT_EQ(Text(1, 1), "2a");
    EXPECT_EQ(Text(1, 2), "");
    HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    EXPECT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageA(list, LVM_GETCOLUMNWIDTH, 2, 0), 96);
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 3) << "the columns stay";
}

TEST_F(ListView, CheckBoxesRaiseChangingAndChanged) {
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES);
    EXPECT_FALSE(Checked(0));
    LVITEMA check{};
    check.state = INDEXTOSTATEIMAGEMASK(2);
    check.stateMask = LVIS_STATEIMAGEMASK;
    SendMessageA(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&check));
    EXPECT_TRUE(Checked(1));
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].code, LVN_ITEMCHANGING);
    EXPECT_EQ(changes[1].code, LVN_ITEMCHANGED);
    EXPECT_EQ(changes[1].item, 1);
    EXPECT_EQ(changes[1].oldState, static_cast<UINT>(INDEXTOSTATEIMAGEMASK(1)));
    refuseChanges = true;
    standin::UserCheckListViewItem(list, 0, true);
    EXPECT_FALSE(Checked(0)) << "the parent refused the change";
    refuseChanges = false;
    changes.clear();
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&check));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].item, -1) << "a change of every item is told without an item";
    EXPECT_TRUE(Checked(0));
}

TEST_F(ListView, SingleSelectionAndTheSelectionMark) {
    standin::UserClickListViewItem(list, 0);
    standin::UserClickListViewItem(list, 1);
    EXPECT_EQ(SendMessageA(list, LVM_GETSELECTIONMARK, 0, 0), 1);
    EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1);
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMSTATE, 0, LVIS_SELECTED), 0) << "one selected row";
}

TEST_F(ListView, AChangeKeepsWhatTheParentChangedWhileAsked) {
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_CHECKBOXES);
    standin::UserCheckListViewItem(list, 0, true);
    standin::UserClickListViewItem(list, 0);
    whileChanging = [](HWND hwnd) { standin::UserCheckListViewItem(hwnd, 0, false); };
    standin::UserClickListViewItem(list, 1);
    EXPECT_FALSE(Checked(0)) << "the selection change of row 0 does not bring its check back";
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMSTATE, 0, LVIS_SELECTED), 0);
}

TEST_F(ListView, HitTestsAndCellRectanglesFollowTheColumns) {
    using standin::kListViewHeaderHeight;
    using standin::kListViewRowHeight;
    RECT cell{LVIR_BOUNDS, 2, 0, 0};
    ASSERT_TRUE(SendMessageA(list, LVM_GETSUBITEMRECT, 1, reinterpret_cast<LPARAM>(&cell)));
    EXPECT_EQ(cell.left, 200);
    EXPECT_EQ(cell.right, 296);
    EXPECT_EQ(cell.top, kListViewHeaderHeight + kListViewRowHeight);
    EXPECT_EQ(cell.bottom, kListViewHeaderHeight + 2 * kListViewRowHeight);
    LVHITTESTINFO hit{{150, kListViewHeaderHeight + kListViewRowHeight + 3}, 0, 0, 0};
    EXPECT_EQ(SendMessageA(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
    EXPECT_EQ(hit.iSubItem, 1);
    LVHITTESTINFO below{{10, kListViewHeaderHeight + 5 * kListViewRowHeight}, 0, 0, 0};
    EXPECT_EQ(SendMessageA(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&below)), -1);
    standin::UserDoubleClickListView(list, hit.pt);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back().code, NM_DBLCLK);
    EXPECT_EQ(changes.back().item, 1);
    EXPECT_EQ(changes.back().newState, 1u) << "the column";
    EXPECT_EQ(SendMessageA(list, LVM_GETSELECTIONMARK, 0, 0), 1) << "the double-click selected the row";
}

} // namespace
