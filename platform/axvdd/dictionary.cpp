// The data dictionary of the driver software: the installed data version of the settings, the store
// classes of its data and the default contents of new objects, handed to the store as one component
// record.
#include <obscomponent.h>
#include <standin/guid_text.h>
#include <standin/kernel32.h>

#include <array>
#include <iterator>

using standin::GuidFromText;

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

// The settings groups that the settings dialogs edit, each with the values its dialogs show.
constexpr GUID kADCSettings = GuidFromText("{77741E9E-A40B-45AD-AA86-0056B8B00342}");
constexpr GUID kAxisConfiguration = GuidFromText("{70C5D5EF-6404-4B54-BD7F-7C936712D82B}");
constexpr GUID kMotionIOSettings = GuidFromText("{B6D4CC8C-B36D-47D3-BA8C-157F2A4B833E}");
constexpr GUID kBreakpointSettings = GuidFromText("{DD56F242-C6A3-4144-908D-4C2AD07B2590}");
constexpr GUID kDigitalIOSettings = GuidFromText("{FA48FC2D-C24A-4DD3-B29B-5EFF7D24CB17}");
constexpr GUID kEncoderSettings = GuidFromText("{4614DADB-3149-447C-93B3-98968A6C72DA}");
constexpr GUID kGearingSettings = GuidFromText("{61AC4B54-18D1-4209-B686-74CEAB3A4426}");
constexpr GUID kHomeIndexSettings = GuidFromText("{6B086F62-F96D-4A7B-85F3-35E13568D9D8}");
constexpr GUID kPWMSettings = GuidFromText("{3842E07E-12A9-48AB-8AA4-D91072CB6523}");
constexpr GUID kTrajectorySettings = GuidFromText("{17536536-6DCD-4D66-A747-4AF32E916F65}");

// The axes and drive devices a settings set lists from data version 8 on. The settings import of a
// software controller expects its axes of the first class on controllers of driver family 1000 and of
// the second on family 3000; the four drive-device classes are the other devices bound to a software
// controller.
constexpr GUID kFamily1000Axis = GuidFromText("{3057D1BB-8FCA-43F1-BF61-8A955FD25279}");
constexpr GUID kFamily3000Axis = GuidFromText("{16C07974-1A47-4C71-B84B-E182AEE583E9}");
constexpr GUID kDriveDevice1 = GuidFromText("{DDBDFA13-FB07-45CE-A0F1-933E36FB0C23}");
constexpr GUID kDriveDevice2 = GuidFromText("{3D8F52F6-3650-4C92-A163-9AED4B68A42A}");
constexpr GUID kDriveDevice3 = GuidFromText("{3D8B0887-3A7B-422B-B7EE-21CA370A9DBC}");
constexpr GUID kDriveDevice4 = GuidFromText("{FF35F729-F5AD-46D7-A40E-44864022514F}");

// The settings object behind an axis's reference 0x20C00019, which takes over seven Motion I/O values
// when settings of the old layout are rebuilt; it belongs to no settings dialog.
constexpr GUID kMotionIoTargetSettings = GuidFromText("{6B0C1E52-3D47-4F0A-9C1B-2E8A5D7F4A07}");

#define BV_TABLE(table)     static_cast<ULONG>(std::size(table)), table
#define BV_MEMBERS(members) static_cast<ULONG>(members.size()), members.data()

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

// An axis or drive device: its number and what it references.
constexpr OBS_ATTRIBUTE_DEFINITION kAxisAttributes[] = {
    {0x58C0001E, L"Axis number"},     {0x20C00013, L"Axis configuration"},
    {0x20C00014, L"Motion I/O"},      {0x20C00015, L"Trajectory"},
    {0x20C00016, L"Find reference"},  {0x20C00017, L"Gearing"},
    {0x20C00018, L"Control loop"},    {0x20C00019, L"Motion I/O target"},
    {0x20C0001A, L"Digital I/O"},     {0x20C0001B, L"ADC"},
    {0x20C0001C, L"Encoder"},         {0x20C0001D, L"PWM"},
    {0x20C00034, L"Synchronization"},
};

constexpr OBS_ATTRIBUTE_DEFINITION kADCAttributes[] = {
    {0x58C0001A, L"Resource number"}, {0x58C00A01, L"Input range"}, {0x68C00A02, L"Filter cutoff"}};
constexpr OBS_ATTRIBUTE_DEFINITION kAxisConfigurationAttributes[] = {
    {0x58C0004C, L"Resource number"},       {0x58C00A01, L"Feedback type"},
    {0x68C00A02, L"Counts per revolution"}, {0x58C00A03, L"Step mode"},
    {0x68C00A04, L"Steps per revolution"},  {0x58C00A05, L"Commutation mode"},
    {0x68C00A06, L"Electrical cycles"}};
