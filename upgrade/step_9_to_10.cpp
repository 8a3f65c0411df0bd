// The step to data version 10.
#include "upgrade/logical_device_layouts.h"
#include "upgrade/store_reads.h"
#include "upgrade/synchronization_distribution.h"
#include "upgrade/upgrade_steps.h"

namespace {

constexpr ULONG kMaxAxes = 8;
constexpr ULONG kMotionIoValue = 0x58C00133;
constexpr ULONG kEncoderValue = 0x68C00017;
constexpr double kEncoderDefault = 11.0;
constexpr ULONG kLumoraSettings = 0x20C00017;
constexpr ULONG kLumoraValue = 0x58C00012;
constexpr ULONG kLumoraDefault = 207;

// Shared body of the three Q6xx entry points. The class selects the axis objects and the
// synchronization reference, and it decides whether the Motion I/O value is written.
void UpgradeQ6xx(IobsObject* logicalDevice, IobsConfiguration* configuration, const GUID& cls) {
    DistributeSynchronizationSettings(logicalDevice, logicalDevice, configuration, NewLayoutAxisObjects(cls),
                                      *NewLayoutSynchronizationReference(cls));
    for (const IobsObjectPtr& axis : ReadReferences(logicalDevice, StoreAttribute::AxisObjects, kMaxAxes)) {
        // The other two classes skip this write; a Q65x axis without Motion I/O settings is passed
        // over and still gets its encoder values.
        if (cls == StoreClass::Q65xLogicalDevice)
            if (const IobsObjectPtr motionIo =
                    ReadReference(axis, *AxisSettingsReference(SettingsRole::MotionIo)))
                motionIo->SetU32(kMotionIoValue, 1);
        const IobsObjectPtr encoders = ReadReference(axis, *AxisSettingsReference(SettingsRole::Encoder));
        // The encoder reference leads to a container, so the value goes to the instances in its
        // list, not to the container. An axis with two listed encoders gets two writes of 11.0.
        for (const IobsObjectPtr& encoder : ReadReferences(encoders, LayoutAttribute::InstanceList, kMaxAxes))
            encoder->SetF64(kEncoderValue, kEncoderDefault);
    }
}

// Here the value sits directly on the settings object, with no instance list in between; an axis
// without that reference is left unchanged.
void UpgradeAxis9To10_Lumora(IobsObject* axis, IobsConfiguration*) {
    if (const IobsObjectPtr settings = ReadReference(axis, kLumoraSettings))
        settings->SetU32(kLumoraValue, kLumoraDefault);
}

} // namespace

// The class is fixed by the entry point and not read from the device, so the caller has to pick
// the function that matches the device.
void UpgradeStep9To10_Q62x(IobsObject* logicalDevice, IobsConfiguration* configuration) {
    UpgradeQ6xx(logicalDevice, configuration, StoreClass::Q62xLogicalDevice);
}

void UpgradeStep9To10_Q61x(IobsObject* logicalDevice, IobsConfiguration* configuration) {
    UpgradeQ6xx(logicalDevice, configuration, StoreClass::Q61xLogicalDevice);
}

void UpgradeStep9To10_Q65x(IobsObject* logicalDevice, IobsConfiguration* configuration) {
    UpgradeQ6xx(logicalDevice, configuration, StoreClass::Q65xLogicalDevice);
}

// A failed read of the axes writes nothing.
void UpgradeStep9To10_Lumora(IobsObject* logicalDevice, IobsConfiguration* configuration) {
    // Reads the whole axis list, without the kMaxAxes bound of the Q6xx classes.
    for (const IobsObjectPtr& axis : ReadAllReferences(logicalDevice, StoreAttribute::AxisObjects))
        UpgradeAxis9To10_Lumora(axis, configuration);
}
