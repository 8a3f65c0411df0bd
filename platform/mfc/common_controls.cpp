// The wrappers of the list view and the tree view.
#include "mfc_internal.h"

#include <afxcmn.h>

#include <map>
#include <memory>
#include <string>

HIMAGELIST CImageList::GetSafeHandle() const {
    // The pointer passes through mfc::Unassumed before the null test, because a compiler may
    // otherwise assume that this is never null and drop the test.
    const CImageList* self = mfc::Unassumed(this);
    return self ? self->m_hImageList : nullptr;
}

// Temporary header objects are of the header's own class, and live until the thread ends as the
// framework's other temporary objects do.
CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
    const HWND header = reinterpret_cast<HWND>(Send(LVM_GETHEADER, 0, 0));
    if (!header)
        return nullptr;
    // The cast gives null both when no permanent object holds the header and when that object is
    // of another class; in either case the lookup goes on to the temporaries.
    if (auto* attached = dynamic_cast<CHeaderCtrl*>(FromHandlePermanent(header)))
        return attached;
    thread_local std::map<HWND, std::unique_ptr<CHeaderCtrl>> temporaries;
    // Indexing inserts an empty pointer for a handle not yet seen, so a null here means the first
    // request on this thread. Later requests for the same handle answer the same object, which
    // callers may compare by address.
    std::unique_ptr<CHeaderCtrl>& temporary = temporaries[header];
    if (!temporary) {
        temporary = std::make_unique<CHeaderCtrl>();
        temporary->m_hWnd = header;
    }
    return temporary.get();
}

int CListCtrl::InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem) {
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.fmt = nFormat;
    column.pszText = const_cast<LPSTR>(lpszColumnHeading);
    column.iSubItem = nSubItem;
    // A width of -1 leaves LVCF_WIDTH out of the mask, so the control ignores cx and picks its own
    // width; 120 would set the flag and be used.
    if (nWidth != -1) {
        column.mask |= LVCF_WIDTH;
        column.cx = nWidth;
    }
    return static_cast<int>(Send(LVM_INSERTCOLUMNA, nCol, reinterpret_cast<LPARAM>(&column)));
}

// Both text overloads only fill an LVITEMA and leave the sending to the overload that takes the
// structure. The mask must name each field that is filled, as the control ignores the others.
int CListCtrl::InsertItem(int nItem, LPCSTR lpszItem) {
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = nItem;
    item.pszText = const_cast<LPSTR>(lpszItem);
    return InsertItem(&item);
}

int CListCtrl::InsertItem(int nItem, LPCSTR lpszItem, int nImage) {
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = nItem;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.iImage = nImage;
    return InsertItem(&item);
}

// The row travels in wParam, so the structure needs neither iItem nor a mask; the message reads
// only the column and the text from it.
BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCSTR lpszText) {
    LVITEMA item{};
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPSTR>(lpszText);
    return static_cast<BOOL>(Send(LVM_SETITEMTEXTA, nItem, reinterpret_cast<LPARAM>(&item)));
}

int CListCtrl::GetItemText(int nItem, int nSubItem, LPSTR lpszText, int nLen) const {
    LVITEMA item{};
    item.iSubItem = nSubItem;
    item.pszText = lpszText;
    // The limit counts the terminating null, so at most nLen - 1 characters of text arrive.
    item.cchTextMax = nLen;
    return static_cast<int>(Send(LVM_GETITEMTEXTA, nItem, reinterpret_cast<LPARAM>(&item)));
}

// Read into a growing buffer until the text fits.
CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
    // A result of size - 1 may be a text that was cut or one that just fits, so only a smaller
    // result is accepted. A text of 300 characters gives 255 in the first pass, which is not below
    // 255, and 300 in the second, which is below 511.
    for (int size = 256;; size *= 2) {
        std::string text(static_cast<size_t>(size), '\0');
        if (GetItemText(nItem, nSubItem, text.data(), size) < size - 1)
            return CString(text.c_str());
    }
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
    LVITEMA item{};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    item.lParam = static_cast<LPARAM>(dwData);
    return SetItem(&item);
}

// The structure starts zeroed, so a read that fills nothing answers 0, the same as a row whose
// stored value is 0.
DWORD_PTR CListCtrl::GetItemData(int nItem) const {
    LVITEMA item{};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    GetItem(&item);
    return static_cast<DWORD_PTR>(item.lParam);
}

// Only the state bits set in nMask change; the others keep their value. A row of -1 applies the
// change to all rows.
BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
    LVITEMA item{};
    item.state = nState;
    item.stateMask = nMask;
    return static_cast<BOOL>(
        Send(LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const {
    LVHITTESTINFO info{};
    info.pt = pt;
    // The control overwrites these fields with what it finds; -1 is also its answer when no row
    // lies at the point.
    info.iItem = -1;
    info.iSubItem = -1;
    const int item = HitTest(&info);
    if (pFlags)
        *pFlags = info.flags;
    return item;
}

BOOL CListCtrl::GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const {
    // The message takes its input from the rectangle it fills: left holds the area code and top
    // the column. Area 2 of column 1 goes in as {2, 1, 0, 0} and comes back as coordinates.
    RECT rect{nArea, iSubItem, 0, 0};
    const BOOL found = static_cast<BOOL>(Send(LVM_GETSUBITEMRECT, iItem, reinterpret_cast<LPARAM>(&rect)));
    // On failure rect still holds the area code and the column, so the caller's rectangle is left
    // as it was.
    if (found)
        ref = rect;
    return found;
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const {
    // The area code goes in through left and is overwritten by the result, so lpRect must not be
    // null and whatever left held before the call is lost.
    lpRect->left = static_cast<LONG>(nCode);
    return static_cast<BOOL>(Send(LVM_GETITEMRECT, nItem, reinterpret_cast<LPARAM>(lpRect)));
}

// The list view does not own the image list; the wrapper answers the previous one as a temporary.
CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
    // A null pointer is allowed and takes the image list of that type away from the control.
    Send(LVM_SETIMAGELIST, nImageListType,
         reinterpret_cast<LPARAM>(pImageList ? pImageList->GetSafeHandle() : nullptr));
    return nullptr;
}

HTREEITEM CTreeCtrl::InsertItem(LPCSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter) {
    TVINSERTSTRUCTA insert{};
    insert.hParent = hParent;
    insert.hInsertAfter = hInsertAfter;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<LPSTR>(lpszItem);
    return reinterpret_cast<HTREEITEM>(Send(TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const {
    // The text is cut to 1023 characters and a null. The zeroed buffer makes an item that cannot
    // be read answer an empty string.
    char text[1024] = {};
    TVITEMA item{TVIF_TEXT, hItem, 0, 0, text, sizeof text, 0, 0, 0, 0};
    Send(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    return CString(text);
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData) {
    // The initialiser goes by position, with lParam last; TVIF_PARAM keeps the control from
    // touching the item's text, state or images.
    TVITEMA item{TVIF_PARAM, hItem, 0, 0, nullptr, 0, 0, 0, 0, static_cast<LPARAM>(dwData)};
    return static_cast<BOOL>(Send(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item)));
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const {
    TVITEMA item{TVIF_PARAM, hItem, 0, 0, nullptr, 0, 0, 0, 0, 0};
    Send(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    return static_cast<DWORD_PTR>(item.lParam);
}
