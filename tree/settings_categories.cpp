/*
 * Supplies the constants, load-time command registration and page choice of the settings
 * categories. A class reaches its row of kCategories through SettingsCategoryOf, and the shared
 * pattern draws the help topic, category code, number attribute and command GUIDs from that row.
 * Most of the classes offer a fixed list of pages; the motion I/O, control-loop and home-and-index
 * items choose by state that must be in place before OfferedViews is called. Several rows share a
 * command GUID or a number attribute, so neither identifies a category by itself.
 */
#include "tree/settings_categories.h"

#include "core/help_topics.h"
#include "delay_load/axvinit.h"
#include "delay_load/quellant32.h"
#include "store/obs_pointers.h"
#include "store/store_ids.h"
#include "tree/axis_configuration.h"
#include "tree/board_types.h"
#include "tree/shared_views.h"
#include "utility/guid_text.h"

namespace {

// The Save to All Axes of the categories that have one.
constexpr GUID kCategorySaveToAllAxes = GuidFromText("{D5271E5F-C676-4607-B54E-75725C427499}");

// By SettingsCategory.
const SettingsCategoryRow kCategories[] = {
    // CAxisConfiguration
    {
        .topic = &kTopicAxisConfiguration,
        .category = 129,
        .numberAttribute = 0x58C0004C,
        .relaysRename = true,
        .commands =
            {
                .initializeDevice = GuidFromText("{D3135C61-81B1-4FB9-8688-F5BBBBD66B3A}"),
                .changeCurrentSettings = GuidFromText("{9D68FEF4-2362-4707-ABEC-C550E3DB3CCA}"),
                .importSettings = GuidFromText("{7E4A0C91-83AB-4168-86D6-6DBA1C5E761E}"),
                .exportSettings = GuidFromText("{8582D643-40BF-4380-9217-13A40C054183}"),
                .save = GuidFromText("{3781B74E-0329-4988-8CB5-51F07F443343}"),
                .saveToAllAxes = GuidFromText("{8F79C3F4-D1BB-45B9-8879-A1EA06A16150}"),
                .refresh = GuidFromText("{97DD299C-4ED5-4B81-9347-4FE5EA37264E}"),
                .resetToDefaults = GuidFromText("{2D2FD226-A9FC-417C-BB71-FE2DD971A54A}"),
                .rename = GuidFromText("{D5AEA7B7-E336-43DF-83B0-2E99A8B5A500}"),
            },
    },
    // CAxisSettings
    {
        .topic = &kTopicMotionIO,
        .category = 241,
        .numberAttribute = 0x58C000FF,
        .relaysRename = true,
        .commands =
            {
                .initializeDevice = GuidFromText("{679F3D84-DB84-4641-A886-3841C6BA250A}"),
                .changeCurrentSettings = GuidFromText("{B5B54F7D-9FFD-458E-BC69-A2AAB3465CF4}"),
                .importSettings = GuidFromText("{EEDD6168-51CB-48A5-AEC4-F6230CC7B948}"),
                .exportSettings = GuidFromText("{B3D76613-C4AD-4081-AE90-7B060DE4F9EF}"),
                .save = GuidFromText("{54C22566-88EB-45A6-BC26-851134DE9DF5}"),
                .saveToAllAxes = kCategorySaveToAllAxes,
                .refresh = GuidFromText("{349092A6-2070-4FE0-8045-85693C6310D2}"),
                .resetToDefaults = GuidFromText("{DB615015-72AB-40BB-9B47-5052A4622FE0}"),
                .rename = GuidFromText("{BE9C57FD-156E-46F9-BFFC-DE4FF5C76553}"),
            },
    },
    // CCaptureAndCompareSettings
    {
        .topic = &kTopicBreakpointAndTrigger,
        .category = 135,
        .numberAttribute = 0x58C00010,
        .relaysRename = false,
        .commands = WithSaveToAllAxes(kAxisCommandIds, kCategorySaveToAllAxes),
    },
    // CControlLoopSettings
    {
        .topic = &kTopicControlLoop,
        .category = 249,
        .numberAttribute = 0x58C0005E,
        .relaysRename = false,
        .commands = WithSaveToAllAxes(kAxisCommandIds, kCategorySaveToAllAxes),
    },
    // CDigitalIOSettings
    {
        .topic = &kTopicDigitalIOSettings,
        .category = 134,
        .numberAttribute = 0x58C00020,
        .relaysRename = false,
        .commands =
            {
                .initializeDevice = GuidFromText("{E2453EA6-BA7C-4605-AF7B-22C498F2BE1E}"),
                .changeCurrentSettings = GuidFromText("{CF787C58-7AC1-48CE-BE41-8DD62E30AEB2}"),
                .importSettings = GuidFromText("{CE56E344-E925-48C2-B771-F2910BF4C641}"),
                .exportSettings = GuidFromText("{9C2C1515-C36E-475B-848E-01C78E57727A}"),
                .save = GuidFromText("{918C71EF-7F9E-4E45-82E3-CA1E7439E007}"),
                .saveToAllAxes = kCategorySaveToAllAxes,
                .refresh = GuidFromText("{F79171F7-8C22-4E26-A8AC-FFE89547067A}"),
                .resetToDefaults = GuidFromText("{842333F9-BFE1-4D3F-BB57-60757BEFC484}"),
                .rename = GuidFromText("{30079180-15D2-4F0F-B753-1D1A231EB516}"),
            },
    },
    // CADCSettings
    {
        .topic = &kTopicADCSettings,
        .category = 137,
        .numberAttribute = 0x58C0001A,
        .relaysRename = false,
        .commands =
            {
                .initializeDevice = GuidFromText("{C398F6A9-F3E9-4F92-9524-32F17A2D23FD}"),
                .changeCurrentSettings = GuidFromText("{B592B4F5-1122-49FE-A61A-5E72572CCED9}"),
                .importSettings = GuidFromText("{F7238422-9500-4454-9FBE-D5874AEC3FE3}"),
                .exportSettings = GuidFromText("{3EF8E8EB-3804-42EA-85A9-D2D998A5EC58}"),
                .save = GuidFromText("{41CB07A4-81CE-4FD6-8168-3379C2E86426}"),
                .saveToAllAxes = GuidFromText("{92A3AA05-E14E-478C-A83E-B35EEE34A871}"),
                .refresh = GuidFromText("{332420F5-4972-469E-90C3-2C93755081A6}"),
                .resetToDefaults = GuidFromText("{AA64D43D-CE98-4260-93BA-A5BAB627E744}"),
                .rename = GuidFromText("{4D266044-D142-44E7-975F-CC012276A94D}"),
            },
    },
    // CEncoderSettings
    {
        .topic = &kTopicEncoderSettings,
        .category = 136,
        .numberAttribute = 0x58C0001A,
        .relaysRename = false,
        .commands =
            {
                .initializeDevice = GuidFromText("{8E4604F7-6052-4F90-BC24-538C455C1C16}"),
                .changeCurrentSettings = GuidFromText("{693BAB2F-AEB1-47A2-8C29-557BBAC843F7}"),
                .importSettings = GuidFromText("{C3E4EA63-4F3B-4E08-A063-33A7B747E16A}"),
                .exportSettings = GuidFromText("{72EB3129-5519-4B19-9A2B-43BF9283A385}"),
                .save = GuidFromText("{C744D3F9-D839-45C9-A63D-B8A9A99226F7}"),
                .saveToAllAxes = kCategorySaveToAllAxes,
                .refresh = GuidFromText("{D17261E5-376D-4307-881A-53A3F5EC0BEC}"),
                .resetToDefaults = GuidFromText("{B6BC2761-2EF8-4DE7-A205-C14EDEFEC16D}"),
                .rename = GuidFromText("{30079180-15D2-4F0F-B753-1D1A231EB516}"),
            },
    },
    // CGearingSettings
    {
        .topic = &kTopicGearingSettings,
        .category = 133,
        .numberAttribute = 0x58C0002B,
        .relaysRename = false,
        .commands =
            {
                .initializeDevice = GuidFromText("{6D9BD58C-37C0-4B64-9BDC-0119C7591178}"),
                .changeCurrentSettings = GuidFromText("{4CCDCBF4-C04D-4A67-910B-79C20E95FDF5}"),
                .importSettings = GuidFromText("{FE62D86B-D26E-4D52-98D1-F8467633D769}"),
                .exportSettings = GuidFromText("{2C3D4BF9-2CA8-4F5C-8CAF-DF54578A8600}"),
                .save = GuidFromText("{FE704536-DBBF-40AD-8015-1C37EA2283D5}"),
                .saveToAllAxes = kCategorySaveToAllAxes,
                .refresh = GuidFromText("{537B1F10-D3AD-4D5C-9C25-B7F6D155B371}"),
                .resetToDefaults = GuidFromText("{7B21BA25-7A18-41CD-84A2-8B654ED192CC}"),
                .rename = GuidFromText("{51B6B4A2-B7E9-49A6-AFFC-0CDF6E9DD9B2}"),
            },
    },
    // CHomeIndexSettings
    {
        .topic = &kTopicFindIndex,
        .category = 132,
        .numberAttribute = 0x58C0003B,
        .relaysRename = true,
        .commands =
            {
                .initializeDevice = GuidFromText("{3995F2D9-F30B-4B53-9272-196CC578722D}"),
                .changeCurrentSettings = GuidFromText("{E36EB5B1-2989-44EC-9C88-67C180AD987E}"),
                .importSettings = GuidFromText("{0337C2BC-EAB3-4FE6-A3C5-1D937FB12F3F}"),
                .exportSettings = GuidFromText("{68E792BB-4156-4137-9420-BC136EB30CDA}"),
                .save = GuidFromText("{30C62ECA-96D0-4766-8646-B627E0874C4D}"),
                .saveToAllAxes = kCategorySaveToAllAxes,
                .refresh = GuidFromText("{57DAA3C0-195C-49A1-99DC-34BC68ABF041}"),
                .resetToDefaults = GuidFromText("{66FA2B89-0935-4021-8C71-A8E06C48E117}"),
                .rename = GuidFromText("{FB46A7E2-836D-42A8-80A3-6FEF76F0988F}"),
            },
    },
};

// The controller type 8, whose Filter Settings page belongs to the settings number 1 only.
constexpr ULONG kFilterOnFirstOnly = 8;

// Asks the driver library for the family of a board. The call's status is not looked at: family
// starts at 0, so a call that writes nothing answers 0. Only the low 8 bits of the board ID are
// passed on, so an ID must lie in 0 to 255; 257 would ask about board 1.
ULONG DriverFamily(ULONG boardId) {
    ULONG family = 0;
    quel_get_motion_board_info(static_cast<BYTE>(boardId), QUEL_INFO_DRIVER_FAMILY, &family);
    return family;
}

} // namespace

