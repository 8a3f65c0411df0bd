/*
 * Takes an object's UsedBy references off it, holds them in memory and later writes them back,
 * committing the object and then the configuration. SaveAndClear comes first and drops what an
 * earlier call kept, so a stash serves one object at a time.
 */
#include "store/back_references.h"

#include "store/store_ids.h"

namespace {

std::vector<IobsObject*> Raw(const std::vector<IobsObjectPtr>& objects) {
    std::vector<IobsObject*> raw;
    raw.reserve(objects.size());
    for (const IobsObjectPtr& object : objects)
        raw.push_back(object);
    return raw;
}

} // namespace

void CobsBackReferenceStash::SaveAndClear(IobsObjectPtr object, IobsConfigurationPtr configuration) {
    m_saved.clear();
    ULONG count = 0;
    // Asks for the count alone, to size the array for the second call.
    object.GetReferenceArray(StoreAttribute::UsedBy, 0, nullptr, &count);
    if (count == 0)
        return;
    std::vector<IobsObject*> array(count, nullptr);
    ULONG fetched = 0;
    object.GetReferenceArray(StoreAttribute::UsedBy, count, array.data(), &fetched);
    std::vector<IobsObjectPtr> saved;
    for (ULONG i = 0; i < fetched && i < count; ++i) {
        IobsObjectPtr entry;
        entry.Attach(array[i]);
        saved.push_back(std::move(entry));
    }
    bool cleared = false;
    try {
        object.SetReferenceArray(StoreAttribute::UsedBy, 0, nullptr);
        cleared = true;
        object.Commit();
        configuration.Commit(0);
    } catch (const CobsException&) {
        if (cleared) {
            // Puts the references back on the object before the exception goes on to the caller.
            std::vector<IobsObject*> raw = Raw(saved);
            object->SetReferenceArray(StoreAttribute::UsedBy, static_cast<ULONG>(raw.size()), raw.data());
        }
        throw;
    }
    // Reached once both commits succeed; after a failure the stash stays empty.
    m_saved = std::move(saved);
}

void CobsBackReferenceStash::Restore(IobsObjectPtr object, IobsConfigurationPtr configuration) {
    if (!m_saved.empty()) {
        std::vector<IobsObject*> raw = Raw(m_saved);
        object.SetReferenceArray(StoreAttribute::UsedBy, static_cast<ULONG>(raw.size()), raw.data());
    }
    object.Commit();
    configuration.Commit(0);
    // Kept until the commits succeed, so a failed Restore can be repeated.
    m_saved.clear();
}
