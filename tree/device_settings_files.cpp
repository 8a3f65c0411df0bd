// Settings files: the device's current settings set written to an XML file and read back, also into
// another controller of the same series, and the choice of the settings set the controller uses. The
// store writes and parses the file; an import that fails leaves nothing of the file in the
// configuration, also when the upgrade had committed some of its steps.
#include "tree/motion_device.h"

#include "delay_load/axivaneconfig.h"
#include "store/object_graph.h"
#include "store/store_ids.h"
#include "tree/ansi_text.h"
#include "tree/device_store.h"
#include "tree/message_boxes.h"
#include "tree/settings_file_header.h"
#include "tree/settings_set_classes.h"
#include "upgrade/logical_device_layouts.h"
#include "upgrade/upgrade_dispatcher.h"

#include <afxdlgs.h>
#include <afxwin.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Texts of the string table.
constexpr UINT kExportTitle = 65;
constexpr UINT kImportTitle = 66;
constexpr UINT kExportFailed = 67;
constexpr UINT kImportFailed = 68;
constexpr UINT kExported = 74;
constexpr UINT kOtherSeries = 531;
constexpr UINT kOtherAxisCount = 543;
constexpr UINT kNewerDataVersion = 603;

constexpr int kTitleSize = 50;
constexpr int kMisfitTextSize = 1000;
constexpr char kSettingsFileFilter[] = "xml Files (*.xml)|*.xml|All Files (*.*)|*.*||";
constexpr DWORD kExportFlags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
constexpr DWORD kImportFlags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_EXTENSIONDIFFERENT;
constexpr char kSettingsFileExtension[] = ".xml";

// The name an imported set takes from its file: the file name without its last four characters when
// they are its extension (a dot and three characters, as ".xml"); a name without one is taken whole.
// None for a file name of five characters or fewer, whose set keeps its stored name.
std::optional<std::wstring> NameFromFile(const std::string& fileName) {
    constexpr size_t kShortestNaming = 6;
    constexpr size_t kExtensionLength = 4;
    if (fileName.size() < kShortestNaming)
        return std::nullopt;
    const size_t extension = fileName.size() - kExtensionLength;
    return FromAnsi(fileName[extension] == '.' ? fileName.substr(0, extension) : fileName);
}

// Gives the set its back-references again; after a failed attempt the configuration is reverted
// and the kept list written once more, so that a passing failure does not lose them.
bool RestoreBackReferences(CobsBackReferenceStash& stash, const IobsObjectPtr& set,
                           const IobsConfigurationPtr& configuration) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            stash.Restore(set, configuration);
            return true;
        } catch (const CobsException&) {
            RevertChanges(configuration);
        }
    }
    return false;
}

// The file export of the set while its back-references are taken away. A mapped device's set is
// exported through the remote system's export.
bool ExportSettingsSet(CobsBackReferenceStash& stash, bool throughFileExport, const IobsObjectPtr& set,
                       const IobsConfigurationPtr& configuration, const std::wstring& path) {
    CComQIPtr<IobsFileExport> fileExport;
    GUID id = GUID_NULL;
    try {
        if (throughFileExport) {
            fileExport = configuration.GetInterfacePtr();
            if (!fileExport)
                return false;
        }
        id = set.GetID();
        stash.SaveAndClear(set, configuration);
    } catch (const CobsException&) {
        RevertChanges(configuration);
        return false;
    }
    const HRESULT exported = fileExport ? fileExport->ExportToFile(path.c_str(), 1, &id)
                                        : configuration->ExportToFile(1, &id, path.c_str());
    const bool restored = RestoreBackReferences(stash, set, configuration);
    return SUCCEEDED(exported) && restored;
}

// The first settings set of the imported objects, in file order, and its class; none when there is
// none. Every imported object's id goes to `ids`.
IobsObjectPtr FindImportedSet(const IobsConfigurationPtr& configuration, const IobsEnumIDPtr& imported,
                              GUID& cls, std::vector<GUID>& ids) {
    IobsObjectPtr set;
    GUID id = GUID_NULL;
    ULONG fetched = 0;
    while (imported.Next(1, &id, &fetched) == S_OK && fetched == 1) {
        ids.push_back(id);
        if (set)
            continue;
        IobsObjectPtr object = configuration.GetObject(id);
        cls = object.GetClass().GetID();
        if (StoreClass::IsSettingsSet(cls))
            set = std::move(object);
    }
    return set;
}