const SettingsCategoryRow& SettingsCategoryOf(SettingsCategory category) {
    // The enumerator's value is the index, with no range check, so the rows must stand in the
    // order of SettingsCategory. Encoder, for example, has the value 6 and gets the seventh row,
    // with category 136 and number attribute 0x58C0001A. A category inserted in the enumeration
    // needs its row at the same position, or each later class reads its neighbour's constants.
    return kCategories[static_cast<size_t>(category)];
}

// These definitions exist for their side effect: initialising each flag runs BuildCommandTable
// when the module loads, which turns the class's row into commands and inserts them. They must
// stay below kCategories, because explicit specialisations are initialised in the order of their
// definitions within a source file, and a row has to be complete before it is read. A new category
// class needs its own definition here.
template <>
const bool
    CSettingsCategory<CAxisConfiguration>::s_commandTableBuilt = CAxisConfiguration::BuildCommandTable();
template <>
const bool CSettingsCategory<CADCSettings>::s_commandTableBuilt = CADCSettings::BuildCommandTable();
template <>
const bool CSettingsCategory<CAxisSettings>::s_commandTableBuilt = CAxisSettings::BuildCommandTable();
template <>
const bool CSettingsCategory<CCaptureAndCompareSettings>::s_commandTableBuilt =
    CCaptureAndCompareSettings::BuildCommandTable();
