// The device's pages: the network page of a device of a remote system, the general and status pages
// of a local device and the pages of its board's features.
#include "tree/motion_device.h"

#include "tree/board_types.h"
#include "tree/shared_views.h"
#include "utility/guid_text.h"

#include <Quellant32.h>

namespace {

const ItemViewRow kNetworkDeviceView = {
    .page = PageClass::CMotionRemoteHTMLDisplay,
    .viewId = GuidFromText("{CD59D774-F493-46C1-9A7D-7E3052A00690}"),
    .titleId = 95,
    .iconId = 770,
};
const ItemViewRow kFirmwareView = {
    .page = PageClass::CFirmwareDownloadDisplay,
    .viewId = GuidFromText("{1BF0F8B5-2794-4260-9991-8706EC9D2A17}"),
    .titleId = 42,
    .iconId = 113,
};
const ItemViewRow kMemoryManagerView = {
    .page = PageClass::CMemoryUsageDisplay,
    .viewId = GuidFromText("{F55BAD42-E557-411A-AD5F-E998B1DD0660}"),
    .titleId = 89,
    .iconId = 816,
};
const ItemViewRow kStatusView = {
    .page = PageClass::CStatusDisplay,
    .viewId = GuidFromText("{7937F0B0-F188-431A-AF96-694DD740AA35}"),
    .titleId = 3,
    .iconId = 115,
};
const ItemViewRow kCANopenView = {
    .page = PageClass::CCANopenSettingsDisplay,
    .viewId = GuidFromText("{757879E4-A3D3-439A-A0D8-51137DB2E938}"),
    .titleId = 517,
    .iconId = 115,
};

} // namespace

HRESULT CMotionDevice::CreateViews(ULONG kind, std::vector<CComPtr<IUnknown>>& views) {
    const HRESULT hr = CMotionItemUI::CreateViews(kind, views);
    if (FAILED(hr))
        return hr;
    if (!RequestsPropertyViews(kind))
        return S_OK;
    for (const ItemViewRow& row : OfferedViews())
        AppendItemView(this, row, views);
    return S_OK;
}

// The memory manager's attribute is asked for only for a controller board; its read is not tested.
std::vector<ItemViewRow> CMotionDevice::OfferedViews() {
    if (IsRemoteDevice())
        return {kNetworkDeviceView};
    std::vector<ItemViewRow> rows = {kGeneralView};
    if (IsControllerBoardType(m_boardType)) {
        rows.push_back(kFirmwareView);
        ULONG memoryManager = 0;
        ReadServiceAttribute(AXVINIT_MEMORY_MANAGER, memoryManager);
        if (memoryManager != 0)
            rows.push_back(kMemoryManagerView);
    }
    rows.push_back(kStatusView);
    if (m_driverFamily == QUEL_FAMILY_3000)
        rows.push_back(kCANopenView);
    return rows;
}
