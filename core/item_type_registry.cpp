/*
 * Expands table lines into rows of a GUID-ordered multimap and answers creation requests by
 * walking those rows. Both requests start from S_FALSE, let each row's Create overwrite the result
 * and stop at the first S_OK, so a failing row does not end the search. DispatchCreateItemUI asks
 * primary rows, while DispatchCreateItemUIEx asks rows whose CanCreate agrees, after skipping
 * `index` of them. The order of insertion therefore decides which of several rows for a type is
 * tried first.
 */
#include "core/item_type_registry.h"

#include "core/motion_provider.h"

bool GuidLess::operator()(const GUID& a, const GUID& b) const {
    if (a.Data1 != b.Data1)
        return a.Data1 < b.Data1;
    if (a.Data2 != b.Data2)
        return a.Data2 < b.Data2;
    if (a.Data3 != b.Data3)
        return a.Data3 < b.Data3;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i])
            return a.Data4[i] < b.Data4[i];
    // Equal GUIDs are not less than each other; the map needs this to group them under one key.
    return false;
}

CItemInfoMap::~CItemInfoMap() {
    DeleteRows();
}

void CItemInfoMap::DeleteRows() {
    for (auto& row : *this)
        delete row.second;
    // Emptied after the deletes, so that the destructor does not delete the same rows again.
    clear();
}

// The unnamed flag only makes the signature fit ItemTypeRows::makeRow.
CItemInfo* obProviderRow(ULONG primary, const GUID& owner, bool) {
    return new CobpBindableProviderInfoT<CAxivaneUIProvider>(primary, GUID_NULL, owner, nullptr, nullptr);
}

namespace {

void InsertRow(CItemInfoMap& map, const GUID& type, const ItemTypeRows& line, ItemSystem system) {
    CItemInfo* row = line.makeRow(line.primary, line.owner, line.bindStoredObject);
    if (system == ItemSystem::Local)
        row->m_machineRule = obMachineMustEqual;
    if (system == ItemSystem::Remote)
        row->m_filter = &CAxivaneUIProvider::IsRemoteTarget;
    try {
        // Inserts behind the rows already stored under the type. If the allocation throws, the map
        // does not own the row yet, so it is deleted here.
        map.emplace(type, row);
    } catch (...) {
        delete row;
        throw;
    }
}

// The rows stored under exactly one type, in insertion order: one search for the first, the rest
// follow it.
template <class Visit> bool VisitRowsOf(CItemInfoMap& map, const GUID& type, Visit visit) {
    for (auto row = map.lower_bound(type); row != map.end() && row->first == type; ++row)
        if (visit(row->second))
            return true;
    return false;
}

// Visits the record's item type, then its further types in array order, until a visit answers true.
template <class Visit> bool VisitTypesOf(const BVIM& record, Visit visit) {
    if (visit(record.guidType))
        return true;
    // A null array counts as empty, whatever the count says.
    for (ULONG i = 0; record.pTypeGuids && i < record.cTypeGuids; ++i)
        if (visit(record.pTypeGuids[i]))
            return true;
    return false;
}

} // namespace

void obBuildItemInfoMap(CItemInfoMap& map, std::span<const ItemTypeRows> table) {
    for (const ItemTypeRows& line : table) {
        for (const GUID& type : line.types) {
            if (line.system == ItemSystem::LocalAndRemote) {
                InsertRow(map, type, line, ItemSystem::Local);
                InsertRow(map, type, line, ItemSystem::Remote);
            } else {
                InsertRow(map, type, line, line.system);
            }
        }
    }
}

HRESULT DispatchCreateItemUI(const BVIM* record, IUnknown* outer, IUnknown** out, CItemInfoMap& map,
                             CAxivaneUIProvider* provider) {
    HRESULT result = S_FALSE;
    auto create = [&](CItemInfo* row) {
        result = row->Create(record, nullptr, outer, out, provider);
        return result == S_OK;
    };
    if (record->guidType == GUID_NULL) {
        for (auto& row : map)
            if (row.second->IsWildcardMatch(record) && create(row.second))
                break;
        return result;
    }
    VisitTypesOf(*record, [&](const GUID& type) {
        // Only the low byte of m_primary counts: 0x100 would be treated like 0.
        return VisitRowsOf(
            map, type, [&](CItemInfo* row) { return static_cast<BYTE>(row->m_primary) != 0 && create(row); });
    });
    return result;
}

HRESULT DispatchCreateItemUIEx(const BVIM* record, IUnknown* parent, ULONG index, IUnknown* outer,
                               IUnknown** out, CItemInfoMap& map, CAxivaneUIProvider* provider) {
    HRESULT result = S_FALSE;
    // Shared by all walks below, so `index` counts across types. It stops at `index`, so if that
    // row fails, the next willing row is tried.
    ULONG counter = 0;
    auto visit = [&](CItemInfo* row) {
        if (!row->CanCreate(record, parent, provider))
            return false;
        if (counter < index) {
            ++counter;
            return false;
        }
        result = row->Create(record, parent, outer, out, provider);
        return result == S_OK;
    };
    if (record->guidType == GUID_NULL) {
        for (auto& row : map)
            if (visit(row.second))
                break;
        return result;
    }
    // Rows stored under GUID_NULL come before those of the record's own types.
    if (!VisitRowsOf(map, GUID_NULL, visit))
        VisitTypesOf(*record, [&](const GUID& type) { return VisitRowsOf(map, type, visit); });
    return result;
}
