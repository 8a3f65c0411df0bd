/*
 * Picks the pages of an axis configuration item by its axis type and passes saves and changes on
 * to the pages and the host. OfferedViews reads the type that CreateViews stored, so CreateViews
 * has to put its question to the open page before the base class builds the views. Pages are
 * reached through the host; without one, no message is sent.
 */
#include "tree/axis_configuration.h"

#include "core/page_messages.h"
#include "framework/provider.h"
#include "utility/guid_text.h"

#include <afxwin.h>

namespace {

// What the host refreshes of the node.
constexpr ULONG kRefreshNode = 16;
// The axis types that bring a second page. Any other value, 0 included, gets the Axis
// Configuration page alone.
constexpr ULONG kStepperAxis = 1;
constexpr ULONG kSinusoidalAxis = 2;

const ItemViewRow kAxisConfigurationView = {.page = PageClass::CAxisConfigurationDisplay,
                                            .viewId = GuidFromText("{03A648C7-AC6F-4BF7-AAA5-96C278ECE6FE}"),
                                            .titleId = 6,
                                            .iconId = 118};
const ItemViewRow kSinusoidalView = {.page = PageClass::CSinusoidalCommutationDisplay,
                                     .viewId = GuidFromText("{4AD42FD9-0A31-4EDC-8BD6-3E5BEFE2D077}"),
                                     .titleId = 308,
                                     .iconId = 791};
const ItemViewRow kStepperView = {.page = PageClass::CStepperSettingsDisplay,
                                  .viewId = GuidFromText("{9430ADBB-66B5-4FA5-B7CD-73960CC2B6BC}"),
                                  .titleId = 324,
                                  .iconId = 801};

} // namespace

void CAxisConfiguration::SetModified(DWORD) {
    // Makes this module's MFC state current until the method returns, as is needed on entry from
    // the host.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    RefreshItem();
    m_modified = 1;
}

void CAxisConfiguration::RefreshItem() {
    if (IobHost* host = CobProvider::GetHost())
        host->RefreshNode(m_objectId, kRefreshNode, 0, 0);
}

void CAxisConfiguration::OnSave() {
    SaveAndNotify(0);
}

void CAxisConfiguration::OnSaveToAllAxes() {
    SaveAndNotify(1);
}

// Sends the pages ApplyChanges, with 1 for all axes or 0 for this one, and only then tells the
// host that the views may have changed. Without a host nothing is saved.
void CAxisConfiguration::SaveAndNotify(WPARAM toAllAxes) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CWaitCursor wait;
    IobHost* host = CobProvider::GetHost();
    if (!host)
        return;
    host->SendViewMessageByRecord(&m_record, PageMessage::ApplyChanges, toAllAxes, 0);
    host->NotifyItem(&m_record, kNotifyViewsChanged, 0, 0, 0);
}

// Without an open Axis Configuration page nobody answers and the type stays 0.
HRESULT CAxisConfiguration::CreateViews(ULONG kind, std::vector<CComPtr<IUnknown>>& views) {
    // Forgets the last answer; otherwise an item that once answered 1 would go on offering the
    // Stepper Settings page after its page closed. The page answers by writing through the address
    // passed as the WPARAM.
    m_axisType = 0;
    if (IobHost* host = CobProvider::GetHost())
        host->SendViewMessageById(m_objectId, PageMessage::AskAxisType, reinterpret_cast<WPARAM>(&m_axisType),
                                  0);
    return CSettingsCategory::CreateViews(kind, views);
}

std::vector<ItemViewRow> CAxisConfiguration::OfferedViews() {
    if (m_axisType == kSinusoidalAxis)
        return {kAxisConfigurationView, kSinusoidalView};
    if (m_axisType == kStepperAxis)
        return {kAxisConfigurationView, kStepperView};
    return {kAxisConfigurationView};
}

// Answers E_FAIL when there is no host to relay the message.
HRESULT CAxisConfiguration::NotifyAxisTypeChanged(ULONG feedbackType, HWND pageWindow) {
    IobHost* host = CobProvider::GetHost();
    return host ? host->SendViewMessageByWindow(pageWindow, PageMessage::FeedbackTypeChanged, feedbackType, 0)
                : E_FAIL;
}
