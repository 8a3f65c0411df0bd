// The step to data version 8: the rebuild of an old-layout logical device as a new object whose axis
// objects reference their own settings.
#include "upgrade/axis_resource_map.h"
#include "upgrade/logical_device_layouts.h"
#include "upgrade/settings_relink.h"
#include "upgrade/step_7_to_8_prefix.h"
#include "upgrade/store_reads.h"
#include "upgrade/upgrade_steps.h"
#include "upgrade/value_migration.h"

#include <span>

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

// The containers whose instances move straight onto the axes, named after their kind.
struct NamedMove {
    SettingsRole role;
    const wchar_t* name;
};
constexpr NamedMove kNamedMoves[] = {
    {SettingsRole::AxisConfiguration, L"Axis Configuration"},
    {SettingsRole::MotionIo, L"Motion I/O Settings"},
    {SettingsRole::Trajectory, L"Trajectory Settings"},
    {SettingsRole::FindReference, L"Find Reference Settings"},
    {SettingsRole::Gearing, L"Gearing Settings"}, // none in the Q61x class
};
// The containers whose instances move into each axis's own container of the kind.
constexpr SettingsRole kContainedMoves[] = {SettingsRole::DigitalIo, SettingsRole::Adc,
                                            SettingsRole::Encoder};
constexpr ULONG kPwmInstances = 2;
constexpr ULONG kTwoAxisCount = 2;

// One old container and what moves out of it.
struct Move {
    SettingsRole role;
    ULONG oldReference;
    IobsObjectPtr container;
    std::vector<IobsObjectPtr> instances;
    const wchar_t* name = nullptr;           // the name the moved instances take; none for contained moves
    std::vector<IobsObjectPtr> targets = {}; // contained moves: the axes' own containers of the kind
};

IobsObjectPtr FirstInstance(IobsObject* container) {
    std::vector<IobsObjectPtr> first = ReadReferences(container, LayoutAttribute::InstanceList, 1);
    return first.empty() ? IobsObjectPtr() : first[0];
}

ULONG AxisReference(SettingsRole role) {
    return *AxisSettingsReference(role);
}

// The containers of the first `count` axes that take the instances; false when one is missing.
bool PlanTargets(Move& move, const std::vector<IobsObjectPtr>& axes, ULONG count) {
    for (ULONG i = 0; i < count; ++i) {
        IobsObjectPtr own = ReadReference(axes[i], AxisReference(move.role));
        if (!own)
            return false;
        move.targets.push_back(std::move(own));
    }
    return true;
}

// Reads every container that moves and checks it before anything is detached: each holds its count of
// instances, and each axis that receives one has the container that takes it. Empty on a shortfall.
std::optional<std::vector<Move>> PlanMoves(IobsObject* old, const RebuildParameters& p,
                                           const std::vector<IobsObjectPtr>& axes) {
    std::vector<Move> moves;
    auto plan = [&](SettingsRole role, ULONG count, const wchar_t* name) {
        const std::optional<ULONG> reference = OldLayoutContainerReference(p.cls, role);
        if (!reference)
            return true; // the class has no such container
        Move move{role, *reference, ReadReference(old, *reference), {}, name};
        move.instances = ReadReferences(move.container, LayoutAttribute::InstanceList, count);
        if (!move.container || move.instances.size() != count)
            return false;
        moves.push_back(std::move(move));
        return true;
    };
    for (const NamedMove& named : kNamedMoves)
        if (!plan(named.role, p.movedAxes, named.name))
            return std::nullopt;
    for (SettingsRole role : kContainedMoves) {
        const ULONG count = role == SettingsRole::DigitalIo ? p.digitalIoInstances : p.movedAxes;
        if (!plan(role, count, nullptr) || !PlanTargets(moves.back(), axes, count))
            return std::nullopt;
    }
    if (!plan(SettingsRole::Pwm, kPwmInstances, nullptr) || !PlanTargets(moves.back(), axes, 1))
        return std::nullopt;
    return moves;
}

void DetachFromOld(IobsObject* old, Move& move) {
    old->SetReference(move.oldReference, nullptr);
    if (!move.name)
        move.container->SetReferenceArray(LayoutAttribute::InstanceList, 0, nullptr);
}

void MoveNamed(IobsConfiguration* configuration, const Move& move, const std::vector<IobsObjectPtr>& axes) {
    const ULONG target = AxisReference(move.role);
    for (size_t i = 0; i < move.instances.size(); ++i) {
        const IobsObjectPtr replaced = ReadReference(axes[i], target);
        axes[i]->SetReference(target, move.instances[i]);
        move.instances[i]->SetString(StoreAttribute::Name, move.name);
        if (replaced)
            RemoveObject(configuration, replaced);
    }
}

void MoveContained(IobsConfiguration* configuration, const Move& move) {
    for (size_t i = 0; i < move.instances.size(); ++i) {
        const IobsObjectPtr replaced = FirstInstance(move.targets[i]);
        WriteReferences(move.targets[i], LayoutAttribute::InstanceList, {move.instances[i]});
        if (replaced)
            RemoveObject(configuration, replaced);
    }
}

// The two PWM instances go into axis 0's container, whatever defaults it held; only the defaults
// found there are removed.
void MovePwm(IobsConfiguration* configuration, const Move& move) {
    const IobsObjectPtr& own = move.targets[0];
    const std::vector<IobsObjectPtr> defaults =
        ReadReferences(own, LayoutAttribute::InstanceList, kPwmInstances);
    WriteReferences(own, LayoutAttribute::InstanceList, move.instances);
    for (const IobsObjectPtr& replaced : defaults)
        RemoveObject(configuration, replaced);
}

void MoveAll(IobsObject* old, IobsConfiguration* configuration, std::vector<Move>& moves,
             const std::vector<IobsObjectPtr>& axes) {
    for (Move& move : moves) {
        DetachFromOld(old, move);
        if (move.name)
            MoveNamed(configuration, move, axes);
        else if (move.role == SettingsRole::Pwm)
            MovePwm(configuration, move);
        else
            MoveContained(configuration, move);
        RemoveObject(configuration, move.container);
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
    IobsClass* raw = nullptr;
    if (!loop || FAILED(loop->GetClass(&raw)) || !raw)
        return loop;
    IobsClassPtr cls;
    cls.Attach(raw);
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

    // Everything that could stop the rebuild is checked before the old object changes: on a shortfall
    // the new object goes and the old one stays as it was.
    const std::vector<IobsObjectPtr> axes = ExpectedAxes(replacement, p->expectedAxes);
    std::optional<std::vector<Move>> moves;
    if (!axes.empty())
        moves = PlanMoves(old, *p, axes);
    if (!moves) {
        RemoveWithOwned(configuration, replacement);
        return;
    }
    MigrateLogicalDeviceFlags(old, replacement);
    MigrateSynchronizationSettings(classId, p->newClass, old, replacement);
    if (classId == StoreClass::TwoAxisLogicalDevice)
        replacement->SetU32(StoreAttribute::AxisCount, kTwoAxisCount);
    MoveAll(old, configuration, *moves, axes);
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
