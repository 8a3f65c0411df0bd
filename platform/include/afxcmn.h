// MFC's wrappers of the common controls: list view, header, tree view and image list.
#pragma once

#include <afxwin.h>
#include <commctrl.h>

// Wraps the common controls in thin classes whose methods mostly turn into one message to the
// control's window. The list and tree classes create their window through CWnd and then reach it
// through a private Send on m_hWnd, so a window must exist before other calls mean anything. The
// controls hold the items, and the wrappers keep no copy of them. The image list is the exception:
// it has no window and owns its handle, which it destroys with itself.
class CImageList : public CObject {
public:
    ~CImageList() override { DeleteImageList(); }
    // nInitial is the room made at first and nGrow the number of images added when it runs out.
    // Neither adds an image, so the count starts at 0.
    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow) {
        m_hImageList = ImageList_Create(cx, cy, nFlags, nInitial, nGrow);
        return m_hImageList != nullptr;
    }
    // The image list copies the icon's picture, so the caller still owns hIcon. The result is the
    // new image's index, or -1 on failure.
    int Add(HICON hIcon) { return ImageList_AddIcon(m_hImageList, hIcon); }
    int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
    HIMAGELIST GetSafeHandle() const;
    BOOL DeleteImageList() {
        const BOOL deleted = m_hImageList && ImageList_Destroy(m_hImageList);
        // Clearing the handle makes a second call, or the destructor after an explicit delete,
        // return FALSE instead of destroying the same list twice.
        m_hImageList = nullptr;
        return deleted;
    }
    HIMAGELIST m_hImageList = nullptr;
};

class CHeaderCtrl : public CWnd {
public:
    // In a list view's header this is the number of columns, which the list view has no message of
    // its own to report.
    int GetItemCount() const { return static_cast<int>(::SendMessageA(m_hWnd, HDM_GETITEMCOUNT, 0, 0)); }
};

