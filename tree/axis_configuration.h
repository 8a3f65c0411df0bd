// The axis configuration settings item: its Axis Configuration page, and the commutation page that
// the page's axis type asks for; it tells the host of every change of the item and of its saves, and
// relays a feedback-type change from its Axis Configuration page to its Stepper Settings page.
#pragma once

#include "tree/settings_category.h"

class CAxisConfiguration : public CSettingsCategory<CAxisConfiguration> {
public:
    static constexpr SettingsCategory kCategory = SettingsCategory::AxisConfiguration;

    CAxisConfiguration() { m_waitCursorOnInitialize = true; }

    // The host refreshes the node (and asks for the views again), then the item is marked modified.
    void SetModified(DWORD) override;
    void RefreshItem() override;
    // The pages save, and the host is told that the item's views may have changed.
    void OnSave() override;
    void OnSaveToAllAxes() override;
    // The open Axis Configuration page is asked for its axis type, whatever the kind mask.
    HRESULT CreateViews(ULONG kind, std::vector<CComPtr<IUnknown>>& views) override;
    // The Axis Configuration page, then the axis type decides: 2 the Sinusoidal Commutation page, 1
    // the Stepper Settings page.
    std::vector<ItemViewRow> OfferedViews() override;

    // Sends the new feedback type to the pages of the item that owns the page window; answers the
    // host's result.
    HRESULT NotifyAxisTypeChanged(ULONG feedbackType, HWND pageWindow);

private:
    void SaveAndNotify(WPARAM toAllAxes);
    ULONG m_axisType = 0;
};