constexpr OBS_ATTRIBUTE_DEFINITION kMotionIOAttributes[] = {
    {0x58C000FF, L"Resource number"}, {0x58C00A01, L"Limit polarity"}, {0x58C00A02, L"Inhibit enabled"}};
constexpr OBS_ATTRIBUTE_DEFINITION kBreakpointAttributes[] = {
    {0x58C00010, L"Resource number"}, {0x58C00A01, L"Breakpoint mode"}, {0x58C00A02, L"Trigger source"}};
constexpr OBS_ATTRIBUTE_DEFINITION kControlLoopAttributes[] = {
    {0x58C0005E, L"Resource number"}, {0x68C00A01, L"Proportional gain"}, {0x68C00A02, L"Integral gain"},
    {0x68C00A03, L"Torque limit"},    {0x58C00A04, L"Output mode"},       {0x68C00A05, L"Static friction"},
    {0x68C00A06, L"Filter frequency"}};
constexpr OBS_ATTRIBUTE_DEFINITION kDigitalIOAttributes[] = {
    {0x58C00020, L"Resource number"}, {0x58C00A01, L"Line direction"}, {0x58C00A02, L"Line polarity"}};
constexpr OBS_ATTRIBUTE_DEFINITION kEncoderAttributes[] = {
    {0x58C0001A, L"Resource number"}, {0x58C00A01, L"Encoder filter"}, {0x58C00A02, L"Counts per line"}};
constexpr OBS_ATTRIBUTE_DEFINITION kGearingAttributes[] = {
    {0x58C0002B, L"Resource number"}, {0x68C00A01, L"Gear ratio"}, {0x58C00A02, L"Master axis"}};
constexpr OBS_ATTRIBUTE_DEFINITION kHomeIndexAttributes[] = {
    {0x58C0003B, L"Resource number"},        {0x58C00A01, L"Home search direction"},
    {0x68C00A02, L"Home velocity"},          {0x58C00A03, L"Index search direction"},
    {0x68C00A04, L"Index velocity"},         {0x58C00A05, L"Forward limit enabled"},
    {0x68C00A06, L"Forward limit velocity"}, {0x58C00A07, L"Reverse limit enabled"},
    {0x68C00A08, L"Reverse limit velocity"}, {0x58C00A09, L"Center enabled"},
    {0x68C00A0A, L"Center velocity"}};
constexpr OBS_ATTRIBUTE_DEFINITION kPWMAttributes[] = {
    {0x58C0002B, L"Resource number"}, {0x68C00A01, L"PWM frequency"}, {0x68C00A02, L"Duty cycle"}};
constexpr OBS_ATTRIBUTE_DEFINITION kTrajectoryAttributes[] = {{0x58C000AA, L"Resource number"},
                                                              {0x68C00A01, L"Velocity"},
                                                              {0x68C00A02, L"Acceleration"},
                                                              {0x58C00A03, L"Profile type"},
                                                              {0x68C00A04, L"Jerk"}};
constexpr OBS_ATTRIBUTE_DEFINITION kAxisSynchronizationAttributes[] = {{0x58C00A01, L"Mapped input"},
                                                                       {0x58C00A02, L"Mapped output"}};

// No base class, and the template of every object: the null GUID, written as a constant expression.
constexpr GUID kNone{};

