// The page classes whose views the tree's items create, and the factory that the pages supply for
// them. The items name a page by its class; the pages library, above the tree, makes the view of
// that class (CreateItemView<T>) and links it into whatever links the items' views.
#pragma once

#include "framework/item_view.h"

// One enumerator per page class, named after the class.
enum class PageClass {
    CADCSettingsDisplay,
    CAxisConfigurationDisplay,
    CSinusoidalCommutationDisplay,
    CStepperSettingsDisplay,
    CMotionIODisplay,
    CMiscSettingsDisplay,
    CBPandHSCSettingsDisplay,
    CControlLoopDisplay,
    CStictionSettingsDisplay,
    CDigitalIOSettingsDisplay,
    CEncoderSettingsDisplay,
    CGearingSettingsDisplay,
    CHomeIndexSettingsDisplay,
    CIndexSettingsDisplay,
    CForwardLimitSettingsDisplay,
    CReverseLimitSettingsDisplay,
    CCenterSettingsDisplay,
    CPWMSettingsDisplay,
    CIOMappingDisplay,
    CTrajectorySettingsDisplay,
    CTrajectorySettingsDisplay2,
    CLogicalDisplay,
    CInitializationPreferencesDisplay,
    CCoordinateSpaceDisplay,
    CFindSequenceSettingsDisplay,
    CGeneralDisplay,
    CMemoryUsageDisplay,
    CStatusDisplay,
    CCANopenSettingsDisplay,
    CFirmwareDownloadDisplay,
    CMotionRemoteHTMLDisplay,
    CMotionContainerDisplay,
    CMotionDeviceCategoryDisplay,
};

// A new view of a page of the class with one reference, still without its view information; a failed
// creation is thrown as its HRESULT (a long). Null when the module has no page of that class.
CobpItemView* CreatePageView(PageClass page);
