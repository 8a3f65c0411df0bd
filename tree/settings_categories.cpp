#include "tree/settings_categories.h"

#include "core/help_topics.h"
#include "delay_load/axvinit.h"
#include "delay_load/quellant32.h"
#include "store/obs_pointers.h"
#include "store/store_ids.h"
#include "tree/axis_configuration.h"
#include "tree/board_types.h"
#include "utility/guid_text.h"

#include <memory>

namespace {

// By SettingsCategory.
const SettingsCategoryRow kCategories[] = {
    // CAxisConfiguration
    {&kTopicAxisConfiguration,
     129,
     0x58C0004C,
     true,
     {GuidFromText("{D3135C61-81B1-4FB9-8688-F5BBBBD66B3A}"),
      GuidFromText("{9D68FEF4-2362-4707-ABEC-C550E3DB3CCA}"),
      GuidFromText("{7E4A0C91-83AB-4168-86D6-6DBA1C5E761E}"),
      GuidFromText("{8582D643-40BF-4380-9217-13A40C054183}"),
      GuidFromText("{3781B74E-0329-4988-8CB5-51F07F443343}"),
      GuidFromText("{8F79C3F4-D1BB-45B9-8879-A1EA06A16150}"),
      GuidFromText("{97DD299C-4ED5-4B81-9347-4FE5EA37264E}"),
      GuidFromText("{2D2FD226-A9FC-417C-BB71-FE2DD971A54A}"),
      GuidFromText("{D5AEA7B7-E336-43DF-83B0-2E99A8B5A500}")}},
    // CAxisSettings
    {&kTopicMotionIO,
     241,
     0x58C000FF,
     true,
     {GuidFromText("{679F3D84-DB84-4641-A886-3841C6BA250A}"),
      GuidFromText("{B5B54F7D-9FFD-458E-BC69-A2AAB3465CF4}"),
      GuidFromText("{EEDD6168-51CB-48A5-AEC4-F6230CC7B948}"),
      GuidFromText("{B3D76613-C4AD-4081-AE90-7B060DE4F9EF}"),
      GuidFromText("{54C22566-88EB-45A6-BC26-851134DE9DF5}"),
      GuidFromText("{D5271E5F-C676-4607-B54E-75725C427499}"),
      GuidFromText("{349092A6-2070-4FE0-8045-85693C6310D2}"),
      GuidFromText("{DB615015-72AB-40BB-9B47-5052A4622FE0}"),
      GuidFromText("{BE9C57FD-156E-46F9-BFFC-DE4FF5C76553}")}},
    // CCaptureAndCompareSettings
    {&kTopicBreakpointAndTrigger,
     135,
     0x58C00010,
     false,
     {GuidFromText("{B79427AD-42D0-4EA3-9858-3C45A5C577AD}"),
      GuidFromText("{9371042B-8691-4F8C-8A29-DBE828975AD4}"),
      GuidFromText("{4E2E13E5-4DD7-499F-88CF-BE474B3BAF86}"),
      GuidFromText("{36E2D93A-DA57-4E31-B4D6-69492F4654CB}"),
      GuidFromText("{097C8750-7948-4250-B61A-9BAE3834B100}"),
      GuidFromText("{D5271E5F-C676-4607-B54E-75725C427499}"),
      GuidFromText("{BD8EB594-F628-4946-A1A6-AF1F1D6467F5}"),
      GuidFromText("{A47211E7-F306-4DF3-8241-0969CBBE1FB8}"),
      GuidFromText("{BF4551E7-6CA6-4EE4-90BD-D3E36C26F1E9}")}},
    // CControlLoopSettings
    {&kTopicControlLoop,
     249,
     0x58C0005E,
     false,
     {GuidFromText("{B79427AD-42D0-4EA3-9858-3C45A5C577AD}"),
      GuidFromText("{9371042B-8691-4F8C-8A29-DBE828975AD4}"),
      GuidFromText("{4E2E13E5-4DD7-499F-88CF-BE474B3BAF86}"),
      GuidFromText("{36E2D93A-DA57-4E31-B4D6-69492F4654CB}"),
      GuidFromText("{097C8750-7948-4250-B61A-9BAE3834B100}"),
      GuidFromText("{D5271E5F-C676-4607-B54E-75725C427499}"),
      GuidFromText("{BD8EB594-F628-4946-A1A6-AF1F1D6467F5}"),
      GuidFromText("{A47211E7-F306-4DF3-8241-0969CBBE1FB8}"),
      GuidFromText("{BF4551E7-6CA6-4EE4-90BD-D3E36C26F1E9}")}},
    // CDigitalIOSettings
    {&kTopicDigitalIOSettings,
     134,
     0x58C00020,
     false,
     {GuidFromText("{E2453EA6-BA7C-4605-AF7B-22C498F2BE1E}"),
      GuidFromText("{CF787C58-7AC1-48CE-BE41-8DD62E30AEB2}"),
      GuidFromText("{CE56E344-E925-48C2-B771-F2910BF4C641}"),
      GuidFromText("{9C2C1515-C36E-475B-848E-01C78E57727A}"),
      GuidFromText("{918C71EF-7F9E-4E45-82E3-CA1E7439E007}"),
      GuidFromText("{D5271E5F-C676-4607-B54E-75725C427499}"),
      GuidFromText("{F79171F7-8C22-4E26-A8AC-FFE89547067A}"),
      GuidFromText("{842333F9-BFE1-4D3F-BB57-60757BEFC484}"),
      GuidFromText("{30079180-15D2-4F0F-B753-1D1A231EB516}")}},
    // CADCSettings
    {&kTopicADCSettings,
     137,
     0x58C0001A,
     false,
     {GuidFromText("{C398F6A9-F3E9-4F92-9524-32F17A2D23FD}"),
      GuidFromText("{B592B4F5-1122-49FE-A61A-5E72572CCED9}"),
      GuidFromText("{F7238422-9500-4454-9FBE-D5874AEC3FE3}"),
      GuidFromText("{3EF8E8EB-3804-42EA-85A9-D2D998A5EC58}"),
      GuidFromText("{41CB07A4-81CE-4FD6-8168-3379C2E86426}"),
      GuidFromText("{92A3AA05-E14E-478C-A83E-B35EEE34A871}"),
      GuidFromText("{332420F5-4972-469E-90C3-2C93755081A6}"),
      GuidFromText("{AA64D43D-CE98-4260-93BA-A5BAB627E744}"),
      GuidFromText("{4D266044-D142-44E7-975F-CC012276A94D}")}},
    // CEncoderSettings
    {&kTopicEncoderSettings,
     136,
     0x58C0001A,
     false,
     {GuidFromText("{8E4604F7-6052-4F90-BC24-538C455C1C16}"),
      GuidFromText("{693BAB2F-AEB1-47A2-8C29-557BBAC843F7}"),
      GuidFromText("{C3E4EA63-4F3B-4E08-A063-33A7B747E16A}"),
      GuidFromText("{72EB3129-5519-4B19-9A2B-43BF9283A385}"),
      GuidFromText("{C744D3F9-D839-45C9-A63D-B8A9A99226F7}"),
      GuidFromText("{D5271E5F-C676-4607-B54E-75725C427499}"),
      GuidFromText("{D17261E5-376D-4307-881A-53A3F5EC0BEC}"),
      GuidFromText("{B6BC2761-2EF8-4DE7-A205-C14EDEFEC16D}"),
      GuidFromText("{30079180-15D2-4F0F-B753-1D1A231EB516}")}},
    // CGearingSettings
    {&kTopicGearingSettings,
     133,
     0x58C0002B,
     false,
     {GuidFromText("{6D9BD58C-37C0-4B64-9BDC-0119C7591178}"),
      GuidFromText("{4CCDCBF4-C04D-4A67-910B-79C20E95FDF5}"),
      GuidFromText("{FE62D86B-D26E-4D52-98D1-F8467633D769}"),
      GuidFromText("{2C3D4BF9-2CA8-4F5C-8CAF-DF54578A8600}"),
      GuidFromText("{FE704536-DBBF-40AD-8015-1C37EA2283D5}"),
      GuidFromText("{D5271E5F-C676-4607-B54E-75725C427499}"),
      GuidFromText("{537B1F10-D3AD-4D5C-9C25-B7F6D155B371}"),
      GuidFromText("{7B21BA25-7A18-41CD-84A2-8B654ED192CC}"),
      GuidFromText("{51B6B4A2-B7E9-49A6-AFFC-0CDF6E9DD9B2}")}},
    // CHomeIndexSettings
    {&kTopicFindIndex,
     132,
     0x58C0003B,
     true,
     {GuidFromText("{3995F2D9-F30B-4B53-9272-196CC578722D}"),
      GuidFromText("{E36EB5B1-2989-44EC-9C88-67C180AD987E}"),
      GuidFromText("{0337C2BC-EAB3-4FE6-A3C5-1D937FB12F3F}"),
      GuidFromText("{68E792BB-4156-4137-9420-BC136EB30CDA}"),
      GuidFromText("{30C62ECA-96D0-4766-8646-B627E0874C4D}"),
      GuidFromText("{D5271E5F-C676-4607-B54E-75725C427499}"),
      GuidFromText("{57DAA3C0-195C-49A1-99DC-34BC68ABF041}"),
      GuidFromText("{66FA2B89-0935-4021-8C71-A8E06C48E117}"),
      GuidFromText("{FB46A7E2-836D-42A8-80A3-6FEF76F0988F}")}},
};

const ItemViewRow kADCView = {PageClass::CADCSettingsDisplay,
                              GuidFromText("{535EB6ED-849E-4841-B273-17C927CA6250}"), 17, 117};
const ItemViewRow kMotionIOView = {PageClass::CMotionIODisplay,
                                   GuidFromText("{E5CE3E9C-4A5B-431B-9C1E-577D2B657B53}"), 10, 138};
const ItemViewRow kMiscellaneousView = {PageClass::CMiscSettingsDisplay,
                                        GuidFromText("{809FD6CF-BA91-46B8-8F62-61E59A268CA9}"), 12, 137};
const ItemViewRow kBreakpointView = {PageClass::CBPandHSCSettingsDisplay,
                                     GuidFromText("{FBC56AD5-41FD-40C4-AF68-EBFF995370A4}"), 310, 794};
const ItemViewRow kControlLoopView = {PageClass::CControlLoopDisplay,
                                      GuidFromText("{B049F080-B3F2-4960-9304-168DAB479AB5}"), 33127, 131};
const ItemViewRow kFilterView = {PageClass::CStictionSettingsDisplay,
                                 GuidFromText("{DBC8C62F-4D60-423F-A834-AD3DB9CD8D9F}"), 309, 793};
// The Miscellaneous page under another title.
const ItemViewRow kTorqueView = {PageClass::CMiscSettingsDisplay,
                                 GuidFromText("{809FD6CF-BA91-46B8-8F62-61E59A268CA9}"), 323, 137};
const ItemViewRow kDigitalIOView = {PageClass::CDigitalIOSettingsDisplay,
                                    GuidFromText("{2E75EE57-6BF4-4481-8DD1-270852D42722}"), 15, 132};
const ItemViewRow kEncoderView = {PageClass::CEncoderSettingsDisplay,
                                  GuidFromText("{D2BB4F26-EBA1-4147-8088-2EE1C78BB050}"), 18, 133};
const ItemViewRow kGearingView = {PageClass::CGearingSettingsDisplay,
                                  GuidFromText("{79172321-299D-4F88-B7C5-496B596B9F1D}"), 16, 134};
const ItemViewRow kHomeView = {PageClass::CHomeIndexSettingsDisplay,
                               GuidFromText("{D1F346A3-552A-4504-9109-796AE3512E19}"), 14, 135};
const ItemViewRow kIndexView = {PageClass::CIndexSettingsDisplay,
                                GuidFromText("{9503A55D-C828-40BF-8FAB-B0CE08385BEE}"), 69, 780};
const ItemViewRow kForwardLimitView = {PageClass::CForwardLimitSettingsDisplay,
                                       GuidFromText("{84EDDAB4-4419-4E43-B44C-708E2148FA8A}"), 70, 781};
const ItemViewRow kReverseLimitView = {PageClass::CReverseLimitSettingsDisplay,
                                       GuidFromText("{881C9747-2D14-4A6C-A9E7-20E73696B528}"), 81, 783};
const ItemViewRow kCenterView = {PageClass::CCenterSettingsDisplay,
                                 GuidFromText("{72F8E760-6252-4A71-AC47-A5A43A180CCA}"), 302, 782};

// The controller type 8, whose Filter Settings page belongs to the settings number 1 only.
constexpr ULONG kFilterOnFirstOnly = 8;

ULONG DriverFamily(ULONG boardId) {
    ULONG family = 0;
    quel_get_motion_board_info(static_cast<BYTE>(boardId), QUEL_INFO_DRIVER_FAMILY, &family);
    return family;
}

} // namespace

