// The operations the device's commands, its settings set and its pages share: driver error reports,
// the lookups of the device's stored objects, the device lists' refresh, the re-link of a mapped
// device and the initialization library's service object.
#include "tree/motion_device.h"

#include "core/item_types.h"
#include "delay_load/axivaneconfig.h"
#include "delay_load/axvinit.h"
#include "delay_load/quellant32.h"
#include "framework/provider.h"
#include "store/store_ids.h"
#include "tree/device_store.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr ULONG kRebuildChildren = 64;
// The most text of a driver's error description that the error dialog is given.
constexpr ULONG kLongestDescription = 4096;
// The buffer the error dialog gets when the driver has no description.
constexpr ULONG kNoDescriptionSize = 10;

// The first object a query selects, or none.
IobsObjectPtr FirstSelected(const IobsConfigurationPtr& configuration, const IobsQueryPtr& query) {
    IobsEnumIDPtr ids = configuration.EnumObjects(query);
    GUID id = GUID_NULL;
    ULONG fetched = 0;
    if (ids.Next(1, &id, &fetched) != S_OK || fetched != 1)
        return {};
    return configuration.GetObject(id);
}

// The driver's description of an error as the error dialog takes it: the text and the size of its
// buffer. Only controller boards have descriptions; the size the driver reports is bounded.
std::vector<char> DescribeError(ULONG boardType, LONG errorCode, USHORT commandId, USHORT resourceId) {
    if (!IsControllerBoardType(boardType))
        return {};
    ULONG size = 0;
    if (quel_get_error_description(QUEL_DESCRIBE_STATUS, errorCode, commandId, resourceId, nullptr, &size) !=
        QUEL_SUCCESS)
        return std::vector<char>(kNoDescriptionSize, '\0');
    size = std::min(size, kLongestDescription) + 1;
    std::vector<char> text(size, '\0');
    if (quel_get_error_description(QUEL_DESCRIBE_STATUS, errorCode, commandId, resourceId, text.data(),
                                   &size) != QUEL_SUCCESS)
        text.assign(text.size(), '\0');
    text.back() = '\0';
    return text;
}

} // namespace

void CMotionDevice::ReportDriverError(LONG status) {
    ReportModalError(status, 0, 0);
}

void CMotionDevice::ReportModalError(LONG errorCode, USHORT commandId, USHORT resourceId) {
    std::vector<char> text = DescribeError(m_boardType, errorCode, commandId, resourceId);
    std::unique_ptr<CErrorDlg> dialog(CErrorDlg_New(nullptr));
    if (!dialog)
        return;
    dialog->SetErrorMessageText(text.empty() ? "" : text.data(), static_cast<ULONG>(text.size()));
    MessageBeep(MB_ICONEXCLAMATION);
    dialog->DoModal();
}

ULONG CMotionDevice::FindDeviceObjectByBoard(IobsObjectPtr& object, IobsConfigurationPtr* configuration) {
    object.Release();
    if (configuration)
        configuration->Release();
    if (!IsMappedDevice()) {
        object = m_object;
        return 0;
    }
    const IobsObjectPtr own(m_object);
    const std::wstring machine = ReadStoredString(own, StoreAttribute::RemoteMachine);
    const ULONG remoteBoardId = own.GetU32(StoreAttribute::RemoteBoardId);
    IobsConfigurationPtr remote = OpenHostConfiguration(machine.c_str());
    if (!remote)
        return 0;
    object = FindControllerObjectByBoard(remote, remoteBoardId);
    if (!object)
        return 1;
    if (configuration)
        *configuration = remote;
    return 0;
}

void CMotionDevice::ResolveDeviceObject() {
    IobsObjectPtr object;
    FindDeviceObjectByBoard(object, nullptr);
}

IobsObjectPtr CMotionDevice::FindControllerObjectByBoard(IobsConfiguration* configuration, ULONG boardId) {
    const IobsConfigurationPtr held(configuration);
    IobsQueryPtr query = held.CreateObjectQuery(StoreClass::MotionController, 1, 0);
    query.AddU32Term(StoreAttribute::BoardId, boardId);
    return FirstSelected(held, query);
}

ULONG CMotionDevice::FindLocalMapping(ULONG remoteBoardId, const GUID& remoteControllerId) {
    try {
        IobsConfigurationPtr local = OpenHostConfiguration(L"local");
        if (!local)
            return 1;
        IobsQueryPtr query = local.CreateObjectQuery(StoreClass::BindableController, 1, 0);
        query.AddU32Term(StoreAttribute::RemoteBoardId, remoteBoardId);
        query.AddGuidTerm(StoreAttribute::RemoteControllerId, remoteControllerId);
        query.AddStringTerm(StoreAttribute::RemoteMachineName, m_remoteSystemName.c_str());
        IobsEnumIDPtr ids = local.EnumObjects(query);
        GUID id = GUID_NULL;
        ULONG fetched = 0;
        return ids.Next(1, &id, &fetched) == S_OK && fetched == 1 ? 1 : 0;
    } catch (const CobsException&) {
        return 1;
    }
}

bool CMotionDevice::IsMappedToLocalSystem() {
    try {
        const IobsObjectPtr own(m_object);
        return FindLocalMapping(own.GetU32(StoreAttribute::BoardId),
                                own.GetGuid(StoreAttribute::ControllerId)) != 0;
    } catch (const CobsException&) {
        return false;
    }
}

void CMotionDevice::RefreshDeviceLists() {
    IobHost* host = CobProvider::GetHost();
    if (!host)
        return;
    for (const GUID& node :
         {ItemType::LocalDevicesOwner, ItemType::DeviceCategoryOwner, ItemType::RemoteDevicesOwner}) {
        CBVIM record;
        record.guidObject = node;
        record.guidType = ItemType::DeviceCategory;
        host->NotifyItem(&record, kRebuildChildren, 0, 0, 0);
    }
}

void CMotionDevice::ApplyBoardConfiguration(ULONG boardId) {
    AXVInit_Open();
    AXVInit_ApplyBoardConfiguration(boardId);
    AXVInit_Close();
}

// A failure after the write drops it again, so that no later commit makes it durable.
void CMotionDevice::RelinkMappedDevice() {
    const IobsObjectPtr own(m_object);
    const ULONG remoteBoardId = own.GetU32(StoreAttribute::RemoteBoardId);
    const ULONG boardType = own.GetU32(StoreAttribute::BindableBoardType);
    const std::wstring machine = ReadStoredString(own, StoreAttribute::RemoteMachineName);
    IobsConfigurationPtr remote = OpenHostConfiguration(machine.c_str());
    if (!remote)
        return;
    IobsQueryPtr query = remote.CreateObjectQuery(StoreClass::MotionController, 1, 0);
    query.AddU32Term(StoreAttribute::BoardId, remoteBoardId);
    query.AddU32Term(StoreAttribute::BoardType, boardType);
    GUID ids[2] = {};
    ULONG fetched = 0;
    remote.EnumObjects(query).Next(2, ids, &fetched);
    if (fetched != 1)
        return;
    const GUID controllerId = remote.GetObject(ids[0]).GetGuid(StoreAttribute::ControllerId);
    try {
        own.SetGuid(StoreAttribute::RemoteControllerId, controllerId);
        if (m_configuration)
            IobsConfigurationPtr(m_configuration).Commit(0);
    } catch (const CobsException&) {
        RevertAfter(E_FAIL);
        throw;
    }
}
