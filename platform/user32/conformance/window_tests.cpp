// Windows: their classes, creation and destruction, parents and owners, sent and posted messages, the
// active window, and the system's cursors.
#include <conformance.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

// Every message a logging window received of those the tests name (and WM_USER and above), as
// "name:message"; the system sends others too.
std::vector<std::string> received;
// Filled at WM_NCCREATE and kept after a window is gone, so that even WM_NCDESTROY finds its name;
// a handle that is used again takes the new window's name.
std::map<HWND, std::string> names;
// LoggingProc answers WM_CREATE with this: 0 lets the creation go on, -1 makes CreateWindowExA
// fail. SetUp puts it back to 0, so that one test's refusal does not reach the next.
LRESULT createResult = 0;

// An empty name keeps a message out of the log. Messages from WM_USER (1024) up are named by their
// number, so WM_USER + 3 is "1027".
std::string MessageName(UINT message) {
    switch (message) {
    case WM_NCCREATE:
        return "NCCREATE";
    case WM_CREATE:
        return "CREATE";
    case WM_DESTROY:
        return "DESTROY";
    case WM_NCDESTROY:
        return "NCDESTROY";
    case WM_SIZE:
        return "SIZE";
    case WM_MOVE:
        return "MOVE";
    case WM_SHOWWINDOW:
        return "SHOWWINDOW";
    default:
        return message >= WM_USER ? std::to_string(message) : "";
    }
}

LRESULT CALLBACK LoggingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The last argument of CreateWindowExA arrives as lpCreateParams. The name must be stored
    // before the logging below, or the window's first entry would have none.
    if (message == WM_NCCREATE)
        names[hwnd] = static_cast<const char*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    // Logged before the message is acted on, so a message that sends another stands ahead of it in
    // the log.
    if (!MessageName(message).empty())
        received.push_back(names[hwnd] + ":" + MessageName(message));
    if (message == WM_CREATE)
        return createResult;
    // WM_USER + n answers n + the answer for n - 1, asked of itself: re-entrant sends.
    if (message == WM_USER)
        return 0;
    // The upper bound keeps WM_APP (32768) out of the recursion, which would otherwise go 31744
    // sends deep.
    if (message > WM_USER && message < WM_USER + 100)
        return static_cast<LRESULT>(message - WM_USER) + SendMessageA(hwnd, message - 1, wParam, lParam);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class Windows : public ::testing::Test {
protected:
    // Registered once for the suite, since a second registration of the same class name fails, as
    // the first test checks.
    static void SetUpTestSuite() {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = LoggingProc;
        windowClass.lpszClassName = "Logging";
        ASSERT_NE(RegisterClassA(&windowClass), 0);
    }
    void SetUp() override {
        received.clear();
        createResult = 0;
    }
    // A window without a frame, so that its client area is all of it.
    static HWND Create(const char* name, DWORD style = WS_POPUP, HWND parent = nullptr) {
        // "logging" finds the class registered as "Logging" because class names ignore case. The
        // name serves as the window's text and as the creation parameter from which LoggingProc
        // learns it.
        return CreateWindowExA(0, "logging", name, style, 0, 0, 10, 10, parent, nullptr, nullptr,
                               const_cast<char*>(name));
    }
};

TEST_F(Windows, CreationSendsNcCreateThenCreate) {
    HWND window = Create("W");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsWindow(window));
    // No SHOWWINDOW here: the style lacks WS_VISIBLE, so the window is created hidden.
    EXPECT_EQ(received, (std::vector<std::string>{"W:NCCREATE", "W:CREATE", "W:SIZE", "W:MOVE"}));
    WNDCLASSA again{};
    again.lpfnWndProc = LoggingProc;
    again.lpszClassName = "LOGGING";
    EXPECT_EQ(RegisterClassA(&again), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
    EXPECT_EQ(Create("orphan", WS_CHILD), nullptr) << "a child needs a parent";
    DestroyWindow(window);
}

TEST_F(Windows, AnUnknownClassIsNotFound) {
    EXPECT_EQ(CreateWindowExA(0, "Unknown", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr), nullptr);
    SKIP_WHERE_WINE_DIFFERS("it answers ERROR_CLASS_DOES_NOT_EXIST for a window of an unknown class");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
}

TEST_F(Windows, RefusedCreationFreesTheWindowWithoutDestroyingIt) {
    createResult = -1;
    EXPECT_EQ(Create("R"), nullptr);
    // The refusal comes at WM_CREATE, so the SIZE and MOVE of a successful creation are missing,
    // and so is DESTROY.
    EXPECT_EQ(received, (std::vector<std::string>{"R:NCCREATE", "R:CREATE", "R:NCDESTROY"}));
}

