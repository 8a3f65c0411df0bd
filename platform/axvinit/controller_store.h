// The maker's libraries' access to the local configuration: a board's controller object, the settings
// sets it contains and the current one (its reference 0x20C00014), with the conversions they need.
#pragma once

#include <atlbase.h>
#include <obs.h>

#include <string>
#include <vector>

namespace controller_store {

inline constexpr GUID kMotionController = {
    0x0D195B04, 0x376F, 0x416B, {0x82, 0xB3, 0x58, 0xE4, 0xC8, 0xA5, 0xFC, 0x5F}};
inline constexpr GUID kBindableController = {
    0xCEBA81E0, 0xF47C, 0x4FDB, {0xA0, 0x90, 0x11, 0xE2, 0xEA, 0x0D, 0x7F, 0x37}};
inline constexpr GUID kExportableSettings = {
    0xA4743935, 0x7A93, 0x4BAF, {0x98, 0xF7, 0x2C, 0x55, 0x7A, 0x74, 0x07, 0xF4}};

inline constexpr ULONG kName = 0xB8C0000B;
inline constexpr ULONG kContains = 0xEEC0000C;
inline constexpr ULONG kBoardId = 0x58C00015;
inline constexpr ULONG kCurrentSettings = 0x20C00014;
// A mapped device's local board ID, and the remote controller it stands for.
inline constexpr ULONG kMappedBoardId = 0x58C00017;
inline constexpr ULONG kRemoteBoardId = 0x58C00013;
inline constexpr ULONG kRemoteMachine = 0xB8C00015;

// The most objects read from one list or query.
inline constexpr ULONG kMostObjects = 256;

std::string Narrow(LPCWSTR text);
std::wstring Wide(const std::string& text);

CComPtr<IobsConfiguration> Configuration(LPCWSTR system);
// The ids of the objects of a class (and its derived classes) whose unsigned attribute has the value.
std::vector<GUID> Query(IobsConfiguration* configuration, const GUID& cls, ULONG attribute, ULONG value);
CComPtr<IobsObject> Object(IobsConfiguration* configuration, const GUID& id);
std::string NameOf(IobsObject* object);

// A board's controller object and the configuration that holds it: the local one, or for a mapped
// device's board ID the remote system's.
struct Controller {
    CComPtr<IobsConfiguration> configuration;
    CComPtr<IobsObject> object; // null when the board has no controller
};
Controller FindController(ULONG board);
// The settings sets the controller contains, in the order of its list.
std::vector<CComPtr<IobsObject>> SettingsSets(IobsObject* controller);
CComPtr<IobsObject> CurrentSet(IobsObject* controller);
CComPtr<IobsObject> SetNamed(IobsObject* controller, const std::string& name);

} // namespace controller_store