template <>
const bool
    CSettingsCategory<CControlLoopSettings>::s_commandTableBuilt = CControlLoopSettings::BuildCommandTable();
template <>
const bool
    CSettingsCategory<CDigitalIOSettings>::s_commandTableBuilt = CDigitalIOSettings::BuildCommandTable();
template <>
const bool CSettingsCategory<CEncoderSettings>::s_commandTableBuilt = CEncoderSettings::BuildCommandTable();
template <>
const bool CSettingsCategory<CGearingSettings>::s_commandTableBuilt = CGearingSettings::BuildCommandTable();
template <>
const bool
    CSettingsCategory<CHomeIndexSettings>::s_commandTableBuilt = CHomeIndexSettings::BuildCommandTable();

std::vector<ItemViewRow> CADCSettings::OfferedViews() {
    return {kADCView};
}

std::vector<ItemViewRow> CAxisSettings::OfferedViews() {
    // Tests m_boardType as it stands at the time of the call; nothing here reads it from the
    // board.
    if (IsControllerBoardType(m_boardType))
        return {kMotionIOView, kMiscellaneousView};
    return {kMotionIOView};
}

std::vector<ItemViewRow> CCaptureAndCompareSettings::OfferedViews() {
    return {kBreakpointView};
}

// Replaces the pattern's Initialize and does not call it: the settings number is read here, and
// CMotionItemUI is initialised directly, with its result unused. The board ID has to be fetched
// before the controller type is asked for, and the type and settings number must both be known
// before the filter flag is chosen. What the caller gets back is the status of the controller-type
// read alone.
HRESULT CControlLoopSettings::Initialize(const GUID* objectId, IobsObject* object,
                                         IobsConfiguration* configuration, IobHost* host,
                                         CobProvider* provider) {
    m_settingsNumber = ReadNumber(object, Row().numberAttribute);
    CMotionItemUI::Initialize(objectId, object, configuration, host, provider);
    ReadTorqueFlag();
    GetBoardID();
    AXVInit_Open();
    // Cleared first so that a read that writes nothing leaves 0 and not the type from an earlier
    // call. The read has to stay between the library's open and close.
    m_controllerType = 0;
    const LONG status = AXVInit_GetBoardAttribute(m_boardId, 0, AXVINIT_DEVICE_KIND, &m_controllerType);
    AXVInit_Close();
    // Three cases decide the Filter Settings page. A Lumora controller has it only if its driver
    // family is 1000 and the settings number is 1, so with another family no number gets it. Type
    // 8 looks at the number alone: number 1 gives 1, number 2 gives 0. Other types have it for
    // every number. DriverFamily can be called after AXVInit_Close because it asks the driver
    // library, not the initialization library.
    if (m_controllerType == AXVINIT_KIND_LUMORA)
        m_filter = DriverFamily(m_boardId) == QUEL_FAMILY_1000 && m_settingsNumber == 1;
    else if (m_controllerType == kFilterOnFirstOnly)
        m_filter = m_settingsNumber == 1;
    else
        m_filter = 1;
    // Undoes the sub-id that ReadTorqueFlag took from the parent. A negative status is also a
    // failure as an HRESULT, while 0 or a positive status counts as success and keeps the sub-id.
    if (status < 0)
        m_subId = 0;
    return status;
}

