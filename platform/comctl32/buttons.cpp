// Buttons, edits and statics: a button keeps its check state and tells its parent of clicks; an edit
// tells of changes to its text and of its focus; a static only shows its text.
#include "control_state.h"

namespace {

struct ButtonState {
    WPARAM check = BST_UNCHECKED;
};
using Buttons = controls::StateTable<ButtonState>;

DWORD ButtonType(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & BS_TYPEMASK;
}

// An automatic radio button checked by a click unchecks the other automatic radio buttons of its parent.
void UncheckOtherRadioButtons(HWND button) {
    for (HWND sibling = GetWindow(GetParent(button), GW_CHILD); sibling;
         sibling = GetWindow(sibling, GW_HWNDNEXT))
        if (sibling != button && Buttons::Find(sibling) && ButtonType(sibling) == BS_AUTORADIOBUTTON)
            Buttons::Of(sibling).check = BST_UNCHECKED;
}

void Click(HWND hwnd) {
    if (!IsWindowEnabled(hwnd))
        return;
    ButtonState& state = Buttons::Of(hwnd);
    if (ButtonType(hwnd) == BS_AUTOCHECKBOX)
        state.check = state.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
    if (ButtonType(hwnd) == BS_AUTORADIOBUTTON) {
        UncheckOtherRadioButtons(hwnd);
        state.check = BST_CHECKED;
    }
    controls::NotifyCommand(hwnd, BN_CLICKED);
}

} // namespace

namespace controls {

LRESULT CALLBACK ButtonProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        Buttons::Of(hwnd);
        break;
    case BM_GETCHECK:
        return Buttons::Of(hwnd).check;
    case BM_SETCHECK:
        Buttons::Of(hwnd).check = wParam;
        return 0;
    case BM_CLICK:
        Click(hwnd);
        return 0;
    case WM_NCDESTROY:
        Buttons::Forget(hwnd);
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK EditProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProcA(hwnd, message, wParam, lParam);
        NotifyCommand(hwnd, EN_CHANGE);
        return result;
    }
    case WM_SETFOCUS:
        NotifyCommand(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        NotifyCommand(hwnd, EN_KILLFOCUS);
        return 0;
    case EM_SETSEL:
    case EM_LIMITTEXT:
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK StaticProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace controls
