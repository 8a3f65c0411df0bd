/*
 * Decides whether a change in the store concerns a page and reports it as a name change, a
 * settings change or both. OnObjectChanged finds the parent and grandparent of the item's object,
 * PassesFilter weighs the changed object against them, and DispatchAttributes calls the page's
 * handlers. A page steers this through its overrides of GetItem, IsIgnoredClass and
 * GetSettingsType.
 */
#include "pages/motion_display.h"

#include "pages/settings_classes.h"
#include "store/obs_pointers.h"
#include "store/store_ids.h"
#include "tree/motion_item.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The most referring objects read from one list; only the first is kept.
constexpr ULONG kMostReferrers = 256;

bool IsSettingsSetClass(const GUID& cls) {
    return std::find(std::begin(kAlwaysWatchedClasses), std::end(kAlwaysWatchedClasses), cls) !=
           std::end(kAlwaysWatchedClasses);
}

GUID ClassOf(const IobsObjectPtr& object) {
    return object.GetClass().GetID();
}

} // namespace

IobsObjectPtr CMotionDisplay::GetParentObject(IobsObject* object) {
    IobsObjectPtr wrapped(object);
    ULONG count = 0;
    // This call offers no room and only asks for the number of referrers; the second one fetches
    // them.
    wrapped.GetReferenceArray(StoreAttribute::UsedBy, 0, nullptr, &count);
    count = std::min(count, kMostReferrers);
    if (count == 0)
        return {};
    auto referrers = std::make_unique<IobsObject*[]>(count);
    std::fill_n(referrers.get(), count, nullptr);
    wrapped.GetReferenceArray(StoreAttribute::UsedBy, count, referrers.get(), &count);
    count = std::min(count, kMostReferrers);
    // The store's references move into the list; all but the first go with it.
    std::vector<IobsObjectPtr> held(count);
    // Attach takes over the reference without adding one, so the list's destructor gives back what
    // the store handed out.
    for (ULONG i = 0; i < count; ++i)
        held[i].Attach(referrers[i]);
    return count ? held[0] : IobsObjectPtr();
}

BOOL CMotionDisplay::IsIgnoredClass(const GUID&) {
    return TRUE;
}

void CMotionDisplay::OnObjectChanged(GUID objectId, ULONG count, const ULONG* attributes) {
    CMotionItemUI* item = GetItem();
    IobsObject* own = item ? item->StoredObject() : nullptr;
    if (!own)
        return;
    // An object without a parent ends the matter here, whatever has changed.
    IobsObjectPtr parent = GetParentObject(own);
    if (!parent)
        return;
    // Stays GUID_NULL when the parent has no parent itself; that alone does not drop the change,
    // because only the container rule in PassesFilter compares it.
    GUID grandparentId = GUID_NULL;
    {
        const IobsObjectPtr grandparent = GetParentObject(parent);
        if (grandparent)
            grandparentId = grandparent.GetID();
    }
    parent.Release();
    if (PassesFilter(own, objectId, grandparentId))
        DispatchAttributes(count, attributes);
}

bool CMotionDisplay::PassesFilter(IobsObject* own, const GUID& objectId, const GUID& grandparent) {
    IobsObjectPtr changed;
    GUID changedClass;
    GUID ownClass;
    try {
        IobsConfigurationPtr configuration;
        if (FAILED(own->GetConfiguration(&configuration)) || !configuration)
            return false;
        changed = configuration.GetObject(objectId);
        if (!changed)
            return false;
        changedClass = ClassOf(changed);
        ownClass = ClassOf(IobsObjectPtr(own));
    } catch (const CobsException&) {
        return false;
    }
    // A container's page ignores its siblings and even its direct parent; only the object two
    // levels up goes on to the class checks.
    if (ownClass == StoreClass::SettingsContainer && objectId != grandparent)
        return false;
    // The settings sets are tested first, so an override of IsIgnoredClass cannot shut them out.
    if (!IsSettingsSetClass(changedClass) && IsIgnoredClass(changedClass))
        return false;
    if (changedClass == StoreClass::SettingsContainer) {
        try {
            if (changed.GetU32(StoreAttribute::SettingsType) != GetSettingsType())
                return false;
        } catch (const CobsException&) {
            // A container whose settings type cannot be read counts as one of another type.
            return false;
        }
    }
    return true;
}

void CMotionDisplay::DispatchAttributes(ULONG count, const ULONG* attributes) {
    bool nameSeen = false;
    bool settingsSeen = false;
    for (ULONG i = 0; i < count && !(nameSeen && settingsSeen); ++i) {
        if (attributes[i] == StoreAttribute::Name && !nameSeen) {
            nameSeen = true;
            OnNameChanged();
        } else if (!settingsSeen) {
            settingsSeen = true;
            OnSettingsChanged();
        }
    }
}
