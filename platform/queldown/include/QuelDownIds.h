// The resource ids of the firmware library's download dialog: the controls of the template that a
// calling module carries for it, which the library's code and the module's resource scripts name.
#pragma once

// The boards (a tree) and their firmware components (a report-style list).
#define IDC_QUELDOWN_BOARDS     1000
#define IDC_QUELDOWN_COMPONENTS 1001
