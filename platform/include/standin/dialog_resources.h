// Dialog templates and HTML pages of a library: the resources that MFC's dialogs are built from and
// that its HTML view loads. A library defines them once as data in its table, BV_DIALOG_TABLE; the
// current resource module's table is searched (AfxGetResourceHandle). The stand-in's loader finds a
// library's table by its exported name; in the Windows build, whose libraries export nothing of the
// stand-in's, the library hands its table to MFC when it is loaded and takes it back when it is
// unloaded.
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
const DialogTemplate* FindDialogTemplate(HINSTANCE library, UINT id);
const HtmlResource* FindHtmlResource(HINSTANCE library, UINT id);

} // namespace standin

#ifdef _WIN32
namespace standin {
// Hands MFC the table of the library that holds it while the library is loaded.
class DialogTableRegistration {
public:
    explicit DialogTableRegistration(const DialogResourceTable* table);
    ~DialogTableRegistration();
    DialogTableRegistration(const DialogTableRegistration&) = delete;
    DialogTableRegistration& operator=(const DialogTableRegistration&) = delete;

private:
    HINSTANCE library_;
};
} // namespace standin
#define BV_DIALOG_TABLE_LINKAGE
#define BV_DIALOG_TABLE_REGISTRATION                                                                         \
    static const ::standin::DialogTableRegistration standinDialogTableRegistration(&StandinDialogTable)
#else
#define BV_DIALOG_TABLE_LINKAGE      DECLSPEC_EXPORT
#define BV_DIALOG_TABLE_REGISTRATION static_assert(true)
#endif

#define BV_DIALOG_CONTROLS(controls) controls, sizeof(controls) / sizeof(controls[0])
// The calling library's table of `dialogCount` templates at `dialogs` and `pageCount` pages at `pages`.
#define BV_DIALOG_RESOURCES(dialogs, dialogCount, pages, pageCount)                                          \
    extern "C" BV_DIALOG_TABLE_LINKAGE const ::standin::DialogResourceTable StandinDialogTable;              \
    const ::standin::DialogResourceTable StandinDialogTable = {dialogs, dialogCount, pages, pageCount};      \
    BV_DIALOG_TABLE_REGISTRATION
#define BV_DIALOG_TABLE(dialogs, pages)                                                                      \
    BV_DIALOG_RESOURCES(dialogs, sizeof(dialogs) / sizeof(dialogs[0]), pages,                                \
                        sizeof(pages) / sizeof(pages[0]))
#define BV_DIALOG_TABLE_WITHOUT_PAGES(dialogs)                                                               \
    BV_DIALOG_RESOURCES(dialogs, sizeof(dialogs) / sizeof(dialogs[0]), nullptr, 0)