const SettingsCategoryRow& SettingsCategoryOf(SettingsCategory category) {
    return kCategories[static_cast<size_t>(category)];
}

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
    if (IsControllerBoardType(m_boardType))
        return {kMotionIOView, kMiscellaneousView};
    return {kMotionIOView};
}

std::vector<ItemViewRow> CCaptureAndCompareSettings::OfferedViews() {
    return {kBreakpointView};
}

HRESULT CControlLoopSettings::Initialize(const GUID* objectId, IobsObject* object,
                                         IobsConfiguration* configuration, IobHost* host,
                                         CobProvider* provider) {
    m_settingsNumber = ReadNumber(object, Row().numberAttribute);
    CMotionItemUI::Initialize(objectId, object, configuration, host, provider);
    ReadTorqueFlag();
    GetBoardID();
    AXVInit_Open();
    m_controllerType = 0;
    const LONG status = AXVInit_GetBoardAttribute(m_boardId, 0, AXVINIT_DEVICE_KIND, &m_controllerType);
    AXVInit_Close();
    if (m_controllerType == AXVINIT_KIND_LUMORA)
        m_filter = DriverFamily(m_boardId) == QUEL_FAMILY_1000 && m_settingsNumber == 1;
    else if (m_controllerType == kFilterOnFirstOnly)
        m_filter = m_settingsNumber == 1;
    else
        m_filter = 1;
    if (status < 0)
        m_subId = 0;
    return status;
}

