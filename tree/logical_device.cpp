/*
 * Binds the item to the settings set its device names as current, and carries out the item's
 * commands through the pages, the initialization library or the device item. SetParentRecord finds
 * the device and fills m_object and m_configuration; EnumChildren then reads the axes from
 * m_object, and OnHostChange repeats the binding when the device names another set. Building the
 * popup menu fills m_copySources, and the copy command later picks its source from that list by
 * position, so the menu has to come first.
 */
#include "tree/logical_device.h"

#include "core/help_topics.h"
#include "core/page_messages.h"
#include "delay_load/axvinit.h"
#include "framework/bvim_enumerators.h"
#include "framework/provider.h"
#include "store/obs_pointers.h"
#include "store/store_ids.h"
#include "tree/message_boxes.h"
#include "tree/motion_device.h"
#include "tree/page_services.h"
#include "tree/settings_commands.h"
#include "utility/guid_text.h"

#include <afxwin.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The host's notification that the item's name changed.
constexpr ULONG kNotifyNameChanged = 0x200;
constexpr LONG kCopySettingsMenu = 513;
// The text of a copy source without a name.
constexpr LONG kUnnamedSettings = 514;
// The copy command takes sub-command numbers 0 to 100, so at most 101 sources can be offered.
constexpr ULONG kLastCopySource = 100;
// The most axes and listed items the item accepts from the library and the host.
constexpr ULONG kMostAxes = 256;
constexpr ULONG kMostListedItems = 1024;
// The item's name goes to the initialization library in at most this many bytes, the zero included.
constexpr int kCopyTargetName = 255;

const ItemViewRow kViews[] = {
    {.page = PageClass::CLogicalDisplay,
     .viewId = GuidFromText("{411FA60F-6645-4B04-8D10-A869DF5D3592}"),
     .titleId = 5,
     .iconId = 811},
    {.page = PageClass::CInitializationPreferencesDisplay,
     .viewId = GuidFromText("{BF936B6A-86FF-4122-906B-AF7AFA886F75}"),
     .titleId = 301,
     .iconId = 784},
    {.page = PageClass::CCoordinateSpaceDisplay,
     .viewId = GuidFromText("{9C088E34-1A66-4133-9D71-EC4527243FFB}"),
     .titleId = 327,
     .iconId = 806},
    {.page = PageClass::CFindSequenceSettingsDisplay,
     .viewId = GuidFromText("{80DB3A77-62A0-4B86-B79F-E010D4D462C2}"),
     .titleId = 303,
     .iconId = 789},
};

IobProviderSite* Site() {
    CobProvider* provider = CobProvider::GetInstance();
    return provider ? provider->GetSite() : nullptr;
}

// The first conversion only measures: with -1 as the length, the size counts the terminating zero,
// so "abc" gives 4. The second fills the buffer, and the final resize cuts at the zero, leaving 3
// characters. Text that cannot be measured gives size 0 and so an empty string.
std::string ToAnsi(LPCWSTR text) {
    const int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string ansi(size > 0 ? static_cast<size_t>(size) : 1, '\0');
    if (size > 0)
        WideCharToMultiByte(CP_ACP, 0, text, -1, ansi.data(), size, nullptr, nullptr);
    ansi.resize(std::strlen(ansi.c_str()));
    return ansi;
}

// The live motion item of a record, or null.
CComPtr<CMotionItemUI> LiveItemOf(const BVIM& record) {
    return MotionItemOf(CobProvider::FindItemByMoniker(&record));
}

} // namespace

// Fills the command tables once for the class, during static initialization, and not per item.
const bool CLogicalDevice::s_commandTableBuilt = CLogicalDevice::BuildCommandTable();

CLogicalDevice::CLogicalDevice() : CItemCommandDispatch(kTopicCurrentSettings) {
    // The pointer may be null: the axis count then stays 0, and copying and renaming fail.
    m_initServices = AXVInitServices();
}

CLogicalDevice::~CLogicalDevice() {
    // The observer has this item as its target and must forget it before the item is gone;
    // otherwise a later store change would be reported to a destroyed object.
    if (m_observer)
        DetachItemObserver(m_observer);
}

HRESULT CLogicalDevice::Initialize(const GUID* objectId, IobsObject* object, IobsConfiguration* configuration,
                                   IobHost* host, CobProvider* provider) {
    // Lives to the end of the method, so the fallback configuration stays referenced while the
    // base class works with the raw pointer.
    CComPtr<IobsConfiguration> local;
    if (!configuration)
        if (IobProviderSite* site = Site())
            site->GetLocalConfiguration(&local);
    const HRESULT hr =
        CMotionItemUI::Initialize(objectId, object, configuration ? configuration : local.p, host, provider);
    AdviseObserver();
    return hr;
}