GUID IdOf(IobsObject* object) {
    GUID id = GUID_NULL;
    if (object)
        object->GetID(&id);
    return id;
}

// The upgrade commits its steps: when it fails, what the file brought is taken out of the
// configuration again (the objects still there, and the set the upgrade last had), so that no set of
// an older data version stays among those of the installed one.
void DiscardImported(const IobsConfigurationPtr& configuration, std::vector<GUID> ids, const GUID& set) {
    RevertChanges(configuration);
    ids.push_back(set);
    try {
        for (const GUID& id : ids) {
            IobsObjectPtr object;
            if (id == GUID_NULL || FAILED(configuration->GetObject(id, &object)) || !object)
                continue;
            object.Release();
            configuration.RemoveObject(id);
        }
        configuration.Commit(0);
    } catch (const CobsException&) {
        RevertChanges(configuration);
    }
}

// The data versions of an import: the file's (0 when it names none) and the installed one.
struct ImportVersions {
    ULONG file = 0;
    ULONG installed = 0;
    // Settings of a version the installed software does not know are not imported.
    bool FileIsNewer() const { return file > installed; }
};

// Raises CobsException when the installed version cannot be read.
ImportVersions ReadImportVersions(const IobsConfigurationPtr& configuration, const std::string& path) {
    ImportVersions versions;
    versions.file = static_cast<ULONG>(std::max<LONGLONG>(ReadSettingsFileHeader(path.c_str()), 0));
    if (const HRESULT hr = GetInstalledDataVersion(configuration, &versions.installed); FAILED(hr))
        throw CobsException("IobsConfigurationEx::GetComponentVersion", configuration,
                            __uuidof(IobsConfigurationEx), hr);
    return versions;
}

// The store's objects of the file added to the configuration, the settings set among them named after
// the file, upgraded to the installed data version and committed; none when the file brings no
// settings set. Every failure raises CobsException; the caller reverts.
IobsObjectPtr ImportSettingsSet(const IobsConfigurationPtr& configuration, const std::string& path,
                                const std::string& fileName, const ImportVersions& versions, GUID& cls) {
    CComQIPtr<IobsConfigurationEx> extended(configuration.GetInterfacePtr());
    if (!extended)
        throw CobsException("IobsConfigurationEx", configuration, __uuidof(IobsConfigurationEx),
                            E_NOINTERFACE);
    IobsEnumIDPtr imported;
    if (const HRESULT hr = extended->ImportFromFile(FromAnsi(path).c_str(), &imported);
        FAILED(hr) || !imported)
        throw CobsException("IobsConfigurationEx::ImportFromFile", extended, __uuidof(IobsConfigurationEx),
                            FAILED(hr) ? hr : E_FAIL);
    std::vector<GUID> ids;
    IobsObjectPtr set = FindImportedSet(configuration, imported, cls, ids);
    if (!set)
        return {};
    if (const std::optional<std::wstring> name = NameFromFile(fileName))
        set->SetString(StoreAttribute::Name, name->c_str());
    HRESULT hr = E_FAIL;
    try {
        // The upgrade may replace the set: the pointer gives up its reference and takes the new one's.
        hr = UpgradeLogicalDevice(&set.p, versions.file, versions.installed);
    } catch (const CobsException&) {
        DiscardImported(configuration, std::move(ids), IdOf(set));
        throw;
    }
    if (FAILED(hr)) {
        DiscardImported(configuration, std::move(ids), IdOf(set));
        throw CobsException("UpgradeLogicalDevice", set, __uuidof(IobsObject), hr);
    }
    configuration.Commit(0);
    return set;
}

