// What the controls share: their per-window state and the notifications they send their parents.
#pragma once

#include <commctrl.h>

#include <map>
#include <memory>
#include <string>

namespace controls {

// The state of each window of one control class. A window lives on one thread and is served only
// there, so each thread keeps the states of its own windows.
template <class State> class StateTable {
public:
    static State& Of(HWND hwnd) {
        std::unique_ptr<State>& state = States()[hwnd];
        if (!state)
            state = std::make_unique<State>();
        return *state;
    }
    static State* Find(HWND hwnd) {
        auto found = States().find(hwnd);
        return found == States().end() ? nullptr : found->second.get();
    }
    static void Forget(HWND hwnd) { States().erase(hwnd); }

private:
    static std::map<HWND, std::unique_ptr<State>>& States() {
        thread_local std::map<HWND, std::unique_ptr<State>> states;
        return states;
    }
};

// WM_COMMAND with the control's id and the code, sent to its parent.
void NotifyCommand(HWND control, UINT code);
// WM_NOTIFY with the header filled for the control and the code, sent to its parent; its answer.
LRESULT NotifyParent(HWND control, NMHDR& header, UINT code);

// Copies text into a caller's buffer of size characters (at most size - 1 and a terminator); the
// number of characters copied.
int CopyText(const std::string& text, LPSTR buffer, int size);

bool HasStyle(HWND hwnd, DWORD style);

} // namespace controls
