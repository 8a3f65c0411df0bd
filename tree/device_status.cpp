// The device's status: its icons and its firmware-current flag from its situation.
#include "tree/motion_device.h"

#include "delay_load/queldown.h"
#include "delay_load/quellant32.h"
#include "framework/provider.h"
#include "store/store_ids.h"

namespace {

constexpr UINT kRefreshPages = WM_USER + 2;
constexpr ULONG kDeviceStatusChanged = 0x804;

// The icons of each health: of a device of another class, and of a mapped device.
struct HealthIcons {
    CMotionDevice::IconPair device;
    CMotionDevice::IconPair mapped;
};
constexpr HealthIcons kHealthIcons[] = {
    {{103, 102}, {774, 775}}, // normal
    {{105, 104}, {778, 779}}, // warning
    {{107, 108}, {777, 776}}, // error
};
constexpr CMotionDevice::IconPair kRemoteMappedIcons = {770, 772};
constexpr CMotionDevice::IconPair kRemoteIcons = {107, 108};
constexpr CMotionDevice::IconPair kVirtualBoardIcons = {795, 796};

} // namespace

void CMotionDevice::UpdateStatus(bool notify) {
    Health health = Health::Normal;
    if (IsRemoteDevice()) {
        IobsObjectPtr object;
        FindDeviceObjectByBoard(object, nullptr);
        SetIcons(object && object.GetI32(StoreAttribute::RemoteState) != 0 ? kRemoteMappedIcons
                                                                           : kRemoteIcons);
    } else if (m_virtualBoard != 0) {
        SetIcons(kVirtualBoardIcons);
    } else if (ControllerHealth(health) || SoftwareControllerHealth(health)) {
        const HealthIcons& icons = kHealthIcons[static_cast<int>(health)];
        SetIcons(IsMappedDevice() ? icons.mapped : icons.device);
    }
    if (!notify)
        return;
    if (IobHost* host = CobProvider::GetHost()) {
        host->SendViewMessageById(m_objectId, kRefreshPages, 0, 0);
        host->NotifyItem(&m_record, kDeviceStatusChanged, 0, 0, 0);
    }
}

// A controller board that does not answer shows the error icons; otherwise the firmware library's
// answer decides, and whether the firmware is current.
bool CMotionDevice::ControllerHealth(Health& health) {
    if (!IsControllerBoardType(m_boardType))
        return false;
    USHORT status = 0;
    const LONG read = ReadStatusRegister(status);
    if (read == QUEL_E_BOARD_NOT_ANSWERING || read == QUEL_E_BOARD_LOST) {
        health = Health::Error;
        return true;
    }
    const LONG firmware = CheckFirmwareVersion(m_boardId);
    m_firmwareCurrent = firmware == QUELDOWN_FIRMWARE_CURRENT ? 1 : 0;
    if (firmware == QUELDOWN_FIRMWARE_CURRENT)
        health = Health::Normal;
    else if (firmware == QUELDOWN_UPDATE_ADVISED || firmware == QUELDOWN_UPDATE_REQUIRED)
        health = Health::Warning;
    else
        health = Health::Error;
    return true;
}

// A software controller's firmware is always current; a drive network that is down is a warning on
// family 1000.
bool CMotionDevice::SoftwareControllerHealth(Health& health) {
    if (!IsSoftwareControllerType(m_boardType))
        return false;
    m_firmwareCurrent = 1;
    m_driverFamily = DriverInformation(QUEL_INFO_DRIVER_FAMILY);
    USHORT status = 0;
    const LONG read = quel_read_csr_rtn(DriverBoard(), &status);
    if (read == QUEL_SUCCESS)
        health = Health::Normal;
    else if (read == QUEL_W_DRIVE_NETWORK_DOWN && m_driverFamily == QUEL_FAMILY_1000)
        health = Health::Warning;
    else
        health = Health::Error;
    return true;
}

LONG CMotionDevice::ReadStatusRegister(USHORT& status) const {
    status = 0;
    const LONG read = quel_read_csr_rtn(DriverBoard(), &status);
    if (status & QUEL_CSR_RETURN_DATA)
        quel_flush_rdb(DriverBoard());
    return read;
}

void CMotionDevice::SetIcons(const IconPair& icons) {
    m_iconIds[0] = icons.closed;
    m_iconIds[1] = icons.open;
}
