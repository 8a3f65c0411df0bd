#include "store/object_graph.h"

#include "store/store_ids.h"

#include <cstdlib>

HRESULT UnlinkObjectFromOwners(IobsObjectPtr owner, IobsObjectPtr member, BOOL commit, BOOL rethrow) {
    try {
        owner.RemoveFromReferenceArray(StoreAttribute::Contains, member);
        member.RemoveFromReferenceArray(StoreAttribute::UsedBy, owner);
        if (commit) {
            owner.Commit();
            member.Commit();
        }
        return S_OK;
    } catch (const CobsException& e) {
        if (rethrow)
            throw;
        return e.GetHResult();
    }
}

HRESULT CollectReferenceArray(IobsObjectPtr object, ULONG attributeId, std::vector<IobsObjectPtr>* out,
                              BOOL rethrow) {
    IobsObject** array = nullptr;
    ULONG count = 0;
    try {
        object.GetReferenceArray(attributeId, 0, nullptr, &count);
        if (count == 0)
            return S_OK;
        array = static_cast<IobsObject**>(std::calloc(count, sizeof(IobsObject*)));
        if (!array)
            return E_OUTOFMEMORY;
        object.GetReferenceArray(attributeId, count, array, &count);
        for (ULONG i = 0; i < count; ++i) {
            IobsObjectPtr entry;
            entry.Attach(array[i]); // the store's reference moves into the list
            array[i] = nullptr;
            out->push_back(std::move(entry));
        }
        std::free(array);
        return S_OK;
    } catch (const CobsException& e) {
        std::free(array);
        if (rethrow)
            throw;
        return e.GetHResult();
    }
}

HRESULT RemoveObjectTree(IobsConfigurationPtr configuration, IobsObjectPtr object, BOOL rethrow) {
    try {
        std::vector<IobsObjectPtr> members;
        CollectReferenceArray(object, StoreAttribute::Contains, &members, TRUE);
        for (const IobsObjectPtr& member : members) {
            if (!member)
                continue;
            UnlinkObjectFromOwners(object, member, FALSE, TRUE);
            RemoveObjectTree(configuration, member, TRUE);
        }
        object.Commit();
        configuration.RemoveObject(object.GetID());
        return S_OK;
    } catch (const CobsException& e) {
        if (rethrow)
            throw;
        return e.GetHResult();
    }
}
