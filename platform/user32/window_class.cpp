// Window classes: registered by name, found by name (case-insensitive) or by their atom.
#include "user_state.h"

#include <algorithm>
#include <strings.h>

namespace {

// The class is held through a shared pointer, so windows and callers can keep using it after the
// lock is released, and a growing list never moves it.
struct RegisteredClass {
    ATOM atom;
    std::shared_ptr<user::WindowClass> windowClass;
};

// Allocated once and never freed, so lookups still work while static objects are being destroyed.
// Access it with the lock held.
std::vector<RegisteredClass>& Classes() {
    static auto* classes = new std::vector<RegisteredClass>;
    return *classes;
}

constexpr ATOM firstAtom = 0xC000;

} // namespace

namespace user {
// Call with the lock held. Null means no match and sets no error, so callers set their own. A null
// name counts as atom 0, which matches nothing because atoms start at 0xC000.
std::shared_ptr<WindowClass> ClassNamed(const char* name) {
    for (const RegisteredClass& entry : Classes())
        if (IS_INTRESOURCE(name) ? entry.atom == reinterpret_cast<ULONG_PTR>(name)
                                 : strcasecmp(entry.windowClass->name.c_str(), name) == 0)
            return entry.windowClass;
    return nullptr;
}
} // namespace user

extern "C" ATOM WINAPI RegisterClassA(const WNDCLASSA* lpWndClass) {
    if (!lpWndClass || !lpWndClass->lpfnWndProc || !lpWndClass->lpszClassName ||
        IS_INTRESOURCE(lpWndClass->lpszClassName)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard guard(user::Lock());
    // The check ignores case, so "EDIT" is refused once "Edit" exists. Checking and adding under
    // one lock keeps two threads from registering the same name.
    if (user::ClassNamed(lpWndClass->lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    // The atom follows from the position in the list: with two classes present the next gets
    // 0xC002. Removing entries would make atoms repeat.
    const ATOM atom = static_cast<ATOM>(firstAtom + Classes().size());
    Classes().push_back({atom, std::make_shared<user::WindowClass>(user::WindowClass{
                                   lpWndClass->lpszClassName, lpWndClass->lpfnWndProc, lpWndClass->hInstance,
                                   lpWndClass->style, lpWndClass->cbWndExtra, lpWndClass->hbrBackground,
                                   lpWndClass->hCursor, lpWndClass->hIcon})});
    return atom;
}

// Classes are the process's: the instance is not part of a class's name.
extern "C" BOOL WINAPI GetClassInfoA(HINSTANCE, LPCSTR lpClassName, LPWNDCLASSA lpWndClass) {
    std::lock_guard guard(user::Lock());
    // The name handed out below points into the shared class, not into a copy.
    std::shared_ptr<user::WindowClass> windowClass = user::ClassNamed(lpClassName);
    if (!windowClass || !lpWndClass) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return FALSE;
    }
    *lpWndClass = WNDCLASSA{windowClass->style,
                            windowClass->procedure,
                            0,
                            windowClass->windowExtraBytes,
                            windowClass->instance,
                            windowClass->icon,
                            windowClass->cursor,
                            windowClass->background,
                            nullptr,
                            windowClass->name.c_str()};
    return TRUE;
}

extern "C" int WINAPI GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount) {
    std::lock_guard guard(user::Lock());
    std::shared_ptr<user::Window> window = user::WindowOf(hWnd);
    if (!window || !lpClassName || nMaxCount <= 0) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    const std::string& name = window->windowClass->name;
    // The count includes the terminator: with nMaxCount 5, "Button" becomes "Butt" and the answer
    // is 4. The check above keeps the subtraction from going below zero.
    const size_t length = std::min(name.size(), static_cast<size_t>(nMaxCount - 1));
    name.copy(lpClassName, length);
    lpClassName[length] = 0;
    return static_cast<int>(length);
}
