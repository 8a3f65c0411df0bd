// The system's colours and their brushes.
#include <standin/gdi32.h>

#include <array>

namespace {

// Indexed by COLOR_ value.
constexpr std::array<COLORREF, COLOR_INFOBK + 1> systemColors = {
    RGB(200, 200, 200), // scroll bar
    RGB(0, 0, 0),       // background
    RGB(153, 180, 209), // active caption
    RGB(191, 205, 219), // inactive caption
    RGB(240, 240, 240), // menu
    RGB(255, 255, 255), // window
    RGB(100, 100, 100), // window frame
    RGB(0, 0, 0),       // menu text
    RGB(0, 0, 0),       // window text
    RGB(0, 0, 0),       // caption text
    RGB(180, 180, 180), // active border
    RGB(244, 247, 252), // inactive border
    RGB(171, 171, 171), // application workspace
    RGB(0, 120, 215),   // highlight
    RGB(255, 255, 255), // highlight text
    RGB(240, 240, 240), // button face
    RGB(160, 160, 160), // button shadow
    RGB(109, 109, 109), // grey text
    RGB(0, 0, 0),       // button text
    RGB(0, 0, 0),       // inactive caption text
    RGB(255, 255, 255), // button highlight
    RGB(105, 105, 105), // 3D dark shadow
    RGB(227, 227, 227), // 3D light
    RGB(0, 0, 0),       // tooltip text
    RGB(255, 255, 225), // tooltip background
};

bool IsColorIndex(int index) {
    return index >= 0 && index < static_cast<int>(systemColors.size());
}

} // namespace

extern "C" DWORD WINAPI GetSysColor(int nIndex) {
    return IsColorIndex(nIndex) ? systemColors[static_cast<size_t>(nIndex)] : 0;
}

// One brush per colour, made on first use; it belongs to the system and DeleteObject leaves it alone.
extern "C" HBRUSH WINAPI GetSysColorBrush(int nIndex) {
    static const auto brushes = [] {
        std::array<HBRUSH, systemColors.size()> made{};
        for (size_t i = 0; i < made.size(); ++i)
            made[i] = standin::CreateSystemBrush(systemColors[i]);
        return made;
    }();
    return IsColorIndex(nIndex) ? brushes[static_cast<size_t>(nIndex)] : nullptr;
}
