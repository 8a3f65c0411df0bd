// MFC's message maps: a window's handlers get their messages with their arguments, a derived class's
// map comes before its base's, and the framework's objects follow their windows from creation to
// destruction.
#include <afxwin.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The log is shared by all the windows of a test and lies outside them, because entries are still
// added while an object is being destroyed. Its order is what the tests compare.
std::vector<std::string> heard;

// A page-like window: each handler records what it heard.
class CRecordingWnd : public CWnd {
public:
    ~CRecordingWnd() override { heard.push_back("deleted"); }
    // The object deletes itself once its window is gone, so one whose window is destroyed while
    // attached must come from new, and no member may be touched after the delete. The entry is
    // made first, which puts it ahead of the destructor's.
    void PostNcDestroy() override {
        heard.push_back("PostNcDestroy");
        delete this;
    }
    int OnCreate(LPCREATESTRUCTA create) {
        heard.push_back(std::string("create ") + create->lpszName);
        // The base's result is passed on because -1 from WM_CREATE would abort the creation of the
        // window.
        return CWnd::OnCreate(create);
    }
    void OnSize(UINT, int cx, int cy) {
        heard.push_back("size " + std::to_string(cx) + "x" + std::to_string(cy));
        Default();
    }
    BOOL OnEraseBkgnd(CDC* dc) {
        // The handle is only the number the test sends in wParam; it is compared and never drawn
        // on.
        heard.push_back(dc->GetSafeHdc() == reinterpret_cast<HDC>(0x77) ? "erase dc" : "erase ?");
        return TRUE;
    }
    void OnShowWindow(BOOL show, UINT) { heard.push_back(show ? "shown" : "hidden"); }
    // The scroll bar pointer is null when lParam carries no control, as in a window's own scroll
    // bar message.
    void OnHScroll(UINT code, UINT position, CScrollBar* bar) {
        heard.push_back("hscroll " + std::to_string(code) + " " + std::to_string(position) +
                        (bar ? " bar" : ""));
    }
    void OnContextMenu(CWnd* window, CPoint point) {
        // The suffix shows that the handle in wParam was mapped back to this very object and not
        // to a temporary one.
        heard.push_back("context " + std::to_string(point.x) + "," + std::to_string(point.y) +
                        (window == this ? " self" : ""));
    }
    int OnMouseActivate(CWnd*, UINT hitTest, UINT message) {
        heard.push_back("activate " + std::to_string(hitTest) + " " + std::to_string(message));
        return MA_NOACTIVATE;
    }
    void OnDestroy() { heard.push_back("destroy"); }
    LRESULT OnApplyChanges(WPARAM toAllAxes, LPARAM) {
        heard.push_back("apply " + std::to_string(toAllAxes));
        return 0;
    }
    void OnChangeSettings() { heard.push_back("clicked"); }
    void OnNameChanged() { heard.push_back("name changed"); }
    void OnItemChanged(NMHDR* header, LRESULT* result) {
        // The header is the first member of NMLISTVIEW, so the pointer can be cast back to the
        // whole structure. What is written to result becomes the return value of WM_NOTIFY.
        heard.push_back("item changed " + std::to_string(reinterpret_cast<NMLISTVIEW*>(header)->iItem));
        *result = 5;
    }
    BOOL OnHelpInfo(HELPINFO* info) {
        heard.push_back("help " + std::to_string(info->iCtrlId));
        return TRUE;
    }

    DECLARE_MESSAGE_MAP()
};

