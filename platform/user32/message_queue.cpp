// Every thread's message queue: posting, peeking and getting messages, the queue status, and the
// waits that wake on the queue.
#include "user_state.h"

#include <standin/kernel_objects.h>
#include <standin/user32.h>

#include <algorithm>

namespace {

using QueuesByThread = std::map<DWORD, std::shared_ptr<user::Queue>>;

// Never destroyed: other threads may post while the process ends.
QueuesByThread& TheQueues() {
    static auto* queues = new QueuesByThread;
    return *queues;
}

// Removes the thread's queue when the thread ends.
class ThreadQueue {
public:
    ThreadQueue() : queue(std::make_shared<user::Queue>()) {
        queue->thread = GetCurrentThreadId();
        std::lock_guard guard(user::Lock());
        TheQueues()[GetCurrentThreadId()] = queue;
    }
    ~ThreadQueue() {
        std::lock_guard guard(user::Lock());
        TheQueues().erase(GetCurrentThreadId());
    }
    const std::shared_ptr<user::Queue> queue;
};

HWND const threadMessagesOnly = reinterpret_cast<HWND>(-1);

bool IsKeyboardMessage(UINT message) {
    return message >= WM_KEYFIRST && message <= WM_KEYLAST;
}
bool IsMouseMessage(UINT message) {
    return (message >= WM_MOUSEFIRST && message <= WM_MBUTTONDBLCLK) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

// The QS_ bit of a message of the user's input.
DWORD InputBit(UINT message) {
    if (IsKeyboardMessage(message))
        return QS_KEY;
    if (message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE)
        return QS_MOUSEMOVE;
    return QS_MOUSEBUTTON;
}

// The QS_ bits of what is in the queue now.
DWORD PresentBits(const user::Queue& queue) {
    DWORD bits = 0;
    if (!queue.posted.empty() || queue.quit)
        bits |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
    for (const MSG& message : queue.input)
        bits |= InputBit(message.message);
    if (user::WindowToPaint(queue.thread, nullptr))
        bits |= QS_PAINT;
    return bits;
}

// Whether a message wait with the mask wakes: something of the mask arrived since the thread last
// looked (for QS_ALLPOSTMESSAGE, since it last looked without a filter).
bool Wakes(const user::Queue& queue, DWORD mask) {
    return (queue.arrived & mask) != 0;
}

MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return MSG{hwnd, message, wParam, lParam, GetTickCount(), POINT{0, 0}};
}

struct Filter {
    HWND hwnd;
    UINT first;
    UINT last;
    bool Matches(const MSG& message) const {
        if (hwnd == threadMessagesOnly ? message.hwnd != nullptr : hwnd && message.hwnd != hwnd)
            return false;
        return (first == 0 && last == 0) || (message.message >= first && message.message <= last);
    }
    bool MatchesQuit() const {
        return (hwnd == nullptr || hwnd == threadMessagesOnly) && Matches(QuitMessage());
    }
    static MSG QuitMessage() { return MSG{nullptr, WM_QUIT, 0, 0, 0, POINT{0, 0}}; }
};

// WM_PAINT for a visible window of the queue's thread that needs painting; it stays until the window
// is validated. Call with the lock held.
bool PaintMessage(const user::Queue& queue, const Filter& filter, MSG& out) {
    HWND hwnd = user::WindowToPaint(queue.thread, filter.hwnd == threadMessagesOnly ? nullptr : filter.hwnd);
    const MSG paint{hwnd, WM_PAINT, 0, 0, GetTickCount(), POINT{0, 0}};
    if (!hwnd || !filter.Matches(paint))
        return false;
    out = paint;
    return true;
}

// Takes (or, without remove, copies) the first message that matches: posted messages first, then
// the user's input, then the quit request, then WM_PAINT. Call with the lock held.
bool Retrieve(user::Queue& queue, const Filter& filter, bool remove, MSG& out) {
    for (std::deque<MSG>* messages : {&queue.posted, &queue.input}) {
        auto it =
            std::find_if(messages->begin(), messages->end(), [&](const MSG& m) { return filter.Matches(m); });
        if (it != messages->end()) {
            out = *it;
            if (remove)
                messages->erase(it);
            return true;
        }
    }
    if (queue.quit && filter.MatchesQuit()) {
        out = MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0);
        if (remove)
            queue.quit = false;
        return true;
    }
    return PaintMessage(queue, filter, out);
}

bool IsValidFilterWindow(HWND hwnd) {
    return !hwnd || hwnd == threadMessagesOnly || user::WindowOf(hwnd);
}

// Adds a message to a queue and wakes the threads that wait for it.
BOOL Enqueue(const std::shared_ptr<user::Queue>& queue, const MSG& message, bool isInput) {
    {
        std::lock_guard guard(user::Lock());
        (isInput ? queue->input : queue->posted).push_back(message);
        queue->arrived |= isInput ? InputBit(message.message) : QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
    }
    standin::WakeWaiters();
    return TRUE;
}

