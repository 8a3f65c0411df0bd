// Dialogs made from templates: the dialog window of the template's class (the system's dialog class
// by default), its font, its controls placed in dialog units through the font's base units, and the
// dialog procedure that the default dialog procedure calls first. A modal dialog's user is the
// responder: each answer is the button it clicks.
#include "user_state.h"

#include <standin/dialog_prompts.h>
#include <standin/dialog_template.h>
#include <standin/responder.h>

namespace {

constexpr size_t kLargestTemplate = 0x10000;
constexpr char kDialogClass[] = "#32770";

// What the default dialog procedure keeps of a dialog besides its window's extra bytes: the base units
// of its font, the font when the template named one (the dialog owns it), and the font it shows: the
// template's, or the one it was given later (WM_SETFONT), which it answers to WM_GETFONT.
struct DialogState {
    SIZE baseUnits;
    HFONT font = nullptr;
    HFONT given = nullptr;
    bool ended = false;
    INT_PTR result = 0;
};

std::mutex dialogLock;
std::map<HWND, DialogState>& Dialogs() {
    static auto* dialogs = new std::map<HWND, DialogState>;
    return *dialogs;
}

DialogState* StateOf(HWND hwnd) {
    auto found = Dialogs().find(hwnd);
    return found == Dialogs().end() ? nullptr : &found->second;
}

// Messages whose answer is the dialog procedure's own result rather than DWLP_MSGRESULT.
bool AnswersDirectly(UINT message) {
    return message == WM_INITDIALOG;
}

// The system's dialog class is there from the start.
const bool dialogClassRegistered = [] {
    WNDCLASSA windowClass{};
    windowClass.style = CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS;
    windowClass.lpfnWndProc = DefDlgProcA;
    windowClass.cbWndExtra = DLGWINDOWEXTRA;
    windowClass.lpszClassName = kDialogClass;
    return RegisterClassA(&windowClass) != 0;
}();

// value * units / parts, rounded half away from zero, as the platform's MulDiv rounds.
int Scaled(int value, int units, int parts) {
    const long long product = static_cast<long long>(value) * units;
    return static_cast<int>((product >= 0 ? product + parts / 2 : product - parts / 2) / parts);
}

// The font a template names (DS_SETFONT): its face at its point size on the screen; else none, and the
// dialog keeps the system font.
HFONT FontOf(const standin::DialogTemplate& dialog) {
    if (!(dialog.style & DS_SETFONT))
        return nullptr;
    HDC screen = GetDC(nullptr);
    LOGFONTW font{};
    font.lfHeight = -Scaled(dialog.pointSize, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    font.lfWeight = dialog.weight;
    font.lfItalic = dialog.italic;
    font.lfCharSet = dialog.charset;
    for (size_t i = 0; i < dialog.face.size() && i + 1 < LF_FACESIZE; ++i)
        font.lfFaceName[i] = static_cast<WCHAR>(dialog.face[i]);
    return CreateFontIndirectW(&font);
}

// The base units of the font, as the platform takes them: the average width of the 52 letters (rounded)
// and the height. A dialog unit is a quarter of the first across and an eighth of the second down.
SIZE BaseUnitsOf(HFONT font) {
    static const wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font ? font : GetStockObject(SYSTEM_FONT));
    TEXTMETRICW metrics{};
    SIZE letters{};
    GetTextMetricsW(screen, &metrics);
    GetTextExtentPoint32W(screen, kLetters, 52, &letters);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    return {(letters.cx / 26 + 1) / 2, metrics.tmHeight};
}

RECT PixelRect(short x, short y, short cx, short cy, SIZE units) {
    const int left = Scaled(x, units.cx, 4);
    const int top = Scaled(y, units.cy, 8);
    return {left, top, left + Scaled(cx, units.cx, 4), top + Scaled(cy, units.cy, 8)};
}

// The text a control is created with: its own, or "#id" for the resource id written in its place.
std::string ControlText(const standin::DialogItem& item) {
    if (!item.textId)
        return standin::Narrow(item.text);
    std::string text(1, '#');
    text += std::to_string(item.textId);
    return text;
}

// A control takes the dialog's font.
HWND CreateControl(HWND dialog, HINSTANCE instance, const standin::DialogItem& item, SIZE units, HFONT font) {
    const RECT r = PixelRect(item.x, item.y, item.cx, item.cy, units);
    const std::string className = standin::Narrow(item.className);
    HWND control =
        CreateWindowExA(item.exStyle | WS_EX_NOPARENTNOTIFY, className.c_str(), ControlText(item).c_str(),
                        item.style | WS_CHILD, r.left, r.top, r.right - r.left, r.bottom - r.top, dialog,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), instance,
                        item.creationData.empty() ? nullptr : const_cast<BYTE*>(item.creationData.data()));
    if (control && font)
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

HWND FirstTabStop(HWND dialog) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const auto style = static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE));
        if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED))
            return child;
    }
    return nullptr;
}

