// Ombrio's Create New dialog, for the motion devices category: it lists the provider's entries of the
// category and runs the wizard of its first entry, page after page in a page area of its own, asking the
// user on each page which wizard button to press (the responder's wizard prompt, answered with
// "next", "back", "finish" or "cancel"). Next and Finish let the page finish and save its data; Finish
// on the last page finishes the run, Cancel cancels it. Each page is printed as it is shown.
#pragma once

#include <obprovider.h>

#include <ostream>

namespace ombrio {

// The category the dialog is opened for: the motion devices category.
extern const GUID kMotionDevicesCategory;

// Runs the dialog; answers the wizard's Finish result (S_OK when the user cancelled), or why no run took
// place.
HRESULT RunCreateNew(IobProvider* provider, std::ostream& out);

} // namespace ombrio
