// What the user does to a control by its id: a list's row chosen by its text or index, a text typed,
// and the notification the dialog gets as from the user's own action.
#include "control_work.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The notifications the dialog received: control id and code.
std::vector<std::pair<int, int>> notifications;

// Keeps a record of the WM_COMMAND messages before default handling: the low word of wParam is the
// control's id, the high word its notification code. The tests compare these pairs, in order of
// arrival, with what a user's action would have caused.
LRESULT CALLBACK DialogProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND)
        notifications.emplace_back(LOWORD(wParam), HIWORD(wParam));
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class ControlWorkTest : public testing::Test {
protected:
    void SetUp() override {
        InitCommonControls();
        // The static initialiser registers the class once per process, though SetUp runs before
        // each test; registering the same name again would fail.
        static const bool registered = [] {
            WNDCLASSA dialogClass{};
            dialogClass.lpfnWndProc = DialogProcedure;
            dialogClass.lpszClassName = "ControlWorkDialog";
            return RegisterClassA(&dialogClass) != 0;
        }();
        ASSERT_TRUE(registered);
        dialog = CreateWindowExA(0, "ControlWorkDialog", "", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr,
                                 nullptr, nullptr);
        models = Child("ListBox", 1227, LBS_NOTIFY);
        silentList = Child("ListBox", 1228, 0);
        boardIds = Child("ComboBox", 1301, CBS_DROPDOWNLIST);
        editable = Child("ComboBox", 1302, CBS_DROPDOWN);
        edit = Child("Edit", 1601, 0);
        // The text "7" stands at index 3, and four rows have no index 7, so a choice by text can
        // be told from a choice by index.
        for (const char* model : {"Virtual Q624", "Virtual Q614", "Virtual Q658", "7"})
            SendMessageA(models, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(model));
        SendMessageA(silentList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("only"));
        for (HWND combo : {boardIds, editable})
            for (const char* id : {"1", "2", "3"})
                SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(id));
        // Drops whatever the set-up itself caused, so that a test sees just the notifications of
        // its own actions.
        notifications.clear();
    }
    // Destroying the dialog destroys its child controls too, so they need no clean-up of their
    // own.
    void TearDown() override { DestroyWindow(dialog); }

    HWND Child(const char* className, int id, DWORD style) {
        // For a child window the menu argument carries the control id, which is what WorkControl
        // looks for.
        return CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 100, 20, dialog,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }
    // List boxes and combo boxes answer different messages, so the caller has to say which kind
    // `list` is.
    static int Selection(HWND list, bool combo = false) {
        return static_cast<int>(SendMessageA(list, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
    }

    HWND dialog = nullptr, models = nullptr, silentList = nullptr, boardIds = nullptr, editable = nullptr,
         edit = nullptr;
};

TEST_F(ControlWorkTest, ChoosesAListsRowByItsTextFirstThenByItsIndex) {
    struct Case {
        const char* value;
        int row;
        const char* said;
    };
    // "virtual q658" matches row 2 with letter case aside; "1" is no row's text and so means index
    // 1; "7" is the text of row 3 and is taken as text before it is tried as an index.
    const Case cases[] = {
        {"virtual q658", 2, "row 2 \"Virtual Q658\" of control 1227 chosen"},
        {"1", 1, "row 1 \"Virtual Q614\" of control 1227 chosen"},
        {"7", 3, "row 3 \"7\" of control 1227 chosen"},
    };
    for (const Case& c : cases) {
        notifications.clear();
        const ombrio::pages::ControlWork work = ombrio::pages::WorkControl(dialog, 1227, c.value);
        EXPECT_TRUE(work.found && work.done) << c.value;
        EXPECT_EQ(work.said, c.said);
        EXPECT_EQ(Selection(models), c.row) << c.value;
        EXPECT_EQ(notifications, (std::vector<std::pair<int, int>>{{1227, LBN_SELCHANGE}})) << c.value;
    }
}

TEST_F(ControlWorkTest, RefusesAValueThatIsNoRowOfAList) {
    // A selection set by message sends no LBN_SELCHANGE, so the record is still empty when the
    // refusals are checked below.
    SendMessageA(models, LB_SETCURSEL, 1, 0);
    // With four rows the last index is 3, so "4" is just past the end; "-1" and "0x1" show that a
    // sign or a hexadecimal prefix does not make an index.
    for (const char* value : {"Virtual Q690", "4", "-1", "0x1", ""}) {
        const ombrio::pages::ControlWork work = ombrio::pages::WorkControl(dialog, 1227, value);
        EXPECT_TRUE(work.found) << value;
        EXPECT_FALSE(work.done) << value;
        EXPECT_EQ(work.said, "control 1227 has no row \"" + std::string(value) + "\"");
    }
    EXPECT_EQ(Selection(models), 1) << "the selection stays";
    EXPECT_TRUE(notifications.empty());
}

// A list box without LBS_NOTIFY tells its dialog nothing; a combo box always does; an editable combo
// box takes a text that is no row as typed.
TEST_F(ControlWorkTest, NotifiesAsTheUsersActionDoes) {
    EXPECT_TRUE(ombrio::pages::WorkControl(dialog, 1228, "only").done);
    EXPECT_EQ(Selection(silentList), 0);
    EXPECT_TRUE(notifications.empty());
    // "3" is the text of row 2; as an index it would be past the end of the three rows.
    EXPECT_EQ(ombrio::pages::WorkControl(dialog, 1301, "3").said, "row 2 \"3\" of control 1301 chosen");
    EXPECT_EQ(Selection(boardIds, true), 2);
    EXPECT_FALSE(ombrio::pages::WorkControl(dialog, 1301, "9").done) << "a drop-down list takes no text";
    EXPECT_EQ(ombrio::pages::WorkControl(dialog, 1302, "9").said, "control 1302 set to \"9\"");
    // The record has grown since the set-up: the silent list and the refused "9" for control 1301
    // left nothing in it. It is compared before the edit field is typed into, whose notifications
    // would add to it.
    EXPECT_EQ(notifications,
              (std::vector<std::pair<int, int>>{{1301, CBN_SELCHANGE}, {1302, CBN_EDITCHANGE}}));
    const ombrio::pages::ControlWork typed = ombrio::pages::WorkControl(dialog, 1601, "12.5");
    EXPECT_EQ(typed.said, "control 1601 set to \"12.5\"");
    char text[16] = {};
    GetWindowTextA(edit, text, sizeof text);
    EXPECT_STREQ(text, "12.5");
    // No control was created with this id, so the search itself has to fail.
    EXPECT_FALSE(ombrio::pages::WorkControl(dialog, 4711, "x").found);
}

} // namespace