HWND CreateFromTemplate(HINSTANCE instance, const void* bytes, HWND parent, DLGPROC procedure, LPARAM init) {
    const std::optional<standin::DialogTemplate> dialog =
        standin::ReadDialogTemplate(static_cast<const BYTE*>(bytes), kLargestTemplate);
    if (!dialog) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Every dialog has the three-dimensional look.
    DWORD style = dialog->style | DS_3DLOOK;
    DWORD exStyle = dialog->exStyle;
    if (style & DS_CONTROL)
        exStyle |= WS_EX_CONTROLPARENT;
    if (style & DS_MODALFRAME)
        exStyle |= WS_EX_DLGMODALFRAME;
    HFONT font = FontOf(*dialog);
    const SIZE units = BaseUnitsOf(font);
    const RECT r = PixelRect(dialog->x, dialog->y, dialog->cx, dialog->cy, units);
    const std::string className =
        dialog->className.empty() ? kDialogClass : standin::Narrow(dialog->className);
    HWND hwnd = CreateWindowExA(exStyle, className.c_str(), standin::Narrow(dialog->caption).c_str(),
                                style & ~WS_VISIBLE, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                parent, nullptr, instance, nullptr);
    if (!hwnd) {
        if (font)
            DeleteObject(font);
        return nullptr;
    }
    {
        std::lock_guard guard(dialogLock);
        Dialogs()[hwnd] = DialogState{units, font, font};
    }
    SetWindowLongA(hwnd, DWLP_DLGPROC, reinterpret_cast<LONG>(procedure));
    if (font)
        SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    for (const standin::DialogItem& item : dialog->items)
        if (!CreateControl(hwnd, instance, item, units, font)) {
            DestroyWindow(hwnd);
            return nullptr;
        }
    HWND focus = FirstTabStop(hwnd);
    if (SendMessageA(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), init) && focus && IsWindow(focus))
        SetFocus(focus);
    if ((style & WS_VISIBLE) && IsWindow(hwnd))
        ShowWindow(hwnd, SW_SHOWNORMAL);
    return IsWindow(hwnd) ? hwnd : nullptr;
}

bool Ended(HWND hwnd, INT_PTR& result) {
    std::lock_guard guard(dialogLock);
    const DialogState* state = StateOf(hwnd);
    if (!state)
        return true;
    result = state->result;
    return state->ended;
}

} // namespace

extern "C" HWND WINAPI CreateDialogIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA lpTemplate,
                                                  HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    if (!lpTemplate) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateFromTemplate(hInstance, lpTemplate, hWndParent, lpDialogFunc, dwInitParam);
}

// The owner is disabled while the dialog runs; each answer of the responder is clicked, and a dialog
// that no answer ends is cancelled.
extern "C" INT_PTR WINAPI DialogBoxIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA hDialogTemplate,
                                                  HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    HWND dialog =
        CreateDialogIndirectParamA(hInstance, hDialogTemplate, hWndParent, lpDialogFunc, dwInitParam);
    if (!dialog)
        return -1;
    const bool disableOwner = hWndParent && IsWindowEnabled(hWndParent);
    if (disableOwner)
        EnableWindow(hWndParent, FALSE);
    ShowWindow(dialog, SW_SHOW);
    INT_PTR result = 0;
    while (!Ended(dialog, result)) {
        const size_t unexpected = standin::UnexpectedPromptCount();
        standin::PressDialogButton(dialog, standin::Ask(standin::DialogPrompt(dialog)).result);
        if (standin::UnexpectedPromptCount() != unexpected && !Ended(dialog, result))
            EndDialog(dialog, IDCANCEL);
    }
    if (disableOwner)
        EnableWindow(hWndParent, TRUE);
    DestroyWindow(dialog);
    return result;
}

extern "C" BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult) {
    std::lock_guard guard(dialogLock);
    DialogState* state = StateOf(hDlg);
    if (!state) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    state->ended = true;
    state->result = nResult;
    return TRUE;
}

extern "C" BOOL WINAPI MapDialogRect(HWND hDlg, LPRECT lpRect) {
    SIZE units;
    {
        std::lock_guard guard(dialogLock);
        const DialogState* state = StateOf(hDlg);
        if (!state || !lpRect) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        units = state->baseUnits;
    }
    lpRect->left = Scaled(lpRect->left, units.cx, 4);
    lpRect->right = Scaled(lpRect->right, units.cx, 4);
    lpRect->top = Scaled(lpRect->top, units.cy, 8);
    lpRect->bottom = Scaled(lpRect->bottom, units.cy, 8);
    return TRUE;
}

// The dialog procedure sees each message first; what it leaves goes to the default handling. Closing
// the dialog is its Cancel command.
extern "C" LRESULT WINAPI DefDlgProcA(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (Msg == WM_NCDESTROY) {
        HFONT font = nullptr;
        {
            std::lock_guard guard(dialogLock);
            if (const DialogState* state = StateOf(hDlg))
                font = state->font;
            Dialogs().erase(hDlg);
        }
        if (font)
            DeleteObject(font);
    }
    auto procedure = reinterpret_cast<DLGPROC>(GetWindowLongA(hDlg, DWLP_DLGPROC));
    if (procedure) {
        SetWindowLongA(hDlg, DWLP_MSGRESULT, 0);
        if (const INT_PTR handled = procedure(hDlg, Msg, wParam, lParam))
            return AnswersDirectly(Msg) ? handled : GetWindowLongA(hDlg, DWLP_MSGRESULT);
    }
    switch (Msg) {
    case WM_INITDIALOG:
        return 0;
    case WM_SETFONT:
    case WM_GETFONT: {
        std::lock_guard guard(dialogLock);
        DialogState* state = StateOf(hDlg);
        if (state && Msg == WM_SETFONT)
            state->given = reinterpret_cast<HFONT>(wParam);
        return state && Msg == WM_GETFONT ? reinterpret_cast<LRESULT>(state->given) : 0;
    }
    case WM_CLOSE:
        PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(hDlg, IDCANCEL)));
        return 0;
    default:
        return DefWindowProcA(hDlg, Msg, wParam, lParam);
    }
}