constexpr OBS_CLASS_DEFINITION kClasses[] = {
    {kDataVersionClass, kNone, L"Data version", 0, nullptr},
    {kMotionController, kNone, L"Motion controller", BV_TABLE(kControllerAttributes)},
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
    {kBindableController, kNone, L"Bindable controller", BV_TABLE(kBindableAttributes)},
    {kSettingsContainer, kNone, L"Settings container", BV_TABLE(kContainerAttributes)},
    {kExportableSettings, kNone, L"Exportable settings", BV_TABLE(kExportableAttributes)},
    {kQ62xSettings, kExportableSettings, L"Q62x Series", BV_TABLE(kOldLayoutAttributes)},
    {kQ61xSettings, kExportableSettings, L"Q61x Series", BV_TABLE(kOldLayoutAttributes)},
    {kQ65xSettings, kExportableSettings, L"Q65x Series", BV_TABLE(kOldLayoutAttributes)},
    {kLumoraSettings, kExportableSettings, L"Lumora Series", 0, nullptr},
    {kQ69xSettings, kExportableSettings, L"Q69x Series", 0, nullptr},
    {kTwoAxisSettings, kExportableSettings, L"", BV_TABLE(kOldLayoutAttributes)},
    {kSynchronizationSettings, kNone, L"Synchronization settings", 0, nullptr},
    {kControlLoopSettings, kNone, L"Control loop settings", BV_TABLE(kControlLoopAttributes)},
    {kAxisSynchronizationSettings, kNone, L"Axis synchronization settings",
     BV_TABLE(kAxisSynchronizationAttributes)},
    {kADCSettings, kNone, L"ADC settings", BV_TABLE(kADCAttributes)},
    {kAxisConfiguration, kNone, L"Axis configuration", BV_TABLE(kAxisConfigurationAttributes)},
    {kMotionIOSettings, kNone, L"Motion I/O settings", BV_TABLE(kMotionIOAttributes)},
    {kBreakpointSettings, kNone, L"Breakpoint and trigger settings", BV_TABLE(kBreakpointAttributes)},
    {kDigitalIOSettings, kNone, L"Digital I/O settings", BV_TABLE(kDigitalIOAttributes)},
    {kEncoderSettings, kNone, L"Encoder settings", BV_TABLE(kEncoderAttributes)},
    {kGearingSettings, kNone, L"Gearing settings", BV_TABLE(kGearingAttributes)},
    {kHomeIndexSettings, kNone, L"Home and index settings", BV_TABLE(kHomeIndexAttributes)},
    {kPWMSettings, kNone, L"PWM settings", BV_TABLE(kPWMAttributes)},
    {kTrajectorySettings, kNone, L"Trajectory settings", BV_TABLE(kTrajectoryAttributes)},
    {kFamily1000Axis, kNone, L"Axis", BV_TABLE(kAxisAttributes)},
    {kFamily3000Axis, kNone, L"Axis", BV_TABLE(kAxisAttributes)},
    {kDriveDevice1, kNone, L"Drive device", BV_TABLE(kAxisAttributes)},
    {kDriveDevice2, kNone, L"Drive device", BV_TABLE(kAxisAttributes)},
    {kDriveDevice3, kNone, L"Drive device", BV_TABLE(kAxisAttributes)},
    {kDriveDevice4, kNone, L"Drive device", BV_TABLE(kAxisAttributes)},
    {kMotionIoTargetSettings, kNone, L"Motion I/O target settings", 0, nullptr},
};

// Every new object starts with empty containment lists and no extension handlers.
constexpr OBS_DEFAULT_VALUE kEveryObject[] = {
    {0xEEC0000C, ""},
    {0xEEC001A4, ""},
    {0xE2C0400F, "{}"},
};

// A new controller names no settings set and no further children yet.
constexpr OBS_DEFAULT_VALUE kControllerDefaults[] = {
    {0x20C00014, ""},
    {0x20C00017, ""},
    {0x20C00400, ""},
};

constexpr OBS_DEFAULT_VALUE kExportableDefaults[] = {
    {0xEEC0008B, ""},
};

// The factory defaults of the settings values.
constexpr OBS_DEFAULT_VALUE kADCDefaults[] = {{0x58C00A01, "10"}, {0x68C00A02, "1000"}};
constexpr OBS_DEFAULT_VALUE kAxisConfigurationDefaults[] = {{0x58C00A01, "0"}, {0x68C00A02, "2000"},
                                                            {0x58C00A03, "1"}, {0x68C00A04, "200"},
                                                            {0x58C00A05, "0"}, {0x68C00A06, "4"}};
constexpr OBS_DEFAULT_VALUE kMotionIODefaults[] = {{0x58C00A01, "0"}, {0x58C00A02, "1"}};
constexpr OBS_DEFAULT_VALUE kBreakpointDefaults[] = {{0x58C00A01, "0"}, {0x58C00A02, "0"}};
constexpr OBS_DEFAULT_VALUE kControlLoopDefaults[] = {{0x68C00A01, "10"},  {0x68C00A02, "0"},
                                                      {0x68C00A03, "100"}, {0x58C00A04, "0"},
                                                      {0x68C00A05, "0"},   {0x68C00A06, "500"}};
constexpr OBS_DEFAULT_VALUE kDigitalIODefaults[] = {{0x58C00A01, "0"}, {0x58C00A02, "0"}};
constexpr OBS_DEFAULT_VALUE kEncoderDefaults[] = {{0x58C00A01, "0"}, {0x58C00A02, "4"}};
constexpr OBS_DEFAULT_VALUE kGearingDefaults[] = {{0x68C00A01, "1"}, {0x58C00A02, "1"}};
constexpr OBS_DEFAULT_VALUE kHomeIndexDefaults[] = {
    {0x58C00A01, "0"},  {0x68C00A02, "10"}, {0x58C00A03, "0"},  {0x68C00A04, "5"}, {0x58C00A05, "1"},
    {0x68C00A06, "10"}, {0x58C00A07, "1"},  {0x68C00A08, "10"}, {0x58C00A09, "0"}, {0x68C00A0A, "10"}};