// What a set that does not fit the device shows, and the values the text names.
struct Misfit {
    UINT textId = 0; // 0: the set fits
    GUID setClass = GUID_NULL;
    GUID expectedClass = GUID_NULL;
    ULONG fileAxes = 0;
    ULONG deviceAxes = 0;
};

// A software controller's set fits when its first axis is of the driver family's axis class; any
// other set when it is of the device's series and has the device's axes. What cannot be read is not
// checked.
Misfit CheckFit(const IobsObjectPtr& set, const GUID& importedClass, const IobsObjectPtr& device,
                ULONG driverFamily) {
    Misfit misfit;
    misfit.expectedClass = device ? GetSettingsClassForDeviceType(device.GetClass().GetID()) : GUID_NULL;
    if (importedClass == StoreClass::LumoraLogicalDevice) {
        misfit.setClass = importedClass;
        std::vector<IobsObjectPtr> axes;
        CollectReferenceArray(set, StoreAttribute::AxisObjects, &axes, TRUE);
        if (!axes.empty() && axes.front() &&
            axes.front().GetClass().GetID() != SoftwareAxisClassForFamily(driverFamily))
            misfit.textId = kOtherSeries;
        return misfit;
    }
    if (!device || FAILED(set->GetU32(StoreAttribute::AxisCount, &misfit.fileAxes)) ||
        FAILED(device->GetU32(StoreAttribute::DeviceAxes, &misfit.deviceAxes)))
        return misfit;
    misfit.setClass = ComparableSettingsClass(set.GetClass().GetID());
    if (misfit.setClass != misfit.expectedClass)
        misfit.textId = kOtherSeries;
    else if (misfit.fileAxes != misfit.deviceAxes)
        misfit.textId = kOtherAxisCount;
    return misfit;
}

// The format's arguments are the file name, then the two series or the two axis counts, then the set's
// name; the text is as long as they need.
template <class... Arguments> std::string Formatted(const std::string& format, Arguments... arguments) {
    const int size = std::snprintf(nullptr, 0, format.c_str(), arguments...);
    if (size < 0)
        return format;
    std::vector<char> text(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), format.c_str(), arguments...);
    return text.data();
}

void ShowNewerDataVersion(const std::string& fileName, const ImportVersions& versions) {
    const std::string text =
        Formatted(LoadMessageText(kNewerDataVersion, kMisfitTextSize), fileName.c_str(),
                  static_cast<unsigned long>(versions.file), static_cast<unsigned long>(versions.installed));
    MessageBoxA(nullptr, text.c_str(), LoadMessageText(kCaptionError).c_str(), MB_ICONERROR);
}

void ShowMisfit(const Misfit& misfit, const std::string& fileName, const std::string& setName) {
    const std::string format = LoadMessageText(misfit.textId, kMisfitTextSize);
    const std::string text = misfit.textId == kOtherSeries
                                 ? Formatted(format, fileName.c_str(), GetSeriesName(misfit.setClass),
                                             GetSeriesName(misfit.expectedClass), setName.c_str())
                                 : Formatted(format, fileName.c_str(), static_cast<unsigned>(misfit.fileAxes),
                                             static_cast<unsigned>(misfit.deviceAxes), setName.c_str());
    MessageBoxA(nullptr, text.c_str(), LoadMessageText(kCaptionMessage, kMisfitTextSize).c_str(),
                MB_ICONINFORMATION);
}

} // namespace

// A mapped device's settings sets are those of the remote controller it stands for.
IobsConfigurationPtr CMotionDevice::SettingsConfiguration() {
    if (!IsMappedDevice())
        return IobsConfigurationPtr(m_configuration);
    try {
        return OpenHostConfiguration(
            ReadStoredString(IobsObjectPtr(m_object), StoreAttribute::RemoteMachine).c_str());
    } catch (const CobsException&) {
        return {};
    }
}

void CMotionDevice::RememberSettingsFolder(const std::string& path, const std::string& fileName) {
    m_settingsFolder = path.substr(0, path.size() - std::min(fileName.size(), path.size()));
}

