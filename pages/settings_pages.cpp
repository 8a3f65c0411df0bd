/*
 * Adds to the shared settings page what two of the pages do beyond it. The first has its item
 * refresh itself, answers a request for the axis type and relays feedback-type changes to the
 * item; the second hands a changed feedback type to its dialog.
 */
#include "pages/settings_pages.h"

#include "core/page_messages.h"
#include "tree/axis_configuration.h"

BEGIN_MESSAGE_MAP(CAxisConfigurationDisplay, CSettingsDisplay)
ON_MESSAGE(PageMessage::AskAxisType, OnAskAxisType)
END_MESSAGE_MAP()

CAxisConfigurationDisplay::CAxisConfigurationDisplay(CobItemUI* item)
    : CSettingsDisplay(item, SettingsPage::AxisConfiguration) {}

void CAxisConfigurationDisplay::OnViewBuilt() {
    if (m_pMotionItem)
        m_pMotionItem->RefreshItem();
}

void CAxisConfigurationDisplay::OnSettingsChanged() {
    CSettingsDisplay::OnSettingsChanged();
    if (m_pMotionItem)
        m_pMotionItem->RefreshItem();
}

int CAxisConfigurationDisplay::NotifyFeedbackTypeChanged(int feedbackType, HWND pageWindow) {
    // A null item, or one of another class, makes the cast null and the answer 0.
    auto* item = dynamic_cast<CAxisConfiguration*>(m_pMotionItem);
    return item ? item->NotifyAxisTypeChanged(static_cast<ULONG>(feedbackType), pageWindow) : 0;
}

// The WPARAM is the address of a ULONG owned by the sender, which the dialog fills in, so the
// message has to be sent, not posted. Without a dialog the value stays untouched.
LRESULT CAxisConfigurationDisplay::OnAskAxisType(WPARAM axisType, LPARAM) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (Dialog())
        static_cast<CAxisConfigurationDlg*>(Dialog())->GetAxisInfo(reinterpret_cast<ULONG*>(axisType));
    return 0;
}

BEGIN_MESSAGE_MAP(CStepperSettingsDisplay, CSettingsDisplay)
ON_MESSAGE(PageMessage::FeedbackTypeChanged, OnFeedbackTypeChanged)
END_MESSAGE_MAP()

CStepperSettingsDisplay::CStepperSettingsDisplay(CobItemUI* item)
    : CSettingsDisplay(item, SettingsPage::Stepper) {}

LRESULT CStepperSettingsDisplay::OnFeedbackTypeChanged(WPARAM feedbackType, LPARAM) {
    if (Dialog())
        static_cast<CStepperSettingsDlg*>(Dialog())->FeedbackTypeChagnedUpdate(
            static_cast<ULONG>(feedbackType));
    return 0;
}