// Command and notify entries match on both the control's id and the code, so a known id with
// another code finds no handler here. PostNcDestroy has no entry since it is a virtual function,
// not a message handler.
BEGIN_MESSAGE_MAP(CRecordingWnd, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_SHOWWINDOW()
ON_WM_HSCROLL()
ON_WM_CONTEXTMENU()
ON_WM_MOUSEACTIVATE()
ON_WM_DESTROY()
ON_WM_HELPINFO()
ON_MESSAGE(WM_USER + 1, OnApplyChanges)
ON_BN_CLICKED(1232, OnChangeSettings)
ON_EN_CHANGE(1256, OnNameChanged)
ON_NOTIFY(LVN_ITEMCHANGED, 1208, OnItemChanged)
END_MESSAGE_MAP()

// A derived class replaces one handler and keeps the others of its base's map.
class CDerivedWnd : public CRecordingWnd {
public:
    // The base's handler is not virtual, so this function hides it without overriding it. It is
    // the entry in this class's own map that makes the message arrive here.
    LRESULT OnApplyChanges(WPARAM, LPARAM) {
        heard.push_back("derived apply");
        return 7;
    }
    DECLARE_MESSAGE_MAP()
};

// The second argument links to the base's map, where the search goes on when no entry here
// matches; without that link the base's handlers would not be found.
BEGIN_MESSAGE_MAP(CDerivedWnd, CRecordingWnd)
ON_MESSAGE(WM_USER + 1, OnApplyChanges)
END_MESSAGE_MAP()

class MessageMaps : public testing::Test {
protected:
    void SetUp() override {
        // The top window is a plain CWnd and records nothing, so the log is still empty when a
        // test starts.
        heard.clear();
        ASSERT_TRUE(top.CreateEx(0, nullptr, "Top", WS_POPUP, CRect(0, 0, 640, 480), nullptr, 0));
    }
    void TearDown() override { top.DestroyWindow(); }

    static std::string ClassOf(HWND hwnd) {
        char name[64] = {};
        GetClassNameA(hwnd, name, sizeof name);
        return name;
    }

    // Members are constructed in this order and destroyed in reverse, so the module state is
    // current before the top window's object exists and until after it is gone.
    AFX_MAINTAIN_STATE2 state{AfxGetStaticModuleState()};
    CWnd top;
};

TEST_F(MessageMaps, HandlersGetTheirMessagesWithTheirArguments) {
    // The page comes from new because PostNcDestroy deletes it.
    auto* page = new CRecordingWnd;
    ASSERT_TRUE(page->Create(nullptr, "page", WS_CHILD, CRect(0, 0, 100, 100), &top, 0));
    EXPECT_EQ(CWnd::FromHandlePermanent(page->m_hWnd), page);
    page->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 200));
    EXPECT_EQ(page->SendMessage(WM_ERASEBKGND, 0x77, 0), TRUE);
    page->SendMessage(WM_SHOWWINDOW, TRUE, 0);
    page->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 49), 0);
    page->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(page->m_hWnd), MAKELPARAM(5, 6));
    // The low word of lParam is the hit test and the high word the mouse message: HTCLIENT is 1
    // and WM_RBUTTONDOWN is 0x204, hence "activate 1 516".
    EXPECT_EQ(page->SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top.m_hWnd),
                                MAKELPARAM(HTCLIENT, WM_RBUTTONDOWN)),
              MA_NOACTIVATE);
    EXPECT_EQ(page->SendMessage(WM_USER + 1, 1, 0), 0);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(1232, BN_CLICKED), 0);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(1256, EN_CHANGE), 0);
    // This id has an entry only for BN_CLICKED, so the message must not add a second "clicked".
    page->SendMessage(WM_COMMAND, MAKEWPARAM(1232, EN_CHANGE), 0);
    NMLISTVIEW change{{nullptr, 1208, LVN_ITEMCHANGED}, 3, 0, 0, 0, 0, {}, 0};
    EXPECT_EQ(page->SendMessage(WM_NOTIFY, 1208, reinterpret_cast<LPARAM>(&change)), 5);
    // With id 1209 the same notification matches no entry, so "item changed 3" must appear once
    // only.
    change.hdr.idFrom = 1209;
    page->SendMessage(WM_NOTIFY, 1209, reinterpret_cast<LPARAM>(&change));
    HELPINFO help{sizeof(HELPINFO), HELPINFO_WINDOW, 1227, nullptr, 0, {}};
    EXPECT_EQ(page->SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&help)), TRUE);
    // The first two entries come from Create itself, which sends WM_CREATE and WM_SIZE before it
    // returns.
    const std::vector<std::string> expected{
        "create page",  "size 100x100",     "size 300x200",   "erase dc", "shown",
        "hscroll 4 49", "context 5,6 self", "activate 1 516", "apply 1",  "clicked",
        "name changed", "item changed 3",   "help 1227"};
    EXPECT_EQ(heard, expected) << "other codes and ids go unheard";
    page->DestroyWindow();
}