void CLogicalDevice::AdviseObserver() {
    m_observer = AdviseItemObserver(this);
}

// The binding changes only when the device has an object with a current settings set to read: a
// mapped device whose remote controller cannot be reached keeps the settings set it had.
ULONG CLogicalDevice::SetParentRecord(CBVIM record) {
    // The base class goes first because the lookup below reads m_parentRecord and not the
    // argument.
    CMotionItemUI::SetParentRecord(record);
    const CComPtr<CMotionItemUI> found = LiveItemOf(m_parentRecord);
    auto* device = dynamic_cast<CMotionDevice*>(found.p);
    if (!device)
        return S_FALSE;
    IobsObjectPtr deviceObject;
    IobsConfigurationPtr configuration;
    device->FindDeviceObjectByBoard(deviceObject, std::addressof(configuration));
    if (!deviceObject)
        return static_cast<ULONG>(E_FAIL);
    // Kept before the settings set is read, so that OnHostChange still recognizes the device and
    // can try the binding again after a failed read.
    m_deviceObjectId = deviceObject.GetID();
    IobsObjectPtr settingsSet;
    const HRESULT hr = deviceObject->GetReference(StoreAttribute::CurrentSettings, &settingsSet);
    if (SUCCEEDED(hr))
        m_object = std::move(settingsSet);
    if (configuration)
        m_configuration = std::move(configuration);
    return static_cast<ULONG>(hr);
}

// The observer reports changes of every object, so a change counts only when it is of the bound
// device and lists CurrentSettings among its attributes. Any other change of the device leaves the
// binding alone.
void CLogicalDevice::OnHostChange(GUID objectId, ULONG count, const ULONG* attributes) {
    if (objectId != m_deviceObjectId || !attributes)
        return;
    if (std::find(attributes, attributes + count, StoreAttribute::CurrentSettings) != attributes + count)
        SetParentRecord(m_parentRecord);
}

// The library's axis count must match the stored list exactly, neither more nor fewer entries.
STDMETHODIMP CLogicalDevice::EnumChildren(IEnumBVIM** children) {
    if (!children)
        return E_POINTER;
    *children = nullptr;
    // Success without a bound set comes with a null enumerator, so the caller has to test the
    // pointer as well as the result.
    if (!m_object)
        return S_OK;
    ULONG axes = 0;
    if (m_initServices)
        m_initServices->GetAttribute(m_boardId, 0, 0, AXVINIT_AXIS_COUNT, &axes);
    // Tested before the count sizes the array: 256 axes pass, 257 fail.
    if (axes > kMostAxes)
        return E_FAIL;
    std::vector<IobsObject*> objects(axes, nullptr);
    ULONG listed = 0;
    ULONG fetched = 0;
    // The first call passes no buffer and only learns the length; the second fills the array. With
    // 3 axes reported and 4 objects listed, the comparison stops the chain before the second call
    // and the answer is E_FAIL.
    const bool read =
        axes == 0 ||
        (SUCCEEDED(m_object->GetReferenceArray(StoreAttribute::AxisObjects, 0, nullptr, &listed)) &&
         listed == axes &&
         SUCCEEDED(
             m_object->GetReferenceArray(StoreAttribute::AxisObjects, axes, objects.data(), &fetched)) &&
         fetched == axes);
    // Attach takes over the reference that comes with each pointer. This is done before the result
    // is tested, so that a read that failed halfway also releases what it delivered; unfilled
    // places are null.
    std::vector<IobsObjectPtr> held;
    for (IobsObject* object : objects) {
        held.emplace_back();
        held.back().Attach(object);
    }
    if (!read)
        return E_FAIL;
    return obGuardedCall([&] {
        auto records = std::make_unique<std::vector<CBVIM>>();
        for (const IobsObjectPtr& object : held) {
            CBVIM record;
            record.guidObject = object.GetID();
            // Until here the record holds only the object's GUID; the site completes it before it
            // is listed and used to look up the live item.
            if (IobProviderSite* site = Site())
                site->MakeRecord(&record);
            records->push_back(record);
            // Only a child that already has a live item is given the board and this item's record
            // as its parent; the others are listed all the same.
            if (const CComPtr<CMotionItemUI> child = LiveItemOf(record)) {
                child->SetBoard(m_boardId, m_boardType);
                child->SetParentRecord(m_record);
            }
        }
        const CComPtr<CComObject<CobpEnumBVIMList>> enumerator = CreateBVIMEnumerator();
        // The list passes to the enumerator here. The QueryInterface below gives the caller a
        // reference of its own, since the local pointer drops its one on return.
        enumerator->Init(records.release(), nullptr);
        return enumerator->QueryInterface(IID_IEnumBVIM, reinterpret_cast<void**>(children));
    });
}

