// The Axivane initialization library AXVInit.dll: it keeps each controller's named initialization
// settings. Its exported functions are called between AXVInit_Open and AXVInit_Close; its service
// object IAXVInitServices without that bracket. Every status is a signed 32-bit value, 0 for success.
#pragma once

#include <windows.h>

#include <unknwn.h>

// Board attributes, by number.
enum AxvInitAttribute : ULONG {
    AXVINIT_AXIS_COUNT = 0,
    AXVINIT_AXIS_RESOURCE_PAIRING = 7, // by axis: 2 when the axis pairs its resources
    AXVINIT_AXIS_ENCODER_PAIRING = 10, // by axis: not 0 when the axis pairs its encoders
    AXVINIT_DEVICE_KIND = 128,         // 5, 7, 8 or 9 (a Lumora controller); the controller type that
                                       // selects a board's resource assignment
    AXVINIT_SETTINGS_NAME = 138,       // the name of the board's current settings set (string)
    AXVINIT_AXIS_LIMIT = 247,          // the highest axis number the controller accepts
    AXVINIT_AXIS_NAME = 251,           // string, by axis
    AXVINIT_AXES_IN_USE = 258,         // the axis numbers in use (list)
    AXVINIT_MEMORY_MANAGER = 279,      // not 0 when the onboard memory manager is there
    AXVINIT_AXIS_DEVICE_TYPE = 289,    // by axis
    AXVINIT_CONTROLLER_TYPE = 291,     // 99 for a software controller
    AXVINIT_AXIS_DEVICE_ID = 293,      // by axis
    AXVINIT_ENABLED = 298,             // not 0 while the controller is enabled
};

inline constexpr ULONG AXVINIT_KIND_LUMORA = 9;
inline constexpr ULONG AXVINIT_SOFTWARE_CONTROLLER = 99;

// A position of the service object that no caller uses; it keeps its place in the vtable.
#define AXVINIT_RESERVED(position)                                                                           \
    virtual LONG STDMETHODCALLTYPE Reserved##position() {                                                    \
        return E_NOTIMPL;                                                                                    \
    }

// The library's service object. Positions count IUnknown's three methods as 0 to 2; the arguments
// after the board are the axis (0 for the board itself) and a sub-index.
DEFINE_GUID(IID_IAXVInitServices, 0x26BE5B49, 0x2096, 0x4B15, 0x89, 0xA1, 0x92, 0x44, 0x4F, 0x8B, 0x44, 0xB0);
struct DECLSPEC_UUID("26BE5B49-2096-4B15-89A1-92444F8B44B0") DECLSPEC_NOVTABLE IAXVInitServices
    : public IUnknown {
    STDMETHOD_(LONG, GetAttribute)
    (ULONG board, ULONG axis, ULONG subIndex, ULONG attribute, ULONG* value) PURE;
    STDMETHOD_(LONG, SetAttribute)
    (ULONG board, ULONG axis, ULONG subIndex, ULONG attribute, ULONG value) PURE;
    // A first call with capacity 0 answers the count; then up to capacity values go to the buffer and
    // *count tells how many.
    STDMETHOD_(LONG, GetAttributeList)
    (ULONG board, ULONG axis, ULONG subIndex, ULONG attribute, ULONG capacity, ULONG* values,
     ULONG* count) PURE;
    AXVINIT_RESERVED(6)
    AXVINIT_RESERVED(7)
    AXVINIT_RESERVED(8)
    AXVINIT_RESERVED(9)
    // *size is the buffer's size in bytes going in and the text's length coming out; the text is cut
    // to fit and always terminated.
    STDMETHOD_(LONG, GetStringAttribute)
    (ULONG board, ULONG axis, ULONG subIndex, ULONG attribute, LPSTR buffer, ULONG* size) PURE;
    // The length is the name's length in characters.
    STDMETHOD_(LONG, SetStringAttribute)
    (ULONG board, ULONG axis, ULONG subIndex, ULONG attribute, LPCSTR text, ULONG length) PURE;
    AXVINIT_RESERVED(12)
    AXVINIT_RESERVED(13)
    AXVINIT_RESERVED(14)
    AXVINIT_RESERVED(15)
    AXVINIT_RESERVED(16)
    AXVINIT_RESERVED(17)
    AXVINIT_RESERVED(18)
    AXVINIT_RESERVED(19)
    AXVINIT_RESERVED(20)
    AXVINIT_RESERVED(21)
    AXVINIT_RESERVED(22)
    AXVINIT_RESERVED(23)
    // Makes the attributes set since the last save durable.
    STDMETHOD_(LONG, SaveAttributes)(ULONG board) PURE;
    // Copies the values of the source settings set into the target settings set of the board.
    STDMETHOD_(LONG, CopySettings)(ULONG board, LPCSTR source, LPCSTR target) PURE;
    // Fills the buffers, each at least the longest name plus one byte, with the board's settings names
    // from the first one on; *count is the number of buffers going in and of names written coming out.
    STDMETHOD_(LONG, GetSettingsNames)
    (ULONG board, ULONG first, ULONG reserved, LPSTR* names, ULONG* count) PURE;
    AXVINIT_RESERVED(27)
    AXVINIT_RESERVED(28)
    AXVINIT_RESERVED(29)
    // The number of settings names of the board and the length of the longest.
    STDMETHOD_(LONG, GetSettingsNameCount)(ULONG board, ULONG* count, ULONG* longest) PURE;
};
__CRT_UUID_DECL(IAXVInitServices, 0x26BE5B49, 0x2096, 0x4B15, 0x89, 0xA1, 0x92, 0x44, 0x4F, 0x8B, 0x44, 0xB0)

extern "C" {
void WINAPI AXVInit_Open();
void WINAPI AXVInit_Close();
LONG WINAPI AXVInit_GetBoardAttribute(ULONG board, ULONG index, ULONG attribute, ULONG* value);
// Renames the named settings of a category (a settings category code) of the board's axis or
// settings number; the length is the name's length in wide characters.
LONG WINAPI AXVInit_SetResourceName(ULONG board, ULONG subId, ULONG category, LPCSTR name, ULONG length);
// *size is the buffer's size in bytes going in and the text's length coming out.
LONG WINAPI AXVInit_GetResourceString(ULONG board, ULONG axis, ULONG attribute, LPSTR buffer, ULONG* size);
// Brings the board's driver configuration in line with the store.
LONG WINAPI AXVInit_ApplyBoardConfiguration(ULONG board);
HRESULT WINAPI AXVInit_GetServices(IUnknown** services);
}
