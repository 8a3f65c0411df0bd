/*
 * Edits and walks the links between stored objects, which are held in two lists: the owner's
 * members and the member's owners. Removing a tree first collects an object's members, then
 * unlinks and removes each of them by recursion, and removes the object itself last. Failures
 * travel as CobsException and are turned into an HRESULT only where the caller asked for that.
 */
#include "store/object_graph.h"

#include "store/store_ids.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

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

// A few references are fetched onto the stack, as most lists have one or two; longer lists into
// memory of their own. The store's count of fetched references is bounded by the room it was given.
HRESULT CollectReferenceArray(IobsObjectPtr object, ULONG attributeId, std::vector<IobsObjectPtr>* out,
                              BOOL rethrow) {
    IobsObject* few[8] = {};
    IobsObject** array = nullptr;
    ULONG count = 0;
    // Frees the array's memory, not the references in it; a short list lives on the stack and must
    // not be freed.
    auto release = [&] {
        if (array != few)
            std::free(array);
    };
    try {
        object.GetReferenceArray(attributeId, 0, nullptr, &count);
        if (count == 0)
            return S_OK;
        const ULONG room = count;
        // Eight references still fit on the stack, nine are allocated.
        array =
            room <= std::size(few) ? few : static_cast<IobsObject**>(std::calloc(room, sizeof(IobsObject*)));
        if (!array)
            return E_OUTOFMEMORY;
        object.GetReferenceArray(attributeId, room, array, &count);
        // With room for 20 and 25 reported, 20 are taken; reading on would pass the end of the
        // array.
        count = std::min(count, room);
        out->reserve(out->size() + count);
        for (ULONG i = 0; i < count; ++i) {
            IobsObjectPtr entry;
            entry.Attach(array[i]); // the store's reference moves into the list
            array[i] = nullptr;
            out->push_back(std::move(entry));
        }
        release();
        return S_OK;
    } catch (const CobsException& e) {
        release();
        if (rethrow)
            throw;
        return e.GetHResult();
    }
}

HRESULT RemoveObjectTree(IobsConfigurationPtr configuration, IobsObjectPtr object, BOOL rethrow) {
    try {
        std::vector<IobsObjectPtr> members;
        CollectReferenceArray(object, StoreAttribute::Contains, &members, TRUE);
        // The loop walks a collected copy, since unlinking shortens the stored list.
        for (const IobsObjectPtr& member : members) {
            if (!member)
                continue;
            // Nothing is committed here: the member is committed by its own recursive call, the
            // owner once after the loop. Rethrowing carries a failure up to the outermost call,
            // which applies the caller's choice.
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
