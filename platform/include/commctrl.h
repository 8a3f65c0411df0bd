// Common controls: the list view with its header, the tree view, the progress bar, the tab control and
// image lists.
#pragma once

#include <windows.h>
#include <winuser_controls.h>

// Supplies the class names, message numbers, flags and records with which a program creates and
// drives the common controls. A control is a window of one of these classes: the program sends it
// messages, often with the address of a record, and it reports back through WM_NOTIFY with a
// record that begins with NMHDR. In the item and column records a mask says which fields count.
// Numbers and field order are a binary contract between caller and control, so neither can change
// on one side alone. Image lists are separate objects with their own functions, handed to a list
// view by handle.
#define WC_LISTVIEWA    "SysListView32"
#define WC_TREEVIEWA    "SysTreeView32"
#define WC_HEADERA      "SysHeader32"
#define PROGRESS_CLASSA "msctls_progress32"
#define WC_TABCONTROLA  "SysTabControl32"

// Notification codes count down from zero in unsigned arithmetic, which wraps: NM_CLICK is
// 0xFFFFFFFE, the same bits as -2. The U suffix keeps them the same signedness as the code field
// of NMHDR.
#define NM_FIRST     (0U - 0U)
#define NM_CLICK     (NM_FIRST - 2)
#define NM_DBLCLK    (NM_FIRST - 3)
#define NM_RCLICK    (NM_FIRST - 5)
#define NM_KILLFOCUS (NM_FIRST - 8)

// List view.
#define LVS_REPORT           0x0001
#define LVS_SINGLESEL        0x0004
#define LVS_SHOWSELALWAYS    0x0008
#define LVS_EX_GRIDLINES     0x00000001
#define LVS_EX_CHECKBOXES    0x00000004
#define LVS_EX_FULLROWSELECT 0x00000020
#define LVS_EX_INFOTIP       0x00000400
#define LVSIL_NORMAL         0
#define LVSIL_SMALL          1
#define LVSIL_STATE          2

#define LVIF_TEXT                0x0001
#define LVIF_IMAGE               0x0002
#define LVIF_PARAM               0x0004
#define LVIF_STATE               0x0008
#define LVIS_FOCUSED             0x0001
#define LVIS_SELECTED            0x0002
// Bits 12 to 15 of an item's state hold a one-based state image index, with 0 for no image.
#define LVIS_STATEIMAGEMASK      0xF000
// With LVS_EX_CHECKBOXES, image 1 is the empty box and 2 the ticked one, so ticking an item means
// state 0x2000 under mask 0xF000. An index above 15 runs past the mask.
#define INDEXTOSTATEIMAGEMASK(i) ((i) << 12)
#define LVNI_ALL                 0x0000
#define LVNI_SELECTED            0x0002
// Column masks have their own numbering: 0x0004 is LVCF_TEXT here but LVIF_PARAM for an item, so
// the two sets must not be mixed.
#define LVCF_FMT                 0x0001
#define LVCF_WIDTH               0x0002
#define LVCF_TEXT                0x0004
#define LVCFMT_LEFT              0x0000
#define LVHT_NOWHERE             0x0001
#define LVHT_ONITEMLABEL         0x0004
// Combines the icon, label and state image bits (0x2, 0x4, 0x8). A hit on the label reports 0x4
// alone, so flags are tested with & rather than ==.
#define LVHT_ONITEM              0x000E
#define LVIR_BOUNDS              0
#define LVIR_LABEL               2

// List view, tree view, header and tab control messages start at 0x1000, 0x1100, 0x1200 and
// 0x1300, so their numbers do not collide.
#define LVM_FIRST                    0x1000
#define LVM_SETIMAGELIST             (LVM_FIRST + 3)
#define LVM_GETITEMCOUNT             (LVM_FIRST + 4)
#define LVM_GETITEMA                 (LVM_FIRST + 5)
#define LVM_SETITEMA                 (LVM_FIRST + 6)
#define LVM_INSERTITEMA              (LVM_FIRST + 7)
// Later items move up by one after a deletion, so a loop that deletes several works from the
// highest index down.
#define LVM_DELETEITEM               (LVM_FIRST + 8)
#define LVM_DELETEALLITEMS           (LVM_FIRST + 9)
// The search starts after the given index: pass -1 to include item 0. A result of -1 means no
// further match.
#define LVM_GETNEXTITEM              (LVM_FIRST + 12)
#define LVM_GETITEMRECT              (LVM_FIRST + 14)
#define LVM_HITTEST                  (LVM_FIRST + 18)
#define LVM_INSERTCOLUMNA            (LVM_FIRST + 27)
#define LVM_DELETECOLUMN             (LVM_FIRST + 28)
#define LVM_GETCOLUMNWIDTH           (LVM_FIRST + 29)
#define LVM_SETCOLUMNWIDTH           (LVM_FIRST + 30)
#define LVM_GETHEADER                (LVM_FIRST + 31)
#define LVM_SETITEMSTATE             (LVM_FIRST + 43)
#define LVM_GETITEMSTATE             (LVM_FIRST + 44)
#define LVM_GETITEMTEXTA             (LVM_FIRST + 45)
#define LVM_SETITEMTEXTA             (LVM_FIRST + 46)
#define LVM_SETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 54)
#define LVM_GETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 55)
#define LVM_GETSUBITEMRECT           (LVM_FIRST + 56)
#define LVM_GETSELECTIONMARK         (LVM_FIRST + 66)
#define LVM_SETSELECTIONMARK         (LVM_FIRST + 67)

#define LVN_FIRST        (0U - 100U)
#define LVN_ITEMCHANGING (LVN_FIRST - 0)
#define LVN_ITEMCHANGED  (LVN_FIRST - 1)

