// The item-type registry: which item class serves the tree nodes of each item type, and the dispatch
// of Ombrio's item requests over its rows.
#pragma once

#include "framework/item_info.h"

#include <map>
#include <span>

class CAxivaneUIProvider;

typedef CobpBindableItemInfo<CAxivaneUIProvider> CItemInfo;

// Orders GUIDs as their canonical upper-case text: Data1, Data2, Data3, then the Data4 bytes unsigned.
struct GuidLess {
    bool operator()(const GUID& a, const GUID& b) const;
};

// Rows by item type; rows of one type stay in insertion order. The map owns its rows.
class CItemInfoMap : public std::multimap<GUID, CItemInfo*, GuidLess> {
public:
    CItemInfoMap() = default;
    ~CItemInfoMap();
    CItemInfoMap(const CItemInfoMap&) = delete;
    CItemInfoMap& operator=(const CItemInfoMap&) = delete;
    void DeleteRows();
};

// The systems a group of rows serves.
enum class ItemSystem {
    Any,            // one row, no filter
    Local,          // one row, the record names no machine
    Remote,         // one row, the provider's IsRemoteTarget accepts the record
    LocalAndRemote, // for each type a local row, then a remote row
};

// One line of the registry's table: a row for each of its item types (and each system), all creating
// one item class.
struct ItemTypeRows {
    std::span<const GUID> types;
    // Makes the row's item-info object: primary flag, owner object GUID, and bind stored object (which
    // only rows of CobpItemUIInfoT have).
    CItemInfo* (*makeRow)(ULONG primary, const GUID& owner, bool bindStoredObject);
    ULONG primary = 1;
    bool bindStoredObject = false;
    ItemSystem system = ItemSystem::Any;
    GUID owner = GUID_NULL;
};

template <class T> CItemInfo* obItemUIRow(ULONG primary, const GUID& owner, bool bindStoredObject) {
    auto* row = new CobpItemUIInfoT<T, CAxivaneUIProvider>(primary, GUID_NULL, owner, nullptr, nullptr);
    row->m_bindStoredObject = bindStoredObject;
    return row;
}
template <class T> CItemInfo* obBindableItemRow(ULONG primary, const GUID& owner, bool) {
    return new CobpBindableItemInfoT<T, CAxivaneUIProvider>(primary, GUID_NULL, owner, nullptr, nullptr);
}
CItemInfo* obProviderRow(ULONG primary, const GUID& owner, bool);

// Inserts the rows of the table's lines, in order, into the map.
void obBuildItemInfoMap(CItemInfoMap& map, std::span<const ItemTypeRows> table);

HRESULT DispatchCreateItemUI(const BVIM* record, IUnknown* outer, IUnknown** out, CItemInfoMap& map,
                             CAxivaneUIProvider* provider);
HRESULT DispatchCreateItemUIEx(const BVIM* record, IUnknown* parent, ULONG index, IUnknown* outer,
                               IUnknown** out, CItemInfoMap& map, CAxivaneUIProvider* provider);