class CListCtrl : public CWnd {
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
        // The CWnd:: prefix is needed because this Create hides the inherited one. The common
        // controls library must have registered the window class beforehand.
        return CWnd::Create(WC_LISTVIEWA, nullptr, dwStyle, rect, pParentWnd, nID);
    }
    int GetItemCount() const { return static_cast<int>(Send(LVM_GETITEMCOUNT, 0, 0)); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(Send(LVM_DELETEALLITEMS, 0, 0)); }
    // Items after nItem move down by one, so delete several from the highest index to the lowest.
    BOOL DeleteItem(int nItem) { return static_cast<BOOL>(Send(LVM_DELETEITEM, nItem, 0)); }
    int InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                     int nSubItem = -1);
    BOOL DeleteColumn(int nCol) { return static_cast<BOOL>(Send(LVM_DELETECOLUMN, nCol, 0)); }
    int GetColumnWidth(int nCol) const { return static_cast<int>(Send(LVM_GETCOLUMNWIDTH, nCol, 0)); }
    BOOL SetColumnWidth(int nCol, int cx) { return static_cast<BOOL>(Send(LVM_SETCOLUMNWIDTH, nCol, cx)); }
    // The header's object (a temporary one for a header no object is attached to), or null.
    CHeaderCtrl* GetHeaderCtrl() const;
    // The position is taken from pItem->iItem, and iSubItem must be 0. A sorted list may place the
    // item elsewhere, so use the returned index; -1 means failure.
    int InsertItem(const LVITEMA* pItem) {
        return static_cast<int>(Send(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(pItem)));
    }
    int InsertItem(int nItem, LPCSTR lpszItem);
    int InsertItem(int nItem, LPCSTR lpszItem, int nImage);
    BOOL SetItem(const LVITEMA* pItem) {
        return static_cast<BOOL>(Send(LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(pItem)));
    }
    // The caller fills in mask, iItem and iSubItem first, and for text also pszText and
    // cchTextMax.
    BOOL GetItem(LVITEMA* pItem) const {
        return static_cast<BOOL>(Send(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(pItem)));
    }
    BOOL SetItemText(int nItem, int nSubItem, LPCSTR lpszText);
    int GetItemText(int nItem, int nSubItem, LPSTR lpszText, int nLen) const;
    CString GetItemText(int nItem, int nSubItem) const;
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    DWORD_PTR GetItemData(int nItem) const;
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    UINT GetItemState(int nItem, UINT nMask) const {
        return static_cast<UINT>(Send(LVM_GETITEMSTATE, nItem, nMask));
    }
    BOOL SetCheck(int nItem, BOOL fCheck = TRUE) {
        // The check box is a state image: 1 is unchecked and 2 is checked. The index sits in bits
        // 12 to 15, so checked is 0x2000 and unchecked 0x1000.
        return SetItemState(nItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), LVIS_STATEIMAGEMASK);
    }
    // Reverses SetCheck: 0x2000 >> 12 is 2, less 1 gives 1, so TRUE. With no state image the
    // unsigned subtraction wraps round and the result is FALSE.
    BOOL GetCheck(int nItem) const { return ((GetItemState(nItem, LVIS_STATEIMAGEMASK) >> 12) - 1) == 1; }
    DWORD SetExtendedStyle(DWORD dwNewStyle) {
        // A zero wParam means no mask, so the new value replaces all extended styles. To add one,
        // combine it with GetExtendedStyle first.
        return static_cast<DWORD>(Send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(dwNewStyle)));
    }
    DWORD GetExtendedStyle() const { return static_cast<DWORD>(Send(LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0)); }
    int GetSelectionMark() const { return static_cast<int>(Send(LVM_GETSELECTIONMARK, 0, 0)); }
    int SetSelectionMark(int iIndex) { return static_cast<int>(Send(LVM_SETSELECTIONMARK, 0, iIndex)); }
    // The search starts after nItem, so -1 starts at the first item. Passing each result back in
    // walks all matches until -1.
    int GetNextItem(int nItem, int nFlags) const {
        return static_cast<int>(Send(LVM_GETNEXTITEM, nItem, nFlags));
    }
    int HitTest(LVHITTESTINFO* pHitTestInfo) const {
        return static_cast<int>(Send(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo)));
    }
    int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    BOOL GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const;
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
    // A list view destroys its image lists with itself unless it has LVS_SHAREIMAGELISTS, and
    // CImageList destroys its handle too, so settle which of them owns it.
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);

private:
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) const {
        return ::SendMessageA(m_hWnd, message, wParam, lParam);
    }
};

class CTreeCtrl : public CWnd {
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
        return CWnd::Create(WC_TREEVIEWA, nullptr, dwStyle, rect, pParentWnd, nID);
    }
    HTREEITEM InsertItem(LPCSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
    BOOL DeleteItem(HTREEITEM hItem) {
        return static_cast<BOOL>(Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(hItem)));
    }
    // TVI_ROOT as the item to delete stands for the whole tree.
    BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
    UINT GetCount() const { return static_cast<UINT>(Send(TVM_GETCOUNT, 0, 0)); }
    // The relation goes in wParam and the item in lParam. A null result means there is no such
    // item, which ends a walk over children or siblings.
    HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const {
        return reinterpret_cast<HTREEITEM>(Send(TVM_GETNEXTITEM, nCode, reinterpret_cast<LPARAM>(hItem)));
    }
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    HTREEITEM GetChildItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXT); }
    HTREEITEM GetParentItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PARENT); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    // A null item clears the selection.
    BOOL SelectItem(HTREEITEM hItem) {
        return static_cast<BOOL>(Send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(hItem)));
    }
    CString GetItemText(HTREEITEM hItem) const;
    BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
    DWORD_PTR GetItemData(HTREEITEM hItem) const;

private:
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) const {
        return ::SendMessageA(m_hWnd, message, wParam, lParam);
    }
};
