// Buttons, edits and statics: a button keeps its check state and tells its parent of clicks; an edit
// tells of changes to its text and of its focus; a static shows its text, frame or icon. Each paints
// itself as the platform's own does.
#include "control_state.h"
#include "painting.h"

namespace {

struct ButtonState {
    WPARAM check = BST_UNCHECKED;
};
using Buttons = controls::StateTable<ButtonState>;

struct StaticState {
    HICON icon = nullptr;
};
using Statics = controls::StateTable<StaticState>;

DWORD StyleOf(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
}

DWORD ButtonType(HWND hwnd) {
    return StyleOf(hwnd) & BS_TYPEMASK;
}

// An automatic radio button checked by a click unchecks the other automatic radio buttons of its parent.
void UncheckOtherRadioButtons(HWND button) {
    for (HWND sibling = GetWindow(GetParent(button), GW_CHILD); sibling;
         sibling = GetWindow(sibling, GW_HWNDNEXT))
        if (sibling != button && Buttons::Find(sibling) && ButtonType(sibling) == BS_AUTORADIOBUTTON) {
            Buttons::Of(sibling).check = BST_UNCHECKED;
            InvalidateRect(sibling, nullptr, TRUE);
        }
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
    InvalidateRect(hwnd, nullptr, TRUE);
    controls::NotifyCommand(hwnd, BN_CLICKED);
}

// A push button: the raised face with its text centred; the default button has a dark frame around.
void PaintPushButton(HWND hwnd, HDC dc, RECT rect) {
    if (ButtonType(hwnd) == BS_DEFPUSHBUTTON) {
        controls::Frame(dc, rect, COLOR_WINDOWFRAME);
        InflateRect(&rect, -1, -1);
    }
    DrawEdge(dc, &rect, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
    controls::Text(hwnd, dc, controls::WindowText(hwnd), rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                   COLOR_BTNTEXT);
}

// A check box or radio button: its mark at the left, centred down, and its text beside it.
void PaintCheckOrRadio(HWND hwnd, HDC dc, const RECT& rect, bool radio) {
    controls::Fill(dc, rect, COLOR_3DFACE);
    const int size = controls::kCheckBoxSize;
    const POINT mark{rect.left, (rect.top + rect.bottom - size) / 2};
    const bool checked = Buttons::Of(hwnd).check != BST_UNCHECKED;
    if (radio)
        controls::RadioMark(dc, mark, checked, controls::IsEnabled(hwnd));
    else
        controls::CheckBox(dc, mark, checked, controls::IsEnabled(hwnd));
    RECT text{rect.left + size + 4, rect.top, rect.right, rect.bottom};
    const UINT lines = (StyleOf(hwnd) & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER;
    controls::Text(hwnd, dc, controls::WindowText(hwnd), text, DT_LEFT | lines, COLOR_BTNTEXT);
}

// A group box: an etched frame from the middle of its caption's line down, the caption over a gap in
// the frame near its left; the inside stays as the parent drew it.
void PaintGroupBox(HWND hwnd, HDC dc, const RECT& rect) {
    const std::string caption = controls::WindowText(hwnd);
    const int lineHeight = controls::LineHeight(hwnd);
    RECT frame{rect.left, rect.top + lineHeight / 2, rect.right, rect.bottom};
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (caption.empty())
        return;
    RECT measured{rect.left + 8, rect.top, rect.right - 8, rect.top + lineHeight};
    HGDIOBJ previous = SelectObject(dc, controls::FontOf(hwnd));
    DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &measured, DT_SINGLELINE | DT_CALCRECT);
    SelectObject(dc, previous);
    const RECT gap{measured.left - 2, rect.top, std::min(measured.right + 2, rect.right - 8),
                   rect.top + lineHeight};
    controls::Fill(dc, gap, COLOR_3DFACE);
    controls::Text(hwnd, dc, caption, RECT{measured.left, rect.top, gap.right, rect.top + lineHeight},
                   DT_LEFT | DT_SINGLELINE, COLOR_BTNTEXT);
}

void PaintButton(HWND hwnd, HDC dc, const RECT& client) {
    switch (ButtonType(hwnd)) {
    case BS_GROUPBOX:
        PaintGroupBox(hwnd, dc, client);
        break;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
        PaintCheckOrRadio(hwnd, dc, client, false);
        break;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        PaintCheckOrRadio(hwnd, dc, client, true);
        break;
    default:
        PaintPushButton(hwnd, dc, client);
        break;
    }
}

// An edit box: its sunken border, the window colour inside (the face colour when it is read-only or
// disabled) and its text from the left, one line or broken at spaces when it has several.
void PaintEdit(HWND hwnd, HDC dc, const RECT& client) {
    RECT inside = controls::ClientEdge(hwnd, dc, client);
    const DWORD style = StyleOf(hwnd);
    const bool grey = (style & ES_READONLY) || !controls::IsEnabled(hwnd);
    controls::Fill(dc, inside, grey ? COLOR_3DFACE : COLOR_WINDOW);
    std::string text = controls::WindowText(hwnd);
    if (style & ES_PASSWORD)
        text.assign(text.size(), '*');
    InflateRect(&inside, -1, -1);
    UINT format = DT_NOPREFIX | ((style & ES_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE);
    format |= (style & ES_CENTER) ? DT_CENTER : (style & ES_RIGHT) ? DT_RIGHT : DT_LEFT;
    controls::Text(hwnd, dc, text, inside, format, COLOR_WINDOWTEXT);
}

// Frames and lines of the static styles: the colour index of the frame, or the edge that draws it.
void PaintFrame(HDC dc, const RECT& rect, DWORD type) {
    switch (type) {
    case SS_BLACKRECT:
        controls::Fill(dc, rect, COLOR_WINDOWFRAME);
        break;
    case SS_GRAYRECT:
        controls::Fill(dc, rect, COLOR_3DSHADOW);
        break;
    case SS_WHITERECT:
        controls::Fill(dc, rect, COLOR_3DHIGHLIGHT);
        break;
    case SS_BLACKFRAME:
        controls::Frame(dc, rect, COLOR_WINDOWFRAME);
        break;
    case SS_GRAYFRAME:
        controls::Frame(dc, rect, COLOR_3DSHADOW);
        break;
    case SS_WHITEFRAME:
        controls::Frame(dc, rect, COLOR_3DHIGHLIGHT);
        break;
    case SS_ETCHEDHORZ: {
        RECT line{rect.left, rect.top, rect.right, std::min(rect.top + 2, rect.bottom)};
        DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP | BF_BOTTOM);
        break;
    }
    case SS_ETCHEDVERT: {
        RECT line{rect.left, rect.top, std::min(rect.left + 2, rect.right), rect.bottom};
        DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT | BF_RIGHT);
        break;
    }
    case SS_ETCHEDFRAME: {
        RECT frame = rect;
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
        break;
    }
    }
}

// A static: its sunken edge (SS_SUNKEN), then its frame, icon or text on the face colour.
void PaintStatic(HWND hwnd, HDC dc, const RECT& client) {
    const DWORD style = StyleOf(hwnd);
    const DWORD type = style & SS_TYPEMASK;
    RECT rect = client;
    if (style & SS_SUNKEN)
        DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    if (type == SS_ICON) {
        if (HICON icon = Statics::Of(hwnd).icon)
            DrawIconEx(dc, rect.left, rect.top, icon, 0, 0, 0, nullptr, DI_NORMAL);
        return;
    }
    if (type >= SS_BLACKRECT && type <= SS_WHITEFRAME) {
        PaintFrame(dc, rect, type);
        return;
    }
    if (type >= SS_ETCHEDHORZ && type <= SS_ETCHEDFRAME) {
        PaintFrame(dc, rect, type);
        return;
    }
    controls::Fill(dc, rect, COLOR_3DFACE);
    UINT format = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
    if (type == SS_CENTER)
        format |= DT_CENTER | DT_WORDBREAK;
    else if (type == SS_RIGHT)
        format |= DT_RIGHT | DT_WORDBREAK;
    else if (type == SS_LEFT)
        format |= DT_WORDBREAK;
    else
        format |= DT_SINGLELINE;
    if (style & SS_CENTERIMAGE)
        format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    controls::Text(hwnd, dc, controls::WindowText(hwnd), rect, format, COLOR_WINDOWTEXT);
}

// An icon static loads the icon its text names ("#id" or a name) from the module that made it.
void LoadStaticIcon(HWND hwnd, const CREATESTRUCTA& create) {
    if ((create.style & SS_TYPEMASK) != SS_ICON || !create.lpszName || IS_INTRESOURCE(create.lpszName))
        return;
    const char* name = create.lpszName;
    LPCSTR resource = name[0] == '#' ? MAKEINTRESOURCEA(std::atoi(name + 1)) : name;
    Statics::Of(hwnd).icon = LoadIconA(create.hInstance, resource);
}

} // namespace

