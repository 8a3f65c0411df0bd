// What the parts of the shared MFC library share.
#pragma once

#include <afxwin.h>
#include <commctrl.h>

namespace mfc {

constexpr const char* kWindowClass = "AfxWnd42";
constexpr const char* kDialogClass = "#32770";

// The window procedure of the framework's classes and of every subclassed window.
LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The dialog procedure of the framework's dialogs.
INT_PTR CALLBACK AfxDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The object whose window is being made, which the window's first message attaches.
void SetCreatingWindow(CWnd* wnd);
CWnd* TakeCreatingWindow();
// Registers the framework's window classes (and the controls) on first use; the default class.
const char* DefaultWindowClass();
// The object itself, hidden from the optimiser, which may otherwise take a member function's object
// to be there: the framework's GetSafe... members are called through null pointers.
template <class T> const T* Unassumed(const T* object) {
    asm("" : "+r"(object));
    return object;
}

// The window of a window object that may be null, without a member call through a null pointer.
inline HWND HwndOf(const CWnd* window) {
    return window ? window->m_hWnd : nullptr;
}

// The caption of the framework's message boxes: the application's name, else the module's file name.
LPCSTR ApplicationName();

} // namespace mfc
