// What the user does to a control of a page, dialog or wizard page: chooses a row or types a text.
#pragma once

#include <windows.h>

#include <string>

namespace ombrio::pages {

struct ControlWork {
    bool found = false; // the window has a control of that id
    bool done = false;  // its row was chosen or the value typed
    std::string said;   // what was done, or why not: "control 1601 set to \"12\"", ...
};

// Works the control of that id (its low 16 bits) below `window` as the user does: a list box or combo
// box gets the row whose text is the value (letter case aside) or, failing that, whose index (from 0)
// it is; a combo box with an edit field takes any other value as typed text; any other control has
// the value typed into it. The control's parent is notified as the user's action notifies it.
ControlWork WorkControl(HWND window, unsigned controlId, const std::string& value);

} // namespace ombrio::pages