namespace controls {

LRESULT CALLBACK ButtonProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (LRESULT result; CommonMessage(hwnd, message, wParam, lParam, PaintButton, result))
        return result;
    switch (message) {
    case WM_CREATE:
        Buttons::Of(hwnd);
        break;
    case BM_GETCHECK:
        return Buttons::Of(hwnd).check;
    case BM_SETCHECK:
        Buttons::Of(hwnd).check = wParam;
        InvalidateRect(hwnd, nullptr, TRUE);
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
    if (LRESULT result; CommonMessage(hwnd, message, wParam, lParam, PaintEdit, result))
        return result;
    switch (message) {
    case WM_SETTEXT: {
        // EN_UPDATE comes before the new text is shown, EN_CHANGE after.
        const LRESULT result = DefWindowProcA(hwnd, message, wParam, lParam);
        NotifyCommand(hwnd, EN_UPDATE);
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
    if (LRESULT result; CommonMessage(hwnd, message, wParam, lParam, PaintStatic, result))
        return result;
    switch (message) {
    case WM_CREATE:
        LoadStaticIcon(hwnd, *reinterpret_cast<const CREATESTRUCTA*>(lParam));
        return 0;
    case STM_SETICON: {
        StaticState& state = Statics::Of(hwnd);
        const HICON previous = state.icon;
        state.icon = reinterpret_cast<HICON>(wParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(previous);
    }
    case STM_GETICON:
        return reinterpret_cast<LRESULT>(Statics::Of(hwnd).icon);
    case WM_NCDESTROY:
        Statics::Forget(hwnd);
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace controls