// The queue that messages for hwnd go to (the calling thread's for no window); null after setting the
// error for a window that does not exist.
std::shared_ptr<user::Queue> QueueFor(HWND hwnd) {
    if (!hwnd)
        return user::ThisThreadQueue();
    std::lock_guard guard(user::Lock());
    std::shared_ptr<user::Window> window = user::WindowOf(hwnd);
    std::shared_ptr<user::Queue> queue = window ? user::QueueOfThread(window->thread) : nullptr;
    if (!queue)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return queue;
}

} // namespace

namespace user {

std::mutex& Lock() {
    static auto* lock = new std::mutex;
    return *lock;
}

std::shared_ptr<Queue> ThisThreadQueue() {
    thread_local ThreadQueue thisThread;
    return thisThread.queue;
}

std::shared_ptr<Queue> QueueOfThread(DWORD thread) {
    auto it = TheQueues().find(thread);
    return it == TheQueues().end() ? nullptr : it->second;
}

} // namespace user

namespace standin {
bool PostInputMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsKeyboardMessage(message) && !IsMouseMessage(message))
        return false;
    std::shared_ptr<user::Queue> queue = QueueFor(hwnd);
    return queue && Enqueue(queue, MakeMessage(hwnd, message, wParam, lParam), true);
}
} // namespace standin

extern "C" BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    std::shared_ptr<user::Queue> queue = QueueFor(hWnd);
    return queue && Enqueue(queue, MakeMessage(hWnd, Msg, wParam, lParam), false);
}

extern "C" BOOL WINAPI PostThreadMessageA(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam) {
    std::shared_ptr<user::Queue> queue;
    {
        std::lock_guard guard(user::Lock());
        queue = user::QueueOfThread(idThread);
    }
    if (!queue) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    return Enqueue(queue, MakeMessage(nullptr, Msg, wParam, lParam), false);
}

extern "C" void WINAPI PostQuitMessage(int nExitCode) {
    std::shared_ptr<user::Queue> queue = user::ThisThreadQueue();
    {
        std::lock_guard guard(user::Lock());
        queue->quit = true;
        queue->quitCode = nExitCode;
        queue->arrived |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
    }
    standin::WakeWaiters();
}

namespace {
// Looking at the queue without a filter clears what arrived; with one, QS_ALLPOSTMESSAGE stays.
bool Unfiltered(HWND hWnd, UINT first, UINT last) {
    return !hWnd && first == 0 && last == 0;
}
} // namespace

extern "C" BOOL WINAPI PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax,
                                    UINT wRemoveMsg) {
    std::shared_ptr<user::Queue> queue = user::ThisThreadQueue();
    std::lock_guard guard(user::Lock());
    if (!IsValidFilterWindow(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    queue->arrived &= Unfiltered(hWnd, wMsgFilterMin, wMsgFilterMax) ? 0 : QS_ALLPOSTMESSAGE;
    return Retrieve(*queue, Filter{hWnd, wMsgFilterMin, wMsgFilterMax}, (wRemoveMsg & PM_REMOVE) != 0,
                    *lpMsg);
}

extern "C" BOOL WINAPI GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
    std::shared_ptr<user::Queue> queue = user::ThisThreadQueue();
    const Filter filter{hWnd, wMsgFilterMin, wMsgFilterMax};
    for (;;) {
        {
            std::lock_guard guard(user::Lock());
            if (!IsValidFilterWindow(hWnd)) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return -1;
            }
            queue->arrived &= Unfiltered(hWnd, wMsgFilterMin, wMsgFilterMax) ? 0 : QS_ALLPOSTMESSAGE;
            if (Retrieve(*queue, filter, true, *lpMsg))
                return lpMsg->message != WM_QUIT;
        }
        standin::WaitForObjectsOrWake(0, nullptr, FALSE, INFINITE, [&] {
            std::lock_guard guard(user::Lock());
            MSG ignored;
            return Retrieve(*queue, filter, false, ignored) || !IsValidFilterWindow(hWnd);
        });
    }
}

extern "C" DWORD WINAPI GetQueueStatus(UINT flags) {
    std::shared_ptr<user::Queue> queue = user::ThisThreadQueue();
    std::lock_guard guard(user::Lock());
    const DWORD arrived = queue->arrived & flags;
    queue->arrived &= ~flags;
    return MAKELONG(arrived, PresentBits(*queue) & flags);
}

extern "C" DWORD WINAPI MsgWaitForMultipleObjects(DWORD nCount, const HANDLE* pHandles, BOOL fWaitAll,
                                                  DWORD dwMilliseconds, DWORD dwWakeMask) {
    std::shared_ptr<user::Queue> queue = user::ThisThreadQueue();
    return standin::WaitForObjectsOrWake(nCount, pHandles, fWaitAll, dwMilliseconds, [&] {
        std::lock_guard guard(user::Lock());
        return Wakes(*queue, dwWakeMask);
    });
}

// No keyboard layout stands behind the input, so no character messages are made from key messages.
extern "C" BOOL WINAPI TranslateMessage(const MSG* lpMsg) {
    const UINT message = lpMsg->message;
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}
