// The data dictionary of the driver software: the installed data version of the settings, the store
// classes of its data and the default contents of new objects, handed to the store as one component
// record.
#include <obscomponent.h>
#include <standin/kernel32.h>

#include <iterator>

namespace {

constexpr ULONG kDataVersion = 10;

// The settings' data component; objects of this class carry the data version.
constexpr GUID kDataVersionClass = GuidFromText("{A1491D3D-D772-4226-9A6D-B5461D4A8DA3}");

// Every controller of the driver software is an object of one of the eleven device classes, each a
// motion controller. A bindable controller stands for a controller of a remote system on the local
// one; it is no motion controller of its own, so a query for motion controllers does not find it.
constexpr GUID kMotionController = GuidFromText("{0D195B04-376F-416B-82B3-58E4C8A5FC5F}");
constexpr GUID kBindableController = GuidFromText("{CEBA81E0-F47C-4FDB-A090-11E2EA0D7F37}");
constexpr GUID kQ62xController1 = GuidFromText("{92F53003-1E88-448D-9D44-257292A5E625}");
constexpr GUID kQ62xController2 = GuidFromText("{195CABDE-0CD9-4350-ADB4-A945B2AF4FBA}");
constexpr GUID kQ62xController3 = GuidFromText("{62B4BAE1-9F3B-402A-86DE-E09F6A36461F}");
constexpr GUID kQ61xController1 = GuidFromText("{0C531F88-5985-43E8-8104-CD3256351969}");
constexpr GUID kQ61xController2 = GuidFromText("{203920E5-F99F-4FD9-9C7B-27E4B313B975}");
constexpr GUID kQ65xController1 = GuidFromText("{FA4CBE1D-BD9A-4767-8AD5-DADFB8030E45}");
constexpr GUID kQ65xController2 = GuidFromText("{AD3D4F35-82AE-4BA1-9C5B-F2FECBA93B2F}");
constexpr GUID kQ62xController4 = GuidFromText("{AF4010A2-E3BB-4C6B-989F-E49637F390B4}");
constexpr GUID kQ62xController5 = GuidFromText("{DF026FA6-10D0-4EED-832C-3C8BED096ABD}");
constexpr GUID kLumoraController = GuidFromText("{86EE7C90-DD91-437F-9345-CF72BC37D57D}");
constexpr GUID kQ69xController = GuidFromText("{6992292D-8FA3-43E7-BF3B-B399CD150068}");
constexpr GUID kSettingsContainer = GuidFromText("{23C520FA-7885-4444-8B4D-E3499133A9BF}");
constexpr GUID kExportableSettings = GuidFromText("{A4743935-7A93-4BAF-98F7-2C557A7407F4}");
constexpr GUID kQ62xSettings = GuidFromText("{178A75BF-C7BA-488A-965D-D03F883E79B1}");
constexpr GUID kQ61xSettings = GuidFromText("{DC0987F5-4268-43DA-96DC-9CC78D9D38EE}");
constexpr GUID kQ65xSettings = GuidFromText("{2CDE2B24-AF49-49B7-BCCE-07BDBFF9CADF}");
constexpr GUID kLumoraSettings = GuidFromText("{A66C8203-F8E5-4FB5-99A4-DC710E3F6390}");
constexpr GUID kQ69xSettings = GuidFromText("{77E67DA3-3E4B-480D-8973-20A6386F5E60}");

// The settings sets of both layouts and the settings that hang from them: below data version 8 a
// settings set references one container per kind of settings, from 8 on it lists axis objects.
constexpr GUID kTwoAxisSettings = GuidFromText("{FE7FC4BB-5184-4518-9CB4-CEBBEFA674DF}");
constexpr GUID kSynchronizationSettings = GuidFromText("{55E87EAA-E08B-4EBA-9831-053821853078}");
constexpr GUID kControlLoopSettings = GuidFromText("{775178D5-AF4C-4AC3-8E01-366320DC65F8}");
constexpr GUID kAxisSynchronizationSettings = GuidFromText("{FA26D0DC-1327-44C3-A77E-A34E3F24341F}");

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
    {0x5AC00011, L"Remote state"},
    {0x58C00013, L"Remote board ID"},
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

#define BV_ATTRIBUTES(table) static_cast<ULONG>(std::size(table)), table

constexpr OBS_CLASS_DEFINITION kClasses[] = {
    {kDataVersionClass, GUID_NULL, L"Data version", 0, nullptr},
    {kMotionController, GUID_NULL, L"Motion controller", BV_ATTRIBUTES(kControllerAttributes)},
    {kQ62xController1, kMotionController, L"Q62x controller", 0, nullptr},
    {kQ62xController2, kMotionController, L"Q62x controller", 0, nullptr},
    {kQ62xController3, kMotionController, L"Q62x controller", 0, nullptr},
    {kQ61xController1, kMotionController, L"Q61x controller", 0, nullptr},
    {kQ61xController2, kMotionController, L"Q61x controller", 0, nullptr},
    {kQ65xController1, kMotionController, L"Q65x controller", 0, nullptr},
    {kQ65xController2, kMotionController, L"Q65x controller", 0, nullptr},
    {kQ62xController4, kMotionController, L"Q62x controller", 0, nullptr},
    {kQ62xController5, kMotionController, L"Q62x controller", 0, nullptr},
    {kLumoraController, kMotionController, L"Lumora controller", 0, nullptr},
    {kQ69xController, kMotionController, L"Q69x controller", 0, nullptr},
    {kBindableController, GUID_NULL, L"Bindable controller", BV_ATTRIBUTES(kBindableAttributes)},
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

constexpr OBS_OBJECT_TEMPLATE kTemplates[] = {
    {GUID_NULL, static_cast<ULONG>(std::size(kEveryObject)), kEveryObject, 0, nullptr},
    {kExportableSettings, static_cast<ULONG>(std::size(kExportableDefaults)), kExportableDefaults, 0,
     nullptr},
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
