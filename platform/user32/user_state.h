// The user library's shared state: every thread's message queue and the window table, under one lock.
// Shared by the user32 sources only.
#pragma once

#include <windows.h>

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace user {

// The lock of every queue and window. It may be taken inside a kernel wait's wake condition, so no
// kernel function that waits or wakes waiters may be called while it is held; window procedures are
// never called while it is held either.
std::mutex& Lock();

// A thread's message queue: posted messages, the user's input, the quit request, and the QS_ bits of
// what arrived since the thread last looked at its queue.
struct Queue {
    std::deque<MSG> posted;
    std::deque<MSG> input;
    bool quit = false;
    int quitCode = 0;
    DWORD arrived = 0;
    HWND active = nullptr;
};

// The calling thread's queue, made on first use (as on the real platform, any user function of a
// thread gives it a queue). Never call it with the lock held.
std::shared_ptr<Queue> ThisThreadQueue();
// The queue of a thread (call with the lock held); null when the thread has none.
std::shared_ptr<Queue> QueueOfThread(DWORD thread);

struct WindowClass {
    std::string name;
    WNDPROC procedure;
    HINSTANCE instance;
};

struct Window {
    HWND handle;
    std::shared_ptr<WindowClass> windowClass;
    WNDPROC procedure;
    DWORD style;
    DWORD exStyle;
    HWND parent; // a child's parent window
    HWND owner;  // a top-level window's owner
    std::vector<HWND> children;
    DWORD thread;
    bool destroying = false;
};

// The window table (call with the lock held).
std::shared_ptr<Window> WindowOf(HWND hwnd);
std::shared_ptr<WindowClass> ClassNamed(const char* name);

} // namespace user
