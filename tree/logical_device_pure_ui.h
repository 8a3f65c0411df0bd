// The page-less item of a settings-set node: it shows the name of the settings-set item that the
// host links to the same node, renames it, and passes the device's record and board on to it.
#pragma once

#include "tree/motion_item.h"

class CLogicalDevicePureUI : public CMotionItemUI {
public:
    CLogicalDevicePureUI();

    // The linked item's name; S_FALSE without a linked item.
    STDMETHOD(GetName)(BSTR* name) override;
    // The linked item's rename; nothing without one.
    STDMETHOD(Rename)(LPCWSTR name) override;
    // The device item's record.
    STDMETHOD(EnumLinked)(IEnumBVIM** linked) override;
    // The node has no children.
    STDMETHOD(EnumChildren)(IEnumBVIM** children) override;
    HRESULT Initialize(const GUID* objectId, IobsObject* object, IobsConfiguration* configuration,
                       IobHost* host, CobProvider* provider) override;
    ULONG SetBoard(ULONG boardId, ULONG boardType) override;
    // Keeps the record and hands it to the linked item; S_FALSE without one.
    ULONG SetParentRecord(CBVIM record) override;

private:
    // The settings-set item among the objects the host node links to this one: the last that is an
    // item. Looked up once, and kept without a reference: the host node holds it.
    void FindLinkedItem();
    CMotionItemUI* LinkedMotionItem() const { return MotionItemOf(m_linkedItem); }

    IobItemUI* m_linkedItem = nullptr;
};
