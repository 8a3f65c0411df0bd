// The views of the pages: for each page class T of the list below, the view class CobpItemViewT<T>
// and its factory CreateItemView<T> (framework/item_view_factory.h), instantiated once, in
// pages/page_views.cpp. An item's CreateViews needs only this header:
//
//     CComPtr<CobpItemViewT<CADCSettingsDisplay>> view = CreateItemView<CADCSettingsDisplay>();
//
// A page class joins the list with its line.
#pragma once

#include "framework/item_view_factory.h"
#include "pages/settings_page_ids.h"

// One template serves the pages named by a SettingsPage value, and each value makes a separate
// type. The names below are aliases, so CADCSettingsDisplay and
// CSettingsDisplayOf<SettingsPage::ADC> are the same class and share one view. An alias cannot be
// declared again as a class elsewhere. Look up the value rather than trust the name:
// CStictionSettingsDisplay is the Filter page, and CTrajectorySettingsDisplay is MoveConstraints,
// while the name ending in 2 is TrajectorySettings.
template <SettingsPage page> class CSettingsDisplayOf;
using CADCSettingsDisplay = CSettingsDisplayOf<SettingsPage::ADC>;
using CBPandHSCSettingsDisplay = CSettingsDisplayOf<SettingsPage::BreakpointAndTrigger>;
using CCenterSettingsDisplay = CSettingsDisplayOf<SettingsPage::Center>;
using CControlLoopDisplay = CSettingsDisplayOf<SettingsPage::ControlLoop>;
using CDigitalIOSettingsDisplay = CSettingsDisplayOf<SettingsPage::DigitalIO>;
using CEncoderSettingsDisplay = CSettingsDisplayOf<SettingsPage::Encoder>;
using CForwardLimitSettingsDisplay = CSettingsDisplayOf<SettingsPage::ForwardLimit>;
using CGearingSettingsDisplay = CSettingsDisplayOf<SettingsPage::Gearing>;
using CHomeIndexSettingsDisplay = CSettingsDisplayOf<SettingsPage::Home>;
using CIOMappingDisplay = CSettingsDisplayOf<SettingsPage::IOMapping>;
using CIndexSettingsDisplay = CSettingsDisplayOf<SettingsPage::Index>;
using CMiscSettingsDisplay = CSettingsDisplayOf<SettingsPage::Miscellaneous>;
using CMotionIODisplay = CSettingsDisplayOf<SettingsPage::MotionIO>;
using CPWMSettingsDisplay = CSettingsDisplayOf<SettingsPage::PWM>;
using CReverseLimitSettingsDisplay = CSettingsDisplayOf<SettingsPage::ReverseLimit>;
using CSinusoidalCommutationDisplay = CSettingsDisplayOf<SettingsPage::SinusoidalCommutation>;
using CStictionSettingsDisplay = CSettingsDisplayOf<SettingsPage::Filter>;
using CTrajectorySettingsDisplay = CSettingsDisplayOf<SettingsPage::MoveConstraints>;
using CTrajectorySettingsDisplay2 = CSettingsDisplayOf<SettingsPage::TrajectorySettings>;
// The pages from here on are classes of their own. A declaration is enough to name them in the
// list, which spares the users of this header the page headers; page_views.cpp includes those
// before it instantiates the views.
class CAxisConfigurationDisplay;
class CStepperSettingsDisplay;
class CLogicalDisplay;
class CInitializationPreferencesDisplay;
class CCoordinateSpaceDisplay;
class CFindSequenceSettingsDisplay;
class CGeneralDisplay;
class CMemoryUsageDisplay;
class CStatusDisplay;
class CCANopenSettingsDisplay;
class CFirmwareDownloadDisplay;
class CMotionRemoteHTMLDisplay;
class CMotionContainerDisplay;
class CMotionDeviceCategoryDisplay;

// Applies the macro passed as VIEW to each page class, so one list produces declarations,
// instantiations and case labels. The switches turn an entry such as CGeneralDisplay into
// PageClass::CGeneralDisplay, so a new page needs an enumerator of exactly that name, and an entry
// listed twice would be a duplicate case label. The order of the entries has no effect. Every line
// but the last ends in a backslash, and a line comment inside the list would swallow the entries
// after it.
#define BV_PAGE_VIEWS(VIEW)                                                                                  \
    VIEW(CADCSettingsDisplay)                                                                                \
    VIEW(CAxisConfigurationDisplay)                                                                          \
    VIEW(CSinusoidalCommutationDisplay)                                                                      \
    VIEW(CStepperSettingsDisplay)                                                                            \
    VIEW(CMotionIODisplay)                                                                                   \
    VIEW(CMiscSettingsDisplay)                                                                               \
    VIEW(CBPandHSCSettingsDisplay)                                                                           \
    VIEW(CControlLoopDisplay)                                                                                \
    VIEW(CStictionSettingsDisplay)                                                                           \
    VIEW(CDigitalIOSettingsDisplay)                                                                          \
    VIEW(CEncoderSettingsDisplay)                                                                            \
    VIEW(CGearingSettingsDisplay)                                                                            \
    VIEW(CHomeIndexSettingsDisplay)                                                                          \
    VIEW(CIndexSettingsDisplay)                                                                              \
    VIEW(CForwardLimitSettingsDisplay)                                                                       \
    VIEW(CReverseLimitSettingsDisplay)                                                                       \
    VIEW(CCenterSettingsDisplay)                                                                             \
    VIEW(CPWMSettingsDisplay)                                                                                \
    VIEW(CIOMappingDisplay)                                                                                  \
    VIEW(CTrajectorySettingsDisplay)                                                                         \
    VIEW(CTrajectorySettingsDisplay2)                                                                        \
    VIEW(CLogicalDisplay)                                                                                    \
    VIEW(CInitializationPreferencesDisplay)                                                                  \
    VIEW(CCoordinateSpaceDisplay)                                                                            \
    VIEW(CFindSequenceSettingsDisplay)                                                                       \
    VIEW(CGeneralDisplay)                                                                                    \
    VIEW(CMemoryUsageDisplay)                                                                                \
    VIEW(CStatusDisplay)                                                                                     \
    VIEW(CCANopenSettingsDisplay)                                                                            \
    VIEW(CFirmwareDownloadDisplay)                                                                           \
    VIEW(CMotionRemoteHTMLDisplay)                                                                           \
    VIEW(CMotionContainerDisplay)                                                                            \
    VIEW(CMotionDeviceCategoryDisplay)

// For CGeneralDisplay this declares CobpItemViewT<CGeneralDisplay> and
// CreateItemView<CGeneralDisplay>() as instantiated elsewhere. Files that include the header then
// link to the single copy made by BV_DEFINE_PAGE_VIEW in page_views.cpp instead of making their
// own. The two macros must name the same templates: a declaration without its definition there
// ends in a link error. That file includes this header first, which gives the order the language
// requires, declaration before definition.
#define BV_DECLARE_PAGE_VIEW(Page)                                                                           \
    extern template class CobpItemViewT<Page>;                                                               \
    extern template CComPtr<CobpItemViewT<Page>> CreateItemView<Page>();
// The line needs no semicolon because the macro ends each declaration with its own. The helper
// macro is dropped right afterwards, whereas BV_PAGE_VIEWS stays defined for the files that expand
// it with macros of their own.
BV_PAGE_VIEWS(BV_DECLARE_PAGE_VIEW)
#undef BV_DECLARE_PAGE_VIEW
