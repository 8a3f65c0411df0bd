/*
 * Builds the tree item of a motion controller and keeps its state current. Initialize sorts the
 * device into one of three kinds (remote, mapped or local) and reads only the sources that fit:
 * the stored object, the initialization library and the driver. The class ID decides which stored
 * attributes hold the board's identity, and m_boardId then picks the board for the library and
 * driver reads, so both have to be set before those reads. Refresh and OnRefreshItem repeat parts
 * of this later and finish in UpdateStatus.
 */
#include "tree/motion_device.h"

#include "core/help_topics.h"
#include "core/module_paths.h"
#include "delay_load/axvinit.h"
#include "delay_load/quellant32.h"
#include "framework/exception_result.h"
#include "store/store_ids.h"
#include "tree/remote_observer.h"

#include <algorithm>

namespace {

constexpr LONG kClosedDeviceIcon = 103;
constexpr LONG kOpenDeviceIcon = 102;
// Room for the folder settings files are first looked for in.
constexpr DWORD kSettingsFolderSize = 256;

// The machine part of a record's machine name: up to the first ":".
std::wstring MachinePart(BSTR machine) {
    std::wstring name = machine ? machine : L"";
    // Without a colon, find answers npos and the whole name is kept; "LAB-PC:7" gives "LAB-PC".
    return name.substr(0, name.find(L':'));
}

} // namespace

CMotionDevice::CMotionDevice() {
    m_iconIds[0] = kClosedDeviceIcon;
    m_iconIds[1] = kOpenDeviceIcon;
    char folder[kSettingsFolderSize] = {};
    // A folder that does not fit answers the size it needs, which is not below the buffer's size,
    // and a failure answers 0. In both cases the settings folder stays empty.
    const DWORD length = GetCurrentDirectoryA(kSettingsFolderSize, folder);
    if (length > 0 && length < kSettingsFolderSize)
        m_settingsFolder = folder;
}

CMotionDevice::~CMotionDevice() {
    UnadviseRemoteObserver();
}

bool CMotionDevice::IsMappedDevice() const {
    return m_classId == StoreClass::BindableController;
}

bool CMotionDevice::IsRemoteDevice() const {
    // SysStringLen answers 0 for a null BSTR, so a record without a machine name counts as local.
    return SysStringLen(m_record.bstrMachine) != 0;
}

// The board-information level, the enabled flag and the driver family are read once the board ID is
// known, for the device's own board. A device of a remote system has no board on this system's
// driver and initialization library; those fields keep their first values.
HRESULT CMotionDevice::Initialize(const GUID* objectId, IobsObject* object, IobsConfiguration* configuration,
                                  IobHost* host, CobProvider* provider) {
    if (!object)
        return E_POINTER;
    // IsMappedDevice depends on the class ID, and IsRemoteDevice on the machine name in m_record,
    // which must therefore be filled before this call.
    m_classId = IobsObjectPtr(object).GetClass().GetID();
    m_initServices = AXVInitServices();
    if (IsRemoteDevice()) {
        CobItemUI::Initialize(objectId, object, configuration, host, provider);
        m_remoteSystemName = MachinePart(m_record.bstrMachine);
    } else if (IsMappedDevice()) {
        ReadMappedIdentity(object);
        CobItemUI::Initialize(objectId, object, configuration, host, provider);
        ReadLibraryAttributes();
    } else {
        CobItemUI::Initialize(objectId, object, configuration, host, provider);
        ULONG value = 0;
        m_boardType = SUCCEEDED(object->GetU32(StoreAttribute::BoardType, &value)) ? value : kUnreadBoardType;
        // GetBoardID works on m_object, not on the parameter, so it follows the base class's
        // Initialize; the library reads after it need the board ID it sets.
        GetBoardID();
        ReadLibraryAttributes();
    }
    AdviseRemoteObserver();
    if (!IsRemoteDevice())
        ReadDriverAttributes();
    UpdateStatus(false);
    LPWSTR name = nullptr;
    const HRESULT named = object->GetString(StoreAttribute::Name, &name);
    m_deviceName = SUCCEEDED(named) && name ? name : L"";
    // CoTaskMemFree accepts null, so the failed read needs no branch of its own.
    CoTaskMemFree(name);
    if (!IsRemoteDevice()) {
        m_driverFamily = DriverInformation(QUEL_INFO_DRIVER_FAMILY);
        SetHelpTopic();
    }
    return named;
}

// A mapped device keeps its local board in attributes of its own class.
void CMotionDevice::ReadMappedIdentity(IobsObject* object) {
    ULONG value = 0;
    m_boardType =
        SUCCEEDED(object->GetU32(StoreAttribute::BindableBoardType, &value)) ? value : kUnreadBoardType;
    value = 0;
    m_boardId = SUCCEEDED(object->GetU32(StoreAttribute::BindableBoardId, &value)) ? value : 0;
}

void CMotionDevice::ReadLibraryAttributes() {
    // A refused read leaves its field alone, so after a failure the fields hold their last good
    // values, or 0 at first.
    ReadServiceAttribute(AXVINIT_DEVICE_KIND, m_deviceKind);
    ReadServiceAttribute(AXVINIT_AXIS_LIMIT, m_axisLimit);
    ReadServiceAttribute(AXVINIT_AXIS_COUNT, m_axisCount);
}

void CMotionDevice::ReadDriverAttributes() {
    // The level is the top byte of the driver's answer: 0x06000000 gives 6.
    m_boardInfoLevel = DriverInformation(QUEL_INFO_BOARD_LEVEL) >> 24;
    ULONG enabled = m_controllerEnabled;
    if (ReadServiceAttribute(AXVINIT_ENABLED, enabled))
        m_controllerEnabled = enabled;
}

