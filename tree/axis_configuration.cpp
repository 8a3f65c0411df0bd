#include "tree/axis_configuration.h"

#include "core/page_messages.h"
#include "framework/provider.h"

HRESULT CAxisConfiguration::NotifyAxisTypeChanged(ULONG feedbackType, HWND pageWindow) {
    IobHost* host = CobProvider::GetHost();
    return host ? host->SendViewMessageByWindow(pageWindow, PageMessage::FeedbackTypeChanged, feedbackType, 0)
                : E_FAIL;
}
