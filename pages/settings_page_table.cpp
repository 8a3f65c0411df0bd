/*
 * Holds the fixed data of the settings pages: one compile-time row for each page, with its
 * template, help topic, watched store classes, behaviour switches and dialog operations. The
 * operations are plain function pointers built from templates, so that one page class can drive
 * dialogs of different types without naming them. A page fetches its row through SettingsPageRowOf
 * and keeps the reference; from then on CSettingsDisplay branches on the row's fields. Rows are
 * found by position, so their order must match the SettingsPage enumeration, which a static_assert
 * checks during the build.
 */
#include "pages/settings_page_table.h"

#include "core/help_topics.h"
#include "delay_load/axivaneconfig.h"
#include "pages/settings_classes.h"

#include <type_traits>

namespace {

using SetNumberFunction = void (*)(CAxvSettingsDlg*, ULONG);

// Gives the function that hands a number to a dialog of class Dialog. The lambdas capture nothing,
// which is what lets them turn into plain function pointers. Because the choice is an if constexpr
// inside a template, only the chosen branch is compiled for a given Dialog, so a class without
// SetResourceNumber can still be used with IndexNumber. For NoSetter the result is null, and
// CSettingsDisplay::SetIndexNumber tests for that before calling.
template <class Dialog, NumberSetter setter> constexpr SetNumberFunction SetterOf() {
    if constexpr (setter == NumberSetter::IndexNumber)
        return [](CAxvSettingsDlg* dialog, ULONG number) {
            // The cast is unchecked. It holds because the dialog passed in was made by the create
            // function of the same row, so a pointer from another row must not reach this
            // function.
            static_cast<Dialog*>(dialog)->SetIndexNumber(number);
        };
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
    // Dialogs derived from CAxvAppliedSettingsDlg are called with the flag for all axes, the
    // others without an argument. The base class decides this at compile time, so a row does not
    // have to state it.
    constexpr bool takesFlag = std::is_base_of_v<CAxvAppliedSettingsDlg, Dialog>;
    // create passes no parent to the factory, since the page becomes the parent later, when
    // BuildView calls Create with the template ID. If the factory returns null, BuildView skips
    // the steps that need a dialog, and setNumber and apply are not called.
    return {
        .create = []() -> CAxvSettingsDlg* { return New(nullptr); },
        .setNumber = SetterOf<Dialog, setter>(),
        .apply =
            [](CAxvSettingsDlg* dialog, ULONG toAllAxes) {
                // The flag arrives as the WPARAM of the apply message, through
                // CSettingsDisplay::OnApplyChanges. For a dialog that takes none it is dropped
                // here, so that caller can pass it in each case without looking at applyTakesFlag.
                if constexpr (takesFlag)
                    static_cast<Dialog*>(dialog)->OnApplyChanges(toAllAxes);
                else
                    static_cast<Dialog*>(dialog)->OnApplyChanges();
            },
        .applyTakesFlag = takesFlag,
    };
}

// The lists from here on say which store classes concern a page: IsIgnoredClass searches the list
// of the page's row and answers true for a class it does not find. For the ADC page, ADCSettings
// is found and so not ignored, while PWMSettings is. The order within a list has no effect. If a
// class the dialog depends on is left out, IsIgnoredClass reports its changes as ignored.
constexpr GUID kADCClasses[] = {StoreClass::ADCSettings, StoreClass::SettingsContainer};
// The longest of the lists, with ten classes. Stepper and SinusoidalCommutation share this page's
// settings type 1 but use the two-class kAxisConfigurationGroupClasses below, so
// TrajectorySettings, for one, is an ignored class for them and not for this page.
constexpr GUID kAxisConfigurationClasses[] = {
    StoreClass::AxisConfiguration,          StoreClass::SettingsContainer,
    StoreClass::TrajectorySettings,         StoreClass::Q62xLogicalDevice,
    StoreClass::Q61xLogicalDevice,          StoreClass::Q65xLogicalDevice,
    StoreClass::TwoAxisLogicalDevice,       SettingsClass::AxisConfigurationExtra1,
    SettingsClass::AxisConfigurationExtra2, SettingsClass::AxisConfigurationExtra3};
constexpr GUID kBreakpointClasses[] = {StoreClass::CaptureAndCompareSettings, StoreClass::SettingsContainer};
// Shared by the Center, ForwardLimit, Index and ReverseLimit rows. An edit here changes what all
// four react to, so a class that matters to just one of them needs a list of its own, as Home has
// below.
constexpr GUID kFindReferenceClasses[] = {StoreClass::HomeIndexSettings, StoreClass::TrajectorySettings,
                                          StoreClass::SettingsContainer};
// The list above plus AxisConfiguration. Home has the same settings type 4 and FindReference
// layout as those four pages, but its row differs in two more ways: it passes the number again
// after a board change and takes its page size from the content.
constexpr GUID kHomeClasses[] = {StoreClass::HomeIndexSettings, StoreClass::TrajectorySettings,
                                 StoreClass::AxisConfiguration, StoreClass::SettingsContainer};
// ControlLoop is the one page of settings type 11 that watches AxisConfiguration as well;
// Miscellaneous and Filter use kControlLoopGroupClasses, which lacks it.
constexpr GUID kControlLoopClasses[] = {StoreClass::ControlLoopSettings, StoreClass::AxisConfiguration,
                                        StoreClass::SettingsContainer};
constexpr GUID kDigitalIOClasses[] = {StoreClass::DigitalIOSettings, StoreClass::SettingsContainer,
                                      StoreClass::AxisConfiguration};
constexpr GUID kEncoderClasses[] = {StoreClass::EncoderSettings, StoreClass::SettingsContainer,
                                    StoreClass::AxisConfiguration};
constexpr GUID kGearingClasses[] = {StoreClass::GearingSettings, StoreClass::SettingsContainer};
// Like kMoveConstraintsClasses, this list lacks SettingsContainer. The device classes are named
// one by one, so a further element of AxisDevices would need its own entry here. The IOMapping row
// has no setter, which keeps the page's settings number at 0, so an apply goes on to commit the
// settings name.
constexpr GUID kIOMappingClasses[] = {StoreClass::AxisSynchronizationSettings,
                                      StoreClass::AxisDevices[0],
                                      StoreClass::AxisDevices[1],
                                      StoreClass::AxisDevices[2],
                                      StoreClass::AxisDevices[3],
                                      StoreClass::AxisDevices[4],
                                      StoreClass::AxisDevices[5]};
constexpr GUID kControlLoopGroupClasses[] = {StoreClass::ControlLoopSettings, StoreClass::SettingsContainer};
// MotionIO and BreakpointAndTrigger are the rows with show None: OnShowWindow returns early for
// them, and their dialog keeps the board ID that BuildView gave it.
constexpr GUID kMotionIOClasses[] = {StoreClass::AxisSettings, StoreClass::SettingsContainer,
                                     StoreClass::AxisSynchronizationSettings};
// PWM belongs with ADC, DigitalIO, Encoder and Gearing. These five rows have no help topic, do not
// record the page window and leave a SettingsNameChanged message without effect.
constexpr GUID kPWMClasses[] = {StoreClass::PWMSettings, StoreClass::SettingsContainer};
constexpr GUID kAxisConfigurationGroupClasses[] = {StoreClass::AxisConfiguration,
                                                   StoreClass::SettingsContainer};
// The MoveConstraints and TrajectorySettings pages share settings type 3, and both watch
// TrajectorySettings and AxisConfiguration. This list adds three logical device classes, which
// stand in kAlwaysWatchedClasses too, and has no SettingsContainer, which the trajectory list has.
constexpr GUID kMoveConstraintsClasses[] = {StoreClass::TrajectorySettings, StoreClass::AxisConfiguration,
                                            StoreClass::Q62xLogicalDevice, StoreClass::Q61xLogicalDevice,
                                            StoreClass::Q65xLogicalDevice};
constexpr GUID kTrajectoryClasses[] = {StoreClass::TrajectorySettings, StoreClass::SettingsContainer,
                                       StoreClass::AxisConfiguration};

using enum SettingsPage;
using enum NumberSetter;
using enum ShowForm;
using enum PageLayout;

// Some fields depend on each other. The setter is given twice, as the field BuildView tests and as
// the template argument that builds setNumber, and the two must agree. Rows with the AxisNumber
// setter have axisNumberAtCreation false, as their setter already brings the sub-id to the dialog.
// The other rows have it true: the axis number is set separately, and the setter, if there is one,
// receives the settings number. With sub-id 5 and settings number 3, Center calls
// SetAxisNumber(5), while PWM calls SetAxisNumber(5) and then SetIndexNumber(3).
constexpr std::array<SettingsPageRow, kSettingsPageCount> kRows = {{
    {
        .page = ADC,
        .pageClass = "CADCSettingsDisplay",
        .dialogClass = "CADCSettingsDlg",
        .templateId = 402,
        .titleId = 17,
        .topic = nullptr,
        .settingsType = 7,
        .setter = IndexNumber,
        .ownClasses = kADCClasses,
        .axisNumberAtCreation = true,
        .recordsWindow = false,
        .answersSettingsName = false,
        .show = BoardAndNumber,
        .layout = Default,
        .content = {300, 190},
        .pageSizeFromContent = true,
        .refreshesOnNameChange = true,
        .dialog = Operations<CADCSettingsDlg, &CADCSettingsDlg_New, IndexNumber>(),
    },
    {
        .page = AxisConfiguration,
        .pageClass = "CAxisConfigurationDisplay",
        .dialogClass = "CAxisConfigurationDlg",
        .templateId = 377,
        .titleId = 6,
        .topic = &kTopicAxisConfiguration,
        .settingsType = 1,
        .setter = ResourceNumber,
        .ownClasses = kAxisConfigurationClasses,
        .axisNumberAtCreation = true,
        .recordsWindow = true,
        .answersSettingsName = true,
        .show = BoardAndNumber,
        .layout = Default,
        .content = {500, 305},
        .pageSizeFromContent = true,
        .refreshesOnNameChange = true,
        .dialog = Operations<CAxisConfigurationDlg, &CAxisConfigurationDlg_New, ResourceNumber>(),
    },
    {
        .page = BreakpointAndTrigger,
        .pageClass = "CBPandHSCSettingsDisplay",
        .dialogClass = "CBPandHSCSettingsDlg",
        .templateId = 453,
        .titleId = 310,
        .topic = &kTopicBreakpointAndTrigger,
        .settingsType = 12,
        .setter = IndexNumber,
        .ownClasses = kBreakpointClasses,
        .axisNumberAtCreation = true,
        .recordsWindow = true,
        .answersSettingsName = true,
        .show = None,
        .layout = Default,
        .content = {480, 220},
        .pageSizeFromContent = true,
        .refreshesOnNameChange = true,
        .dialog = Operations<CBPandHSCSettingsDlg, &CBPandHSCSettingsDlg_New, IndexNumber>(),
    },
    {
        .page = Center,
        .pageClass = "CCenterSettingsDisplay",
        .dialogClass = "CCenterDlg",
        .templateId = 429,
        .titleId = 302,
        .topic = &kTopicFindCenter,
        .settingsType = 4,
        .setter = AxisNumber,
        .ownClasses = kFindReferenceClasses,
        .axisNumberAtCreation = false,
        .recordsWindow = true,
        .answersSettingsName = true,
        .show = BoardOnly,
        .layout = FindReference,
        .content = {385, 390},
        .pageSizeFromContent = false,
        .refreshesOnNameChange = true,
        .dialog = Operations<CCenterDlg, &CCenterDlg_New, AxisNumber>(),
    },
    {
        .page = ControlLoop,
        .pageClass = "CControlLoopDisplay",
        .dialogClass = "CControlLoop",
        .templateId = 382,
        .titleId = 33127,
        .topic = &kTopicControlLoop,
        .settingsType = 11,
        .setter = IndexNumber,
        .ownClasses = kControlLoopClasses,
        .axisNumberAtCreation = true,
        .recordsWindow = true,
        .answersSettingsName = true,
        .show = BoardAndNumber,
        .layout = Default,
        .content = {510, 500},
        .pageSizeFromContent = true,
        .refreshesOnNameChange = true,
        .dialog = Operations<CControlLoop, &CControlLoop_New, IndexNumber>(),
    },
    {
        .page = DigitalIO,
        .pageClass = "CDigitalIOSettingsDisplay",
        .dialogClass = "CDigitalIOSettingsDlg",
        .templateId = 396,
        .titleId = 15,
        .topic = nullptr,
        .settingsType = 5,
        .setter = IndexNumber,
        .ownClasses = kDigitalIOClasses,
        .axisNumberAtCreation = true,
        .recordsWindow = false,
        .answersSettingsName = false,
        .show = BoardAndNumber,
        .layout = Default,
        .content = {425, 410},
        .pageSizeFromContent = true,
        .refreshesOnNameChange = true,
        .dialog = Operations<CDigitalIOSettingsDlg, &CDigitalIOSettingsDlg_New, IndexNumber>(),
    },
    {
        .page = Encoder,
        .pageClass = "CEncoderSettingsDisplay",
        .dialogClass = "CEncoderSettingsDlg",
        .templateId = 400,
        .titleId = 18,
        .topic = nullptr,
        .settingsType = 8,
        .setter = IndexNumber,
        .ownClasses = kEncoderClasses,
        .axisNumberAtCreation = true,
        .recordsWindow = false,
        .answersSettingsName = false,
        .show = BoardAndNumber,
        .layout = Default,
        .content = {305, 305},
        .pageSizeFromContent = true,
        .refreshesOnNameChange = true,
        .dialog = Operations<CEncoderSettingsDlg, &CEncoderSettingsDlg_New, IndexNumber>(),
    },
    {
        .page = ForwardLimit,
        .pageClass = "CForwardLimitSettingsDisplay",
        .dialogClass = "CForwardLimitDlg",
        .templateId = 425,
        .titleId = 70,
        .topic = &kTopicFindForwardLimit,
        .settingsType = 4,
        .setter = AxisNumber,
        .ownClasses = kFindReferenceClasses,
        .axisNumberAtCreation = false,
        .recordsWindow = true,
        .answersSettingsName = true,
        .show = BoardOnly,
        .layout = FindReference,
        .content = {390, 380},
        .pageSizeFromContent = false,
        .refreshesOnNameChange = true,
        .dialog = Operations<CForwardLimitDlg, &CForwardLimitDlg_New, AxisNumber>(),
    },
    {
        .page = Gearing,
        .pageClass = "CGearingSettingsDisplay",
        .dialogClass = "CGearingDlg",
        .templateId = 398,
        .titleId = 16,
        .topic = nullptr,
        .settingsType = 6,
        .setter = AxisNumber,
        .ownClasses = kGearingClasses,
        .axisNumberAtCreation = false,
        .recordsWindow = false,
        .answersSettingsName = false,
        .show = BoardAndNumber,
        .layout = Default,
        .content = {360, 240},
        .pageSizeFromContent = true,
        .refreshesOnNameChange = true,
        .dialog = Operations<CGearingDlg, &CGearingDlg_New, AxisNumber>(),
    },
    {
        .page = Home,
        .pageClass = "CHomeIndexSettingsDisplay",
        .dialogClass = "CHomeDlg",
        .templateId = 420,
        .titleId = 14,
        .topic = &kTopicFindHome,
        .settingsType = 4,
        .setter = AxisNumber,
        .ownClasses = kHomeClasses,
        .axisNumberAtCreation = false,
        .recordsWindow = true,
        .answersSettingsName = true,
        .show = BoardAndNumber,
        .layout = FindReference,
        .content = {390, 380},
        .pageSizeFromContent = true,
        .refreshesOnNameChange = true,
        .dialog = Operations<CHomeDlg, &CHomeDlg_New, AxisNumber>(),
    },
    {
        .page = IOMapping,
        .pageClass = "CIOMappingDisplay",
        .dialogClass = "CIOMappingDlg",
        .templateId = 485,
        .titleId = 307,
        .topic = &kTopicSettingsCenter,
        .settingsType = 0,
        .setter = NoSetter,
        .ownClasses = kIOMappingClasses,
        .axisNumberAtCreation = true,
        .recordsWindow = false,
        .answersSettingsName = true,
        .show = BoardThenTopic,
        .layout = Default,
        .content = {580, 435},
        .pageSizeFromContent = true,
        .refreshesOnNameChange = false,
        .dialog = Operations<CIOMappingDlg, &CIOMappingDlg_New, NoSetter>(),
    },
    {
        .page = Index,
        .pageClass = "CIndexSettingsDisplay",
        .dialogClass = "CIndexDlg",
        .templateId = 421,
        .titleId = 69,
        .topic = &kTopicFindIndex,
        .settingsType = 4,
        .setter = AxisNumber,
        .ownClasses = kFindReferenceClasses,
        .axisNumberAtCreation = false,
        .recordsWindow = true,
        .answersSettingsName = true,
        .show = BoardOnly,
        .layout = FindReference,
        .content = {390, 440},
        .pageSizeFromContent = false,
        .refreshesOnNameChange = true,
        .dialog = Operations<CIndexDlg, &CIndexDlg_New, AxisNumber>(),
    },
    {
        .page = Miscellaneous,
        .pageClass = "CMiscSettingsDisplay",
        .dialogClass = "CMiscAxisSettings",
        .templateId = 388,
        .titleId = 12,
        .topic = &kTopicMiscellaneous,
        .settingsType = 11,
        .setter = IndexNumber,
        .ownClasses = kControlLoopGroupClasses,
        .axisNumberAtCreation = true,
        .recordsWindow = true,
        .answersSettingsName = true,
        .show = BoardAndNumber,
        .layout = Default,
        .content = {335, 350},
        .pageSizeFromContent = true,
        .refreshesOnNameChange = true,
        .dialog = Operations<CMiscAxisSettings, &CMiscAxisSettings_New, IndexNumber>(),
    },
    {
        .page = MotionIO,
        .pageClass = "CMotionIODisplay",
        .dialogClass = "CAxisSettingsDlg",
        .templateId = 379,
        .titleId = 10,
        .topic = &kTopicMotionIO,
        .settingsType = 2,
        .setter = AxisNumber,
        .ownClasses = kMotionIOClasses,
        .axisNumberAtCreation = false,
        .recordsWindow = true,
        .answersSettingsName = true,
        .show = None,
        .layout = Default,
        .content = {535, 400},
        .pageSizeFromContent = true,
        .refreshesOnNameChange = true,
        .dialog = Operations<CAxisSettingsDlg, &CAxisSettingsDlg_New, AxisNumber>(),
    },
    {
        .page = PWM,
        .pageClass = "CPWMSettingsDisplay",
        .dialogClass = "CPWMSettingsDlg",
        .templateId = 404,
        .titleId = 19,
        .topic = nullptr,
        .settingsType = 9,
        .setter = IndexNumber,
        .ownClasses = kPWMClasses,
        .axisNumberAtCreation = true,
        .recordsWindow = false,
        .answersSettingsName = false,
        .show = BoardAndNumber,
        .layout = Default,
        .content = {425, 180},
        .pageSizeFromContent = true,
        .refreshesOnNameChange = true,
        .dialog = Operations<CPWMSettingsDlg, &CPWMSettingsDlg_New, IndexNumber>(),
    },
    {
        .page = ReverseLimit,
        .pageClass = "CReverseLimitSettingsDisplay",
        .dialogClass = "CReverseLimit",
        .templateId = 427,
        .titleId = 81,
        .topic = &kTopicFindReverseLimit,
        .settingsType = 4,
        .setter = AxisNumber,
        .ownClasses = kFindReferenceClasses,
        .axisNumberAtCreation = false,
        .recordsWindow = true,
        .answersSettingsName = true,
        .show = BoardOnly,
        .layout = FindReference,
        .content = {385, 390},
        .pageSizeFromContent = false,
        .refreshesOnNameChange = true,
        .dialog = Operations<CReverseLimit, &CReverseLimit_New, AxisNumber>(),
    },
    {
        .page = Stepper,
        .pageClass = "CStepperSettingsDisplay",
        .dialogClass = "CStepperSettingsDlg",
        .templateId = 482,
        .titleId = 324,
        .topic = &kTopicStepperSettings,
        .settingsType = 1,
        .setter = ResourceNumber,
        .ownClasses = kAxisConfigurationGroupClasses,
        .axisNumberAtCreation = true,
        .recordsWindow = true,
        .answersSettingsName = true,
        .show = BoardAndNumber,
        .layout = Default,
        .content = {350, 255},
        .pageSizeFromContent = true,
        .refreshesOnNameChange = true,
        .dialog = Operations<CStepperSettingsDlg, &CStepperSettingsDlg_New, ResourceNumber>(),
    },
    {
        .page = SinusoidalCommutation,
        .pageClass = "CSinusoidalCommutationDisplay",
        .dialogClass = "CSinusoidalCommutationDlg",
        .templateId = 447,
        .titleId = 308,
        .topic = &kTopicSinusoidalCommutation,
        .settingsType = 1,
        .setter = ResourceNumber,
        .ownClasses = kAxisConfigurationGroupClasses,
        .axisNumberAtCreation = true,
        .recordsWindow = true,
        .answersSettingsName = true,
        .show = BoardAndNumber,
        .layout = Default,
        .content = {500, 390},
        .pageSizeFromContent = true,
        .refreshesOnNameChange = true,
        .dialog = Operations<CSinusoidalCommutationDlg, &CSinusoidalCommutationDlg_New, ResourceNumber>(),
    },
    {
        .page = Filter,
        .pageClass = "CStictionSettingsDisplay",
        .dialogClass = "CStictionSettingsDlg",
        .templateId = 451,
        .titleId = 309,
        .topic = &kTopicStaticFriction,
        .settingsType = 11,
        .setter = IndexNumber,
        .ownClasses = kControlLoopGroupClasses,
        .axisNumberAtCreation = true,
        .recordsWindow = true,
        .answersSettingsName = true,
        .show = BoardAndNumber,
        .layout = Default,
        .content = {440, 420},
        .pageSizeFromContent = true,
        .refreshesOnNameChange = true,
        .dialog = Operations<CStictionSettingsDlg, &CStictionSettingsDlg_New, IndexNumber>(),
    },
    {
        .page = MoveConstraints,
        .pageClass = "CTrajectorySettingsDisplay",
        .dialogClass = "CTrajSettingsDlg",
        .templateId = 390,
        .titleId = 542,
        .topic = &kTopicMoveConstraints,
        .settingsType = 3,
        .setter = AxisNumber,
        .ownClasses = kMoveConstraintsClasses,
        .axisNumberAtCreation = false,
        .recordsWindow = true,
        .answersSettingsName = true,
        .show = BoardAndNumber,
        .layout = Default,
        .content = {520, 200},
        .pageSizeFromContent = true,
        .refreshesOnNameChange = true,
        .dialog = Operations<CTrajSettingsDlg, &CTrajSettingsDlg_New, AxisNumber>(),
    },
    {
        .page = TrajectorySettings,
        .pageClass = "CTrajectorySettingsDisplay2",
        .dialogClass = "CTrajSettingsDlg2",
        .templateId = 481,
        .titleId = 13,
        .topic = &kTopicTrajectorySettings,
        .settingsType = 3,
        .setter = AxisNumber,
        .ownClasses = kTrajectoryClasses,
        .axisNumberAtCreation = false,
        .recordsWindow = true,
        .answersSettingsName = true,
        .show = BoardAndNumber,
        .layout = Default,
        .content = {390, 440},
        .pageSizeFromContent = true,
        .refreshesOnNameChange = true,
        .dialog = Operations<CTrajSettingsDlg2, &CTrajSettingsDlg2_New, AxisNumber>(),
    },
}};

// Tests that row i describes page i, so that SettingsPageRowOf can index without a search. With
// Home and IOMapping swapped, for instance, row 9 would hold page 10 and the result would be
// false. A row left out in the middle shifts those behind it and is found in the same way. The
// function is constexpr so that the static_assert below can call it.
constexpr bool RowsInOrder() {
    for (size_t i = 0; i < kRows.size(); ++i)
        if (static_cast<size_t>(kRows[i].page) != i)
            return false;
    return true;
}
// Turns a wrong order into a build error; otherwise a page would take another page's dialog and
// classes at run time. A new page needs its enumerator, its row at the same place and a higher
// kSettingsPageCount.
static_assert(RowsInOrder(), "a row stands at the place of its page");

} // namespace

// Element i of the table is the page with enumerator value i. The reference is to static data, so
// callers may keep it while the module is loaded.
const std::array<SettingsPageRow, kSettingsPageCount>& SettingsPages() {
    return kRows;
}

const SettingsPageRow& SettingsPageRowOf(SettingsPage page) {
    // The index is not checked, so page must be one of the enumerators, whose values run from 0 to
    // 20. The result must refer to the table itself and not to a copy, since CSettingsDisplay
    // keeps it as the reference m_row for its whole life.
    return kRows[static_cast<size_t>(page)];
}