void CMotionDevice::SetHelpTopic() {
    m_helpText0 =
        GetModuleHelpFile() + (m_deviceKind == AXVINIT_KIND_LUMORA ? kTopicGeneralLU : kTopicGeneral);
}

bool CMotionDevice::ReadServiceAttribute(ULONG attribute, ULONG& value) const {
    if (!m_initServices)
        return false;
    // The library writes into a copy, so the caller's value changes only when the call succeeds.
    ULONG read = value;
    if (m_initServices->GetAttribute(m_boardId, 0, 0, attribute, &read) != 0)
        return false;
    value = read;
    return true;
}

ULONG CMotionDevice::DriverInformation(ULONG infoId) const {
    ULONG value = 0;
    quel_get_motion_board_info(DriverBoard(), infoId, &value);
    return value;
}

bool CMotionDevice::ReadStoredBoardId(ULONG& boardId) const {
    // The choice rests on m_classId as last read; callers that must follow a changed class read it
    // first.
    const ULONG attribute = IsMappedDevice() ? StoreAttribute::BindableBoardId : StoreAttribute::BoardId;
    ULONG value = 0;
    if (!m_object || FAILED(m_object->GetU32(attribute, &value)))
        return false;
    boardId = value;
    return true;
}

ULONG CMotionDevice::GetBoardID() {
    m_classId = IobsObjectPtr(m_object).GetClass().GetID();
    const bool mapped = IsMappedDevice();
    ULONG boardId = 0;
    ULONG boardType = 0;
    // ID and type count only as a pair: when the ID reads as 4 but the type fails, the device gets
    // ID 0 and the unread type. ReadStoredBoardId comes first because it also checks m_object for
    // null.
    const bool read =
        ReadStoredBoardId(boardId) &&
        SUCCEEDED(m_object->GetU32(mapped ? StoreAttribute::BindableBoardType : StoreAttribute::BoardType,
                                   &boardType));
    m_boardId = read ? boardId : 0;
    m_boardType = read ? boardType : kUnreadBoardType;
    if (mapped) {
        m_virtualBoard = 0;
    } else if (read) {
        ULONG virtualBoard = 0;
        if (SUCCEEDED(m_object->GetU32(StoreAttribute::VirtualBoard, &virtualBoard)))
            m_virtualBoard = virtualBoard;
    }
    return m_boardId;
}

STDMETHODIMP CMotionDevice::GetState(DWORD* state) {
    const HRESULT hr = CobItemUI::GetState(state);
    if (FAILED(hr))
        return hr;
    if (IsMappedDevice())
        *state |= kStateHasChildren;
    return S_OK;
}

STDMETHODIMP CMotionDevice::GetDriverIdentity(DWORD* a, DWORD* b) {
    if (a)
        *a = 0;
    if (b)
        *b = 0;
    ULONG axes = 0;
    if (!ReadServiceAttribute(AXVINIT_AXIS_COUNT, axes))
        axes = 0;
    return !IsRemoteDevice() && !IsMappedDevice() && axes != 0 ? S_FALSE : S_OK;
}

STDMETHODIMP CMotionDevice::OnNotify(ULONG code, DWORD argument) {
    return obGuardedCall([&] { return DispatchNotify(code, argument); });
}

STDMETHODIMP CMotionDevice::Rename(LPCWSTR name) {
    return CobItemUI::Rename(name);
}

STDMETHODIMP CMotionDevice::SetRemoteBinding(IUnknown* binding) {
    m_remoteBinding = binding;
    return S_OK;
}

// A failed read of the board ID keeps the one the device has: no later driver call goes to another
// board.
void CMotionDevice::Refresh() {
    m_classId = IobsObjectPtr(m_object).GetClass().GetID();
    ReadStoredBoardId(m_boardId);
    if (m_driverFamily == QUEL_FAMILY_1000)
        quel_self_test(DriverBoard());
    if (IsMappedDevice()) {
        m_axisCount = DriverInformation(QUEL_INFO_AXIS_COUNT);
        ReadServiceAttribute(AXVINIT_AXIS_LIMIT, m_axisLimit);
    } else if (IsRemoteDevice()) {
        ULONG limit = 0;
        if (SUCCEEDED(m_object->GetU32(StoreAttribute::AxisNumber, &limit)))
            m_axisLimit = limit;
        m_axisCount = 0;
    } else {
        ReadServiceAttribute(AXVINIT_AXIS_LIMIT, m_axisLimit);
        ReadServiceAttribute(AXVINIT_AXIS_COUNT, m_axisCount);
    }
    CheckMappedBoard();
    // A nested call has already reread the identity and the axes; only the second status update is
    // left out. Without this stop, a page that answers the update with another refresh would
    // recurse.
    if (m_refreshInProgress == 1)
        return;
    m_refreshInProgress = 1;
    try {
        UpdateStatus(true);
    } catch (...) {
        // The flag has to fall on an exception too, or later refreshes would skip their status
        // update for good.
        m_refreshInProgress = 0;
        throw;
    }
    m_refreshInProgress = 0;
}

// Unlike Refresh, this rereads neither identity nor axes and does not touch the refresh flag.
void CMotionDevice::OnRefreshItem(DWORD) {
    if (m_driverFamily == QUEL_FAMILY_1000)
        quel_self_test(DriverBoard());
    CheckMappedBoard();
    UpdateStatus(true);
}

void CMotionDevice::CheckMappedBoard() {
    if (!IsMappedDevice())
        return;
    USHORT status = 0;
    if (quel_read_csr_rtn(DriverBoard(), &status) == QUEL_E_BOARD_NOT_ANSWERING)
        RelinkMappedDevice();
}
