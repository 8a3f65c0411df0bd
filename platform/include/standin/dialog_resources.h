// Dialog templates and HTML pages of a library: the resources that MFC's dialogs are built from and
// that its HTML view loads. A library defines them once as data and exports them with
// BV_DIALOG_TABLE; the current resource module's table is searched (AfxGetResourceHandle).
//
//     static const standin::DialogControl kChangeBoardIdControls[] = {
//         {-1, "Static", "Select the new board ID from the list below.", SS_LEFT, 0, standin::DialogUnits(7,
//         7, 180, 24)}, {1542, "ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0,
//         standin::DialogUnits(7, 36, 60, 80)}, {IDOK, "Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 0,
//         standin::DialogUnits(130, 36, 50, 14)},
//     };
//     static const standin::DialogTemplate kDialogs[] = {
//         {597, "Change Board ID", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, {280, 110},
//          BV_DIALOG_CONTROLS(kChangeBoardIdControls)},
//     };
//     static const standin::HtmlResource kPages[] = {{773, "<html>...</html>"}};
//     BV_DIALOG_TABLE(kDialogs, kPages);
//
// A library that keeps its templates in several source files, as a resource script can include several,
// registers each file's with BV_DIALOG_TEMPLATES(kDialogs) instead; they are found after the table's.
// The registrations are kept by MFC's part linked into each library (mfcs42).
#pragma once

#include <windows.h>

#include <cstddef>

namespace standin {

// A control of a template: its id, its window class (a registered class name, or the class id
// "{...}" of an ActiveX control, which needs AfxEnableControlContainer), its text, its styles
// (WS_CHILD is always added; WS_VISIBLE as given) and its rectangle in pixels in the dialog's client
// area.
struct DialogControl {
    int id;
    const char* className;
    const char* text;
    DWORD style;
    DWORD exStyle;
    RECT rect;
};

// A dialog template: its resource id, caption, styles, client size in pixels and controls.
struct DialogTemplate {
    UINT id;
    const char* caption;
    DWORD style;
    DWORD exStyle;
    SIZE size;
    const DialogControl* controls;
    size_t controlCount;
};

// An HTML page (RT_HTML) of a library.
struct HtmlResource {
    UINT id;
    const char* text;
};

struct DialogResourceTable {
    const DialogTemplate* dialogs;
    size_t dialogCount;
    const HtmlResource* pages;
    size_t pageCount;
};

// The base units of the templates' font (8-point): a dialog unit is a quarter of 6 pixels across and
// an eighth of 13 pixels down.
constexpr int kDialogBaseUnitX = 6;
constexpr int kDialogBaseUnitY = 13;
// The pixel rectangle of a rectangle given in dialog units (left, top, width, height).
constexpr RECT DialogUnits(int x, int y, int cx, int cy) {
    return {x * kDialogBaseUnitX / 4, y * kDialogBaseUnitY / 8, (x + cx) * kDialogBaseUnitX / 4,
            (y + cy) * kDialogBaseUnitY / 8};
}
constexpr SIZE DialogSize(int cx, int cy) {
    return {cx * kDialogBaseUnitX / 4, cy * kDialogBaseUnitY / 8};
}

// The table of a library, or null when it has none.
const DialogResourceTable* DialogResourcesOf(HINSTANCE library);
// A template of the library's table, else one it registered; null when it has none of that id.
const DialogTemplate* FindDialogTemplate(HINSTANCE library, UINT id);
const HtmlResource* FindHtmlResource(HINSTANCE library, UINT id);

// Registers templates with the calling library; they stay registered while it is loaded.
void RegisterDialogTemplates(const DialogTemplate* dialogs, size_t count);

} // namespace standin

#define BV_DIALOG_CONTROLS(controls) controls, sizeof(controls) / sizeof(controls[0])
#define BV_DIALOG_TABLE(dialogs, pages)                                                                      \
    extern "C" DECLSPEC_EXPORT const ::standin::DialogResourceTable StandinDialogTable;                      \
    const ::standin::DialogResourceTable StandinDialogTable = {                                              \
        dialogs, sizeof(dialogs) / sizeof(dialogs[0]), pages, sizeof(pages) / sizeof(pages[0])}
#define BV_DIALOG_TABLE_WITHOUT_PAGES(dialogs)                                                               \
    extern "C" DECLSPEC_EXPORT const ::standin::DialogResourceTable StandinDialogTable;                      \
    const ::standin::DialogResourceTable StandinDialogTable = {                                              \
        dialogs, sizeof(dialogs) / sizeof(dialogs[0]), nullptr, 0}
#define BV_DIALOG_TEMPLATES(dialogs)                                                                         \
    [[maybe_unused]] static const bool bvDialogTemplatesRegistered =                                         \
        (::standin::RegisterDialogTemplates(dialogs, sizeof(dialogs) / sizeof(dialogs[0])), true)
