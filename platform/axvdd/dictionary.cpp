// The data dictionary of the driver software: the installed data version of the settings, the store
// classes of its data and the default contents of new objects, handed to the store as one component
// record.
#include <obscomponent.h>
#include <standin/guid_text.h>
#include <standin/kernel32.h>

#include <iterator>

namespace {

constexpr ULONG kDataVersion = 10;

// The settings' data component; objects of this class carry the data version.
constexpr GUID kDataVersionClass = standin::GuidFromText("{A1491D3D-D772-4226-9A6D-B5461D4A8DA3}");

constexpr GUID kMotionController = standin::GuidFromText("{0D195B04-376F-416B-82B3-58E4C8A5FC5F}");
constexpr GUID kBindableController = standin::GuidFromText("{CEBA81E0-F47C-4FDB-A090-11E2EA0D7F37}");
constexpr GUID kSettingsContainer = standin::GuidFromText("{23C520FA-7885-4444-8B4D-E3499133A9BF}");
constexpr GUID kExportableSettings = standin::GuidFromText("{A4743935-7A93-4BAF-98F7-2C557A7407F4}");
constexpr GUID kQ62xSettings = standin::GuidFromText("{178A75BF-C7BA-488A-965D-D03F883E79B1}");
constexpr GUID kQ61xSettings = standin::GuidFromText("{DC0987F5-4268-43DA-96DC-9CC78D9D38EE}");
constexpr GUID kQ65xSettings = standin::GuidFromText("{2CDE2B24-AF49-49B7-BCCE-07BDBFF9CADF}");
constexpr GUID kLumoraSettings = standin::GuidFromText("{A66C8203-F8E5-4FB5-99A4-DC710E3F6390}");
constexpr GUID kQ69xSettings = standin::GuidFromText("{77E67DA3-3E4B-480D-8973-20A6386F5E60}");

// The settings sets of both layouts and the settings that hang from them: below data version 8 a
// settings set references one container per kind of settings, from 8 on it lists axis objects.
constexpr GUID kTwoAxisSettings = standin::GuidFromText("{FE7FC4BB-5184-4518-9CB4-CEBBEFA674DF}");
constexpr GUID kSynchronizationSettings = standin::GuidFromText("{55E87EAA-E08B-4EBA-9831-053821853078}");
constexpr GUID kControlLoopSettings = standin::GuidFromText("{775178D5-AF4C-4AC3-8E01-366320DC65F8}");
constexpr GUID kAxisSynchronizationSettings = standin::GuidFromText("{FA26D0DC-1327-44C3-A77E-A34E3F24341F}");

// From data version 8 on: the axis objects of a settings set and the settings they reference.
constexpr GUID kAxis = standin::GuidFromText("{6B0C1E52-3D47-4F0A-9C1B-2E8A5D7F4A01}");
constexpr GUID kAxisConfigurationSettings = standin::GuidFromText("{6B0C1E52-3D47-4F0A-9C1B-2E8A5D7F4A02}");
constexpr GUID kMotionIoSettings = standin::GuidFromText("{6B0C1E52-3D47-4F0A-9C1B-2E8A5D7F4A03}");
constexpr GUID kTrajectorySettings = standin::GuidFromText("{6B0C1E52-3D47-4F0A-9C1B-2E8A5D7F4A04}");
constexpr GUID kFindReferenceSettings = standin::GuidFromText("{6B0C1E52-3D47-4F0A-9C1B-2E8A5D7F4A05}");
constexpr GUID kGearingSettings = standin::GuidFromText("{6B0C1E52-3D47-4F0A-9C1B-2E8A5D7F4A06}");
constexpr GUID kIoMappingSettings = standin::GuidFromText("{6B0C1E52-3D47-4F0A-9C1B-2E8A5D7F4A07}");
constexpr GUID kDigitalIoSettings = standin::GuidFromText("{6B0C1E52-3D47-4F0A-9C1B-2E8A5D7F4A08}");
constexpr GUID kAdcSettings = standin::GuidFromText("{6B0C1E52-3D47-4F0A-9C1B-2E8A5D7F4A09}");
constexpr GUID kEncoderSettings = standin::GuidFromText("{6B0C1E52-3D47-4F0A-9C1B-2E8A5D7F4A0A}");
constexpr GUID kPwmSettings = standin::GuidFromText("{6B0C1E52-3D47-4F0A-9C1B-2E8A5D7F4A0B}");

// Attributes every stored object has.
constexpr OBS_ATTRIBUTE_DEFINITION kCommonAttributes[] = {
    {0xB8C0000B, L"Name"},
    {0xEEC0000C, L"Contains"},
    {0xEEC001A4, L"Used by"},
    {0xE2C0400F, L"Extension handlers"},
};

constexpr OBS_ATTRIBUTE_DEFINITION kControllerAttributes[] = {
    {0x58C00013, L"Board type"},   {0x58C00015, L"Board ID"},         {0x58C00018, L"Board information"},
    {0x58C0001C, L"Axes"},         {0x58C0001E, L"Axis limit"},       {0x58C0002A, L"Virtual"},
    {0x5AC00011, L"Remote state"}, {0x20C00014, L"Current settings"}, {0x20C00017, L"Child 17"},
    {0x20C00400, L"Child 400"},    {0xE0C1001A, L"Controller id"},
};

constexpr OBS_ATTRIBUTE_DEFINITION kBindableAttributes[] = {
    {0x5AC00009, L"Mapped"},
    {0x58C00014, L"Board type"},
    {0x58C00017, L"Board ID"},
    {0xB8C00015, L"Remote machine"},
    {0xB8C00016, L"Remote machine name"},
    {0xB8C0001A, L"Hardware address"},
    {0xE0C10019, L"Remote controller id"},
};

constexpr OBS_ATTRIBUTE_DEFINITION kContainerAttributes[] = {
    {0x5AC00009, L"Marked"},        {0x58C00011, L"Settings type"},    {0x58C00012, L"Instances"},
    {0xEEC00010, L"Instance list"}, {0xE2C04014, L"Instance numbers"}, {0x58C00013, L"Further count"},
};

constexpr OBS_ATTRIBUTE_DEFINITION kExportableAttributes[] = {
    {0x58C000A3, L"Axes"},
    {0xEEC0008B, L"Axis objects"},
};

// The container references of the old layout (their meaning depends on the series); from data version
// 8 on, 0x20C00013 (Q62x) or 0x20C0001C (Q61x, Q65x) still leads to the Synchronization Settings.
constexpr OBS_ATTRIBUTE_DEFINITION kOldLayoutAttributes[] = {
    {0x20C00013, L"Container 13"}, {0x20C00014, L"Container 14"}, {0x20C00015, L"Container 15"},
    {0x20C00016, L"Container 16"}, {0x20C00017, L"Container 17"}, {0x20C00018, L"Container 18"},
    {0x20C00019, L"Container 19"}, {0x20C0001A, L"Container 1A"}, {0x20C0001B, L"Container 1B"},
    {0x20C0001C, L"Container 1C"},
};

// What an axis object references.
constexpr OBS_ATTRIBUTE_DEFINITION kAxisAttributes[] = {
    {0x20C00013, L"Axis configuration"},
    {0x20C00014, L"Motion I/O"},
    {0x20C00015, L"Trajectory"},
    {0x20C00016, L"Find reference"},
    {0x20C00017, L"Gearing"},
    {0x20C00018, L"Control loop"},
    {0x20C00019, L"I/O mapping"},
    {0x20C0001A, L"Digital I/O"},
    {0x20C0001B, L"ADC"},
    {0x20C0001C, L"Encoder"},
    {0x20C0001D, L"PWM"},
    {0x20C00034, L"Synchronization"},
};

#define BV_ATTRIBUTES(table) static_cast<ULONG>(std::size(table)), table

constexpr OBS_CLASS_DEFINITION kClasses[] = {
    {kDataVersionClass, GUID_NULL, L"Data version", 0, nullptr},
    {kMotionController, GUID_NULL, L"Motion controller", BV_ATTRIBUTES(kControllerAttributes)},
    {kBindableController, kMotionController, L"Bindable controller", BV_ATTRIBUTES(kBindableAttributes)},
    {kSettingsContainer, GUID_NULL, L"Settings container", BV_ATTRIBUTES(kContainerAttributes)},
    {kExportableSettings, GUID_NULL, L"Exportable settings", BV_ATTRIBUTES(kExportableAttributes)},
    {kQ62xSettings, kExportableSettings, L"Q62x Series", BV_ATTRIBUTES(kOldLayoutAttributes)},
    {kQ61xSettings, kExportableSettings, L"Q61x Series", BV_ATTRIBUTES(kOldLayoutAttributes)},
    {kQ65xSettings, kExportableSettings, L"Q65x Series", BV_ATTRIBUTES(kOldLayoutAttributes)},
    {kLumoraSettings, kExportableSettings, L"Lumora Series", 0, nullptr},
    {kQ69xSettings, kExportableSettings, L"Q69x Series", 0, nullptr},
    {kTwoAxisSettings, kExportableSettings, L"", BV_ATTRIBUTES(kOldLayoutAttributes)},
    {kSynchronizationSettings, GUID_NULL, L"Synchronization settings", 0, nullptr},
    {kControlLoopSettings, GUID_NULL, L"Control loop settings", 0, nullptr},
    {kAxisSynchronizationSettings, GUID_NULL, L"Axis synchronization settings", 0, nullptr},
    {kAxis, GUID_NULL, L"Axis", BV_ATTRIBUTES(kAxisAttributes)},
    {kAxisConfigurationSettings, GUID_NULL, L"Axis configuration", 0, nullptr},
    {kMotionIoSettings, GUID_NULL, L"Motion I/O settings", 0, nullptr},
    {kTrajectorySettings, GUID_NULL, L"Trajectory settings", 0, nullptr},
    {kFindReferenceSettings, GUID_NULL, L"Find reference settings", 0, nullptr},
    {kGearingSettings, GUID_NULL, L"Gearing settings", 0, nullptr},
    {kIoMappingSettings, GUID_NULL, L"I/O mapping settings", 0, nullptr},
    {kDigitalIoSettings, GUID_NULL, L"Digital I/O settings", 0, nullptr},
    {kAdcSettings, GUID_NULL, L"ADC settings", 0, nullptr},
    {kEncoderSettings, GUID_NULL, L"Encoder settings", 0, nullptr},
    {kPwmSettings, GUID_NULL, L"PWM settings", 0, nullptr},
};

// Every new object starts with empty containment lists and no extension handlers.
constexpr OBS_DEFAULT_VALUE kEveryObject[] = {
    {0xEEC0000C, ""},
    {0xEEC001A4, ""},
    {0xE2C0400F, "{}"},
};

constexpr OBS_DEFAULT_VALUE kExportableDefaults[] = {
    {0xEEC0008B, ""},
};

#define BV_TABLE(table) static_cast<ULONG>(std::size(table)), table

constexpr ULONG kContains = 0xEEC0000C;
constexpr ULONG kUsedBy = 0xEEC001A4;

// A settings set of data version 8 or later comes complete: its axis objects, each with a default
// object behind every settings reference and a container of its own, holding its default instances,
// for the Digital I/O, ADC, Encoder and PWM settings.
template <size_t N>
constexpr OBS_OBJECT_TEMPLATE Container(const OBS_DEFAULT_VALUE (&values)[N],
                                        const OBS_DEFAULT_MEMBER* instances) {
    return {GUID_NULL, static_cast<ULONG>(N), values, 1, instances};
}

constexpr OBS_DEFAULT_VALUE kOneInstance[] = {{0x58C00012, "1"}, {0x5AC00009, "1"}};
constexpr OBS_DEFAULT_VALUE kTwoInstances[] = {{0x58C00012, "2"}, {0x5AC00009, "1"}};
constexpr OBS_DEFAULT_MEMBER kDigitalIoInstance[] = {{0xEEC00010, kDigitalIoSettings, 1, kContains, kUsedBy}};
constexpr OBS_DEFAULT_MEMBER kAdcInstance[] = {{0xEEC00010, kAdcSettings, 1, kContains, kUsedBy}};
constexpr OBS_DEFAULT_MEMBER kEncoderInstance[] = {{0xEEC00010, kEncoderSettings, 1, kContains, kUsedBy}};
constexpr OBS_DEFAULT_MEMBER kPwmInstances[] = {{0xEEC00010, kPwmSettings, 2, kContains, kUsedBy}};
constexpr OBS_OBJECT_TEMPLATE kDigitalIoContainer = Container(kOneInstance, kDigitalIoInstance);
constexpr OBS_OBJECT_TEMPLATE kAdcContainer = Container(kOneInstance, kAdcInstance);
constexpr OBS_OBJECT_TEMPLATE kEncoderContainer = Container(kOneInstance, kEncoderInstance);
constexpr OBS_OBJECT_TEMPLATE kPwmContainer = Container(kTwoInstances, kPwmInstances);

constexpr OBS_DEFAULT_MEMBER kAxisSettings[] = {
    {0x20C00013, kAxisConfigurationSettings, 1, kContains, kUsedBy},
    {0x20C00014, kMotionIoSettings, 1, kContains, kUsedBy},
    {0x20C00015, kTrajectorySettings, 1, kContains, kUsedBy},
    {0x20C00016, kFindReferenceSettings, 1, kContains, kUsedBy},
    {0x20C00018, kControlLoopSettings, 1, kContains, kUsedBy},
    {0x20C00019, kIoMappingSettings, 1, kContains, kUsedBy},
    {0x20C0001A, kSettingsContainer, 1, kContains, kUsedBy, &kDigitalIoContainer},
    {0x20C0001B, kSettingsContainer, 1, kContains, kUsedBy, &kAdcContainer},
    {0x20C0001C, kSettingsContainer, 1, kContains, kUsedBy, &kEncoderContainer},
    {0x20C0001D, kSettingsContainer, 1, kContains, kUsedBy, &kPwmContainer},
    {0x20C00017, kGearingSettings, 1, kContains, kUsedBy}, // last: the Q61x series has none
};
constexpr OBS_OBJECT_TEMPLATE kAxisContents = {GUID_NULL, 0, nullptr, BV_TABLE(kAxisSettings)};
constexpr OBS_OBJECT_TEMPLATE kQ61xAxisContents = {
    GUID_NULL, 0, nullptr, static_cast<ULONG>(std::size(kAxisSettings) - 1), kAxisSettings};

constexpr OBS_DEFAULT_VALUE kFourAxes[] = {{0x58C000A3, "4"}};
constexpr OBS_DEFAULT_VALUE kEightAxes[] = {{0x58C000A3, "8"}};
constexpr OBS_DEFAULT_MEMBER kFourAxisObjects[] = {
    {0xEEC0008B, kAxis, 4, kContains, kUsedBy, &kAxisContents}};
constexpr OBS_DEFAULT_MEMBER kQ61xAxisObjects[] = {
    {0xEEC0008B, kAxis, 4, kContains, kUsedBy, &kQ61xAxisContents}};
constexpr OBS_DEFAULT_MEMBER kEightAxisObjects[] = {
    {0xEEC0008B, kAxis, 8, kContains, kUsedBy, &kAxisContents}};

constexpr OBS_OBJECT_TEMPLATE kTemplates[] = {
    {GUID_NULL, BV_TABLE(kEveryObject), 0, nullptr},
    {kExportableSettings, BV_TABLE(kExportableDefaults), 0, nullptr},
    {kQ62xSettings, BV_TABLE(kFourAxes), BV_TABLE(kFourAxisObjects)},
    {kQ61xSettings, BV_TABLE(kFourAxes), BV_TABLE(kQ61xAxisObjects)},
    {kQ65xSettings, BV_TABLE(kEightAxes), BV_TABLE(kEightAxisObjects)},
};

} // namespace

// Describes the dictionary; the record points into the library's own data.
extern "C" void WINAPI obsGetAsComponent(OBS_COMPONENT* component) {
    if (!component)
        return;
    *component = OBS_COMPONENT{};
    component->cbSize = sizeof(OBS_COMPONENT);
    component->id = kDataVersionClass;
    component->name = L"Axivane settings";
    component->classCount = static_cast<ULONG>(std::size(kClasses));
    component->classes = kClasses;
    component->templateCount = static_cast<ULONG>(std::size(kTemplates));
    component->templates = kTemplates;
    component->commonAttributeCount = static_cast<ULONG>(std::size(kCommonAttributes));
    component->commonAttributes = kCommonAttributes;
    component->dataVersion = kDataVersion;
}

static const standin::ExportEntry rows[] = {
#include "exports.inc"
};
BV_EXPORT_TABLE(rows);