constexpr OBS_DEFAULT_VALUE kPWMDefaults[] = {{0x68C00A01, "20000"}, {0x68C00A02, "50"}};
constexpr OBS_DEFAULT_VALUE kTrajectoryDefaults[] = {
    {0x68C00A01, "100"}, {0x68C00A02, "1000"}, {0x58C00A03, "0"}, {0x68C00A04, "0"}};
constexpr OBS_DEFAULT_VALUE kAxisSynchronizationDefaults[] = {{0x58C00A01, "0"}, {0x58C00A02, "0"}};

constexpr ULONG kContains = 0xEEC0000C;
constexpr ULONG kUsedBy = 0xEEC001A4;
constexpr ULONG kAxisObjects = 0xEEC0008B;
constexpr ULONG kInstanceList = 0xEEC00010;

// A settings set of data version 8 or later comes complete: its axis objects, numbered from 1, each
// with a default object of the settings class behind every settings reference and a container of its
// own, of the settings type its pages watch and holding its default instances, for the Digital I/O,
// ADC, Encoder and PWM settings.
template <size_t N>
constexpr OBS_OBJECT_TEMPLATE Container(const OBS_DEFAULT_VALUE (&values)[N],
                                        const OBS_DEFAULT_MEMBER* instances) {
    return {kNone, static_cast<ULONG>(N), values, 1, instances};
}

constexpr OBS_DEFAULT_VALUE kDigitalIoContainerValues[] = {
    {0x58C00011, "5"}, {0x58C00012, "1"}, {0x5AC00009, "1"}};
constexpr OBS_DEFAULT_VALUE kAdcContainerValues[] = {{0x58C00011, "7"}, {0x58C00012, "1"}, {0x5AC00009, "1"}};
constexpr OBS_DEFAULT_VALUE kEncoderContainerValues[] = {
    {0x58C00011, "8"}, {0x58C00012, "1"}, {0x5AC00009, "1"}};
constexpr OBS_DEFAULT_VALUE kPwmContainerValues[] = {{0x58C00011, "9"}, {0x58C00012, "2"}, {0x5AC00009, "1"}};
constexpr OBS_DEFAULT_MEMBER kDigitalIoInstances[] = {
    {kInstanceList, kDigitalIOSettings, 1, kContains, kUsedBy}};
constexpr OBS_DEFAULT_MEMBER kAdcInstances[] = {{kInstanceList, kADCSettings, 1, kContains, kUsedBy}};
constexpr OBS_DEFAULT_MEMBER kEncoderInstances[] = {{kInstanceList, kEncoderSettings, 1, kContains, kUsedBy}};
constexpr OBS_DEFAULT_MEMBER kPwmInstances[] = {{kInstanceList, kPWMSettings, 2, kContains, kUsedBy}};
constexpr OBS_OBJECT_TEMPLATE kDigitalIoContainer = Container(kDigitalIoContainerValues, kDigitalIoInstances);
constexpr OBS_OBJECT_TEMPLATE kAdcContainer = Container(kAdcContainerValues, kAdcInstances);
constexpr OBS_OBJECT_TEMPLATE kEncoderContainer = Container(kEncoderContainerValues, kEncoderInstances);
constexpr OBS_OBJECT_TEMPLATE kPwmContainer = Container(kPwmContainerValues, kPwmInstances);

constexpr OBS_DEFAULT_MEMBER kAxisSettings[] = {
    {0x20C00013, kAxisConfiguration, 1, kContains, kUsedBy},
    {0x20C00014, kMotionIOSettings, 1, kContains, kUsedBy},
    {0x20C00015, kTrajectorySettings, 1, kContains, kUsedBy},
    {0x20C00016, kHomeIndexSettings, 1, kContains, kUsedBy},
    {0x20C00018, kControlLoopSettings, 1, kContains, kUsedBy},
    {0x20C00019, kMotionIoTargetSettings, 1, kContains, kUsedBy},
    {0x20C0001A, kSettingsContainer, 1, kContains, kUsedBy, &kDigitalIoContainer},
    {0x20C0001B, kSettingsContainer, 1, kContains, kUsedBy, &kAdcContainer},
    {0x20C0001C, kSettingsContainer, 1, kContains, kUsedBy, &kEncoderContainer},
    {0x20C0001D, kSettingsContainer, 1, kContains, kUsedBy, &kPwmContainer},
    {0x20C00017, kGearingSettings, 1, kContains, kUsedBy}, // last: the Q61x series has none
};

