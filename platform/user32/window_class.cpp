// Window classes: registered by name, found by name (case-insensitive) or by their atom.
#include "user_state.h"

#include <strings.h>

namespace {

struct RegisteredClass {
    ATOM atom;
    std::shared_ptr<user::WindowClass> windowClass;
};

std::vector<RegisteredClass>& Classes() {
    static auto* classes = new std::vector<RegisteredClass>;
    return *classes;
}

constexpr ATOM firstAtom = 0xC000;

} // namespace

namespace user {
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
    if (user::ClassNamed(lpWndClass->lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    const ATOM atom = static_cast<ATOM>(firstAtom + Classes().size());
    Classes().push_back(
        {atom, std::make_shared<user::WindowClass>(user::WindowClass{
                   lpWndClass->lpszClassName, lpWndClass->lpfnWndProc, lpWndClass->hInstance})});
    return atom;
}
