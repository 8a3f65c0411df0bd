// The device's pages: the network page of a device of a remote system, the general and status pages
// of a local device and the pages of its board's features.
#include "tree/motion_device.h"

#include "tree/board_types.h"
#include "utility/guid_text.h"

#include <Quellant32.h>

namespace {

const ItemViewRow kNetworkDeviceView = {PageClass::CMotionRemoteHTMLDisplay,
                                        GuidFromText("{CD59D774-F493-46C1-9A7D-7E3052A00690}"), 95, 770};
const ItemViewRow kGeneralView = {PageClass::CGeneralDisplay,
                                  GuidFromText("{B7BF33A3-9E18-4E79-B038-DE4BF8B625FE}"), 1, 335};
const ItemViewRow kFirmwareView = {PageClass::CFirmwareDownloadDisplay,
                                   GuidFromText("{1BF0F8B5-2794-4260-9991-8706EC9D2A17}"), 42, 113};
const ItemViewRow kMemoryManagerView = {PageClass::CMemoryUsageDisplay,
                                        GuidFromText("{F55BAD42-E557-411A-AD5F-E998B1DD0660}"), 89, 816};
const ItemViewRow kStatusView = {PageClass::CStatusDisplay,
                                 GuidFromText("{7937F0B0-F188-431A-AF96-694DD740AA35}"), 3, 115};
const ItemViewRow kCANopenView = {PageClass::CCANopenSettingsDisplay,
                                  GuidFromText("{757879E4-A3D3-439A-A0D8-51137DB2E938}"), 517, 115};

} // namespace

HRESULT CMotionDevice::CreateViews(ULONG kind, std::vector<IUnknown*>& views) {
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
