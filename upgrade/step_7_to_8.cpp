// The step to data version 8: the rebuild of an old-layout logical device as a new object whose axis
// objects reference their own settings.
#include "upgrade/axis_resource_map.h"
#include "upgrade/logical_device_layouts.h"
#include "upgrade/settings_relink.h"
#include "upgrade/step_7_to_8_prefix.h"
#include "upgrade/store_reads.h"
#include "upgrade/upgrade_steps.h"
#include "upgrade/value_migration.h"

#include <optional>
#include <vector>

namespace {

struct RebuildParameters {
    GUID cls;
    void (*prepare)(IobsObject* logicalDevice);
    GUID newClass;
    ULONG expectedAxes; // in the new object's axis list
    ULONG movedAxes;
    ULONG digitalIoInstances;
};
constexpr RebuildParameters kRebuilds[] = {
    {StoreClass::Q62xLogicalDevice, &PrepareStep7To8_Q62x, StoreClass::Q62xLogicalDevice, 4, 4, 4},
    {StoreClass::Q61xLogicalDevice, &PrepareStep7To8_Q61x, StoreClass::Q61xLogicalDevice, 4, 4, 4},
    {StoreClass::Q65xLogicalDevice, &PrepareStep7To8_Q65x, StoreClass::Q65xLogicalDevice, 8, 8, 8},
    {StoreClass::TwoAxisLogicalDevice, &PrepareStep7To8_TwoAxis, StoreClass::Q62xLogicalDevice, 4, 2, 4},
};

// The old containers in the order they move: the five whose instances move straight onto the axes,
// named after their kind, then those whose instances move into each axis's own container of the kind.
struct ContainerMove {
    SettingsRole role;
    const wchar_t* name; // the name the moved instances take; null when they move into a container
};
constexpr ContainerMove kMoves[] = {
    {SettingsRole::AxisConfiguration, L"Axis Configuration"},
    {SettingsRole::MotionIo, L"Motion I/O Settings"},
    {SettingsRole::Trajectory, L"Trajectory Settings"},
    {SettingsRole::FindReference, L"Find Reference Settings"},
    {SettingsRole::Gearing, L"Gearing Settings"}, // none in the Q61x class
    {SettingsRole::DigitalIo, nullptr},
    {SettingsRole::Adc, nullptr},
    {SettingsRole::Encoder, nullptr},
    {SettingsRole::Pwm, nullptr},
};
constexpr ULONG kPwmInstances = 2;
constexpr ULONG kTwoAxisCount = 2;

// An old container taken off the old object, with every instance it listed.
struct Detached {
    IobsObjectPtr container;
    std::vector<IobsObjectPtr> instances;
};

IobsObjectPtr FirstInstance(IobsObject* container) {
    std::vector<IobsObjectPtr> first = ReadReferences(container, LayoutAttribute::InstanceList, 1);
    return first.empty() ? IobsObjectPtr() : first[0];
}

ULONG AxisReference(SettingsRole role) {
    return *AxisSettingsReference(role);
}

// How many instances the container of the role gives.
ULONG MovedInstances(const RebuildParameters& p, SettingsRole role) {
    if (role == SettingsRole::Pwm)
        return kPwmInstances;
    return role == SettingsRole::DigitalIo ? p.digitalIoInstances : p.movedAxes;
}

// Clears the old object's reference; a container whose instances move into containers has its list
// emptied.
Detached Detach(IobsObject* old, ULONG reference, const ContainerMove& move) {
    Detached detached{ReadReference(old, reference), {}};
    old->SetReference(reference, nullptr);
    detached.instances = ReadAllReferences(detached.container, LayoutAttribute::InstanceList);
    if (!move.name && detached.container)
        detached.container->SetReferenceArray(LayoutAttribute::InstanceList, 0, nullptr);
    return detached;
}

// A container the moving did not take would be left in the store with nothing referring to it: it goes
// with its instances.
void Discard(IobsConfiguration* configuration, const Detached& detached) {
    for (const IobsObjectPtr& instance : detached.instances)
        RemoveObject(configuration, instance);
    RemoveObject(configuration, detached.container);
}

// The axes' own containers of the role that take the instances; none when one is missing.
std::vector<IobsObjectPtr> TargetContainers(SettingsRole role, const std::vector<IobsObjectPtr>& axes,
                                            ULONG count) {
    std::vector<IobsObjectPtr> targets;
    for (ULONG i = 0; i < count; ++i) {
        IobsObjectPtr own = ReadReference(axes[i], AxisReference(role));
        if (!own)
            return {};
        targets.push_back(std::move(own));
    }
    return targets;
}

void MoveNamed(IobsConfiguration* configuration, const ContainerMove& move, const Detached& detached,
               ULONG count, const std::vector<IobsObjectPtr>& axes) {
    const ULONG target = AxisReference(move.role);
    for (ULONG i = 0; i < count; ++i) {
        const IobsObjectPtr replaced = ReadReference(axes[i], target);
        axes[i]->SetReference(target, detached.instances[i]);
        detached.instances[i]->SetString(StoreAttribute::Name, move.name);
        if (replaced)
            RemoveObject(configuration, replaced);
    }
}

void MoveContained(IobsConfiguration* configuration, const Detached& detached, ULONG count,
                   const std::vector<IobsObjectPtr>& targets) {
    for (ULONG i = 0; i < count; ++i) {
        const IobsObjectPtr replaced = FirstInstance(targets[i]);
        WriteReferences(targets[i], LayoutAttribute::InstanceList, {detached.instances[i]});
        if (replaced)
            RemoveObject(configuration, replaced);
    }
}

// The two PWM instances go into axis 0's container, whatever defaults it held; only the defaults
// found there are removed.
void MovePwm(IobsConfiguration* configuration, const Detached& detached, const IobsObjectPtr& own) {
    const std::vector<IobsObjectPtr> defaults =
        ReadReferences(own, LayoutAttribute::InstanceList, kPwmInstances);
    const std::vector<IobsObjectPtr> moved(detached.instances.begin(),
                                           detached.instances.begin() + kPwmInstances);
    WriteReferences(own, LayoutAttribute::InstanceList, moved);
    for (const IobsObjectPtr& replaced : defaults)
        RemoveObject(configuration, replaced);
}

// Moves the instances of one detached container onto the axes and removes the container; false, with
// nothing moved, when it holds fewer instances than the axes take or an axis lacks the container that
// takes one.
bool Move(IobsConfiguration* configuration, const RebuildParameters& p, const ContainerMove& move,
          const Detached& detached, const std::vector<IobsObjectPtr>& axes) {
    const ULONG count = MovedInstances(p, move.role);
    if (!detached.container || detached.instances.size() < count)
        return false;
    if (move.name) {
        MoveNamed(configuration, move, detached, count, axes);
    } else {
        const std::vector<IobsObjectPtr> targets =
            TargetContainers(move.role, axes, move.role == SettingsRole::Pwm ? 1 : count);
        if (targets.empty())
            return false;
        if (move.role == SettingsRole::Pwm)
            MovePwm(configuration, detached, targets[0]);
        else
            MoveContained(configuration, detached, count, targets);
    }
    RemoveObject(configuration, detached.container);
    return true;
}

// The containers move in their order until one falls short; that one and every later one stay
// unmoved, and the new object keeps its defaults for their kinds.
void MoveContainers(IobsObject* old, IobsConfiguration* configuration, const RebuildParameters& p,
                    const std::vector<IobsObjectPtr>& axes) {
    bool moving = true;
    for (const ContainerMove& move : kMoves) {
        const std::optional<ULONG> reference = OldLayoutContainerReference(p.cls, move.role);
        if (!reference)
            continue; // the class has no such container
        const Detached detached = Detach(old, *reference, move);
        moving = moving && Move(configuration, p, move, detached, axes);
        if (!moving)
            Discard(configuration, detached);
    }
}

// The users of the old object get the new one: in their settings lists, and as their current
// settings where those were the old object.
void RepointUsers(IobsObject* old, IobsObject* replacement) {
    const std::optional<GUID> oldId = ReadObjectId(old);
    const std::vector<IobsObjectPtr> users = ReadAllReferences(old, StoreAttribute::UsedBy);
    if (!oldId || users.empty())
        return;
    WriteReferences(replacement, StoreAttribute::UsedBy, users);
    for (const IobsObjectPtr& user : users) {
        std::vector<IobsObjectPtr> list = ReadAllReferences(user, StoreAttribute::Contains);
        if (ReadObjectId(ReadReference(user, StoreAttribute::CurrentSettings)) == oldId)
            user->SetReference(StoreAttribute::CurrentSettings, replacement);
        for (IobsObjectPtr& entry : list)
            if (ReadObjectId(entry) == oldId)
                entry = replacement;
        WriteReferences(user, StoreAttribute::Contains, list);
    }
}

// The control-loop settings of an axis: its instance, or the first instance of its container. The
// class id read raises.
IobsObjectPtr ControlLoopOf(IobsObject* axis) {
    IobsObjectPtr loop = ReadReference(axis, AxisReference(SettingsRole::ControlLoop));
    IobsClassPtr cls;
    if (!loop || FAILED(loop->GetClass(&cls)) || !cls)
        return loop;
    return cls.GetID() == StoreClass::SettingsContainer ? FirstInstance(loop) : loop;
}

void MigrateAxis(IobsObject* axis, const GUID& cls) {
    const IobsObjectPtr motionIo = ReadReference(axis, AxisReference(SettingsRole::MotionIo));
    if (cls != StoreClass::Q61xLogicalDevice)
        MigrateControlLoopValues(motionIo, ControlLoopOf(axis));
    MigrateMotionIoValues(motionIo, ReadReference(axis, AxisReference(SettingsRole::MotionIoTarget)));
    MigrateTrajectoryValues(ReadReference(axis, AxisReference(SettingsRole::Trajectory)));
    const IobsObjectPtr encoder = FirstInstance(ReadReference(axis, AxisReference(SettingsRole::Encoder)));
    MigrateFindReferenceValues(ReadReference(axis, AxisReference(SettingsRole::FindReference)), encoder);
    MigrateAxisConfigurationValue(ReadReference(axis, AxisReference(SettingsRole::AxisConfiguration)),
                                  encoder);
}

const RebuildParameters* FindRebuild(const GUID& cls) {
    for (const RebuildParameters& p : kRebuilds)
        if (p.cls == cls)
            return &p;
    return nullptr;
}

// The new object's axes: E of them, all present; else none.
std::vector<IobsObjectPtr> ExpectedAxes(IobsObject* replacement, ULONG expected) {
    std::vector<IobsObjectPtr> axes = ReadReferences(replacement, StoreAttribute::AxisObjects, expected);
    return axes.size() == expected ? axes : std::vector<IobsObjectPtr>{};
}

} // namespace