std::vector<ItemViewRow> CLogicalDevice::OfferedViews() {
    return {std::begin(kViews), std::end(kViews)};
}

bool CLogicalDevice::OwnRecord(CBVIM& record) const {
    return m_ownerItem && SUCCEEDED(m_ownerItem->GetMoniker(&record));
}

// Without a host or a record of its own the item drops the message silently, and callers get no
// sign of it.
void CLogicalDevice::SendToNodePages(UINT message, WPARAM wParam) {
    CBVIM record;
    IobHost* host = CobProvider::GetHost();
    if (host && OwnRecord(record))
        host->SendViewMessageByRecord(&record, message, wParam, 0);
}

void CLogicalDevice::OnSave() {
    // Makes this module's MFC state current until the method ends; otherwise MFC would look for
    // resources in the host.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CWaitCursor wait;
    SendToNodePages(PageMessage::ApplyChanges);
}

void CLogicalDevice::OnRefresh() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    SendToNodePages(PageMessage::Refresh);
}

void CLogicalDevice::OnResetToDefaults() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    SendToNodePages(PageMessage::ResetToDefaults);
}

void CLogicalDevice::OnRename() {
    CBVIM record;
    IobHost* host = CobProvider::GetHost();
    if (host && OwnRecord(record))
        host->BeginRenameByRecord(&record);
}

// Ombrio's count is bounded before it counts the entries read.
CComPtr<CMotionDevice> CLogicalDevice::FindDeviceItem() {
    IobHost* host = CobProvider::GetHost();
    GUID* items = nullptr;
    ULONG count = 0;
    if (!host || FAILED(host->ListItems(&items, &count)) || !items) {
        // CoTaskMemFree accepts null, so one exit serves a missing host, a failed call and an
        // answer without a list.
        CoTaskMemFree(items);
        return nullptr;
    }
    CComPtr<CMotionDevice> device;
    for (ULONG i = 0; i < std::min(count, kMostListedItems) && !device; ++i)
        device = dynamic_cast<CMotionDevice*>(MotionItemOf(CobProvider::FindItemByObjectId(items[i])));
    CoTaskMemFree(items);
    return device;
}

// The pages are told to apply their edits before the device's operation starts. The save goes out
// even when no device item is found.
template <class Operation> void CLogicalDevice::SaveAndRunOnDevice(Operation operation) {
    OnSave();
    if (const CComPtr<CMotionDevice> device = FindDeviceItem())
        operation(*device);
}

void CLogicalDevice::OnInitializeDevice() {
    if (m_modified)
        OnSave();
    if (const CComPtr<CMotionDevice> device = FindDeviceItem())
        device->OnInitializeDevice();
}

void CLogicalDevice::OnChangeCurrentSettings() {
    SaveAndRunOnDevice([](CMotionDevice& device) { device.OnChangeCurrentSettings(); });
}

void CLogicalDevice::OnImportSettings() {
    SaveAndRunOnDevice([](CMotionDevice& device) { device.OnImportSettings(); });
}

void CLogicalDevice::OnExportSettings() {
    SaveAndRunOnDevice([](CMotionDevice& device) { device.OnExportSettings(); });
}

// The list is dropped after the copy, so a second run without a new menu does nothing. A copy the
// library refuses is reported.
void CLogicalDevice::OnCopySettingsFrom(ULONG index) {
    // The index is a place in the list the last popup menu collected; one outside it is ignored.
    if (index >= m_copySources.Count())
        return;
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CWaitCursor wait;
    BSTR name = nullptr;
    GetName(&name);
    std::string target = ToAnsi(name ? name : L"");
    SysFreeString(name);
    // One of the 255 bytes is kept for the zero: a name of 300 bytes is cut to 254, and one of 254
    // stays whole.
    if (target.size() >= static_cast<size_t>(kCopyTargetName))
        target.resize(kCopyTargetName - 1);
    // The library answers 0 for success; a missing library counts as a refused copy.
    const bool copied = m_initServices && m_initServices->CopySettings(m_boardId, m_copySources.Name(index),
                                                                       target.c_str()) == 0;
    // Cleared only after the call, which still takes the source's name from the list.
    m_copySources.Clear();
    if (!copied)
        ShowInfoMessage(kCopyFailed, kCaptionError);
}