// A device without a current settings set (or a mapped one whose remote controller is gone) has
// nothing to export; a set or a remote system that cannot be read is reported.
void CMotionDevice::OnExportSettings() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const std::string title = LoadMessageText(kExportTitle, kTitleSize);
    const IobsConfigurationPtr configuration = SettingsConfiguration();
    if (!configuration) {
        ShowInfoMessage(kExportFailed, kCaptionError);
        return;
    }
    IobsObjectPtr set;
    std::string setName;
    try {
        IobsObjectPtr controller;
        if (!IsMappedDevice())
            controller = m_object;
        else
            controller = FindControllerObjectByBoard(
                configuration, IobsObjectPtr(m_object).GetU32(StoreAttribute::RemoteBoardId));
        set = controller ? controller.GetReference(StoreAttribute::CurrentSettings) : IobsObjectPtr();
        if (!set)
            return;
        setName = ToAnsi(ReadStoredString(set, StoreAttribute::Name).c_str());
    } catch (const CobsException&) {
        ShowInfoMessage(kExportFailed, kCaptionError);
        return;
    }
    CFileDialog dialog(FALSE, kSettingsFileExtension, (setName + kSettingsFileExtension).c_str(),
                       kExportFlags, kSettingsFileFilter);
    dialog.m_ofn.lpstrTitle = title.c_str();
    dialog.m_ofn.lpstrInitialDir = m_settingsFolder.c_str();
    if (dialog.DoModal() != IDOK)
        return;
    CWaitCursor wait;
    const std::string path = static_cast<LPCSTR>(dialog.GetPathName());
    RememberSettingsFolder(path, static_cast<LPCSTR>(dialog.GetFileName()));
    if (!ExportSettingsSet(m_backReferences, IsMappedDevice(), set, configuration, FromAnsi(path))) {
        ShowInfoMessage(kExportFailed, kCaptionError);
        return;
    }
    MessageBoxA(nullptr, (setName + LoadMessageText(kExported)).c_str(),
                LoadMessageText(kCaptionMessage).c_str(), MB_ICONINFORMATION);
}

void CMotionDevice::OnImportSettings() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const std::string title = LoadMessageText(kImportTitle, kTitleSize);
    const IobsConfigurationPtr configuration = SettingsConfiguration();
    CFileDialog dialog(TRUE, nullptr, nullptr, kImportFlags, kSettingsFileFilter);
    dialog.m_ofn.lpstrTitle = title.c_str();
    dialog.m_ofn.lpstrInitialDir = m_settingsFolder.c_str();
    if (dialog.DoModal() != IDOK)
        return;
    CWaitCursor wait;
    const std::string path = static_cast<LPCSTR>(dialog.GetPathName());
    const std::string fileName = static_cast<LPCSTR>(dialog.GetFileName());
    RememberSettingsFolder(path, fileName);
    if (!configuration) {
        ShowInfoMessage(kImportFailed, kCaptionError);
        return;
    }
    IobsObjectPtr set;
    Misfit misfit;
    std::string setName;
    try {
        const ImportVersions versions = ReadImportVersions(configuration, path);
        if (versions.FileIsNewer()) {
            ShowNewerDataVersion(fileName, versions);
            return;
        }
        GUID importedClass = GUID_NULL;
        set = ImportSettingsSet(configuration, path, fileName, versions, importedClass);
        if (set) {
            IobsObjectPtr device;
            FindDeviceObjectByBoard(device, nullptr);
            misfit = CheckFit(set, importedClass, device, m_driverFamily);
            setName = ToAnsi(ReadStoredString(set, StoreAttribute::Name).c_str());
        }
    } catch (const CobsException&) {
        set.Release();
    }
    if (!set) {
        RevertChanges(configuration);
        ShowInfoMessage(kImportFailed, kCaptionError);
        return;
    }
    if (misfit.textId == 0)
        OnChangeCurrentSettings();
    else
        ShowMisfit(misfit, fileName, setName);
}

void CMotionDevice::OnChangeCurrentSettings() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    GetBoardID();
    std::unique_ptr<CChangeSettings> dialog(CChangeSettings_New(nullptr));
    if (!dialog)
        return;
    dialog->SetBoardID(m_boardId);
    dialog->DoModal();
}
