// The base of every item of the motion tree below the device category: the board its controller has,
// the item's sub-id and settings number, its modified flag, the way back to its parent, the operations
// through which parents, pages and observers talk to it, its rename through the initialization library,
// and the Save and Save to All Axes commands of the settings items.
#pragma once

#include "framework/bvim.h"
#include "framework/item.h"
#include "tree/board_types.h"

class CMotionItemUI : public CobItemUI {
public:
    CMotionItemUI() = default;
    ~CMotionItemUI() override = default;

    // The board ID, pulled down the chain of parents first (a parent's own board ID when it has one);
    // without a parent the item keeps its own.
    virtual ULONG GetBoardID();
    // The item's pages reported a change of the item.
    virtual void RefreshItem() {}
    // A page reported a new settings name (valid only during the call).
    virtual void OnRenamed(LPCSTR, HWND) {}
    // A parent hands its board down; OnBoardChanged follows every time.
    virtual ULONG SetBoard(ULONG boardId, ULONG boardType);
    // A parent hands its own record down; the item keeps a deep copy.
    virtual ULONG SetParentRecord(CBVIM record);
    // The store changed attributes of an object.
    virtual void OnHostChange(GUID, ULONG, const ULONG*) {}
    // The parent item, or null: the live item of the stored object's first owner, else the live item
    // of the parent record.
    virtual CComPtr<CMotionItemUI> GetParentItem();
    virtual void OnBoardChanged() {}
    // The category code by which the initialization library knows the item's settings; 0 for items
    // that are no settings category.
    virtual ULONG GetSettingsCategory() { return 0; }

    // Renames the item's settings in the initialization library first; only when the library accepts
    // the name is it written to the store.
    STDMETHOD(Rename)(LPCWSTR name) override;

    // Every open page of the item writes its dialog's values to the store (to all axes).
    virtual void OnSave();
    virtual void OnSaveToAllAxes();

    // The commands that travel up the tree to the device: an item saves its pages and hands the
    // request to its parent, whatever the parent's class; the device runs the operation. Nothing by
    // default.
    virtual void OnInitializeDevice() {}
    virtual void OnChangeCurrentSettings() {}
    virtual void OnImportSettings() {}
    virtual void OnExportSettings() {}

    ULONG BoardId() const { return m_boardId; }
    ULONG BoardType() const { return m_boardType; }
    ULONG SubId() const { return m_subId; }
    ULONG SettingsNumber() const { return m_settingsNumber; }
    bool IsModified() const { return m_modified != 0; }
    const CBVIM& ParentRecord() const { return m_parentRecord; }

protected:
    void SendApplyToPages(WPARAM toAllAxes);

    ULONG m_boardId = 0;
    ULONG m_subId = 0;
    ULONG m_boardType = kUnreadBoardType;
    ULONG m_settingsNumber = 0;
    DWORD m_modified = 0;
    CBVIM m_parentRecord;
};

// The motion item behind an item interface of this module, or null for another item; no reference is
// taken or given back.
CMotionItemUI* MotionItemOf(IobItemUI* item);