// WM_DESTROY reaches the window and then its descendants while they all exist; WM_NCDESTROY, the last
// message of each, reaches the descendants before the window.
TEST_F(Windows, DestroyTakesOwnedWindowsFirstAndEndsWithNcDestroy) {
    HWND parent = Create("P");
    HWND first = Create("C1", WS_CHILD, parent);
    HWND grandchild = Create("G", WS_CHILD, first);
    HWND second = Create("C2", WS_CHILD, parent);
    // A child cannot own a window, so the owner becomes the top-level window above it, P. That is
    // why O goes with P and not with C1.
    HWND owned = Create("O", WS_POPUP, first);
    // Drops what the five creations logged, so that the log holds the destruction alone.
    received.clear();
    ASSERT_TRUE(DestroyWindow(parent));
    // DESTROY runs from the top down (P, C1, G, C2) and NCDESTROY from the bottom up (G, C1, C2,
    // P); the owned O is finished before P hears anything.
    EXPECT_EQ(received, (std::vector<std::string>{"O:DESTROY", "O:NCDESTROY", "P:DESTROY", "C1:DESTROY",
                                                  "G:DESTROY", "C2:DESTROY", "G:NCDESTROY", "C1:NCDESTROY",
                                                  "C2:NCDESTROY", "P:NCDESTROY"}));
    for (HWND window : {parent, first, grandchild, second, owned})
        EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(DestroyWindow(parent));
    SKIP_WHERE_WINE_DIFFERS("it answers ERROR_ACCESS_DENIED for a window destroyed before");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(Windows, ParentsOwnersAndChildren) {
    HWND top = Create("T");
    HWND child = Create("C", WS_CHILD, top);
    HWND grandchild = Create("G", WS_CHILD, child);
    HWND popup = Create("P", WS_POPUP, grandchild);
    HWND ownedOverlapped = Create("O", WS_OVERLAPPED, top);
    EXPECT_EQ(GetParent(child), top);
    EXPECT_EQ(GetParent(grandchild), child);
    EXPECT_EQ(GetParent(popup), top) << "a popup's parent is its owner, the top-level window";
    // Top does own this window, but GetParent tells the owner of WS_POPUP windows and not of
    // overlapped ones.
    EXPECT_EQ(GetParent(ownedOverlapped), nullptr);
    EXPECT_EQ(GetParent(top), nullptr);
    EXPECT_TRUE(IsChild(top, grandchild));
    EXPECT_TRUE(IsChild(child, grandchild));
    EXPECT_FALSE(IsChild(grandchild, child));
    EXPECT_FALSE(IsChild(top, top));
    EXPECT_FALSE(IsChild(top, popup)) << "owned, not a child";
    DestroyWindow(top);
}

TEST_F(Windows, SendIsSynchronousAndReentrant) {
    HWND window = Create("W");
    received.clear();
    EXPECT_EQ(SendMessageA(window, WM_USER + 3, 0, 0), 3 + 2 + 1);
    EXPECT_EQ(received.size(), 4u);
    // A message built by hand, not taken from the queue: DispatchMessageA calls the window's
    // procedure at once and hands back its answer, here 2 + 1 + 0.
    MSG msg{window, WM_USER + 2, 0, 0, 0, {0, 0}};
    EXPECT_EQ(DispatchMessageA(&msg), 2 + 1);
    msg.hwnd = nullptr;
    EXPECT_EQ(DispatchMessageA(&msg), 0) << "a thread message goes to no window";
    EXPECT_EQ(SendMessageA(window, WM_CLOSE, 0, 0), 0);
    EXPECT_FALSE(IsWindow(window)) << "the default procedure destroys a window that is closed";
    // A living window would answer 1 to this message; the 0 shows that the procedure is no longer
    // reached.
    EXPECT_EQ(SendMessageA(window, WM_USER + 1, 0, 0), 0);
}

TEST_F(Windows, PostedMessagesAreDispatchedToTheirWindow) {
    HWND window = Create("W");
    received.clear();
    ASSERT_TRUE(PostMessageA(window, WM_APP, 0, 0));
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, window, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, window);
    // TranslateMessage answers TRUE for key messages, and WM_APP is none.
    EXPECT_FALSE(TranslateMessage(&msg));
    DispatchMessageA(&msg);
    EXPECT_EQ(received, (std::vector<std::string>{"W:" + std::to_string(WM_APP)}));
    DestroyWindow(window);
    EXPECT_FALSE(PostMessageA(window, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(Windows, ActiveWindowIsATopLevelWindowOfTheThread) {
    HWND top = Create("T", WS_POPUP | WS_VISIBLE);
    SetActiveWindow(top);
    EXPECT_EQ(GetActiveWindow(), top);
    // The join comes before the window is destroyed below, so top still exists while the other
    // thread tries its handle.
    std::thread([top] {
        EXPECT_EQ(GetActiveWindow(), nullptr) << "each thread has its own";
        EXPECT_FALSE(DestroyWindow(top)) << "another thread's window";
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }).join();
    DestroyWindow(top);
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST(Cursors, SystemCursorsAreShared) {
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(wait, nullptr);
    EXPECT_NE(arrow, wait);
    EXPECT_EQ(LoadCursorA(nullptr, IDC_WAIT), wait);
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
    // What was set before is unknown, so this result is ignored; it gives the next call a known
    // cursor to return.
    SetCursor(arrow);
    EXPECT_EQ(SetCursor(wait), arrow) << "the cursor before";
    EXPECT_EQ(GetCursor(), wait);
    EXPECT_EQ(SetCursor(arrow), wait);
}

} // namespace