constexpr size_t kMostAxes = 8;
constexpr OBS_DEFAULT_VALUE kAxisNumbers[kMostAxes][1] = {
    {{0x58C0001E, "1"}}, {{0x58C0001E, "2"}}, {{0x58C0001E, "3"}}, {{0x58C0001E, "4"}},
    {{0x58C0001E, "5"}}, {{0x58C0001E, "6"}}, {{0x58C0001E, "7"}}, {{0x58C0001E, "8"}},
};

// What axis i (from 0) of a settings set holds: its number and the first `settings` of kAxisSettings.
constexpr std::array<OBS_OBJECT_TEMPLATE, kMostAxes> AxisContents(size_t settings) {
    std::array<OBS_OBJECT_TEMPLATE, kMostAxes> axes{};
    for (size_t i = 0; i < kMostAxes; ++i)
        axes[i] = {kNone, 1, kAxisNumbers[i], static_cast<ULONG>(settings), kAxisSettings};
    return axes;
}
constexpr auto kAxisContents = AxisContents(std::size(kAxisSettings));
constexpr auto kQ61xAxisContents = AxisContents(std::size(kAxisSettings) - 1);

// The axis list of a settings set with N axes, axis i holding contents[i]. A Q62x, Q61x or Q65x set
// has axes of the first axis class: the tree shows a settings set's axes by their class, whatever the
// series, and only a software controller's import compares an axis class with the driver family, which
// is not known when a set is made. A Lumora set comes with no axes; they are bound one by one.
template <size_t N>
constexpr std::array<OBS_DEFAULT_MEMBER, N>
AxisObjects(const std::array<OBS_OBJECT_TEMPLATE, kMostAxes>& contents) {
    static_assert(N <= kMostAxes);
    std::array<OBS_DEFAULT_MEMBER, N> axes{};
    for (size_t i = 0; i < N; ++i)
        axes[i] = {kAxisObjects, kFamily1000Axis, 1, kContains, kUsedBy, &contents[i]};
    return axes;
}
constexpr auto kFourAxisObjects = AxisObjects<4>(kAxisContents);
constexpr auto kQ61xAxisObjects = AxisObjects<4>(kQ61xAxisContents);
constexpr auto kEightAxisObjects = AxisObjects<8>(kAxisContents);

constexpr OBS_DEFAULT_VALUE kFourAxes[] = {{0x58C000A3, "4"}};
constexpr OBS_DEFAULT_VALUE kEightAxes[] = {{0x58C000A3, "8"}};

constexpr OBS_OBJECT_TEMPLATE kTemplates[] = {
    {kNone, BV_TABLE(kEveryObject), 0, nullptr},
    {kMotionController, BV_TABLE(kControllerDefaults), 0, nullptr},
    {kExportableSettings, BV_TABLE(kExportableDefaults), 0, nullptr},
    {kQ62xSettings, BV_TABLE(kFourAxes), BV_MEMBERS(kFourAxisObjects)},
    {kQ61xSettings, BV_TABLE(kFourAxes), BV_MEMBERS(kQ61xAxisObjects)},
    {kQ65xSettings, BV_TABLE(kEightAxes), BV_MEMBERS(kEightAxisObjects)},
    {kADCSettings, BV_TABLE(kADCDefaults), 0, nullptr},
    {kAxisConfiguration, BV_TABLE(kAxisConfigurationDefaults), 0, nullptr},
    {kMotionIOSettings, BV_TABLE(kMotionIODefaults), 0, nullptr},
    {kBreakpointSettings, BV_TABLE(kBreakpointDefaults), 0, nullptr},
    {kControlLoopSettings, BV_TABLE(kControlLoopDefaults), 0, nullptr},
    {kDigitalIOSettings, BV_TABLE(kDigitalIODefaults), 0, nullptr},
    {kEncoderSettings, BV_TABLE(kEncoderDefaults), 0, nullptr},
    {kGearingSettings, BV_TABLE(kGearingDefaults), 0, nullptr},
    {kHomeIndexSettings, BV_TABLE(kHomeIndexDefaults), 0, nullptr},
    {kPWMSettings, BV_TABLE(kPWMDefaults), 0, nullptr},
    {kTrajectorySettings, BV_TABLE(kTrajectoryDefaults), 0, nullptr},
    {kAxisSynchronizationSettings, BV_TABLE(kAxisSynchronizationDefaults), 0, nullptr},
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
