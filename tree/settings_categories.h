// Eight of the nine settings-category items (the axis configuration item is in
// tree/axis_configuration.h): each shows the pages of its category; the motion I/O, control-loop and
// home-and-index items choose some of their pages by the board they belong to.
#pragma once

#include "tree/settings_category.h"

class CADCSettings : public CSettingsCategory<CADCSettings> {
public:
    static constexpr SettingsCategory kCategory = SettingsCategory::ADC;
    std::vector<ItemViewRow> OfferedViews() override;
};

// The Miscellaneous page only for a controller board; the board type code is the one a parent handed
// down (none does for a settings item, so it is the unread code).
class CAxisSettings : public CSettingsCategory<CAxisSettings> {
public:
    static constexpr SettingsCategory kCategory = SettingsCategory::AxisSettings;
    std::vector<ItemViewRow> OfferedViews() override;
};

class CCaptureAndCompareSettings : public CSettingsCategory<CCaptureAndCompareSettings> {
public:
    static constexpr SettingsCategory kCategory = SettingsCategory::CaptureAndCompare;
    std::vector<ItemViewRow> OfferedViews() override;
};

// The Torque Settings page only below an axis, the Filter Settings page by the controller type, its
// driver family and the settings number.
class CControlLoopSettings : public CSettingsCategory<CControlLoopSettings> {
public:
    static constexpr SettingsCategory kCategory = SettingsCategory::ControlLoop;
    // Answers the status of the initialization library's read of the controller type, so that a board
    // the library does not know yields no item; a store failure reading the parent's class raises.
    HRESULT Initialize(const GUID* objectId, IobsObject* object, IobsConfiguration* configuration,
                       IobHost* host, CobProvider* provider) override;
    std::vector<ItemViewRow> OfferedViews() override;

    bool ShowsTorque() const { return m_torque != 0; }
    bool ShowsFilter() const { return m_filter != 0; }
    ULONG ControllerType() const { return m_controllerType; }

private:
    void ReadTorqueFlag();
    DWORD m_torque = 0;
    DWORD m_filter = 0;
    ULONG m_controllerType = 0;
};

class CDigitalIOSettings : public CSettingsCategory<CDigitalIOSettings> {
public:
    static constexpr SettingsCategory kCategory = SettingsCategory::DigitalIO;
    CDigitalIOSettings() { m_waitCursorOnInitialize = true; }
    std::vector<ItemViewRow> OfferedViews() override;
};

class CEncoderSettings : public CSettingsCategory<CEncoderSettings> {
public:
    static constexpr SettingsCategory kCategory = SettingsCategory::Encoder;
    std::vector<ItemViewRow> OfferedViews() override;
};

class CGearingSettings : public CSettingsCategory<CGearingSettings> {
public:
    static constexpr SettingsCategory kCategory = SettingsCategory::Gearing;
    std::vector<ItemViewRow> OfferedViews() override;
};

// The Home page only when the board's driver family is not 1000.
class CHomeIndexSettings : public CSettingsCategory<CHomeIndexSettings> {
public:
    static constexpr SettingsCategory kCategory = SettingsCategory::HomeIndex;
    // Also takes the board ID from the parent.
    HRESULT Initialize(const GUID* objectId, IobsObject* object, IobsConfiguration* configuration,
                       IobHost* host, CobProvider* provider) override;
    std::vector<ItemViewRow> OfferedViews() override;
};
