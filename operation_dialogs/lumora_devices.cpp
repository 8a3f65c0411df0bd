#include <afxwin.h>

#include "operation_dialogs/lumora_devices.h"

#include "delay_load/axivaneconfig.h"
#include "delay_load/quellant32.h"

#include <algorithm>
#include <memory>

namespace {

// The description type of the wizard's error descriptions.
constexpr ULONG kDescribeAddError = 0;
// The most text of a description that the error dialog is given.
constexpr ULONG kLongestDescription = 4096;
// The buffer the error dialog gets when the driver has no description.
constexpr ULONG kNoDescriptionSize = 10;

// The driver's description of an error and the size the error dialog is told: the size the driver
// reports, bounded, raised by one for the terminator.
std::vector<char> DescribeError(LONG errorCode, ULONG& size) {
    size = 0;
    if (quel_get_error_description(kDescribeAddError, errorCode, 0, 0, nullptr, &size) != QUEL_SUCCESS) {
        size = kNoDescriptionSize;
        return std::vector<char>(kNoDescriptionSize, '\0');
    }
    size = std::min(size, kLongestDescription) + 1;
    std::vector<char> text(size, '\0');
    if (quel_get_error_description(kDescribeAddError, errorCode, 0, 0, text.data(), &size) != QUEL_SUCCESS)
        text.assign(text.size(), '\0');
    size = static_cast<ULONG>(text.size());
    text.back() = '\0';
    return text;
}

void ReportError(LONG errorCode) {
    ULONG size = 0;
    const std::vector<char> text = DescribeError(errorCode, size);
    std::unique_ptr<CErrorDlg> dialog(CErrorDlg_New(nullptr));
    if (!dialog)
        return;
    dialog->SetErrorMessageText(text.data(), size);
    dialog->DoModal();
}

} // namespace

// The table's capacity goes to the driver as the count, and the count it answers is bounded by it.
std::vector<LumoraDeviceListEntry> ListLumoraDevices(ULONG boardId) {
    LumoraDeviceListEntry table[kMostLumoraDevices] = {};
    ULONG count = kMostLumoraDevices;
    ULONG value = 0;
    if (quel_get_lumora_device_list(static_cast<BYTE>(boardId), 1, &value, table, &count) != QUEL_SUCCESS)
        return {};
    std::vector<LumoraDeviceListEntry> devices(table, table + std::min(count, kMostLumoraDevices));
    std::stable_sort(devices.begin(), devices.end(),
                     [](const auto& a, const auto& b) { return a.deviceId < b.deviceId; });
    return devices;
}

void AddLumoraDevices(ULONG boardId, const std::vector<LumoraDeviceToAdd>& devices) {
    std::vector<LumoraDeviceRecord> records;
    for (const LumoraDeviceToAdd& device : devices)
        records.push_back({static_cast<BYTE>(device.axis),
                           {},
                           device.device.deviceType,
                           device.device.deviceId,
                           device.name.c_str()});
    const LONG status = quel_add_lumora_device(static_cast<BYTE>(boardId), records.data(),
                                               static_cast<ULONG>(records.size()));
    if (status != QUEL_SUCCESS)
        ReportError(status);
}