void UpgradeStep7To8(IobsObject** ppLogicalDevice, IobsConfiguration* configuration, GUID classId) {
    const RebuildParameters* p = FindRebuild(classId);
    IobsObject* old = *ppLogicalDevice;
    if (!p || ReferenceCount(old, StoreAttribute::AxisObjects) >= 1)
        return;
    p->prepare(old);
    const IobsObjectPtr replacement = CreateObject(configuration, p->newClass);
    if (!replacement)
        return;
    configuration->Commit(0, nullptr);
    if (const std::optional<std::wstring> name = ReadString(old, StoreAttribute::Name))
        replacement->SetString(StoreAttribute::Name, name->c_str());

    // Only an axis list short of the axes expected leaves the old object in place.
    const std::vector<IobsObjectPtr> axes = ExpectedAxes(replacement, p->expectedAxes);
    if (axes.empty()) {
        RemoveWithOwned(configuration, replacement);
        return;
    }
    MigrateLogicalDeviceFlags(old, replacement);
    MigrateSynchronizationSettings(classId, p->newClass, old, replacement);
    if (classId == StoreClass::TwoAxisLogicalDevice)
        replacement->SetU32(StoreAttribute::AxisCount, kTwoAxisCount);
    MoveContainers(old, configuration, *p, axes);
    RelinkLogicalDevice(replacement);
    RepointUsers(old, replacement);
    RemoveObject(configuration, old);
    // The caller's reference to the old object goes; the parameter takes one to the replacement.
    IobsObjectPtr former;
    former.Attach(old);
    *ppLogicalDevice = IobsObjectPtr(replacement).Detach();
    former.Release();

    for (ULONG i = 0; i < p->movedAxes; ++i)
        MigrateAxis(axes[i], classId);
    if (classId == StoreClass::TwoAxisLogicalDevice)
        RedistributeAxisResources(replacement, 0, kTwoAxisCount, p->expectedAxes, TRUE);
}
