// The module-wide handles and values recorded at start-up and read by the framework.
#pragma once

#include <windows.h>

struct ObModuleHandles {
    HINSTANCE instance = nullptr;         // the module's own instance handle
    HINSTANCE resourceInstance = nullptr; // where resources with ids of 0 or more are loaded from
    DWORD applicationValue = 0;           // copied from the application object
    DWORD hostValue = 0;                  // stored and read back by Ombrio
};

ObModuleHandles& obModuleHandles();
