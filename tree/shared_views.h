// The views that several item classes offer: the settings pages of the settings categories, the
// settings container and the PWM settings, and the General page of the device and the axis item.
#pragma once

#include "tree/item_views.h"
#include "utility/guid_text.h"

// The icon number can't be worked out from the title number: they differ by 100 here but by 128 in
// the next row, so a new view has to state both.
inline constexpr ItemViewRow kADCView = {
    .page = PageClass::CADCSettingsDisplay,
    .viewId = GuidFromText("{535EB6ED-849E-4841-B273-17C927CA6250}"),
    .titleId = 17,
    .iconId = 117,
};

inline constexpr ItemViewRow kMotionIOView = {
    .page = PageClass::CMotionIODisplay,
    .viewId = GuidFromText("{E5CE3E9C-4A5B-431B-9C1E-577D2B657B53}"),
    .titleId = 10,
    .iconId = 138,
};

// kTorqueView copies this row's view id, so a new id here changes both, and this row has to stay
// above that one. The id and page don't tell the two apart; the titles, 12 and 323, do.
inline constexpr ItemViewRow kMiscellaneousView = {
    .page = PageClass::CMiscSettingsDisplay,
    .viewId = GuidFromText("{809FD6CF-BA91-46B8-8F62-61E59A268CA9}"),
    .titleId = 12,
    .iconId = 137,
};

inline constexpr ItemViewRow kBreakpointView = {
    .page = PageClass::CBPandHSCSettingsDisplay,
    .viewId = GuidFromText("{FBC56AD5-41FD-40C4-AF68-EBFF995370A4}"),
    .titleId = 310,
    .iconId = 794,
};

// The title number is above 32767, so a signed 16-bit field could not hold it, and brace
// initialization would refuse the narrowing.
inline constexpr ItemViewRow kControlLoopView = {
    .page = PageClass::CControlLoopDisplay,
    .viewId = GuidFromText("{B049F080-B3F2-4960-9304-168DAB479AB5}"),
    .titleId = 33127,
    .iconId = 131,
};

// The page behind this view is the stiction page class, so a search for a filter page by the
// constant's name misses it.
inline constexpr ItemViewRow kFilterView = {
    .page = PageClass::CStictionSettingsDisplay,
    .viewId = GuidFromText("{DBC8C62F-4D60-423F-A834-AD3DB9CD8D9F}"),
    .titleId = 309,
    .iconId = 793,
};

// The Miscellaneous page under another title.
inline constexpr ItemViewRow kTorqueView = {
    .page = PageClass::CMiscSettingsDisplay,
    .viewId = kMiscellaneousView.viewId,
    .titleId = 323,
    .iconId = 137,
};

// Not interchangeable with kMotionIOView, which has another page class and another view id.
inline constexpr ItemViewRow kDigitalIOView = {
    .page = PageClass::CDigitalIOSettingsDisplay,
    .viewId = GuidFromText("{2E75EE57-6BF4-4481-8DD1-270852D42722}"),
    .titleId = 15,
    .iconId = 132,
};

inline constexpr ItemViewRow kEncoderView = {
    .page = PageClass::CEncoderSettingsDisplay,
    .viewId = GuidFromText("{D2BB4F26-EBA1-4147-8088-2EE1C78BB050}"),
    .titleId = 18,
    .iconId = 133,
};

inline constexpr ItemViewRow kGearingView = {
    .page = PageClass::CGearingSettingsDisplay,
    .viewId = GuidFromText("{79172321-299D-4F88-B7C5-496B596B9F1D}"),
    .titleId = 16,
    .iconId = 134,
};

// The page class mentions both home and index, yet kIndexView is a separate view with its own page
// and id.
inline constexpr ItemViewRow kHomeView = {
    .page = PageClass::CHomeIndexSettingsDisplay,
    .viewId = GuidFromText("{D1F346A3-552A-4504-9109-796AE3512E19}"),
    .titleId = 14,
    .iconId = 135,
};

inline constexpr ItemViewRow kIndexView = {
    .page = PageClass::CIndexSettingsDisplay,
    .viewId = GuidFromText("{9503A55D-C828-40BF-8FAB-B0CE08385BEE}"),
    .titleId = 69,
    .iconId = 780,
};

// Icons 781, 782 and 783 run forward limit, center, reverse limit, while their titles are 70, 302
// and 81, so neither the order of the rows nor that of the titles gives the icon.
inline constexpr ItemViewRow kForwardLimitView = {
    .page = PageClass::CForwardLimitSettingsDisplay,
    .viewId = GuidFromText("{84EDDAB4-4419-4E43-B44C-708E2148FA8A}"),
    .titleId = 70,
    .iconId = 781,
};

inline constexpr ItemViewRow kReverseLimitView = {
    .page = PageClass::CReverseLimitSettingsDisplay,
    .viewId = GuidFromText("{881C9747-2D14-4A6C-A9E7-20E73696B528}"),
    .titleId = 81,
    .iconId = 783,
};

inline constexpr ItemViewRow kCenterView = {
    .page = PageClass::CCenterSettingsDisplay,
    .viewId = GuidFromText("{72F8E760-6252-4A71-AC47-A5A43A180CCA}"),
    .titleId = 302,
    .iconId = 782,
};

inline constexpr ItemViewRow kPWMView = {
    .page = PageClass::CPWMSettingsDisplay,
    .viewId = GuidFromText("{5FF998D9-E021-4F4A-82C4-E4D068FFF7D1}"),
    .titleId = 19,
    .iconId = 740,
};

// One row serves both the device and the axis item, so a changed page, title or icon reaches both.
inline constexpr ItemViewRow kGeneralView = {
    .page = PageClass::CGeneralDisplay,
    .viewId = GuidFromText("{B7BF33A3-9E18-4E79-B038-DE4BF8B625FE}"),
    .titleId = 1,
    .iconId = 335,
};
