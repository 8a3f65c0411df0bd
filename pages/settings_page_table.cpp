#include "pages/settings_page_table.h"

#include "core/delay_imports/axivaneconfig.h"
#include "core/help_topics.h"
#include "pages/settings_classes.h"

#include <type_traits>

namespace {

using SetNumberFunction = void (*)(CAxvSettingsDlg*, ULONG);

template <class Dialog, NumberSetter setter> constexpr SetNumberFunction SetterOf() {
    if constexpr (setter == NumberSetter::IndexNumber)
        return [](CAxvSettingsDlg* dialog, ULONG number) { static_cast<Dialog*>(dialog)->SetIndexNumber(number); };
    else if constexpr (setter == NumberSetter::ResourceNumber)
        return [](CAxvSettingsDlg* dialog, ULONG number) {
            static_cast<Dialog*>(dialog)->SetResourceNumber(number);
        };
    else if constexpr (setter == NumberSetter::AxisNumber)
        return [](CAxvSettingsDlg* dialog, ULONG number) { dialog->SetAxisNumber(number); };
    else
        return nullptr;
}

// The operations of dialog class Dialog, made by the library's factory New.
template <class Dialog, Dialog*(WINAPI* New)(CWnd*), NumberSetter setter>
constexpr SettingsDialogOperations Operations() {
    constexpr bool takesFlag = std::is_base_of_v<CAxvAppliedSettingsDlg, Dialog>;
    return {
        []() -> CAxvSettingsDlg* { return New(nullptr); },
        SetterOf<Dialog, setter>(),
        [](CAxvSettingsDlg* dialog, ULONG toAllAxes) {
            if constexpr (takesFlag)
                static_cast<Dialog*>(dialog)->OnApplyChanges(toAllAxes);
            else
                static_cast<Dialog*>(dialog)->OnApplyChanges();
        },
        takesFlag,
    };
}

namespace Class = SettingsClass;

constexpr GUID kADCClasses[] = {Class::ADC, Class::Container};
constexpr GUID kAxisConfigurationClasses[] = {Class::AxisConfiguration, Class::Container, Class::Trajectory, Class::Q62xSet, Class::Q61xSet, Class::Q65xSet, Class::TwoAxisSet, Class::AxisConfigurationExtra1, Class::AxisConfigurationExtra2, Class::AxisConfigurationExtra3};
constexpr GUID kBreakpointClasses[] = {Class::BreakpointAndTrigger, Class::Container};
constexpr GUID kFindReferenceClasses[] = {Class::HomeAndIndex, Class::Trajectory, Class::Container};
constexpr GUID kHomeClasses[] = {Class::HomeAndIndex, Class::Trajectory, Class::AxisConfiguration, Class::Container};
constexpr GUID kControlLoopClasses[] = {Class::ControlLoop, Class::AxisConfiguration, Class::Container};
constexpr GUID kDigitalIOClasses[] = {Class::DigitalIO, Class::Container, Class::AxisConfiguration};
constexpr GUID kEncoderClasses[] = {Class::Encoder, Class::Container, Class::AxisConfiguration};
constexpr GUID kGearingClasses[] = {Class::Gearing, Class::Container};
constexpr GUID kIOMappingClasses[] = {Class::AxisSynchronization, Class::AxisDevice1, Class::AxisDevice2, Class::AxisDevice3, Class::AxisDevice4, Class::AxisDevice5, Class::AxisDevice6};
constexpr GUID kControlLoopGroupClasses[] = {Class::ControlLoop, Class::Container};
constexpr GUID kMotionIOClasses[] = {Class::MotionIO, Class::Container, Class::AxisSynchronization};
constexpr GUID kPWMClasses[] = {Class::PWM, Class::Container};
constexpr GUID kAxisConfigurationGroupClasses[] = {Class::AxisConfiguration, Class::Container};
constexpr GUID kMoveConstraintsClasses[] = {Class::Trajectory, Class::AxisConfiguration, Class::Q62xSet, Class::Q61xSet, Class::Q65xSet};
constexpr GUID kTrajectoryClasses[] = {Class::Trajectory, Class::Container, Class::AxisConfiguration};

using enum SettingsPage;
using enum NumberSetter;
using enum ShowForm;
using enum PageLayout;
constexpr bool kYes = true;
constexpr bool kNo = false;

constexpr std::array<SettingsPageRow, kSettingsPageCount> kRows = {{
    {ADC, "CADCSettingsDisplay", "CADCSettingsDlg", 402, 17, nullptr, 7, IndexNumber, kADCClasses, kYes, kNo,
     kNo, BoardAndNumber, Default, {300, 190}, kYes, kYes,
     Operations<CADCSettingsDlg, &CADCSettingsDlg_New, IndexNumber>()},
    {AxisConfiguration, "CAxisConfigurationDisplay", "CAxisConfigurationDlg", 377, 6, &kTopicAxisConfiguration,
     1, ResourceNumber, kAxisConfigurationClasses, kYes, kYes, kYes, BoardAndNumber, Default, {500, 305}, kYes, kYes,
     Operations<CAxisConfigurationDlg, &CAxisConfigurationDlg_New, ResourceNumber>()},
    {BreakpointAndTrigger, "CBPandHSCSettingsDisplay", "CBPandHSCSettingsDlg", 453, 310,
     &kTopicBreakpointAndTrigger, 12, IndexNumber, kBreakpointClasses, kYes, kYes, kYes, None, Default,
     {480, 220}, kYes, kYes, Operations<CBPandHSCSettingsDlg, &CBPandHSCSettingsDlg_New, IndexNumber>()},
    {Center, "CCenterSettingsDisplay", "CCenterDlg", 429, 302, &kTopicFindCenter, 4, AxisNumber,
     kFindReferenceClasses, kNo, kYes, kYes, BoardOnly, FindReferenceCenter, {385, 390}, kNo, kYes,
     Operations<CCenterDlg, &CCenterDlg_New, AxisNumber>()},
    {ControlLoop, "CControlLoopDisplay", "CControlLoop", 382, 33127, &kTopicControlLoop, 11, IndexNumber,
     kControlLoopClasses, kYes, kYes, kYes, BoardAndNumber, Default, {510, 500}, kYes, kYes,
     Operations<CControlLoop, &CControlLoop_New, IndexNumber>()},
    {DigitalIO, "CDigitalIOSettingsDisplay", "CDigitalIOSettingsDlg", 396, 15, nullptr, 5, IndexNumber,
     kDigitalIOClasses, kYes, kNo, kNo, BoardAndNumber, Default, {425, 410}, kYes, kYes,
     Operations<CDigitalIOSettingsDlg, &CDigitalIOSettingsDlg_New, IndexNumber>()},
    {Encoder, "CEncoderSettingsDisplay", "CEncoderSettingsDlg", 400, 18, nullptr, 8, IndexNumber,
     kEncoderClasses, kYes, kNo, kNo, BoardAndNumber, Default, {305, 305}, kYes, kYes,
     Operations<CEncoderSettingsDlg, &CEncoderSettingsDlg_New, IndexNumber>()},
    {ForwardLimit, "CForwardLimitSettingsDisplay", "CForwardLimitDlg", 425, 70, &kTopicFindForwardLimit, 4,
     AxisNumber, kFindReferenceClasses, kNo, kYes, kYes, BoardOnly, FindReference, {390, 380}, kNo, kYes,
     Operations<CForwardLimitDlg, &CForwardLimitDlg_New, AxisNumber>()},
    {Gearing, "CGearingSettingsDisplay", "CGearingDlg", 398, 16, nullptr, 6, AxisNumber, kGearingClasses, kNo,
     kNo, kNo, BoardAndNumber, Default, {360, 240}, kYes, kYes, Operations<CGearingDlg, &CGearingDlg_New, AxisNumber>()},
    {Home, "CHomeIndexSettingsDisplay", "CHomeDlg", 420, 14, &kTopicFindHome, 4, AxisNumber, kHomeClasses, kNo,
     kYes, kYes, BoardAndNumber, FindReference, {390, 380}, kYes, kYes, Operations<CHomeDlg, &CHomeDlg_New, AxisNumber>()},
    {IOMapping, "CIOMappingDisplay", "CIOMappingDlg", 485, 307, &kTopicSettingsCenter, 0, NoSetter,
     kIOMappingClasses, kYes, kNo, kYes, BoardThenTopic, Default, {580, 435}, kYes, kNo,
     Operations<CIOMappingDlg, &CIOMappingDlg_New, NoSetter>()},
    {Index, "CIndexSettingsDisplay", "CIndexDlg", 421, 69, &kTopicFindIndex, 4, AxisNumber,
     kFindReferenceClasses, kNo, kYes, kYes, BoardOnly, FindReference, {390, 440}, kNo, kYes,
     Operations<CIndexDlg, &CIndexDlg_New, AxisNumber>()},
    {Miscellaneous, "CMiscSettingsDisplay", "CMiscAxisSettings", 388, 12, &kTopicMiscellaneous, 11,
     IndexNumber, kControlLoopGroupClasses, kYes, kYes, kYes, BoardAndNumber, Default, {335, 350}, kYes, kYes,
     Operations<CMiscAxisSettings, &CMiscAxisSettings_New, IndexNumber>()},
    {MotionIO, "CMotionIODisplay", "CAxisSettingsDlg", 379, 10, &kTopicMotionIO, 2, AxisNumber,
     kMotionIOClasses, kNo, kYes, kYes, None, Default, {535, 400}, kYes, kYes,
     Operations<CAxisSettingsDlg, &CAxisSettingsDlg_New, AxisNumber>()},
    {PWM, "CPWMSettingsDisplay", "CPWMSettingsDlg", 404, 19, nullptr, 9, IndexNumber, kPWMClasses, kYes, kNo,
     kNo, BoardAndNumber, Default, {425, 180}, kYes, kYes, Operations<CPWMSettingsDlg, &CPWMSettingsDlg_New, IndexNumber>()},
    {ReverseLimit, "CReverseLimitSettingsDisplay", "CReverseLimit", 427, 81, &kTopicFindReverseLimit, 4,
     AxisNumber, kFindReferenceClasses, kNo, kYes, kYes, BoardOnly, FindReference, {385, 390}, kNo, kYes,
     Operations<CReverseLimit, &CReverseLimit_New, AxisNumber>()},
    {Stepper, "CStepperSettingsDisplay", "CStepperSettingsDlg", 482, 324, &kTopicStepperSettings, 1,
     ResourceNumber, kAxisConfigurationGroupClasses, kYes, kYes, kYes, BoardAndNumber, Default, {350, 255}, kYes, kYes,
     Operations<CStepperSettingsDlg, &CStepperSettingsDlg_New, ResourceNumber>()},
    {SinusoidalCommutation, "CSinusoidalCommutationDisplay", "CSinusoidalCommutationDlg", 447, 308,
     &kTopicSinusoidalCommutation, 1, ResourceNumber, kAxisConfigurationGroupClasses, kYes, kYes, kYes, BoardAndNumber,
     Default, {500, 390}, kYes, kYes,
     Operations<CSinusoidalCommutationDlg, &CSinusoidalCommutationDlg_New, ResourceNumber>()},
    {Filter, "CStictionSettingsDisplay", "CStictionSettingsDlg", 451, 309, &kTopicStaticFriction, 11,
     IndexNumber, kControlLoopGroupClasses, kYes, kYes, kYes, BoardAndNumber, Default, {440, 420}, kYes, kYes,
     Operations<CStictionSettingsDlg, &CStictionSettingsDlg_New, IndexNumber>()},
    {MoveConstraints, "CTrajectorySettingsDisplay", "CTrajSettingsDlg", 390, 542, &kTopicMoveConstraints, 3,
     AxisNumber, kMoveConstraintsClasses, kNo, kYes, kYes, BoardAndNumber, Default, {520, 200}, kYes, kYes,
     Operations<CTrajSettingsDlg, &CTrajSettingsDlg_New, AxisNumber>()},
    {TrajectorySettings, "CTrajectorySettingsDisplay2", "CTrajSettingsDlg2", 481, 13,
     &kTopicTrajectorySettings, 3, AxisNumber, kTrajectoryClasses, kNo, kYes, kYes, BoardAndNumber, Default, {390, 440},
     kYes, kYes, Operations<CTrajSettingsDlg2, &CTrajSettingsDlg2_New, AxisNumber>()},
}};

constexpr bool RowsInOrder() {
    for (size_t i = 0; i < kRows.size(); ++i)
        if (static_cast<size_t>(kRows[i].page) != i)
            return false;
    return true;
}
static_assert(RowsInOrder(), "a row stands at the place of its page");

} // namespace

const std::array<SettingsPageRow, kSettingsPageCount>& SettingsPages() {
    return kRows;
}

const SettingsPageRow& SettingsPageRowOf(SettingsPage page) {
    return kRows[static_cast<size_t>(page)];
}
