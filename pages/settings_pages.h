// The settings pages, one class per row of the settings page table (their names in
// pages/page_views.h). The Axis Configuration and Stepper Settings pages add what only they do.
#pragma once

#include "pages/page_views.h"
#include "pages/settings_display.h"

// Answers the item's question for the axis type, relays the dialog's feedback-type changes to the
// item's other pages, and lets the item refresh itself once its dialog exists and after every change
// of its settings.
class CAxisConfigurationDisplay : public CSettingsDisplay {
public:
    explicit CAxisConfigurationDisplay(CobItemUI* item);

    void OnSettingsChanged() override;
    int NotifyFeedbackTypeChanged(int feedbackType, HWND pageWindow) override;

protected:
    void OnViewBuilt() override;
    LRESULT OnAskAxisType(WPARAM axisType, LPARAM);

    DECLARE_MESSAGE_MAP()
};

// Passes a changed feedback type on to its dialog.
class CStepperSettingsDisplay : public CSettingsDisplay {
public:
    explicit CStepperSettingsDisplay(CobItemUI* item);

protected:
    LRESULT OnFeedbackTypeChanged(WPARAM feedbackType, LPARAM);

    DECLARE_MESSAGE_MAP()
};