// Below a settings container the torque settings are not the control loop's; the sub-id comes from
// the parent too.
void CControlLoopSettings::ReadTorqueFlag() {
    struct Release {
        void operator()(CMotionItemUI* item) const { static_cast<IobItemUI3*>(item)->Release(); }
    };
    std::unique_ptr<CMotionItemUI, Release> parent{GetParentItem()};
    if (!parent)
        return;
    m_subId = parent->SubId();
    IobsObject* bound = nullptr;
    if (FAILED(parent->GetBoundObject(&bound)) || !bound)
        return;
    const IobsObjectPtr parentObject(bound);
    bound->Release();
    m_torque = parentObject.GetClass().GetID() == StoreClass::SettingsContainer ? 0 : 1;
}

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
    const HRESULT hr = CSettingsCategory::Initialize(objectId, object, configuration, host, provider);
    if (SUCCEEDED(hr))
        GetBoardID();
    return hr;
}

std::vector<ItemViewRow> CHomeIndexSettings::OfferedViews() {
    std::vector<ItemViewRow> rows;
    if (DriverFamily(m_boardId) != QUEL_FAMILY_1000)
        rows.push_back(kHomeView);
    rows.insert(rows.end(), {kIndexView, kForwardLimitView, kReverseLimitView, kCenterView});
    return rows;
}
