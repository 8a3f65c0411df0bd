/*
 * Links two objects in both directions through smart pointers that drop their references on each
 * way out, and either passes a CobsException on or turns it into its HRESULT.
 */
#include "upgrade/link_settings.h"

#include "store/obs_pointers.h"
#include "upgrade/logical_device_layouts.h"

HRESULT LinkSettings(IobsObject* owner, IobsObject* settings, BOOL commit, BOOL rethrow) {
    const IobsObjectPtr heldOwner(owner);
    const IobsObjectPtr heldSettings(settings);
    try {
        heldOwner.AddToReferenceArray(StoreAttribute::Contains, heldSettings);
        heldSettings.AddToReferenceArray(StoreAttribute::UsedBy, heldOwner);
        // Both lists are changed before the first commit, so a failed append commits neither
        // object.
        if (commit) {
            heldOwner.Commit();
            heldSettings.Commit();
        }
        return S_OK;
    } catch (const CobsException& e) {
        if (rethrow)
            throw;
        return e.GetHResult();
    }
}
