// The user library's controls (part of winuser.h on the real platform): buttons, edits, statics, list
// boxes and combo boxes, their styles, messages and notifications, and the notification header.
#pragma once

#include <windef.h>

#ifndef MAKEWPARAM
// Gives a program the values it needs to create the standard controls and dialogs, command them
// and understand what they report. Styles are combined into the window style at creation, the BM_,
// EM_, STM_, LB_ and CB_ messages go to a control, and the BN_, EN_, LBN_ and CBN_ codes come back
// to its parent in the high word of WM_COMMAND's wParam. The dialog part turns a template in
// memory into a window whose messages DefDlgProcA first offers to a DLGPROC.
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#endif
#ifndef MAKELPARAM
// The step through DWORD keeps the upper half zero where LPARAM is wider than 32 bits:
// MAKELPARAM(0, 0x8000) stays 0x80000000, while the signed LONG alone would widen to a negative
// number.
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#endif

typedef struct tagNMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
} NMHDR, *LPNMHDR;

#define BS_PUSHBUTTON      0x00000000L
#define BS_DEFPUSHBUTTON   0x00000001L
#define BS_CHECKBOX        0x00000002L
#define BS_AUTOCHECKBOX    0x00000003L
#define BS_RADIOBUTTON     0x00000004L
#define BS_GROUPBOX        0x00000007L
#define BS_3STATE          0x00000005L
#define BS_AUTO3STATE      0x00000006L
#define BS_AUTORADIOBUTTON 0x00000009L
// The types are numbers in the low four bits, not flags, so mask first and then compare:
// BS_AUTOCHECKBOX (3) also contains the bits of BS_DEFPUSHBUTTON (1) and BS_CHECKBOX (2).
#define BS_TYPEMASK        0x0000000FL
#define BS_MULTILINE       0x00002000L
#define BN_CLICKED         0
#define BN_DOUBLECLICKED   5
#define BM_GETCHECK        0x00F0
#define BM_SETCHECK        0x00F1
#define BM_CLICK           0x00F5
#define BST_UNCHECKED      0x0000
#define BST_CHECKED        0x0001
#define BST_INDETERMINATE  0x0002

#define ES_LEFT        0x0000L
#define ES_AUTOHSCROLL 0x0080L
#define ES_CENTER      0x0001L
#define ES_RIGHT       0x0002L
#define ES_MULTILINE   0x0004L
#define ES_PASSWORD    0x0020L
#define ES_READONLY    0x0800L
#define EN_SETFOCUS    0x0100
#define EN_KILLFOCUS   0x0200
#define EN_CHANGE      0x0300
#define EN_UPDATE      0x0400
#define EM_SETSEL      0x00B1
#define EM_LIMITTEXT   0x00C5

#define SS_LEFT           0x00000000L
#define SS_CENTER         0x00000001L
#define SS_RIGHT          0x00000002L
#define SS_ICON           0x00000003L
#define SS_BLACKRECT      0x00000004L
#define SS_GRAYRECT       0x00000005L
#define SS_WHITERECT      0x00000006L
#define SS_BLACKFRAME     0x00000007L
#define SS_GRAYFRAME      0x00000008L
#define SS_WHITEFRAME     0x00000009L
#define SS_SIMPLE         0x0000000BL
#define SS_LEFTNOWORDWRAP 0x0000000CL
#define SS_ETCHEDHORZ     0x00000010L
#define SS_ETCHEDVERT     0x00000011L
#define SS_ETCHEDFRAME    0x00000012L
// Five bits are needed because the etched types start at 0x10: with a four-bit mask SS_ETCHEDFRAME
// (0x12) would read as SS_RIGHT (2).
#define SS_TYPEMASK       0x0000001FL
#define SS_NOPREFIX       0x00000080L
#define SS_CENTERIMAGE    0x00000200L
#define SS_SUNKEN         0x00001000L
#define STM_SETICON       0x0170
#define STM_GETICON       0x0171

