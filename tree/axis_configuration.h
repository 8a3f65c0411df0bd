// The axis configuration settings item, as far as its pages need it: the relay of a feedback-type
// change from its Axis Configuration page to its Stepper Settings page.
#pragma once

#include "tree/motion_item.h"

class CAxisConfiguration : public CMotionItemUI {
public:
    // Sends the new feedback type to the pages of the item that owns the page window; answers the
    // host's result.
    HRESULT NotifyAxisTypeChanged(ULONG feedbackType, HWND pageWindow);
};