// The ANSI buffer is sized for the converted text, whatever the characters need.
STDMETHODIMP CLogicalDevice::Rename(LPCWSTR name) {
    if (!name)
        return E_POINTER;
    const std::string ansi = ToAnsi(name);
    // The chain keeps the order: the name is set, then saved, and the store's name changes only
    // when both steps answered 0.
    if (!m_initServices ||
        m_initServices->SetStringAttribute(m_boardId, 0, 0, AXVINIT_SETTINGS_NAME, ansi.c_str(),
                                           static_cast<ULONG>(std::wcslen(name))) != 0 ||
        m_initServices->SaveAttributes(m_boardId) != 0)
        return E_FAIL;
    HRESULT hr = CobItemUI::Rename(name);
    if (FAILED(hr))
        return hr;
    IobHost* host = CobProvider::GetHost();
    if (!host)
        return hr;
    hr = host->NotifyItem(&m_record, kNotifyNameChanged, 0, 0, 0);
    if (FAILED(hr))
        return hr;
    // The message carries a pointer to a local string that ends with this method, so a page must
    // copy the name if it wants to keep it.
    SendToNodePages(PageMessage::SettingsNameChanged, reinterpret_cast<WPARAM>(ansi.c_str()));
    return hr;
}

std::span<const ItemCommand<CLogicalDevice>> CLogicalDevice::Commands() {
    using C = SettingsCommand;
    using T = CLogicalDevice;
    constexpr SettingsCommandIds kIds = {
        .initializeDevice = GuidFromText("{65E40052-A2AE-4DB6-9046-49DC9E724363}"),
        .changeCurrentSettings = GuidFromText("{C1391333-1AF8-45DF-AD55-0161FA559ACB}"),
        .importSettings = GuidFromText("{D21E2684-E6CF-42A3-A4FE-F2AEFF8C53FA}"),
        .exportSettings = GuidFromText("{AC90B07B-763B-4974-A693-0E02B1B90C12}"),
        .save = GuidFromText("{F8B45154-2516-4B11-955B-91CBFFC9EC14}"),
        .refresh = GuidFromText("{84157019-B1C5-4119-A676-8E3D228EA704}"),
        .resetToDefaults = GuidFromText("{E9292C1E-79DD-4F8A-942D-89E100E4A438}"),
        .rename = GuidFromText("{DF964AAF-BE93-4B88-9235-2308399E1AC1}"),
    };
    // Built on the first call and kept, because the returned span points into this vector.
    static const std::vector<ItemCommand<T>> commands = SettingsCommandTable<T>(
        kIds, {SettingsRow<T>(C::CopySettingsFrom, GuidFromText("{FFF9051A-E142-47E4-B71C-E05FB2B066DA}"),
                              &CLogicalDevice::OnCopySettingsFrom, false, kLastCopySource)});
    return commands;
}

bool CLogicalDevice::BuildCommandTable() {
    return InsertCommands(Commands());
}

HRESULT CLogicalDevice::BuildPopupMenu(DWORD flags, IobEntryList* list, DWORD* counter) {
    CSettingsItem::BuildPopupMenu(flags, list, counter);
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    QueryEntryListInterface(list, kPopupMenuListInterface);
    CMenuBuilder menu(flags, list, counter);
    BuildSettingsPopupMenu(menu, Commands(),
                           {[this](CMenuBuilder& builder) { BuildCopySettingsMenu(builder); }, nullptr});
    return S_FALSE;
}

// One entry per settings set of the board but the current one, keyed by its place in the list; a
// place past the last sub-command number the command accepts would run nothing and is not offered.
void CLogicalDevice::BuildCopySettingsMenu(CMenuBuilder& menu) {
    // Opened and closed even when no sources can be collected, so the two calls stay paired.
    menu.BeginSubMenu(kCopySettingsMenu);
    if (m_copySources.Collect(m_initServices, m_boardId)) {
        const std::string current = CSettingsNames::CurrentName(m_initServices, m_boardId).value_or("");
        const GUID& copy = FindCommand(Commands(), static_cast<int>(SettingsCommand::CopySettingsFrom))->id;
        // The place in the list, not a running number, becomes the sub-command number. With sets
        // A, B and C and B current, the entries carry 0 and 2, and OnCopySettingsFrom uses them as
        // they are.
        for (ULONG i = 0; i < m_copySources.Count() && i <= kLastCopySource; ++i)
            if (current != m_copySources.Name(i))
                menu.AddNamedCommand(copy, i, m_copySources.Name(i), kUnnamedSettings);
    }
    menu.EndSubMenu();
}

// Unlike the popup menu, the toolbar collects no copy sources, so building it leaves the last
// menu's list usable.
HRESULT CLogicalDevice::BuildToolbar(DWORD flags, IobEntryList* list, DWORD* counter) {
    CSettingsItem::BuildToolbar(flags, list, counter);
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    QueryEntryListInterface(list, kToolbarListInterface);
    CMenuBuilder toolbar(flags, list, counter);
    BuildSettingsToolbar(toolbar, Commands());
    return S_FALSE;
}