// Below a settings container the torque settings are not the control loop's; the sub-id comes from
// the parent too.
void CControlLoopSettings::ReadTorqueFlag() {
    const CComPtr<CMotionItemUI> parent = GetParentItem();
    if (!parent)
        return;
    // Copied before the parent's object is looked up, so the item has its sub-id even when the
    // parent has no bound object and the method returns early.
    m_subId = parent->SubId();
    IobsObjectPtr parentObject;
    if (FAILED(parent->GetBoundObject(&parentObject)) || !parentObject)
        return;
    // Only a parent whose stored class is the settings container turns the torque page off; with a
    // parent of another class it is on. On the early returns above, m_torque keeps its earlier
    // value, which is 0 in a new item.
    m_torque = parentObject.GetClass().GetID() == StoreClass::SettingsContainer ? 0 : 1;
}

// Uses the two flags that Initialize leaves behind; before it has run both are 0 and only the
// Control Loop page is offered. The order of the pushes is the order of the rows: settings number
// 2 on a type 8 controller below an axis gives Control Loop and Torque, and number 1 gives Control
// Loop, Filter and Torque.
std::vector<ItemViewRow> CControlLoopSettings::OfferedViews() {
    std::vector<ItemViewRow> rows = {kControlLoopView};
    if (m_filter)
        rows.push_back(kFilterView);
    if (m_torque)
        rows.push_back(kTorqueView);
    return rows;
}

std::vector<ItemViewRow> CDigitalIOSettings::OfferedViews() {
    return {kDigitalIOView};
}

std::vector<ItemViewRow> CEncoderSettings::OfferedViews() {
    return {kEncoderView};
}

std::vector<ItemViewRow> CGearingSettings::OfferedViews() {
    return {kGearingView};
}

HRESULT CHomeIndexSettings::Initialize(const GUID* objectId, IobsObject* object,
                                       IobsConfiguration* configuration, IobHost* host,
                                       CobProvider* provider) {
    // The pattern's initialisation comes first, and its failure is returned unchanged without
    // asking for the board ID. After a success the ID is fetched because OfferedViews looks up the
    // driver family with it.
    const HRESULT hr = CSettingsCategory::Initialize(objectId, object, configuration, host, provider);
    if (SUCCEEDED(hr))
        GetBoardID();
    return hr;
}

std::vector<ItemViewRow> CHomeIndexSettings::OfferedViews() {
    std::vector<ItemViewRow> rows;
    // The Home page goes in before the others, so it comes first when present: a board of family
    // 1000 gets four pages starting with Index, another board five starting with Home. A family
    // that could not be read counts by the value DriverFamily answers, and the driver library is
    // asked again on each call.
    if (DriverFamily(m_boardId) != QUEL_FAMILY_1000)
        rows.push_back(kHomeView);
    rows.insert(rows.end(), {kIndexView, kForwardLimitView, kReverseLimitView, kCenterView});
    return rows;
}
