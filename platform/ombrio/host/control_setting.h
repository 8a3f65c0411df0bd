// The host's --set option: what the user types into, or chooses in, a control of an open page, dialog
// or wizard page.
#pragma once

#include <string>

namespace ombrio {

struct ControlSetting {
    // The page, dialog or wizard page named: its title, or the number the listing gives an open page;
    // empty: any that has the control.
    std::string page;
    unsigned control = 0;
    std::string value;
};

// The highest control id: a dialog template keeps a control's id in 16 bits.
inline constexpr unsigned kHighestControlId = 0xFFFF;

// "[PAGE:]CONTROL=VALUE": CONTROL is decimal or 0x hexadecimal, 0 to kHighestControlId; PAGE is the
// text before the last ':' ahead of the '='. False, with the reason in *problem, for any other text.
bool ParseControlSetting(const std::string& text, ControlSetting& setting, std::string& problem);

} // namespace ombrio
