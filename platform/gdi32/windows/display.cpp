// The Windows body of the display's format: a change of the display's mode for the session, with
// its current size kept.
#include <windows.h>

#include <standin/gdi32.h>

namespace standin {

void SetScreenBitsPerPixel(int bits) {
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode);
    mode.dmBitsPerPel = static_cast<DWORD>(bits);
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN);
}

} // namespace standin