#define LBS_NOTIFY         0x0001L
#define LBS_SORT           0x0002L
#define LB_ADDSTRING       0x0180
#define LB_INSERTSTRING    0x0181
#define LB_DELETESTRING    0x0182
#define LB_RESETCONTENT    0x0184
#define LB_SETCURSEL       0x0186
#define LB_GETCURSEL       0x0188
#define LB_GETTEXT         0x0189
#define LB_GETTEXTLEN      0x018A
#define LB_GETCOUNT        0x018B
#define LB_GETITEMDATA     0x0199
#define LB_SETITEMDATA     0x019A
#define LB_FINDSTRINGEXACT 0x01A2
// Compare results with this as signed numbers; 0 is a valid index, the first item.
#define LB_ERR             (-1)
#define LBN_SELCHANGE      1
#define LBN_DBLCLK         2
#define LBN_SETFOCUS       4
#define LBN_KILLFOCUS      5

#define CBS_DROPDOWN       0x0002L
// Contains the bit of CBS_DROPDOWN (2), so testing that bit alone matches both kinds; compare the
// low two bits.
#define CBS_DROPDOWNLIST   0x0003L
#define CBS_SORT           0x0100L
#define CB_ADDSTRING       0x0143
#define CB_DELETESTRING    0x0144
#define CB_GETCOUNT        0x0146
#define CB_GETCURSEL       0x0147
#define CB_GETLBTEXT       0x0148
#define CB_GETLBTEXTLEN    0x0149
#define CB_INSERTSTRING    0x014A
#define CB_RESETCONTENT    0x014B
#define CB_SELECTSTRING    0x014D
#define CB_SETCURSEL       0x014E
#define CB_SHOWDROPDOWN    0x014F
#define CB_GETITEMDATA     0x0150
#define CB_SETITEMDATA     0x0151
#define CB_GETDROPPEDSTATE 0x0157
#define CB_FINDSTRINGEXACT 0x0158
#define CB_ERR             (-1)
// These codes do not line up with the LBN_ ones: 4 is CBN_KILLFOCUS here but LBN_SETFOCUS for a
// list box, so a handler must know which control sent the code.
#define CBN_SELCHANGE      1
#define CBN_DBLCLK         2
#define CBN_SETFOCUS       3
#define CBN_KILLFOCUS      4
#define CBN_EDITCHANGE     5
#define CBN_DROPDOWN       7
#define CBN_CLOSEUP        8
#define CBN_SELENDCANCEL   10

// Dialogs made from templates (RT_DIALOG, in dialog units): the template's fixed part (a DLGTEMPLATEEX
// begins with its version and signature instead), the procedure the default dialog procedure calls
// first, and the dialog's words in its window's extra bytes.
#define DS_3DLOOK     0x0004L
#define DS_SETFONT    0x40L
#define DS_MODALFRAME 0x80L
#define DS_CONTROL    0x0400L

#pragma pack(push, 2)
// Two-byte packing keeps the size at 18 (4 + 4 + 5 * 2). Natural alignment would round it to 20,
// and the menu, class and title that follow the structure directly would be read two bytes late.
typedef struct {
    DWORD style;
    DWORD dwExtendedStyle;
    WORD cdit;
    short x;
    short y;
    short cx;
    short cy;
} DLGTEMPLATE;
#pragma pack(pop)
typedef DLGTEMPLATE* LPDLGTEMPLATEA;
typedef const DLGTEMPLATE* LPCDLGTEMPLATEA;
typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);

// These are byte offsets for 4-byte values: the result, the procedure and the user's value fill
// bytes 0 to 11 of the DLGWINDOWEXTRA bytes.
#define DWLP_MSGRESULT 0
#define DWLP_DLGPROC   4
#define DWLP_USER      8
#define DLGWINDOWEXTRA 30

extern "C" {
HWND WINAPI CreateDialogIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA lpTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam);
// Returns only once the dialog has ended, with the nResult given to EndDialog;
// CreateDialogIndirectParamA returns the window at once and leaves the message loop to the caller.
INT_PTR WINAPI DialogBoxIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA hDialogTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam);
BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult);
BOOL WINAPI MapDialogRect(HWND hDlg, LPRECT lpRect);
LRESULT WINAPI DefDlgProcA(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam);
}
