#include "tree/motion_item.h"

#include "delay_load/axvinit.h"
#include "framework/provider.h"
#include "tree/ansi_text.h"

#include <afxwin.h>

#include <cstddef>
#include <cwchar>
#include <typeinfo>
#include <vector>

namespace {

constexpr UINT kApplyChanges = WM_USER + 1;

// The item's CMotionItemUI part; null for another item. A dynamic_cast walks the items' class
// hierarchy, which has virtual bases, at every call, and every item asks for its parent's part; where
// the part lies depends only on the item's class (an item has one CobItemUI part), so each class's
// answer is kept, by each thread for itself.
CMotionItemUI* MotionPartOf(CobItemUI* item) {
    if (!item)
        return nullptr;
    struct Kept {
        const std::type_info* type;
        std::ptrdiff_t offset;
        bool motionItem;
    };
    thread_local std::vector<Kept> kept;
    const std::type_info* type = &typeid(*item);
    for (const Kept& known : kept)
        if (known.type == type)
            return known.motionItem
                       ? reinterpret_cast<CMotionItemUI*>(reinterpret_cast<char*>(item) + known.offset)
                       : nullptr;
    CMotionItemUI* part = dynamic_cast<CMotionItemUI*>(item);
    kept.push_back(
        {type, part ? reinterpret_cast<char*>(part) - reinterpret_cast<char*>(item) : 0, part != nullptr});
    return part;
}

CComPtr<CMotionItemUI> AsMotionItem(CobItemUI* item) {
    return MotionPartOf(item);
}

} // namespace

CMotionItemUI* MotionItemOf(IobItemUI* item) {
    return item ? MotionPartOf(static_cast<CobItemUI*>(static_cast<IobItemUI3*>(item))) : nullptr;
}

ULONG CMotionItemUI::GetBoardID() {
    if (const CComPtr<CMotionItemUI> parent = GetParentItem()) {
        parent->GetBoardID();
        m_boardId = parent->m_boardId;
    }
    return m_boardId;
}

ULONG CMotionItemUI::SetBoard(ULONG boardId, ULONG boardType) {
    m_boardId = boardId;
    m_boardType = boardType;
    OnBoardChanged();
    return 0;
}

ULONG CMotionItemUI::SetParentRecord(CBVIM record) {
    m_parentRecord.Clear();
    CBVIM::Copy(m_parentRecord, record);
    return 0;
}

// An item is never its own parent: the pull of the board would not end.
CComPtr<CMotionItemUI> CMotionItemUI::GetParentItem() {
    CComPtr<CMotionItemUI> parent = AsMotionItem(GetLinkedItem(0));
    if (!parent) {
        const CComPtr<IobItemUI> found = CobProvider::FindItemByMoniker(&m_parentRecord);
        if (found)
            parent = AsMotionItem(static_cast<CobItemUI*>(static_cast<IobItemUI3*>(found.p)));
    }
    if (parent == this)
        parent.Release();
    return parent;
}

// The ANSI buffer is sized for the converted text, whatever the characters need. The board ID is
// pulled down the chain first: a settings item holds it only once something asked for it.
STDMETHODIMP CMotionItemUI::Rename(LPCWSTR name) {
    if (!name)
        return E_POINTER;
    const ULONG boardId = GetBoardID();
    AXVInit_Open();
    const std::string ansi = ToAnsi(name);
    const LONG status = AXVInit_SetResourceName(boardId, m_subId, GetSettingsCategory(), ansi.c_str(),
                                                static_cast<ULONG>(std::wcslen(name)));
    AXVInit_Close();
    return status == 0 ? CobItemUI::Rename(name) : E_FAIL;
}

void CMotionItemUI::OnSave() {
    SendApplyToPages(0);
}

void CMotionItemUI::OnSaveToAllAxes() {
    SendApplyToPages(1);
}

void CMotionItemUI::SendApplyToPages(WPARAM toAllAxes) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CWaitCursor wait;
    if (IobHost* host = CobProvider::GetHost())
        host->SendViewMessageByRecord(&m_record, kApplyChanges, toAllAxes, 0);
}