typedef struct tagLVITEMA {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    // Selects the bits of state that count: state 0 with stateMask LVIS_SELECTED deselects an item
    // and leaves its focus bit alone.
    UINT stateMask;
    LPSTR pszText;
    // Size of the pszText buffer in characters, terminator included, when text is read.
    int cchTextMax;
    int iImage;
    LPARAM lParam;
    int iIndent;
} LVITEMA, *LPLVITEMA;

typedef struct tagLVCOLUMNA {
    UINT mask;
    int fmt;
    int cx;
    LPSTR pszText;
    int cchTextMax;
    int iSubItem;
} LVCOLUMNA, *LPLVCOLUMNA;

typedef struct tagLVHITTESTINFO {
    // The caller fills in the point, in client coordinates, and the control answers in the fields
    // after it; iItem is -1 when no item is hit.
    POINT pt;
    UINT flags;
    int iItem;
    int iSubItem;
} LVHITTESTINFO, *LPLVHITTESTINFO;

typedef struct tagNMITEMACTIVATE {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
    UINT uKeyFlags;
} NMITEMACTIVATE, *LPNMITEMACTIVATE;

typedef struct tagNMLISTVIEW {
    // Has to stay first: WM_NOTIFY delivers an NMHDR pointer, which the handler casts to this
    // record once the code shows that it applies.
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
} NMLISTVIEW, *LPNMLISTVIEW;

// Header.
#define HDM_FIRST        0x1200
#define HDM_GETITEMCOUNT (HDM_FIRST + 0)

// Tree view.
#define TVS_HASBUTTONS 0x0001
#define TVS_HASLINES   0x0002
DECLARE_HANDLE(HTREEITEM);
// Marker values, not real items: in 32 bits they are 0xFFFF0000, 0xFFFF0001 and 0xFFFF0002. The
// first serves as a parent, the other two as hInsertAfter.
#define TVI_ROOT        ((HTREEITEM)(ULONG_PTR)-0x10000)
#define TVI_FIRST       ((HTREEITEM)(ULONG_PTR)-0x0FFFF)
#define TVI_LAST        ((HTREEITEM)(ULONG_PTR)-0x0FFFE)
#define TVIF_TEXT       0x0001
#define TVIF_PARAM      0x0004
#define TVGN_ROOT       0x0000
#define TVGN_NEXT       0x0001
#define TVGN_PARENT     0x0003
#define TVGN_CHILD      0x0004
#define TVGN_CARET      0x0009
#define TV_FIRST        0x1100
#define TVM_INSERTITEMA (TV_FIRST + 0)
#define TVM_DELETEITEM  (TV_FIRST + 1)
#define TVM_GETCOUNT    (TV_FIRST + 5)
#define TVM_GETNEXTITEM (TV_FIRST + 10)
#define TVM_SELECTITEM  (TV_FIRST + 11)
#define TVM_GETITEMA    (TV_FIRST + 12)
#define TVM_SETITEMA    (TV_FIRST + 13)

typedef struct tagTVITEMA {
    UINT mask;
    HTREEITEM hItem;
    UINT state;
    UINT stateMask;
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    int iSelectedImage;
    int cChildren;
    LPARAM lParam;
} TVITEMA, *LPTVITEMA;

typedef struct tagTVINSERTSTRUCTA {
    HTREEITEM hParent;
    HTREEITEM hInsertAfter;
    TVITEMA item;
} TVINSERTSTRUCTA, *LPTVINSERTSTRUCTA;

// Progress bar.
#define PBM_SETRANGE   (WM_USER + 1)
// WM_USER numbers have a separate meaning for each window class, so these make sense only to a
// progress bar.
#define PBM_SETPOS     (WM_USER + 2)
#define PBM_DELTAPOS   (WM_USER + 3)
#define PBM_SETSTEP    (WM_USER + 4)
#define PBM_STEPIT     (WM_USER + 5)
// Takes the limits as two full integers, where PBM_SETRANGE packs both into 16-bit halves of one
// parameter.
#define PBM_SETRANGE32 (WM_USER + 6)
#define PBM_GETPOS     (WM_USER + 8)

// Tab control.
#define TCIF_TEXT          0x0001
#define TCM_FIRST          0x1300
#define TCM_GETITEMCOUNT   (TCM_FIRST + 4)
#define TCM_DELETEALLITEMS (TCM_FIRST + 9)
#define TCM_GETCURSEL      (TCM_FIRST + 11)
#define TCM_SETCURSEL      (TCM_FIRST + 12)
#define TCM_INSERTITEMA    (TCM_FIRST + 7)

typedef struct tagTCITEMA {
    UINT mask;
    DWORD dwState;
    DWORD dwStateMask;
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
} TCITEMA, *LPTCITEMA;

// Image lists.
DECLARE_HANDLE(HIMAGELIST);
#define ILC_MASK    0x00000001
#define ILC_COLOR32 0x00000020

extern "C" {
void WINAPI InitCommonControls();
HIMAGELIST WINAPI ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow);
BOOL WINAPI ImageList_Destroy(HIMAGELIST himl);
int WINAPI ImageList_GetImageCount(HIMAGELIST himl);
// Adds a copy of the icon (index -1) or replaces an image; the index of the image, or -1.
int WINAPI ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon);
}
// Index 0 is a valid result, for the first image, so failure is tested as -1 and not as zero. The
// list keeps a copy, so the caller still owns hicon.
inline int ImageList_AddIcon(HIMAGELIST himl, HICON hicon) {
    return ImageList_ReplaceIcon(himl, -1, hicon);
}