TEST_F(MessageMaps, ADerivedMapComesFirstAndFallsBackToItsBase) {
    auto* page = new CDerivedWnd;
    ASSERT_TRUE(page->Create(nullptr, "derived", WS_CHILD, CRect(0, 0, 10, 10), &top, 0));
    EXPECT_EQ(page->SendMessage(WM_USER + 1, 0, 0), 7);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(1232, BN_CLICKED), 0);
    EXPECT_EQ(page->SendMessage(WM_USER + 2, 0, 0), 0) << "no handler: the default handling";
    // "derived apply" stands without an "apply 0", so the base's handler did not run as well,
    // while "clicked" was found through the base's map.
    EXPECT_EQ(heard, (std::vector<std::string>{"create derived", "size 10x10", "derived apply", "clicked"}));
    page->DestroyWindow();
}

TEST_F(MessageMaps, DestructionGoesChildrenFirstAndEndsInPostNcDestroy) {
    auto* page = new CRecordingWnd;
    ASSERT_TRUE(page->Create(nullptr, "outer", WS_CHILD, CRect(0, 0, 10, 10), &top, 0));
    auto* inner = new CRecordingWnd;
    ASSERT_TRUE(inner->Create(nullptr, "inner", WS_CHILD, CRect(0, 0, 5, 5), page, 0));
    // The handle is copied now, since the inner object deletes itself with its window and cannot
    // be asked afterwards.
    HWND innerWindow = inner->m_hWnd;
    heard.clear();
    page->DestroyWindow();
    // WM_DESTROY reaches both windows before either is finally gone. Each object is then deleted
    // straight after its own PostNcDestroy, so the last four entries come as two pairs.
    EXPECT_EQ(heard, (std::vector<std::string>{"destroy", "destroy", "PostNcDestroy", "deleted",
                                               "PostNcDestroy", "deleted"}));
    EXPECT_FALSE(IsWindow(innerWindow));
    EXPECT_EQ(CWnd::FromHandlePermanent(innerWindow), nullptr);
}

TEST_F(MessageMaps, AWindowOfAnotherClassIsSubclassedAndKeepsItsOwnHandling) {
    InitCommonControls();
    HWND list = CreateWindowExA(0, "ListBox", "", WS_CHILD | LBS_NOTIFY, 0, 0, 50, 50, top.m_hWnd,
                                reinterpret_cast<HMENU>(1227), nullptr, nullptr);
    CWnd* temporary = CWnd::FromHandle(list);
    EXPECT_EQ(CWnd::FromHandlePermanent(list), nullptr) << "a temporary object";
    EXPECT_EQ(CWnd::FromHandle(list), temporary);
    // This object lives on the stack, so it must be unsubclassed before the list box is destroyed;
    // otherwise PostNcDestroy would delete it.
    CRecordingWnd container;
    ASSERT_TRUE(container.SubclassWindow(list));
    EXPECT_EQ(CWnd::FromHandle(list), &container);
    // LB_ADDSTRING has no map entry and falls through to the list box's former window procedure,
    // which answers the new entry's index, 0.
    EXPECT_EQ(SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Virtual Q624")), 0)
        << "the list box still answers";
    SendMessageA(list, WM_CONTEXTMENU, 0, MAKELPARAM(1, 2));
    // There is no "create" entry because the window existed before it was subclassed, and no "
    // self" because wParam is 0.
    EXPECT_EQ(heard, (std::vector<std::string>{"context 1,2"}));
    EXPECT_EQ(container.UnsubclassWindow(), list);
    SendMessageA(list, WM_CONTEXTMENU, 0, MAKELPARAM(1, 2));
    EXPECT_EQ(heard.size(), 1u) << "no longer heard";
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 1);
}

TEST_F(MessageMaps, ControlsMadeThroughTheirWrappersAreSubclassed) {
    CListBox list;
    ASSERT_TRUE(list.Create(LBS_NOTIFY | WS_VISIBLE, CRect(0, 0, 80, 80), &top, 1227));
    EXPECT_EQ(ClassOf(list.m_hWnd), "ListBox");
    EXPECT_EQ(list.GetDlgCtrlID(), 1227);
    // AddString answers the index of the new entry, 0, which is then the row that gets the value.
    list.SetItemData(list.AddString("Virtual Q614"), 1);
    CString text;
    list.GetText(0, text);
    EXPECT_STREQ(text, "Virtual Q614");
    EXPECT_EQ(list.GetItemData(0), 1u);
    EXPECT_EQ(CWnd::FromHandlePermanent(list.m_hWnd), &list);
}

} // namespace
