// What a settings dialog shows of the store: the settings object of its class for the board's axis,
// below the board's current settings set, and two of its values in text form; the factory defaults
// of those values come from the data dictionary.
#pragma once

#include <atlbase.h>
#include <AxivaneConfig.h>
#include <obs.h>

#include <optional>
#include <string>
#include <vector>

namespace axivaneconfig {

// The class of the settings a dialog edits and the attributes its two value boxes show.
struct SettingsValues {
    GUID settingsClass;
    ULONG attributes[2];
};
inline constexpr int kValueControls[2] = {IDC_AXV_VALUE_1, IDC_AXV_VALUE_2};

// The settings objects of the class below the board's current settings set, depth first along the
// settings lists: the n-th is axis n's (the first for axis 0).
std::vector<CComPtr<IobsObject>> SettingsObjects(ULONG board, const GUID& cls);
CComPtr<IobsObject> SettingsObjectOf(ULONG board, ULONG axis, const GUID& cls);
// The configuration of the board's controller, in which its settings are written.
CComPtr<IobsConfiguration> BoardConfiguration(ULONG board);

// A value in text form: unsigned numbers as decimals, floating-point numbers as the shortest text
// that reads back the same.
HRESULT ReadValue(IobsObject* object, ULONG attribute, std::string& text);
// E_INVALIDARG for a text that is no value of the attribute's type.
HRESULT WriteValue(IobsObject* object, ULONG attribute, const std::string& text);
// The data dictionary's default of the class's attribute, in the store's text form.
std::optional<std::string> DefaultValue(const GUID& cls, ULONG attribute);

// The description of the calling thread's error object, or the HRESULT in hexadecimal.
std::string ErrorDescription(HRESULT hr);

} // namespace axivaneconfig
