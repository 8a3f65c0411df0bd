// The device's children: its current settings set, then its further objects.
#include "tree/motion_device.h"

#include "core/item_types.h"
#include "delay_load/axvinit.h"
#include "delay_load/quellant32.h"
#include "framework/bvim_enumerators.h"
#include "framework/exception_result.h"
#include "framework/provider.h"
#include "store/store_ids.h"
#include "tree/logical_device.h"

#include <memory>

namespace {

// Goes into lKind of the settings set's record before the host completes it.
constexpr ULONG kSettingsSetKind = 1;
// The device object's further children.
constexpr ULONG kSecondChild = 0x20C00017;
constexpr ULONG kThirdChild = 0x20C00400;

// Null when there is no provider, so callers test the result before each use.
IobProviderSite* Site() {
    CobProvider* provider = CobProvider::GetInstance();
    return provider ? provider->GetSite() : nullptr;
}

// The record of a stored object as the host site makes it from the object's id.
CBVIM RecordOfObject(const IobsObjectPtr& object) {
    CBVIM record;
    record.guidObject = object.GetID();
    if (IobProviderSite* site = Site())
        site->MakeRecord(&record);
    return record;
}

// Hands the list to a new enumerator, which owns it from then on.
HRESULT HandOut(std::unique_ptr<std::vector<CBVIM>> records, IEnumBVIM** children) {
    const CComPtr<CComObject<CobpEnumBVIMList>> enumerator = CreateBVIMEnumerator();
    enumerator->Init(records.release(), nullptr);
    return enumerator->QueryInterface(IID_IEnumBVIM, reinterpret_cast<void**>(children));
}

} // namespace

// Two outcomes without children differ: a remote device or one without axes gets an empty
// enumerator, while a missing device object or settings set gives S_OK with a null pointer.
// Exceptions inside the guarded call become the returned result.
STDMETHODIMP CMotionDevice::EnumChildren(IEnumBVIM** children) {
    if (!children)
        return E_POINTER;
    *children = nullptr;
    return obGuardedCall([&] {
        // Runs before the lookup, so the status is refreshed even when no device object is found.
        UpdateStatus(true);
        IobsObjectPtr device;
        FindDeviceObjectByBoard(device, nullptr);
        if (!device)
            return S_OK;
        if (IobProviderSite* site = Site())
            site->OfferObject(device);
        auto records = std::make_unique<std::vector<CBVIM>>();
        // The remote test comes first, because counting the axes can apply a board configuration,
        // which must not happen for a remote device.
        if (IsRemoteDevice() || ReadChildAxisCount() == 0)
            return HandOut(std::move(records), children);
        const IobsObjectPtr settingsSet = device.GetReference(StoreAttribute::CurrentSettings);
        if (!settingsSet)
            return S_OK;
        records->push_back(AdoptSettingsSet(settingsSet));
        // Both references are read while the device object is still held; it is released right
        // after.
        const IobsObjectPtr second = device.GetReference(kSecondChild);
        const IobsObjectPtr third = device.GetReference(kThirdChild);
        device.Release();
        if (second)
            records->push_back(RecordOfObject(second));
        const ULONG family = DriverInformation(QUEL_INFO_DRIVER_FAMILY);
        // A software controller of family 3000 lists no third child; with family 1000 the same
        // board type lists it.
        if (third && !(m_boardType == kSoftwareControllerType && family == QUEL_FAMILY_3000))
            records->push_back(RecordOfObject(third));
        return HandOut(std::move(records), children);
    });
}

ULONG CMotionDevice::ReadChildAxisCount() {
    ULONG axes = 0;
    // A failed read on a mapped device may mean that its board is not configured yet, so the
    // configuration is applied once, between open and close, and the count read again. A
    // successful read of 0 is not retried.
    if (!ReadServiceAttribute(AXVINIT_AXIS_COUNT, axes) && IsMappedDevice()) {
        AXVInit_Open();
        AXVInit_ApplyBoardConfiguration(m_boardId);
        AXVInit_Close();
        ReadServiceAttribute(AXVINIT_AXIS_COUNT, axes);
    }
    return axes;
}

// A settings set the host has not made an item of yet gets the device's record and board at a later
// listing.
CBVIM CMotionDevice::AdoptSettingsSet(IobsObject* settingsSet) {
    // The member is reused at each listing, so what the last one left is cleared first.
    m_settingsSetRecord.Clear();
    m_settingsSetRecord.guidObject = IobsObjectPtr(settingsSet).GetID();
    m_settingsSetRecord.lKind = kSettingsSetKind;
    m_settingsSetRecord.guidType = ItemType::SettingsSet;
    if (IobProviderSite* site = Site()) {
        CComPtr<IUnknown> completed;
        site->CompleteRecord(&m_settingsSetRecord, &completed);
    }
    // Must follow CompleteRecord, since the lookup uses the record as the host completed it.
    const CComPtr<IobItemUI> item = CobProvider::FindItemByMoniker(&m_settingsSetRecord);
    if (CMotionItemUI* settings = MotionItemOf(item)) {
        auto* logical = dynamic_cast<CLogicalDevice*>(settings);
        // A logical device is remembered by its own item interface if it has one, otherwise by the
        // item found.
        m_settingsSetItem = logical && logical->GetItemInterface() ? logical->GetItemInterface() : item.p;
        settings->SetParentRecord(m_record);
        settings->SetBoard(m_boardId, m_boardType);
    }
    // The caller gets a copy; the member stays for later queries of the settings set's record.
    return m_settingsSetRecord;
}
