/*
 * Rebuilds ownership links from the references a logical device already holds. RelinkLogicalDevice
 * walks the axis objects, RelinkAxisSettings walks each axis's references in table order, and
 * RelinkBelow decides whether a target's instances are linked too. At each level the old list or
 * back reference is emptied before LinkSettings writes the new link, so that order must stay.
 * Failures below an axis come back as FALSE, while exceptions raised outside the container code
 * end the whole walk.
 */
#include "upgrade/settings_relink.h"

#include "upgrade/link_settings.h"
#include "upgrade/logical_device_layouts.h"
#include "upgrade/store_reads.h"

#include <algorithm>

namespace {

// How the rebuild treats each axis reference, in the order it visits them.
enum class ContainerHandling { None, WhenContainer, Always };
struct AxisReference {
    SettingsRole role;
    bool skipEmpty;
    ContainerHandling containers;
};
// Always, used for Pwm, skips the class check, so the stored instance count alone decides whether
// there is anything below. WhenContainer covers references whose target may be a plain instance.
constexpr AxisReference kAxisReferences[] = {
    {SettingsRole::AxisConfiguration, false, ContainerHandling::None},
    {SettingsRole::MotionIo, false, ContainerHandling::None},
    {SettingsRole::Trajectory, false, ContainerHandling::None},
    {SettingsRole::FindReference, false, ContainerHandling::None},
    {SettingsRole::Gearing, true, ContainerHandling::None},
    {SettingsRole::ControlLoop, true, ContainerHandling::WhenContainer},
    {SettingsRole::MotionIoTarget, true, ContainerHandling::WhenContainer},
    {SettingsRole::DigitalIo, true, ContainerHandling::WhenContainer},
    {SettingsRole::Adc, true, ContainerHandling::WhenContainer},
    {SettingsRole::Encoder, true, ContainerHandling::WhenContainer},
    {SettingsRole::Pwm, true, ContainerHandling::Always},
};

void EmptyList(IobsObject* object, ULONG attribute) {
    object->SetReferenceArray(attribute, 0, nullptr);
}

// Orders 6 to 11: the target's instances, when it is a container holding any.
BOOL RelinkBelow(IobsObject* target, ContainerHandling handling) {
    if (handling == ContainerHandling::None || (handling == ContainerHandling::WhenContainer &&
                                                ReadClassId(target) != StoreClass::SettingsContainer))
        return TRUE;
    // An unreadable count is taken as 0, and 0 is success here because nothing hangs below;
    // RelinkContainerInstances itself would answer FALSE for it.
    const ULONG count = ReadU32(target, LayoutAttribute::InstanceCount).value_or(0);
    return count == 0 ? TRUE : RelinkContainerInstances(IobsObjectPtr(target), count);
}

} // namespace

BOOL RelinkContainerInstances(IobsObjectPtr container, ULONG count) {
    // Emptied before the count is checked, so the container's list stays empty on every early
    // FALSE.
    EmptyList(container, StoreAttribute::Contains);
    if (count == 0)
        return FALSE;
    try {
        // A stored count never sizes more than the list holds.
        ULONG length = 0;
        // With no room offered, this call only reports the list's length.
        container.GetReferenceArray(LayoutAttribute::InstanceList, 0, nullptr, &length);
        std::vector<IobsObject*> raw(std::min(count, length), nullptr);
        ULONG fetched = 0;
        if (!raw.empty())
            container.GetReferenceArray(LayoutAttribute::InstanceList, static_cast<ULONG>(raw.size()),
                                        raw.data(), &fetched);
        std::vector<IobsObjectPtr> instances;
        // Attach takes over the reference each raw pointer already carries, so the smart pointers
        // release them on every way out.
        for (ULONG i = 0; i < std::min<ULONG>(fetched, raw.size()); ++i)
            instances.emplace_back().Attach(raw[i]);
        // With a count of 4 and a list of 2, two are fetched and the method stops here before any
        // instance is linked.
        if (instances.size() < count)
            return FALSE;
        for (const IobsObjectPtr& instance : instances) {
            EmptyList(instance, StoreAttribute::UsedBy);
            LinkSettings(container, instance, FALSE, TRUE);
            // Committed after each link, so an exception at the third instance leaves the first
            // two in place.
            container.Commit();
        }
        return TRUE;
    } catch (const CobsException&) {
        return FALSE;
    }
}

BOOL RelinkAxisSettings(IobsObject* axis) {
    EmptyList(axis, StoreAttribute::Contains);
    for (const AxisReference& reference : kAxisReferences) {
        // The dereference needs every role in the table to have an axis reference; adding
        // Synchronization, which has none, would read an empty optional.
        const IobsObjectPtr target = ReadReference(axis, *AxisSettingsReference(reference.role));
        // The first four are always set in the new layout; one that is not has nothing to link.
        if (!target)
            continue;
        EmptyList(target, StoreAttribute::UsedBy);
        LinkSettings(axis, target, FALSE, TRUE);
        // The first container that fails ends this axis, and later table entries are not visited.
        if (!RelinkBelow(target, reference.containers))
            return FALSE;
    }
    return TRUE;
}

BOOL RelinkLogicalDevice(IobsObjectPtr logicalDevice) {
    try {
        logicalDevice.SetReferenceArray(StoreAttribute::Contains, 0, nullptr);
        ULONG count = 0;
        logicalDevice.GetReferenceArray(StoreAttribute::AxisObjects, 0, nullptr, &count);
        std::vector<IobsObject*> raw(count, nullptr);
        ULONG fetched = 0;
        if (count)
            logicalDevice.GetReferenceArray(StoreAttribute::AxisObjects, count, raw.data(), &fetched);
        std::vector<IobsObjectPtr> axes;
        for (ULONG i = 0; i < std::min(fetched, count); ++i)
            axes.emplace_back().Attach(raw[i]);
        for (const IobsObjectPtr& axis : axes) {
            EmptyList(axis, StoreAttribute::UsedBy);
            LinkSettings(logicalDevice, axis, FALSE, TRUE);
            // The result is not used, so an axis that stops early doesn't keep the following axes
            // from being relinked.
            RelinkAxisSettings(axis);
        }
        return TRUE;
    } catch (const CobsException&) {
        return FALSE;
    }
}
